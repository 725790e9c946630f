#include "TestProgramFolder.h"

#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace veq::test {

TestProgramFolder::TestProgramFolder() {
    if (!root_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir root(root_.path());
    root.mkdir(QStringLiteral("program"));
    root.mkdir(QStringLiteral("windows"));
    if (!QFile::copy(builtDatabasePath(), databasePath()))
        throw std::runtime_error("cannot copy the built database");
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    // The report templates sit beside the database, as in the real program folder.
    const QDir built = QFileInfo(builtDatabasePath()).dir();
    for (const QString& name : built.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        if (!QFile::copy(built.filePath(name), QDir(programDir()).filePath(name)))
            throw std::runtime_error("cannot copy a report template");
    qputenv("VEQ_PROGRAM_DIR", programDir().toLocal8Bit());
    qputenv("VEQ_WINDOWS_DIR", windowsDir().toLocal8Bit());
    qputenv("VEQ_SETTINGS_FILE", root.filePath(QStringLiteral("veq.ini")).toLocal8Bit());
}

TestProgramFolder::~TestProgramFolder() {
    qunsetenv("VEQ_PROGRAM_DIR");
    qunsetenv("VEQ_WINDOWS_DIR");
    qunsetenv("VEQ_SETTINGS_FILE");
}

QString TestProgramFolder::programDir() const { return QDir(root_.path()).filePath(QStringLiteral("program")); }
QString TestProgramFolder::windowsDir() const { return QDir(root_.path()).filePath(QStringLiteral("windows")); }
QString TestProgramFolder::databasePath() const { return QDir(programDir()).filePath(win::kDatabaseFileName); }

std::unique_ptr<db::Database> TestProgramFolder::open() const {
    return db::Database::open(databasePath(), win::Settings::value(win::SettingKey::DatabaseKey));
}

QString TestProgramFolder::builtDatabasePath() { return QStringLiteral(VEQ_BUILT_DATABASE); }

} // namespace veq::test
