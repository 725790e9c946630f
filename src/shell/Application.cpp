#include "shell/Application.h"

#include "common/SharedState.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/MDIForm1.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace veq::shell {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veq"));
    QApplication::setApplicationDisplayName(ui::kApplicationTitle);
    ui::setUpAppearance();

    int result = 0;
    {
        F1_TelaPrincipal mainScreen;
        installHooks(mainScreen);
        QObject::connect(&mainScreen, &F1_TelaPrincipal::programEnded, &app,
                         [] { QCoreApplication::exit(0); });
        // A refusal of the start-up unloads the main screen, and with it the program ends.
        if (mainScreen.Load()) {
            mainScreen.show();
            // The installation check (VEQ_START_CHECK) ends the program once the main screen is
            // up, saying so.
            if (qEnvironmentVariableIsSet("VEQ_START_CHECK"))
                QTimer::singleShot(0, &mainScreen, [&mainScreen] {
                    if (mainScreen.isVisible() && common::state().dbform)
                        std::fputs("VEQ: tela principal aberta\n", stdout);
                    QCoreApplication::exit(0);
                });
            result = QApplication::exec();
        }
        removeHooks();
        ui::destroyFormInstances();
        destroyMdiFrame();
    }
    common::resetState();
    return result;
}

} // namespace veq::shell
