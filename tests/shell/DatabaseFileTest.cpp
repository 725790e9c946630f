// The operator's database file: whatever takes its place keeps who may use it, a database a newer
// version of the program made is never opened, and the copies the program prunes are its own
// alone, by a record that a kill at any instant leaves whole.
#include "FileBytes.h"
#include "ShellFixture.h"
#include "Tracer.h"

#include "common/DatabaseBackup.h"
#include "core/DatabaseBuilder.h"
#include "platform/win/Settings.h"

#include <QProcess>
#include <grp.h>
#include <sys/stat.h>

namespace veq::test {
namespace {

const QString kCopiesRecord = QStringLiteral("VEQ-VUREZ-copias.lst");

struct Ownership {
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    bool operator==(const Ownership&) const = default;
};

void PrintTo(const Ownership& o, std::ostream* os) {
    *os << std::oct << o.mode << std::dec << ' ' << o.owner << ':' << o.group;
}

Ownership ownershipOf(const QString& path) {
    struct stat about {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &about), 0) << path.toStdString();
    return {unsigned(about.st_mode & 07777), about.st_uid, about.st_gid};
}

// A group other than the test's own: "daemon" on Debian.
gid_t anotherGroup() {
    const group* found = ::getgrnam("daemon");
    return found ? found->gr_gid : 1;
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

class DatabaseFile : public ShellFixture {
protected:
    // The database shared with a group, as an administrator shares it: mode 640, another group.
    Ownership shareWithAnotherGroup(const QString& path) {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), anotherGroup()), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        return ownershipOf(path);
    }

    // The start as a process of its own, run whole (under strace with `strace` arguments, if
    // any); what it printed.
    static QString startInProcess(const QStringList& straceArguments, QProcess& start) {
        start.setProcessChannelMode(QProcess::MergedChannels);
        if (straceArguments.isEmpty())
            start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("Whole")});
        else
            startTraced(start,
                        QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} +
                            (straceArguments.contains(QStringLiteral("-o"))
                                 ? QStringList()
                                 : QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null")}) +
                            straceArguments,
                        QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("Whole")});
        EXPECT_TRUE(start.waitForFinished(60000));
        return QString::fromUtf8(start.readAll());
    }

    // Every entry of the data folder but the lock of the running start.
    QStringList dataFolder() const {
        QStringList entries = contentsOf(folder.dataDir());
        entries.removeIf([](const QString& entry) {
            return entry.contains(QLatin1Char('/') + shell::kLockFileName + QLatin1Char(' '));
        });
        return entries;
    }
};

// ------------------------------------------------------------------------------------------------
// Whatever takes the database's place has the mode, the owner and the group of the file it
// replaces (for a restored copy: the database's when the program took that copy).

enum class Replacement { Upgrade, Rekey, Restore };

class ReplacementOwnership : public DatabaseFile,
                             public ::testing::WithParamInterface<Replacement> {};

TEST_P(ReplacementOwnership, KeepsTheReplacedFilesModeOwnerAndGroup) {
    if (!runsAsRoot())
        GTEST_SKIP() << "giving the database a group of another user needs root here";
    Ownership shared;
    switch (GetParam()) {
    case Replacement::Upgrade:
        addStatement(123, 45, QStringLiteral("POSTO"));
        shared = shareWithAnotherGroup(folder.databasePath());
        installNewerTemplate();
        dialogs->expectMessageContaining(QStringLiteral("1 VEQ(s) transferido(s)"));
        break;
    case Replacement::Rekey:
        keyDatabaseTheOldWay();
        shared = shareWithAnotherGroup(folder.databasePath());
        break;
    case Replacement::Restore:
        shared = shareWithAnotherGroup(folder.databasePath());
        common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                         ui::YesNo | ui::Question);
        break;
    }
    ASSERT_EQ(shared.mode, 0640u);
    ASSERT_EQ(shared.group, anotherGroup());
    const QByteArray before = bytesOf(folder.databasePath());

    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    if (GetParam() != Replacement::Restore) {
        EXPECT_FALSE(bytesOf(folder.databasePath()) == before) << "the file was not replaced";
    }
    EXPECT_EQ(ownershipOf(folder.databasePath()), shared);
    // Every copy stays readable by its owner alone.
    for (const QString& copy : common::databaseBackups(folder.databasePath()))
        EXPECT_EQ(ownershipOf(copy).mode, 0600u) << copy.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Each, ReplacementOwnership,
                         ::testing::Values(Replacement::Upgrade, Replacement::Rekey,
                                           Replacement::Restore),
                         [](const auto& info) {
                             switch (info.param) {
                             case Replacement::Upgrade:
                                 return "Upgrade";
                             case Replacement::Rekey:
                                 return "Rekey";
                             case Replacement::Restore:
                                 return "Restore";
                             }
                             return "";
                         });

