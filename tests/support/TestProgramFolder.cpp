#include "TestProgramFolder.h"

#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace veq::test {

namespace {

void copyFile(const QString& from, const QString& to) {
    if (!QFile::copy(from, to))
        throw std::runtime_error(("cannot copy " + from + " to " + to).toStdString());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

TestProgramFolder::TestProgramFolder() {
    if (!root_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir root(root_.path());
    for (const char* folder : {"program", "windows", "data"})
        root.mkdir(QString::fromLatin1(folder));
    copyFile(builtDatabasePath(), templatePath());
    // The report templates sit beside the template database, as in the real program folder.
    const QDir built = QFileInfo(builtDatabasePath()).dir();
    for (const QString& name : built.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        copyFile(built.filePath(name), QDir(programDir()).filePath(name));
    copyFile(keyedDatabasePath(), databasePath());
    qputenv("VEQ_PROGRAM_DIR", programDir().toLocal8Bit());
    qputenv("VEQ_WINDOWS_DIR", windowsDir().toLocal8Bit());
    qputenv("VEQ_DATA_DIR", dataDir().toLocal8Bit());
    qputenv("VEQ_SETTINGS_FILE", root.filePath(QStringLiteral("veq.ini")).toLocal8Bit());
    qputenv("VEQ_DATABASE_KEY", kTestDatabaseKey.toLocal8Bit());
}

TestProgramFolder::~TestProgramFolder() {
    for (const char* name : {"VEQ_PROGRAM_DIR", "VEQ_WINDOWS_DIR", "VEQ_DATA_DIR",
                             "VEQ_SETTINGS_FILE", "VEQ_DATABASE_KEY"})
        qunsetenv(name);
}

QString TestProgramFolder::root() const { return root_.path(); }
QString TestProgramFolder::programDir() const { return QDir(root_.path()).filePath(QStringLiteral("program")); }
QString TestProgramFolder::windowsDir() const { return QDir(root_.path()).filePath(QStringLiteral("windows")); }
QString TestProgramFolder::dataDir() const { return QDir(root_.path()).filePath(QStringLiteral("data")); }
QString TestProgramFolder::databasePath() const { return QDir(dataDir()).filePath(win::kDatabaseFileName); }
QString TestProgramFolder::templatePath() const { return QDir(programDir()).filePath(win::kDatabaseFileName); }

std::unique_ptr<db::Database> TestProgramFolder::open() const {
    return db::Database::open(databasePath(), kTestDatabaseKey);
}

QString TestProgramFolder::builtDatabasePath() {
    // A test program started by another one from a copy of the program folder is told where.
    const QString copy = qEnvironmentVariable("VEQ_TEST_BUILT_DATABASE");
    return copy.isEmpty() ? QStringLiteral(VEQ_BUILT_DATABASE) : copy;
}

QString TestProgramFolder::keyedDatabasePath() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString keyed = QDir(folder.path()).filePath(win::kDatabaseFileName);
        db::Database::copyWithKey(builtDatabasePath(), QString(), keyed, kTestDatabaseKey);
        return keyed;
    }();
    return path;
}

} // namespace veq::test
