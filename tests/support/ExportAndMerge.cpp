// A small export process for the tests that break into an export from outside (a write fault or
// a kill injected by strace, or a kill at a stage it stops at): exports one statement of the test
// program folder's database (found through the environment the test passes on) into a folder,
// merges it into the submission file and marks it exported, as the export button does. Prints
// what the operator would be told. Given a stage, it says "MIDWAY" there and waits to be killed:
// "tables" once the first table's file is written (the run's work recorded), "tables-20" at the
// twentieth table, "merge" when every per-table file is written, just before the merge. At
// "tables-20-on" it says "MIDWAY" at the twentieth table and runs on once a line comes in.
//
//   export_and_merge <folder> <nmuncp> <nseqnc> [tables|tables-20|tables-20-on|merge]
#include "export/Exporter.h"
#include "export/Merger.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace veq;

namespace {

[[noreturn]] void waitToBeKilled() {
    std::puts("MIDWAY");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// Stops after the given number of tables: for good, or (`runsOn`) until a line comes in.
class StopAfter : public exporting::ExportProgress {
public:
    StopAfter(int tables, bool runsOn) : tables_(tables), runsOn_(runsOn) {}
    void advance() override {
        if (++done_ != tables_)
            return;
        if (!runsOn_)
            waitToBeKilled();
        std::puts("MIDWAY");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            std::exit(5);
    }
    void reset() override {}

private:
    int tables_;
    bool runsOn_;
    int done_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const char* stage = argc == 5 ? argv[4] : "";
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const exporting::StatementKey key{QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt()};
    const bool runsOn = std::strcmp(stage, "tables-20-on") == 0;
    StopAfter stop(std::strcmp(stage, "tables") == 0                ? 1
                   : std::strcmp(stage, "tables-20") == 0 || runsOn ? 20
                                                                    : 0,
                   runsOn);
    exporting::ExportOptions options;
    options.progress = &stop;
    const exporting::ExportOutcome outcome = exporting::exportStatement(key, folder, options);
    if (!outcome.ok()) {
        std::puts(outcome.message.toUtf8().constData());
        return 3;
    }
    if (std::strcmp(stage, "merge") == 0)
        waitToBeKilled();
    try {
        exporting::mergeSubmission(outcome.run);
    } catch (const exporting::DestinationError& e) {
        std::puts(exporting::destinationMessage(e, folder).toUtf8().constData());
        return 4;
    }
    exporting::markExported(outcome.run);
    return 0;
}