// A copy the program did not take (the operator's, from another computer) says nothing of who
// used the database: restored, it is readable by its owner alone.
TEST_F(DatabaseFile, ACopyTheProgramDidNotTakeIsRestoredForItsOwnerAlone) {
    const QString theirs =
        QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-copia-20200101-000000.MDB"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), theirs));
    ASSERT_TRUE(QFile::setPermissions(theirs, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther));
    const QByteArray bytes = bytesOf(theirs);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    common::state().dbform.reset();
    EXPECT_EQ(ownershipOf(folder.databasePath()).mode, 0600u);
    EXPECT_TRUE(bytesOf(theirs) == bytes) << "the operator's copy changed";
}

// Where the system refuses the new file the group (a user who is not in it), the upgrade is done,
// the new file gives the group nothing, and the operator is told what it was and what to do.
TEST_F(DatabaseFile, TheOperatorIsToldWhenTheSystemRefusesTheGroup) {
    if (!runsAsRoot())
        GTEST_SKIP() << "giving the database a group of another user needs root here";
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    addStatement(123, 45, QStringLiteral("POSTO"));
    const Ownership shared = shareWithAnotherGroup(folder.databasePath());
    installNewerTemplate();

    QProcess start;
    const QString said =
        startInProcess({QStringLiteral("-e"), QStringLiteral("trace=fchown"), QStringLiteral("-e"),
                        QStringLiteral("inject=fchown:error=EPERM")},
                       start);
    ASSERT_EQ(start.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("HOW %1").arg(int(shell::DatabaseStart::Upgraded))))
        << said.toStdString();
    const QString group = QString::fromLocal8Bit(::getgrgid(shared.group)->gr_name);
    EXPECT_TRUE(said.contains(
        QStringLiteral("O banco de dados \"%1\" foi gravado no lugar do anterior, mas o sistema "
                       "não permitiu")
            .arg(native(folder.databasePath()))))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("(dono root, grupo %1, permissões 0640)").arg(group)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ficou com dono root, grupo root, permissões 0600")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("chown root:%1 e chmod 0640").arg(group)))
        << said.toStdString();
    EXPECT_EQ(ownershipOf(folder.databasePath()), (Ownership{0600, 0, 0}));
    EXPECT_EQ(db::Database::open(folder.databasePath(), kTestDatabaseKey)->userVersion(),
              core::kSchemaVersion + 1);
}

// ------------------------------------------------------------------------------------------------
// A database a newer version made (its schema version above the program's template) is refused
// before anything opens it for writing, re-keys or copies it.

struct Newer {
    const char* name;
    bool keyedTheOldWay;
};
void PrintTo(const Newer& n, std::ostream* os) {
    *os << n.name;
}

class NewerDatabase : public DatabaseFile, public ::testing::WithParamInterface<Newer> {};

TEST_P(NewerDatabase, IsRefusedWithWordsAndLeftByteForByteWithNothingBesideIt) {
    QString key = kTestDatabaseKey;
    if (GetParam().keyedTheOldWay) {
        keyDatabaseTheOldWay();
        key = win::databaseKeyOldForm();
    }
    {
        // As the newer version leaves it: in its log's journal mode, the log folded in.
        auto newer = db::Database::open(folder.databasePath(), key);
        newer->setUserVersion(core::kSchemaVersion + 1);
        newer->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                      "VALUES (500, 1, 'POSTO NOVO', 1)"));
    }
    ASSERT_EQ(db::Database::plainFileUserVersion(folder.templatePath()), core::kSchemaVersion);
    const QByteArray before = bytesOf(folder.databasePath());
    const QStringList entries = dataFolder();
    ASSERT_FALSE(QFileInfo::exists(folder.databasePath() + QStringLiteral("-wal")));

    dialogs->expectMessage(
        QStringLiteral("O banco de dados \"%1\" foi criado ou atualizado por uma versão mais nova "
                       "do programa VEQ, e esta versão não pode usá-lo sem perder ou estragar "
                       "dados.\r\nInstale essa versão do programa (ou uma mais nova) e abra-o de "
                       "novo. O banco de dados não foi alterado, e nenhuma cópia dele foi feita.")
            .arg(native(folder.databasePath())),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before) << "the file changed";
    // No copy, no record, no log or journal, no work: nothing beside it that was not there.
    EXPECT_EQ(dataFolder(), entries);

    // Nothing opened the file for writing: every opening of it a start makes, seen from outside.
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed: the openings of the file are not looked at";
    const QString log = QDir(folder.root()).filePath(QStringLiteral("aberturas.log"));
    QProcess start;
    const QString said = startInProcess({QStringLiteral("-o"), log, QStringLiteral("-e"),
                                         QStringLiteral("trace=open,openat,openat2"),
                                         QStringLiteral("-P"), folder.databasePath()},
                                        start);
    EXPECT_TRUE(said.startsWith(QStringLiteral("REFUSED O banco de dados"))) << said.toStdString();
    const QByteArray openings = bytesOf(log);
    EXPECT_TRUE(openings.contains("O_RDONLY")) << openings.toStdString();
    EXPECT_FALSE(openings.contains("O_RDWR") || openings.contains("O_WRONLY"))
        << openings.toStdString();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before) << "the file changed";
    EXPECT_EQ(dataFolder(), entries);
}

