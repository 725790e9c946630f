#include "app/Application.h"

#include "app/SessionEnd.h"
#include "app/Wiring.h"

#include "common/SharedState.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace veq::app {

int runMainScreen(shell::F1_TelaPrincipal& mainScreen) {
    // A refusal of the start-up (another instance running, a short date or a screen the program
    // cannot work with) unloads the main screen, and the program ends with a failure status, so
    // that whatever started it knows.
    if (!mainScreen.Load())
        return 1;
    mainScreen.show();
    // The installation check (VEQ_START_CHECK) ends the program once the main screen is up,
    // saying so.
    if (qEnvironmentVariableIsSet("VEQ_START_CHECK"))
        QTimer::singleShot(0, &mainScreen, [&mainScreen] {
            mainScreen.repaint(); // drawn, not only shown
            if (mainScreen.isVisible() && common::state().dbform)
                std::fputs("VEQ: tela principal aberta\n", stdout);
            QCoreApplication::exit(0);
        });
    return QApplication::exec();
}

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veq"));
    ui::setUpAppearance();

    int result = 0;
    {
        shell::F1_TelaPrincipal mainScreen;
        installHooks(mainScreen);
        if (const QStringList empty = emptyHooks(); !empty.isEmpty()) {
            std::fprintf(stderr, "VEQ: programa incompleto, funções sem ligação: %s\n", qPrintable(empty.join(u", ")));
            return 1;
        }
        QObject::connect(&mainScreen, &shell::F1_TelaPrincipal::programEnded, &app,
                         [] { QCoreApplication::exit(0); });
        // A logout, a shutdown or a `kill` ends the program as Sair does.
        const SessionEnd sessionEnd(mainScreen);
        result = runMainScreen(mainScreen);
        removeHooks();
        ui::destroyFormInstances();
        shell::destroyMdiFrame();
    }
    common::resetState();
    return result;
}

} // namespace veq::app
