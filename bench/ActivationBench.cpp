// The statement list brought back to the front beside another window of the frame, at 3,000
// statements, on one core, beside its floor: a bare window of the frame holding the same rows in
// a plain table, brought to the front the same way. Each run first brings the other window to the
// front, then the list (or the floor's window), and lets every event that follows run. Prints the
// times, program ÷ floor, and the goal: the list back in front within 50 ms while nothing stored
// changed. For comparison, the same after a statement's status was changed by another connection
// (the list reads itself again then).
//
//   cmake --build build --target benchmarks && build/bench/ActivationBench
#include "BenchSupport.h"
#include "TestProgramFolder.h"
#include "common/SharedState.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "register/frmVEQ.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <cstdio>
#include <sched.h>

using namespace veq;

namespace {

constexpr int kStatements = 3000;
constexpr int kRuns = 25;
constexpr double kGoalMs = 50;

// Another window of the frame, as the Responsável form stands beside the list.
class OtherWindow : public ui::Form {
public:
    OtherWindow() {
        setMdiChild(true);
        setWindowTitle(QStringLiteral("Outra janela"));
    }
};

// Every event the step left pending, the zero timers included, has run.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs the benchmark on the first processor it may use, as a one-core machine would.
void keepToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
}

void storeStatements(db::Database& db) {
    db.begin();
    for (int i = 0; i < kStatements; ++i) {
        const int nmuncp = 100 + i / 5000;
        const int nseqnc = 1 + i % 5000;
        db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST, "
                                  "CSITU) VALUES (?, ?, ?, ?, '2002-03-05', ?)"),
                   {nmuncp, nseqnc, QStringLiteral("POSTO %1 LTDA").arg(i, 4, 10, QLatin1Char('0')),
                    11222333000100LL + i, i % 5});
    }
    db.commit();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    keepToOneCore();
    test::TestProgramFolder folder; // the operator's database, settings and WIN.INI
    QApplication app(argc, argv);

    common::state().dbVurez = folder.open();
    storeStatements(*common::state().dbVurez);
    const std::unique_ptr<db::Database> elsewhere = folder.open();

    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(1200, 800);
    frame.show();
    ui::setMdiAreaProvider([area] { return area; });

    // The other window of the frame, and the floor's: the same rows in a plain table.
    auto& otherForm = ui::instance<OtherWindow>();
    otherForm.Show();
    QMdiSubWindow* other = otherForm.subWindow();
    auto* table = new QTableWidget(kStatements, 5);
    {
        const db::Recordset rows = common::state().dbVurez->query(
            QStringLiteral("SELECT printf('%03d', NMUNCP) || printf('%04d', NSEQNC), DRAZAOSOCIL, "
                           "CCGC, ACADST, CSITU FROM EMPRS ORDER BY DRAZAOSOCIL"));
        for (int r = 0; r < rows.recordCount(); ++r)
            for (int c = 0; c < 5; ++c)
                table->setItem(r, c, new QTableWidgetItem(rows.at(r, c).toString()));
    }
    QMdiSubWindow* bare = area->addSubWindow(table);
    bare->show();

    common::state().OrdemRazao = true;
    auto& list = ui::instance<reg::frmVEQ>();
    list.Show();
    settle();
    if (list.fgrVEQ->Rows() != kStatements + 1) {
        std::fprintf(stderr, "benchmark failed: the list shows %d rows\n", list.fgrVEQ->Rows() - 1);
        return 1;
    }

    const auto bringToFront = [&](QMdiSubWindow* window) {
        area->setActiveSubWindow(other);
        settle();
        area->setActiveSubWindow(window);
        settle();
    };
    const bench::Comparison unchanged = bench::compare(
        kRuns, [&] { bringToFront(list.subWindow()); }, [&] { bringToFront(bare); });

    // A status written by another connection while the list is behind: the list reads itself
    // again once in front.
    int status = 0;
    const auto changeAStatus = [&] {
        status = (status + 1) % 5;
        elsewhere->execute(QStringLiteral("UPDATE EMPRS SET CSITU = ? WHERE NSEQNC = 1"), {status});
    };
    const bench::Comparison changed = bench::compare(
        kRuns,
        [&] {
            changeAStatus();
            bringToFront(list.subWindow());
        },
        [&] {
            changeAStatus();
            bringToFront(bare);
        });

    bench::printHeading("The statement list brought back to the front (3,000 statements, one core)",
                        "a bare window of the frame with the same rows in a plain table, brought "
                        "to the front the same way");
    bench::printTimes("nothing stored changed", kStatements, unchanged);
    bench::printTimes("a status changed", kStatements, changed);
    std::printf("goal: back in front within %.0f ms while nothing stored changed: %.1f ms %s\n",
                kGoalMs, unchanged.program.medianMs,
                unchanged.program.medianMs <= kGoalMs ? "met" : "MISSED");

    list.Unload();
    ui::destroyFormInstances();
    ui::setMdiAreaProvider(nullptr);
    common::resetState();
    return 0;
}