INSTANTIATE_TEST_SUITE_P(Keyed, NewerDatabase,
                         ::testing::Values(Newer{"WithTheRawKey", false}, Newer{"TheOldWay", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// The copies the program prunes are those its record names and that still hold what it wrote; the
// record is replaced whole, so that a kill at any instant of an upgrade that prunes leaves it
// whole, and the next start keeps no more copies than after a success and every file of the
// operator's.

class CopiesRecordKilled : public DatabaseFile {
protected:
    // The data folder as an upgrade that prunes finds it: the database with a statement, the
    // operator's own file named like a copy, and as many copies of the program's as it keeps.
    void prepare() {
        QDir data(folder.dataDir());
        for (const QString& name :
             data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QFileInfo entry(data.filePath(name));
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                data.remove(name);
        }
        ASSERT_TRUE(QFile::copy(TestProgramFolder::keyedDatabasePath(), folder.databasePath()));
        addStatement(123, 45, QStringLiteral("POSTO"));
        writeBytes(operators(), "cópia do operador, de outro computador");
        for (int day = 1; day <= common::kBackupsKept; ++day) {
            addStatement(200, day, QStringLiteral("POSTO DO DIA %1").arg(day));
            common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                   QDateTime(QDate(2026, 4, day), QTime(9, 0)));
        }
        addStatement(300, 1, QStringLiteral("POSTO DEPOIS DAS CÓPIAS"));
        ASSERT_EQ(common::takenBackups(folder.databasePath()).size(), common::kBackupsKept);
    }

    QString operators() const {
        return QDir(folder.dataDir())
            .filePath(QStringLiteral("VEQ-VUREZ-copia-20200101-000000.MDB"));
    }

    // The record is the program's, whole: its first line, then whole lines.
    void expectWholeRecord() {
        const QByteArray record = bytesOf(QDir(folder.dataDir()).filePath(kCopiesRecord));
        EXPECT_TRUE(record.startsWith("VEQ: cópias do banco de dados que o programa fez"))
            << record.toStdString();
        EXPECT_TRUE(record.endsWith('\n')) << record.toStdString();
    }
};

TEST_F(CopiesRecordKilled, AtEveryRenameAndDeletionOfAnUpgradeThatPrunes) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    installNewerTemplate();
    // Every rename of the start (the record's, the copy's, the database's); the deletion of the
    // pruned copy (the others are the engine's and the work folders'); every opening of the
    // record and every write into it.
    struct Break {
        const char* call;
        enum { Any, PrunedCopy, Record } on;
    };
    const Break breaks[] = {{"rename", Break::Any},          {"renameat", Break::Any},
                            {"renameat2", Break::Any},       {"unlink", Break::PrunedCopy},
                            {"unlinkat", Break::PrunedCopy}, {"openat", Break::Record},
                            {"write", Break::Record},        {"ftruncate", Break::Record}};
    const QString record = QDir(folder.dataDir()).filePath(kCopiesRecord);
    int kills = 0;
    for (const Break& at : breaks) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(at.call) + " " + std::to_string(n));
            prepare();
            const QString call = QString::fromLatin1(at.call);
            QStringList arguments{QStringLiteral("-e"), QStringLiteral("trace=") + call,
                                  QStringLiteral("-e"),
                                  QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n)};
            if (at.on == Break::PrunedCopy)
                arguments << QStringLiteral("-P")
                          << common::takenBackups(folder.databasePath()).first();
            if (at.on == Break::Record)
                arguments << QStringLiteral("-P") << record;
            QProcess start;
            const QString said = startInProcess(arguments, start);
            const bool killed = start.exitStatus() == QProcess::CrashExit;
            if (!killed) {
                ASSERT_TRUE(said.startsWith(
                    QStringLiteral("HOW %1").arg(int(shell::DatabaseStart::Upgraded))))
                    << said.toStdString();
            }
            kills += killed;
            expectWholeRecord();

            // The next start clears what the killed one left and ends the upgrade.
            shell::OperatorDatabase next = shell::openOperatorDatabase();
            ASSERT_TRUE(next.db);
            EXPECT_EQ(next.db->userVersion(), core::kSchemaVersion + 1);
            EXPECT_EQ(next.db->scalar(QStringLiteral("SELECT count(*) FROM EMPRS")).toInt(),
                      common::kBackupsKept + 2);
            next.db.reset();
            expectWholeRecord();
            // A start killed once the database was replaced, before it pruned, leaves one copy
            // more, which the next upgrade or import prunes.
            const QStringList taken = common::takenBackups(folder.databasePath());
            EXPECT_GE(taken.size(), common::kBackupsKept);
            EXPECT_LE(taken.size(), common::kBackupsKept + (killed ? 1 : 0));
            // Every copy is the program's and counted, but the operator's, untouched.
            EXPECT_EQ(common::databaseBackups(folder.databasePath()),
                      QStringList{operators()} + taken);
            EXPECT_EQ(bytesOf(operators()), QByteArray("cópia do operador, de outro computador"));
            EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
            if (!killed || ::testing::Test::HasFatalFailure())
                break;
        }
    }
    // The record's, the copy's, the database's and the pruned record's renames, the pruning, the
    // record read.
    EXPECT_GE(kills, 6);
}

} // namespace
} // namespace veq::test
