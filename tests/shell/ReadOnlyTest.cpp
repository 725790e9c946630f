// A read-only database file or data folder: the start-up names it, opens nothing and leaves
// nothing behind. Root may write anywhere, so under root each case runs again in a child test
// program as an unprivileged user.
#include "ShellFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

namespace veq::test {
namespace {

enum class ReadOnlyPlace { File, Folder };

class ReadOnlyStart : public ShellFixture, public ::testing::WithParamInterface<ReadOnlyPlace> {
protected:
    static bool runsAsRoot() { return ::geteuid() == 0; }

    // Runs this very test in a child test program as the user "nobody"; true when it passed.
    // The build folder may be one that user cannot read (a checkout in root's home), so the child
    // runs from a copy of this test program and of the program folder, in a temporary folder
    // everyone can read.
    static bool passesAsUnprivilegedUser() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                           QString::fromLatin1(info->name()));
        QTemporaryDir copy;
        const QDir root(copy.path());
        const QString program = root.filePath(QStringLiteral("test-program"));
        const QString programFolder = root.filePath(QStringLiteral("program"));
        const QFileInfo built(TestProgramFolder::builtDatabasePath());
        if (!copy.isValid() || !root.mkdir(QStringLiteral("program")) ||
            !copyReadable(QCoreApplication::applicationFilePath(), program) ||
            !copyAll(built.dir(), {built.fileName(), QStringLiteral("*.rpt")}, programFolder)) {
            ADD_FAILURE() << "cannot copy the test program for another user into " << root.path().toStdString();
            return false;
        }
        const auto everyoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::ExeOther;
        for (const QString& folder : {root.path(), programFolder})
            QFile::setPermissions(folder, everyoneReads);
        QFile::setPermissions(program, everyoneReads);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"VEQ_PROGRAM_DIR", "VEQ_WINDOWS_DIR", "VEQ_DATA_DIR",
                                     "VEQ_SETTINGS_FILE", "VEQ_DATABASE_KEY"})
            env.remove(QString::fromLatin1(variable));
        env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
        env.insert(QStringLiteral("VEQ_TEST_BUILT_DATABASE"),
                   QDir(programFolder).filePath(built.fileName()));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"), program,
                     QStringLiteral("--gtest_filter=") + name});
        if (!child.waitForFinished(90000))
            return false;
        const QByteArray output = child.readAll();
        const bool passed = child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test");
        if (!passed)
            ADD_FAILURE() << output.toStdString();
        return passed;
    }

    // A copy that others may read (the copy of a file is made readable by its owner only).
    static bool copyReadable(const QString& from, const QString& to) {
        return QFile::copy(from, to) &&
               QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther);
    }

    static bool copyAll(const QDir& from, const QStringList& patterns, const QString& to) {
        for (const QString& name : from.entryList(patterns, QDir::Files))
            if (!copyReadable(from.filePath(name), QDir(to).filePath(name)))
                return false;
        return true;
    }

    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(ReadOnlyStart, IsNamedAndNothingIsWrittenOrLeftBehind) {
    if (runsAsRoot()) {
        EXPECT_TRUE(passesAsUnprivilegedUser());
        return;
    }
    const bool folderCase = GetParam() == ReadOnlyPlace::Folder;
    const QString readOnly = folderCase ? folder.dataDir() : folder.databasePath();
    const QByteArray before = bytesOf(folder.databasePath());
    const QStringList filesBefore =
        QDir(folder.dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ASSERT_TRUE(QFile::setPermissions(
        readOnly, folderCase ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner));

    dialogs->expectMessageContaining(QStringLiteral("\"%1\" está somente para leitura (read-only)")
                                         .arg(QDir::toNativeSeparators(readOnly)),
                                     ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();

    EXPECT_EQ(QDir(folder.dataDir())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .join(QLatin1Char(' ')),
              filesBefore.join(QLatin1Char(' ')));
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before) << "the file changed";
    QFile::setPermissions(readOnly, folderCase ? QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
    // Once writable again, the next start opens it.
    ASSERT_TRUE(load());
    EXPECT_TRUE(common::state().dbform);
}

INSTANTIATE_TEST_SUITE_P(Database, ReadOnlyStart,
                         ::testing::Values(ReadOnlyPlace::File, ReadOnlyPlace::Folder),
                         [](const auto& info) {
                             return info.param == ReadOnlyPlace::File ? "File" : "Folder";
                         });

} // namespace
} // namespace veq::test
