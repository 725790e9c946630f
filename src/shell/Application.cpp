#include "shell/Application.h"

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace veq::shell {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veq"));
    QApplication::setApplicationDisplayName(ui::kApplicationTitle);

    std::unique_ptr<db::Database> database;
    try {
        database = db::Database::open(win::programDatabasePath(),
                                      win::Settings::value(win::SettingKey::DatabaseKey));
    } catch (const db::EngineError& e) {
        ui::MsgBox(e.description(), ui::Critical);
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(ui::kApplicationTitle);
    window.setCentralWidget(new QLabel(QStringLiteral("VEQ")));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

} // namespace veq::shell
