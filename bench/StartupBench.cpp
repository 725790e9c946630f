// Start-up of the program up to its drawn main screen, beside its floor: an empty Qt window drawn
// and one open of the same operator database with its raw key, each a whole process started
// afresh. Prints time and peak memory, program ÷ floor, and the goals: time within 1.25× the
// floor, peak memory within 40 MiB. Given a number of rows, the database holds a statement of
// that many rows first (the start reads the whole file to check it): the goals are for the
// database as the program makes it.
//
//   cmake --build build --target benchmarks && build/bench/StartupBench [rows]
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "InstalledKey.h"
#include "StatementRows.h"
#include "TestProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace veq;

namespace {

constexpr double kTimeGoal = 1.25;
constexpr long kPeakGoalKiB = 40 * 1024;

// The floor's own process: an empty window shown, the operator's database opened with its raw
// key and read once, then the end as soon as the window is drawn.
int bareStart(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    const bench::BareDatabase db;
    const int read =
        sqlite3_exec(db.handle(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    QTimer::singleShot(0, &app, [&window] {
        window.repaint();
        QCoreApplication::exit(0);
    });
    const int result = QApplication::exec();
    return read == SQLITE_OK ? result : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0)
        return bareStart(argc, argv);

    test::TestProgramFolder folder; // the operator's keyed database, settings and WIN.INI
    bench::keyAsInstalled(folder);
    const int rows = argc == 2 ? std::atoi(argv[1]) : 0;
    if (rows > 0) {
        auto db = db::Database::open(folder.databasePath(), win::databaseKey());
        bench::fillStatement(*db, rows);
    }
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
    bench::PairedRuns measured;
    const int runs = 15;
    for (int run = 0; run <= runs; ++run) { // the first run warms up
        const bench::ChildRun p = bench::runChild(program);
        const bench::ChildRun f = bench::runChild(floor);
        if (p.peakKiB < 0 || f.peakKiB < 0) {
            std::fprintf(stderr, "benchmark failed: a start did not end well\n");
            return 1;
        }
        if (run > 0)
            measured.add(p, f);
    }
    bench::printHeading("Start-up to the drawn main screen (the database keyed with its raw key)",
                        "an empty Qt window drawn and one raw-key open of the same database");
    if (rows > 0)
        std::printf("(the database holds a statement of %d rows)\n", rows);
    const std::optional<double> goal = rows > 0 ? std::nullopt : std::optional<double>(kTimeGoal);
    bench::printTimes("start-up time, runs", runs, measured.times(), goal);
    const long programPeak = measured.programPeak();
    bench::printPeaks("start-up peak memory", runs, programPeak, measured.floorPeak());
    std::printf("peak memory goal: <= %.0f MiB %s\n", kPeakGoalKiB / 1024.0,
                programPeak <= kPeakGoalKiB ? "met" : "MISSED");
    return 0;
}
