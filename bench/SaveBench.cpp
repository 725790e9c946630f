// Saves one by one into the operator's database through the program's connection (each new log
// tied to the file in the record beside it before its header is written, each checkpoint marked
// with what it cannot touch), beside its floor: the same saves through a connection of the same
// kind whose writes no record watches. 2,000 saves a run, so that the engine's size of the log is
// reached and new logs begin among them; the close's checkpoint included. Prints the time of a
// run, program ÷ floor, and the goal: within 1.10× the floor.
//
//   cmake --build build --target benchmarks && build/bench/SaveBench
#include "BenchSupport.h"
#include "TestProgramFolder.h"
#include "common/LogTie.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

using namespace veq;

namespace {

constexpr double kTimeGoal = 1.10;
constexpr int kSaves = 2000;

// One run of the saves, under statement number `run`; its time in milliseconds.
double saves(const QString& path, bool tied, int run) {
    common::watchCheckpoints(tied ? path : QString());
    if (tied && common::recordFileAsItLies(path) != 0)
        return -1;
    QElapsedTimer timer;
    timer.start();
    {
        auto db = db::Database::open(path, test::kTestDatabaseKey);
        for (int n = 1; n <= kSaves; ++n)
            db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                       "VALUES (?, ?, 'POSTO DA MEDIDA', 1)"),
                        {1000 + run, n});
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    const QString path = folder.databasePath();
    std::vector<double> programMs, floorMs;
    const int runs = 7;
    for (int run = 0; run <= runs; ++run) { // the first run warms up
        const double p = saves(path, true, 2 * run);
        const double f = saves(path, false, 2 * run + 1);
        if (p < 0 || f < 0) {
            std::fprintf(stderr, "benchmark failed: the record could not be written\n");
            return 1;
        }
        if (run > 0) {
            programMs.push_back(p);
            floorMs.push_back(f);
        }
    }
    common::watchCheckpoints(QString());
    bench::printHeading("2,000 saves one by one, each log tied to the file by the record",
                        "the same saves with no record watching the connection");
    const bench::Comparison times{bench::timingOf(programMs), bench::timingOf(floorMs)};
    bench::printTimes("saves' time, runs", runs, times, kTimeGoal);
    return 0;
}
