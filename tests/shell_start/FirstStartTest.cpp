// A first start the program left unfinished (killed between the key file and the database, or
// refused for want of room) is finished by the next start, which never sends the operator looking
// for a disk; and nothing of the program's own (the key file under its other name, an empty lock)
// stays behind a start.
#include "DatabaseFileFixture.h"
#include "MountedMedium.h"

#include "platform/win/Settings.h"

#include <QTest>

namespace veq::test {
namespace {

class FirstStart : public DatabaseFile {
protected:
    void SetUp() override {
        DatabaseFile::SetUp();
        qunsetenv("VEQ_DATABASE_KEY");
    }
    void TearDown() override {
        DatabaseFile::TearDown();
        medium_.reset();
        qputenv("VEQ_DATA_DIR", folder.dataDir().toLocal8Bit());
    }

    // A data folder as before the program's first start: empty, and no key file.
    void beforeTheFirstStart() {
        QDir data(win::dataDir());
        for (const QString& name : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot)) {
            const QFileInfo entry(data.filePath(name));
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                data.remove(name);
        }
        QFile::remove(win::keyFilePath());
        QFile::remove(win::keyFilePath() + QStringLiteral(".new"));
    }

    // What the program leaves of its own beside the database and the key once a start ends:
    // nothing but the database, the key file and the running start's lock.
    QStringList leftBehind() const {
        QStringList left = workLeftBeside(win::databasePath());
        for (const QString& name : {QStringLiteral("VEQ-VUREZ-em-criacao.lst"),
                                    QStringLiteral("VEQ-VUREZ-em-criacao.lst.novo")})
            if (QFileInfo::exists(QDir(win::dataDir()).filePath(name)))
                left << name;
        if (QFileInfo::exists(win::keyFilePath() + QStringLiteral(".new")))
            left << QStringLiteral("database.key.new");
        return left;
    }

    // The start after: it makes the database with the key file's key, without a question, and
    // leaves nothing of its own behind.
    void expectTheNextStartMakesIt() {
        ASSERT_TRUE(load());
        ASSERT_TRUE(common::state().dbform) << "no database after the next start";
        // Made now, or put in place before the kill and opened.
        EXPECT_TRUE(screen->inicioBanco == shell::DatabaseStart::Created ||
                    screen->inicioBanco == shell::DatabaseStart::Opened);
        common::state().dbform.reset();
        screen.reset();
        common::resetState();
        EXPECT_NO_THROW(db::Database::open(win::databasePath(), win::databaseKey()));
        EXPECT_EQ(leftBehind(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(QDir(win::dataDir()).filePath(shell::kLockFileName)));
    }

    // The data folder on a small disk of its own with only `roomLeft` bytes free; false where no
    // disk can be mounted here.
    bool dataOnAFullDisk(qint64 roomLeft) {
        const QString at = QDir(folder.root()).filePath(QStringLiteral("disco"));
        QDir().mkpath(at);
        medium_ = std::make_unique<MountedMedium>(at, "size=4m");
        if (!medium_->mounted())
            return false;
        qputenv("VEQ_DATA_DIR", at.toLocal8Bit());
        filler_ = medium_->fillLeaving(roomLeft);
        return true;
    }

    std::unique_ptr<MountedMedium> medium_;
    QString filler_;
};

// Killed on entering each call that writes, flushes, names or removes the key file (under either
// name) or the mark of the first database, makes a folder, or names a file (the database's rename
// into its place among them), the first start leaves no database or one just put in place; the
// next start makes it or opens it, and asks nothing: no disk is missing. The engine's own calls
// while it builds the database from the template leave what the work folder's making left.
TEST_F(FirstStart, KilledAtEachStepIsFinishedByTheNextStart) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const QString keyNew = win::keyFilePath() + QStringLiteral(".new");
    const QString mark = QDir(win::dataDir()).filePath(QStringLiteral("VEQ-VUREZ-em-criacao.lst"));
    // The mark is written whole under its name and ".novo", then linked into its place.
    const QString markNew = mark + QStringLiteral(".novo");
    struct Step {
        const char* call;
        QString on; // the file the calls counted are made on; empty: every file
    };
    const Step steps[] = {{"write", keyNew},  {"fsync", keyNew},  {"unlink", keyNew},
                          {"write", markNew}, {"fsync", markNew}, {"unlink", markNew},
                          {"unlink", mark},   {"link", {}},       {"mkdir", {}},
                          {"rename", {}}};
    int kills = 0;
    for (const Step& step : steps) {
        const QString call = QLatin1String(step.call);
        for (int n = 1;; ++n) {
            SCOPED_TRACE((call + QLatin1Char(' ') + step.on + QLatin1Char(' ') + QString::number(n))
                             .toStdString());
            beforeTheFirstStart();
            QStringList arguments{QStringLiteral("-e"), QStringLiteral("trace=") + call,
                                  QStringLiteral("-e"),
                                  QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n)};
            if (!step.on.isEmpty())
                arguments << QStringLiteral("-P") << step.on;
            QProcess start;
            const QString said = startInProcess(arguments, start);
            if (start.exitStatus() != QProcess::CrashExit) {
                EXPECT_TRUE(said.startsWith(
                    QStringLiteral("HOW %1").arg(int(shell::DatabaseStart::Created))))
                    << said.toStdString();
                break;
            }
            ++kills;
            expectTheNextStartMakesIt();
            if (HasFailure())
                return;
        }
    }
    // The key's writing, flush, link and the removal of its other name; the mark's writing,
    // flush, link into its place and removal (of its other name, then of the mark); the work
    // folder's making; the database's rename.
    EXPECT_GE(kills, 11);
}

