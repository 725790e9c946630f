// A session of one save, each a whole process started afresh, beside its floor. The program: its
// start up to the drawn main screen (the program's own start, as `veq` runs it, on the offscreen
// platform), the frame opened, the Responsável form's save as the operator makes it (Alterar, a
// name typed, Ok, "Sucesso"), then Sair of the frame and Sair of the main screen, which closes the
// database and ends the program. The floor: an empty Qt window drawn, one raw-key open of the same
// database, the same row written in one transaction, the connection closed. Prints time and peak
// memory, program ÷ floor. The goal is against the version before (time within 10 %): build this
// benchmark there too and run the two in turn on one core.
//
//   cmake --build build --target benchmarks && taskset -c 2 build/bench/SessionBench [runs]
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "InstalledKey.h"
#include "ResponsibleSave.h"
#include "TestProgramFolder.h"
#include "common/SharedState.h"
#include "platform/db/Database.h"
#include "platform/ui/Appearance.h"
#include "platform/win/Settings.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

using namespace veq;

namespace {

// The program's process: the session, ended by the program itself. 0 when the save was said done
// and the program ended through its own close.
int programSession(int argc, char** argv, const QString& name) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veq"));
    ui::setUpAppearance();
    bench::AnsweredBoxes& boxes = bench::answerEveryBox();
    bool saved = false;
    bool ended = false;
    int result = 1;
    {
        shell::F1_TelaPrincipal mainScreen;
        app::installHooks(mainScreen);
        QObject::connect(&mainScreen, &shell::F1_TelaPrincipal::programEnded, &app, [&ended] {
            ended = true;
            QCoreApplication::exit(0);
        });
        if (!mainScreen.Load()) {
            std::fprintf(stderr, "the start was refused: %s\n",
                         qPrintable(boxes.prompts().join(QStringLiteral(" | "))));
            return 1;
        }
        mainScreen.show();
        QTimer::singleShot(0, &mainScreen, [&] {
            mainScreen.repaint(); // drawn, not only shown
            try {
                if (!boxes.prompts().isEmpty())
                    throw std::runtime_error(
                        "the start showed boxes: " +
                        boxes.prompts().join(QStringLiteral(" | ")).toStdString());
                auto& form = bench::openResponsibleForm();
                bench::saveResponsible(form, boxes, name);
                saved = true;
                QMenuBar* bar = shell::mdiFrame().menuBar();
                QTest::mouseClick(bar, Qt::LeftButton, {},
                                  bar->actionGeometry(shell::mdiFrame().zMenuSair).center());
                test::settle();
                QTest::mouseClick(mainScreen.lblSair, Qt::LeftButton, {},
                                  mainScreen.lblSair->rect().center());
                if (!ended)
                    throw std::runtime_error(
                        "Sair did not end the program: " +
                        boxes.prompts().join(QStringLiteral(" | ")).toStdString());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the session failed: %s\n", e.what());
                QCoreApplication::exit(1);
            }
        });
        result = QApplication::exec();
        app::removeHooks();
        ui::destroyFormInstances();
        shell::destroyMdiFrame();
    }
    common::resetState();
    return result == 0 && saved && ended ? 0 : 1;
}

// The floor's process: an empty window drawn, the same row written through a bare connection.
int bareSession(int argc, char** argv, const QString& name) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    bool written = false;
    {
        const bench::BareDatabase db;
        bench::bareSave(db.handle(), name);
        written = true;
    }
    QTimer::singleShot(0, &app, [&window] {
        window.repaint();
        QCoreApplication::exit(0);
    });
    const int result = QApplication::exec();
    return written ? result : 1;
}

QString storedName() {
    auto db = db::Database::open(win::databasePath(), win::databaseKey());
    return bench::storedName(*db);
}

int measure(int runs) {
    test::TestProgramFolder folder; // the operator's keyed database, settings and WIN.INI
    bench::keyAsInstalled(folder);
    {
        auto db = db::Database::open(folder.databasePath(), win::databaseKey());
        bench::storeStatementWithResponsible(*db);
    }
    qputenv("XDG_RUNTIME_DIR", folder.root().toLocal8Bit()); // private to this user, as Qt wants
    qputenv("HOME", folder.root().toLocal8Bit());

    bench::PairedRuns measured;
    for (int run = 0; run <= runs; ++run) { // the first run warms up
        const std::string name = bench::nameOfSave(run).toStdString();
        const bench::ChildRun p = bench::runChild({"/proc/self/exe", "--session", name});
        if (p.peakKiB < 0 || storedName().toStdString() != name) {
            std::fprintf(stderr, "benchmark failed: the program's session did not end well\n");
            return 1;
        }
        const std::string floorName = bench::nameOfSave(run + 1).toStdString();
        const bench::ChildRun f = bench::runChild({"/proc/self/exe", "--bare", floorName});
        if (f.peakKiB < 0 || storedName().toStdString() != floorName) {
            std::fprintf(stderr, "benchmark failed: the floor's session did not end well\n");
            return 1;
        }
        if (run > 0)
            measured.add(p, f);
    }
    bench::printHeading("A session of one save: start, the Responsável form saved, Sair (whole "
                        "processes)",
                        "an empty Qt window drawn, one raw-key open of the same database, the "
                        "same row written in one transaction");
    bench::printTimes("session time, runs", runs, measured.times());
    bench::printPeaks("session peak memory", runs, measured.programPeak(), measured.floorPeak());
    std::printf("goal: a median within 10 %% of the version before's, run in turn on the same "
                "core\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    try {
        if (argc == 3 && std::strcmp(argv[1], "--session") == 0)
            return programSession(argc, argv, QString::fromLocal8Bit(argv[2]));
        if (argc == 3 && std::strcmp(argv[1], "--bare") == 0)
            return bareSession(argc, argv, QString::fromLocal8Bit(argv[2]));
        const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
        return measure(runs > 0 ? runs : 15);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}
