// A small export process for the tests that break into the merge from outside (a write fault or
// a kill injected by strace): exports one statement of the test program folder's database (found
// through the environment the test passes on) into a folder, merges it into the submission file
// and marks it exported, as the export button does. Prints what the operator would be told.
//
//   export_and_merge <folder> <nmuncp> <nseqnc>
#include "export/Exporter.h"
#include "export/Merger.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <cstdio>

using namespace veq;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const exporting::StatementKey key{QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt()};
    const exporting::ExportOutcome outcome = exporting::exportStatement(key, folder);
    if (!outcome.ok()) {
        std::puts(outcome.message.toUtf8().constData());
        return 3;
    }
    try {
        exporting::mergeSubmission(outcome.run);
    } catch (const exporting::DestinationError& e) {
        std::puts(
            exporting::destinationMessage(e.failure(), folder, e.detail()).toUtf8().constData());
        return 4;
    }
    exporting::markExported(outcome.run);
    return 0;
}