// A first start refused for want of room on the data folder's disk is told so again while there
// is no room, never as a disk not connected; once there is room, the next start makes the
// database.
TEST_F(FirstStart, RefusedForWantOfRoomIsFinishedOnceThereIsRoom) {
    if (!dataOnAFullDisk(16 * 1024))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        dialogs->expectMessageContaining(
            QStringLiteral(
                "Não há espaço livre no disco da pasta de dados \"%1\" para criar o banco "
                "de dados \"%2\" (livres: ")
                .arg(native(win::dataDir()), native(win::databasePath())),
            ui::Ok, ui::OkOnly | ui::Critical);
        ASSERT_TRUE(load());
        EXPECT_TRUE(dialogs->allShown());
        ASSERT_FALSE(dialogs->shown().empty());
        EXPECT_TRUE(dialogs->shown().back().prompt.endsWith(
            QStringLiteral("Libere espaço nesse disco e abra o programa de novo. Nenhum banco de "
                           "dados foi criado.")))
            << dialogs->shown().back().prompt.toStdString();
        EXPECT_FALSE(common::state().dbform);
        screen.reset();
        EXPECT_FALSE(QFileInfo::exists(win::databasePath()));
        EXPECT_TRUE(QFileInfo::exists(win::keyFilePath()));
    }
    ASSERT_TRUE(QFile::remove(filler_));
    expectTheNextStartMakesIt();
}

// A first start killed between the key file's link and the removal of its other name leaves the
// key file twice; the next start removes the other name, and the key stays.
TEST_F(FirstStart, TheKeyFilesOtherNameIsRemovedByTheNextStart) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    beforeTheFirstStart();
    QProcess start;
    startInProcess({QStringLiteral("-P"), win::keyFilePath() + QStringLiteral(".new"),
                    QStringLiteral("-e"), QStringLiteral("trace=unlink"), QStringLiteral("-e"),
                    QStringLiteral("inject=unlink:signal=KILL:when=2")},
                   start);
    ASSERT_EQ(start.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFileInfo::exists(win::keyFilePath() + QStringLiteral(".new")));
    const QByteArray key = bytesOf(win::keyFilePath());
    ASSERT_EQ(key.size(), 65);
    expectTheNextStartMakesIt();
    EXPECT_EQ(bytesOf(win::keyFilePath()), key);
}

// A start stopped between making its lock file and writing its number into it leaves the file
// empty: the next start takes it as the program's, and it goes when that start ends. A lock file
// with anything else in it stays (StartupFaults.ALockFileTheProgramDidNotMake...).
TEST_F(FirstStart, AnEmptyLockFileGoesWithTheNextStart) {
    const QString lock = QDir(win::dataDir()).filePath(shell::kLockFileName);
    writeBytes(lock, {});
    qputenv("VEQ_DATABASE_KEY", kTestDatabaseKey.toLocal8Bit());
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(bytesOf(lock), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    common::state().dbform.reset();
    screen.reset();
    EXPECT_FALSE(QFileInfo::exists(lock));
}

} // namespace
} // namespace veq::test
