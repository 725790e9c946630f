// Start-up of the program up to its main screen, beside its floor: an empty Qt window and one
// keyed open of the same operator database, each a whole process started afresh. Prints time
// and peak memory, program ÷ floor.
//
//   cmake --build build --target benchmarks && build/bench/StartupBench
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "TestProgramFolder.h"
#include "platform/win/Settings.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

using namespace veq;

namespace {

// The floor's own process: an empty window shown, the operator's database opened with its key
// and read once, then the end as soon as the window is up.
int bareStart(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    const bench::BareDatabase db;
    const int read =
        sqlite3_exec(db.handle(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    const int result = QApplication::exec();
    return read == SQLITE_OK ? result : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0)
        return bareStart(argc, argv);

    test::TestProgramFolder folder; // the operator's keyed database, settings and WIN.INI
    qputenv("XDG_RUNTIME_DIR", folder.root().toLocal8Bit()); // private to this user, as Qt wants
    // The program's installation check ends it once the main screen is up, saying so.
    qputenv("VEQ_START_CHECK", "1");
    const std::vector<std::string> program = {VEQ_PROGRAM_PATH};
    const std::vector<std::string> floor = {"/proc/self/exe", "--bare"};
    const QString said = folder.root() + QStringLiteral("/start-check.txt");
    bench::runChild(program, said.toLocal8Bit().constData());
    QFile saidFile(said);
    if (!saidFile.open(QIODevice::ReadOnly) || !saidFile.readAll().contains("tela principal aberta")) {
        std::fprintf(stderr, "benchmark failed: the program did not reach its main screen\n");
        return 1;
    }
    std::vector<double> programMs, floorMs;
    std::vector<long> programKiB, floorKiB;
    const int runs = 15;
    for (int run = 0; run <= runs; ++run) { // the first run warms up
        const bench::ChildRun p = bench::runChild(program);
        const bench::ChildRun f = bench::runChild(floor);
        if (p.peakKiB < 0 || f.peakKiB < 0) {
            std::fprintf(stderr, "benchmark failed: a start did not end well\n");
            return 1;
        }
        if (run > 0) {
            programMs.push_back(p.ms);
            floorMs.push_back(f.ms);
            programKiB.push_back(p.peakKiB);
            floorKiB.push_back(f.peakKiB);
        }
    }
    bench::printHeading("Start-up to the main screen (one keyed open of the database)",
                        "an empty Qt window and one keyed open of the same database");
    const bench::Comparison times{bench::timingOf(programMs), bench::timingOf(floorMs)};
    bench::printTimes("start-up time, runs", runs, times);
    std::sort(programKiB.begin(), programKiB.end());
    std::sort(floorKiB.begin(), floorKiB.end());
    bench::printPeaks("start-up peak memory", runs, programKiB[programKiB.size() / 2],
                      floorKiB[floorKiB.size() / 2]);
    return 0;
}
