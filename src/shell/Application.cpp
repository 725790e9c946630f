#include "shell/Application.h"

#include "common/SharedState.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/MDIForm1.h"
#include "shell/Wiring.h"

#include <QApplication>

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
