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
#include <sys/xattr.h>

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

    // The start's question for a missing database whose newest copy is `copy`, with the words
    // `caveat` (ending in a line break) before the question itself.
    QString restoreQuestion(const QString& copy, const QString& caveat = {}) const {
        return QStringLiteral("O banco de dados \"%1\" não existe, mas há cópias dele na pasta "
                              "\"%2\". A mais recente é \"%3\", de %4.\r\n%5Deseja restaurar essa "
                              "cópia?\r\n(Não: o programa abre sem banco de dados e nenhum banco "
                              "de dados novo é criado.)")
            .arg(native(folder.databasePath()), native(folder.dataDir()), native(copy),
                 QFileInfo(copy).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                 caveat);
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

// The copies taken before a restore are still the program's while they hold what it wrote: the
// data folder brought back from the operator's backup (each file made again with its bytes and
// dates), the newest copy restored by the start, then more copies: no more than are kept stay.
TEST_F(DatabaseFile, CopiesTakenBeforeARestoreStayCountedAndPruned) {
    QStringList before;
    for (int day = 1; day <= 3; ++day) {
        addStatement(100, day, QStringLiteral("POSTO DO DIA %1").arg(day));
        before << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                         QDateTime(QDate(2026, 4, day), QTime(9, 0)));
    }
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    for (const QString& copy : before)
        copyBackKeepingTimes(copy);
    dialogs->expectMessage(restoreQuestion(before.last()), ui::Yes, ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == bytesOf(before.last()));

    QStringList after;
    for (int day = 10; day < 16; ++day) {
        addStatement(100, day, QStringLiteral("POSTO DO DIA %1").arg(day));
        after << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                        QDateTime(QDate(2026, 4, day), QTime(9, 0)));
        common::keepNewestBackups(folder.databasePath(), after.last());
    }
    EXPECT_EQ(common::takenBackups(folder.databasePath()), after.mid(1));
    EXPECT_EQ(common::databaseBackups(folder.databasePath()), after.mid(1));
}

// A newest copy whose bytes are not the ones the program wrote (changed since, as a failing
// medium changes them, or never the program's) is restored only after words that say so, what it
// means for the database's access and which copy the program took is the next to go back to.
struct NotWritten {
    const char* name;
    bool programs; // the program took it, and its bytes changed since
    const char* why;
};

class CopyNotAsWritten : public DatabaseFile, public ::testing::WithParamInterface<NotWritten> {};

TEST_P(CopyNotAsWritten, IsRestoredOnlyAfterWordsThatSaySo) {
    ASSERT_EQ(::chmod(QFile::encodeName(folder.databasePath()).constData(), 0640), 0);
    addStatement(100, 1, QStringLiteral("POSTO DO DIA 1"));
    const QString good = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                                QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    addStatement(100, 2, QStringLiteral("POSTO DO DIA 2"));
    QString newest;
    if (GetParam().programs) {
        newest = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                        QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        changeKeepingSizeAndTime(newest);
    } else {
        newest = QDir(folder.dataDir())
                     .filePath(QStringLiteral("VEQ-VUREZ-copia-0007-20260402-090000.MDB"));
        ASSERT_TRUE(QFile::copy(folder.databasePath(), newest));
    }
    const QByteArray bytes = bytesOf(newest);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    dialogs->expectMessage(
        restoreQuestion(
            newest,
            QStringLiteral("Atenção: %1 Se ela for restaurada, o banco de dados ficará só para o "
                           "seu usuário (permissões 0600, sem ACL): as permissões, o grupo e a "
                           "ACL que ele tinha não voltam, pois só uma cópia que o programa fez e "
                           "que continua como ele a gravou os guarda. A cópia mais recente que "
                           "pode servir em vez dela é \"%2\": para restaurá-la, responda Não, "
                           "mova a cópia \"%3\" para outra pasta e abra o programa de novo.\r\n")
                .arg(QString::fromUtf8(GetParam().why), native(good), native(newest))),
        ui::Yes, ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == bytes);
    EXPECT_EQ(ownershipOf(folder.databasePath()).mode, 0600u);
    EXPECT_TRUE(bytesOf(newest) == bytes) << "the copy changed";
}

INSTANTIATE_TEST_SUITE_P(
    Each, CopyNotAsWritten,
    ::testing::Values(
        NotWritten{"ChangedWithItsSizeAndTimeKept", true,
                   "essa cópia foi feita pelo programa, mas não é mais a que ele gravou: o que "
                   "ela contém mudou depois (um disco com defeito faz isso, ou alguém a alterou), "
                   "e ela pode estar danificada."},
        NotWritten{"NeverTheProgramsOwn", false,
                   "essa cópia não foi feita pelo programa (ou ele não a registrou, como as de "
                   "outro computador ou de uma versão anterior): ele não sabe o que ela contém."}),
    [](const auto& info) { return std::string(info.param.name); });

// A restored copy found damaged: the words send the operator to the copy before it, never back
// to the one just restored, or say that none serves.
struct DamagedRestore {
    const char* name;
    bool firstPage; // the damage is in the first page (found at the start), else in a page
                    // inside (found once the main screen shows)
    bool olderCopy; // a good copy was taken before the damaged one
};

class DamagedRestoreWords : public DatabaseFile,
                            public ::testing::WithParamInterface<DamagedRestore> {};

TEST_P(DamagedRestoreWords, PointAtTheCopyBeforeItOrSayThereIsNone) {
    const DamagedRestore& c = GetParam();
    addStatement(100, 1, QStringLiteral("POSTO DO DIA 1"));
    QString good;
    if (c.olderCopy)
        good = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                      QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    addStatement(100, 2, QStringLiteral("POSTO DO DIA 2"));
    QByteArray damaged = bytesOf(folder.databasePath());
    const qsizetype at = c.firstPage ? 200 : (damaged.size() / 2 / 1024) * 1024 + 100;
    damaged[at] = char(damaged[at] ^ 0x5a);
    writeBytes(folder.databasePath(), damaged);
    QString restored;
    if (c.firstPage) {
        // No copy of a file whose first page is damaged can be taken: the operator's own.
        restored = QDir(folder.dataDir())
                       .filePath(QStringLiteral("VEQ-VUREZ-copia-0007-20260402-090000.MDB"));
        ASSERT_TRUE(QFile::copy(folder.databasePath(), restored));
    } else {
        restored = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                          QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    }
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    const QString advice =
        c.olderCopy
            ? QStringLiteral("A cópia mais recente dele que pode servir é \"%1\" (a cópia \"%2\" "
                             "tem o mesmo conteúdo que ele). Para voltar a ela, feche o programa, "
                             "mova o arquivo \"%3\" e a cópia \"%2\" para outra pasta e abra o "
                             "programa de novo: ele oferecerá restaurar essa cópia.")
                  .arg(native(good), native(restored), native(folder.databasePath()))
            : QStringLiteral(
                  "Nenhuma cópia dele na pasta \"%1\" pode servir (a cópia \"%2\" tem "
                  "o mesmo conteúdo que ele): restaure-o de uma cópia de segurança sua e "
                  "abra o programa de novo.")
                  .arg(native(folder.dataDir()), native(restored));
    dialogs->expectMessageContaining(
        QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais ser "
                       "lidas.\r\n%2")
            .arg(native(folder.databasePath()), advice),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    // A page inside is found once the main screen shows, beside the operator.
    for (int waited = 0; waited < 200 && !dialogs->allShown(); ++waited)
        QTest::qWait(50);
    EXPECT_TRUE(dialogs->allShown());
    common::state().dbform.reset();
    // The copies were read as they lie: nothing of the engine's is left beside them.
    for (const QString& copy : common::databaseBackups(folder.databasePath()))
        for (const char* journal : {"-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(copy + QLatin1String(journal))) << copy.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedRestoreWords,
                         ::testing::Values(DamagedRestore{"InsideWithACopyBefore", false, true},
                                           DamagedRestore{"FirstPageWithACopyBefore", true, true},
                                           DamagedRestore{"InsideWithNoOtherCopy", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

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
// Whatever takes the database's place keeps its ACL and its extended attributes: a user given
// read access by an ACL keeps it.

// The raw value of a file's extended attribute; empty when it has none.
QByteArray attributeOf(const QString& path, const char* name) {
    QByteArray value(4096, '\0');
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

QString setfacl() {
    return QStandardPaths::findExecutable(QStringLiteral("setfacl"));
}

// Gives the user "nobody" read access to the file by an ACL (mode 640 as an administrator shares
// it) and marks it with an attribute of its own; false when the file system keeps neither.
bool shareByAcl(const QString& path) {
    if (::chmod(QFile::encodeName(path).constData(), 0640) != 0 || setfacl().isEmpty() ||
        QProcess::execute(setfacl(), {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), path}) !=
            0)
        return false;
    const QByteArray mark = "marca do administrador";
    return ::setxattr(QFile::encodeName(path).constData(), "user.veq-teste", mark.constData(),
                      size_t(mark.size()), 0) == 0 &&
           !attributeOf(path, "system.posix_acl_access").isEmpty();
}

class ReplacementAccessList : public DatabaseFile,
                              public ::testing::WithParamInterface<Replacement> {};

TEST_P(ReplacementAccessList, KeepsTheReplacedFilesAclAndAttributes) {
    if (GetParam() == Replacement::Upgrade) {
        addStatement(123, 45, QStringLiteral("POSTO"));
        installNewerTemplate();
        dialogs->expectMessageContaining(QStringLiteral("1 VEQ(s) transferido(s)"));
    } else if (GetParam() == Replacement::Rekey) {
        keyDatabaseTheOldWay();
    }
    if (!shareByAcl(folder.databasePath()))
        GTEST_SKIP() << "the file system of " << folder.dataDir().toStdString()
                     << " keeps no ACL or extended attributes here (or setfacl, of the package "
                        "acl, is not installed)";
    const QByteArray acl = attributeOf(folder.databasePath(), "system.posix_acl_access");
    const Ownership shared = ownershipOf(folder.databasePath());
    const QByteArray before = bytesOf(folder.databasePath());
    if (GetParam() == Replacement::Restore) {
        // The copy taken while the database had them; the database then gone.
        common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                         ui::YesNo | ui::Question);
    }

    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    if (GetParam() != Replacement::Restore) {
        EXPECT_FALSE(bytesOf(folder.databasePath()) == before) << "the file was not replaced";
    }
    EXPECT_EQ(attributeOf(folder.databasePath(), "system.posix_acl_access"), acl);
    EXPECT_EQ(attributeOf(folder.databasePath(), "user.veq-teste"),
              QByteArray("marca do administrador"));
    EXPECT_EQ(ownershipOf(folder.databasePath()), shared);
    // Every copy stays readable by its owner alone, with no ACL that opens it to others.
    for (const QString& copy : common::databaseBackups(folder.databasePath())) {
        EXPECT_EQ(ownershipOf(copy).mode, 0600u) << copy.toStdString();
        EXPECT_TRUE(attributeOf(copy, "system.posix_acl_access").isEmpty()) << copy.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ReplacementAccessList,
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

// Where the system refuses the new file the ACL and the attributes, the upgrade is done and the
// operator is told what the old file had and how to give it back.
TEST_F(DatabaseFile, TheOperatorIsToldWhenTheSystemRefusesTheAcl) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    addStatement(123, 45, QStringLiteral("POSTO"));
    installNewerTemplate();
    if (!shareByAcl(folder.databasePath()))
        GTEST_SKIP() << "the file system of " << folder.dataDir().toStdString()
                     << " keeps no ACL or extended attributes here (or setfacl is not installed)";
    const QByteArray acl = attributeOf(folder.databasePath(), "system.posix_acl_access");

    QProcess start;
    const QString said =
        startInProcess({QStringLiteral("-e"), QStringLiteral("trace=fsetxattr"),
                        QStringLiteral("-e"), QStringLiteral("inject=fsetxattr:error=EPERM")},
                       start);
    ASSERT_EQ(start.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("HOW %1").arg(int(shell::DatabaseStart::Upgraded))))
        << said.toStdString();
    const QString path = native(folder.databasePath());
    for (const QString& part :
         {QStringLiteral("O banco de dados \"%1\" foi gravado no lugar do anterior, mas o sistema "
                         "não permitiu que o novo arquivo ficasse com as permissões de acesso "
                         "(ACL) e os atributos estendidos que o anterior tinha (")
              .arg(path),
          QStringLiteral("system.posix_acl_access"), QStringLiteral("user.veq-teste"),
          QStringLiteral("As permissões de acesso do anterior eram user::rw-,user:nobody:r--,"
                         "group::r--,mask::r--,other::---: quem tinha acesso ao banco de dados "
                         "por elas pode não ter mais."),
          QStringLiteral("Peça ao administrador do computador que devolva ao arquivo o que ele "
                         "tinha (setfacl --set user::rw-,user:nobody:r--,group::r--,mask::r--,"
                         "other::--- \"%1\"")
              .arg(path)})
        EXPECT_TRUE(said.contains(part)) << part.toStdString() << "\n" << said.toStdString();
    EXPECT_TRUE(attributeOf(folder.databasePath(), "system.posix_acl_access").isEmpty());
    EXPECT_EQ(db::Database::open(folder.databasePath(), kTestDatabaseKey)->userVersion(),
              core::kSchemaVersion + 1);

    // Given back as the words say, the file is as it was.
    const int given = QProcess::execute(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("setfacl --set user::rw-,user:nobody:r--,group::r--,mask::r--,other::--- "
                        "\"%1\"")
             .arg(path)});
    EXPECT_EQ(given, 0);
    EXPECT_EQ(attributeOf(folder.databasePath(), "system.posix_acl_access"), acl);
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

// A newer version that stopped without closing the database leaves its last change, the new
// schema version among it, in the log (`-wal`) alone: the database is refused all the same, and
// neither it nor its log is written.
TEST_F(DatabaseFile, ANewerDatabaseWithItsVersionInItsLogIsRefusedAndLeftByteForByte) {
    const QString wal = folder.databasePath() + QStringLiteral("-wal");
    const QString shm = folder.databasePath() + QStringLiteral("-shm");
    QByteArray files[3];
    {
        auto newer = db::Database::open(folder.databasePath(), kTestDatabaseKey);
        newer->executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        newer->setUserVersion(core::kSchemaVersion + 1);
        newer->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                      "VALUES (500, 1, 'POSTO NOVO', 1)"));
        // The files as the stopped program leaves them, taken while it holds them.
        files[0] = bytesOf(folder.databasePath());
        files[1] = bytesOf(wal);
        files[2] = bytesOf(shm);
    }
    writeBytes(folder.databasePath(), files[0]);
    writeBytes(wal, files[1]);
    writeBytes(shm, files[2]);
    ASSERT_FALSE(files[1].isEmpty());
    ASSERT_EQ(db::Database::storedUserVersion(folder.databasePath(), kTestDatabaseKey),
              core::kSchemaVersion)
        << "the new version is not in the log alone";
    const QStringList entries = dataFolder();

    dialogs->expectMessageContaining(
        QStringLiteral("O banco de dados \"%1\" foi criado ou atualizado por uma versão mais nova "
                       "do programa VEQ")
            .arg(native(folder.databasePath())),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == files[0]) << "the database changed";
    EXPECT_TRUE(bytesOf(wal) == files[1]) << "its log changed";
    EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
    EXPECT_EQ(dataFolder(), entries);

    // Seen from outside: neither is ever opened for writing.
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed: the openings of the files are not looked at";
    const QString log = QDir(folder.root()).filePath(QStringLiteral("aberturas.log"));
    QProcess start;
    const QString said =
        startInProcess({QStringLiteral("-o"), log, QStringLiteral("-e"),
                        QStringLiteral("trace=open,openat,openat2"), QStringLiteral("-P"),
                        folder.databasePath(), QStringLiteral("-P"), wal},
                       start);
    EXPECT_TRUE(said.startsWith(QStringLiteral("REFUSED O banco de dados"))) << said.toStdString();
    const QByteArray openings = bytesOf(log);
    EXPECT_FALSE(openings.contains("O_RDWR") || openings.contains("O_WRONLY"))
        << openings.toStdString();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == files[0]) << "the database changed";
    EXPECT_TRUE(bytesOf(wal) == files[1]) << "its log changed";
}

// A dated copy the start restored in the missing database's place, then refused as a newer
// version's: the words name the copy that now stands for the database, not "no copy".
TEST_F(DatabaseFile, ANewerCopyRestoredIsNamedInTheRefusal) {
    db::Database::open(folder.databasePath(), kTestDatabaseKey)
        ->setUserVersion(core::kSchemaVersion + 1);
    const QString copy = common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    dialogs->expectMessage(
        QStringLiteral("O banco de dados \"%1\" foi criado ou atualizado por uma versão mais nova "
                       "do programa VEQ, e esta versão não pode usá-lo sem perder ou estragar "
                       "dados.\r\nInstale essa versão do programa (ou uma mais nova) e abra-o de "
                       "novo. O banco de dados é a cópia \"%2\", que foi restaurada agora no "
                       "lugar dele e continua na pasta; nada mais foi alterado.")
            .arg(native(folder.databasePath()), native(copy)),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    EXPECT_TRUE(bytesOf(folder.databasePath()) == bytesOf(copy));
}

// A restored copy refused for another cause (a key that does not open it) says it was restored.
TEST_F(DatabaseFile, ACopyRestoredAndRefusedIsNamed) {
    const QString copy = common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    qputenv("VEQ_DATABASE_KEY", "outra chave");
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    dialogs->expectMessageContaining(
        QStringLiteral("\r\nAntes disso, a cópia \"%1\" foi restaurada no lugar do banco de dados "
                       "\"%2\"; ela continua na pasta.")
            .arg(native(copy), native(folder.databasePath())),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
}

// A program folder without a readable template cannot make, upgrade or check the database: the
// start is refused with words that say the installation is incomplete, and nothing is touched or
// made in the home: no data folder at a first start, no lock.
TEST_F(DatabaseFile, AProgramFolderWithoutItsTemplateIsRefusedWithWords) {
    struct Case {
        const char* name;
        const char* what;
        bool present;      // the template is there, but not a database
        bool firstStart;   // no database yet
        bool noDataFolder; // nor its folder, which a first start makes in the home
    };
    // The data folder is one the start may make: under the home.
    struct Home {
        QByteArray was = qgetenv("HOME");
        ~Home() { qputenv("HOME", was); }
    } home;
    qputenv("HOME", folder.root().toLocal8Bit());
    for (const Case& c :
         {Case{"missing", "falta na pasta do programa", false, false, false},
          Case{"unreadable", "não é possível ler", true, false, false},
          Case{"missingAtTheFirstStart", "falta na pasta do programa", false, true, false},
          Case{"missingAtTheFirstStartWithNoDataFolder", "falta na pasta do programa", false, true,
               true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.templatePath());
        if (c.present)
            writeBytes(folder.templatePath(), "não é um banco de dados");
        if (c.firstStart)
            QFile::remove(folder.databasePath());
        if (c.noDataFolder) {
            ASSERT_TRUE(QDir(folder.dataDir()).removeRecursively());
        }
        const QByteArray before = bytesOf(folder.databasePath());
        const QStringList entries = contentsOf(folder.root());
        dialogs->expectMessage(
            QStringLiteral("O programa VEQ não está instalado por inteiro: %1 o banco de dados do "
                           "programa \"%2\", sem o qual ele não pode criar, atualizar nem conferir "
                           "o banco de dados \"%3\".\r\nInstale o programa de novo (ou peça ao "
                           "administrador do computador que o instale) e abra-o de novo. Nenhum "
                           "banco de dados foi criado nem alterado.")
                .arg(QString::fromUtf8(c.what), native(folder.templatePath()),
                     native(folder.databasePath())),
            ui::Ok, ui::OkOnly | ui::Critical);
        load();
        EXPECT_TRUE(dialogs->allShown());
        EXPECT_FALSE(common::state().dbform);
        EXPECT_EQ(contentsOf(folder.root()), entries) << "made while the start was refused";
        screen.reset();
        EXPECT_TRUE(bytesOf(folder.databasePath()) == before);
        EXPECT_EQ(QFileInfo::exists(folder.databasePath()), !c.firstStart);
        EXPECT_EQ(QFileInfo::exists(folder.dataDir()), !c.noDataFolder);
        EXPECT_EQ(contentsOf(folder.root()), entries);
    }
}

// A template that is there but that the user cannot reach (a folder above it the user may not
// enter) or read is not called missing: the words name the folder or the file and say to ask for
// the permission. Root enters and reads anything: there the test runs again as another user.
TEST_F(DatabaseFile, ATemplateClosedToTheUserIsNamedAsSuch) {
    if (runsAsRoot()) {
        EXPECT_TRUE(passesAsUnprivilegedUser());
        return;
    }
    const QString closed = QDir(folder.root()).filePath(QStringLiteral("fechada"));
    const QString program = QDir(closed).filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(program));
    const QString templatePath =
        QDir(program).filePath(QFileInfo(folder.templatePath()).fileName());
    ASSERT_TRUE(QFile::copy(folder.templatePath(), templatePath));
    qputenv("VEQ_PROGRAM_DIR", program.toLocal8Bit());
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    struct Case {
        const char* name;
        QString closedPlace; // the folder, or the template itself
        QString cause;
        QString whatToAsk;
    };
    for (const Case& c :
         {Case{"behindAFolder", closed,
               QStringLiteral("o seu usuário não tem permissão para entrar na pasta \"%1\", acima "
                              "dele.")
                   .arg(native(closed)),
               QStringLiteral("entrar nessa pasta e ler esse arquivo")},
          Case{"itself", templatePath,
               QStringLiteral("o seu usuário não tem permissão para ler esse arquivo."),
               QStringLiteral("ler esse arquivo")}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(c.closedPlace, QFile::WriteOwner));
        const QByteArray before = bytesOf(folder.databasePath());
        const QStringList entries = dataFolder();
        dialogs->expectMessage(
            QStringLiteral("O programa VEQ não pode ler o banco de dados do programa \"%1\", sem "
                           "o qual ele não pode criar, atualizar nem conferir o banco de dados "
                           "\"%2\": %3\r\nPeça ao administrador do computador que dê ao seu "
                           "usuário permissão para %4 (ou que instale o programa de novo numa "
                           "pasta que o seu usuário possa ler) e abra o programa de novo. Nenhum "
                           "banco de dados foi criado nem alterado.")
                .arg(native(templatePath), native(folder.databasePath()), c.cause, c.whatToAsk),
            ui::Ok, ui::OkOnly | ui::Critical);
        load();
        EXPECT_TRUE(dialogs->allShown());
        EXPECT_FALSE(common::state().dbform);
        screen.reset();
        QFile::setPermissions(c.closedPlace, open);
        EXPECT_TRUE(bytesOf(folder.databasePath()) == before);
        EXPECT_EQ(dataFolder(), entries);
    }
}

// Every row of the purpose table, which has no key, comes through the upgrade.
TEST_F(DatabaseFile, AnUpgradeKeepsEveryRowOfThePurposeTable) {
    addStatement(123, 45, QStringLiteral("POSTO"));
    const QString rows = QStringLiteral(
        "SELECT group_concat(coalesce(IMOVMN, '-') || ' ' || coalesce(ADOCMNINCLR, '-'), '|') "
        "FROM (SELECT * FROM TB_VEQpMOVMN ORDER BY IMOVMN, ADOCMNINCLR)");
    {
        auto db = folder.open();
        db->execute(QStringLiteral("DELETE FROM TB_VEQpMOVMN"));
        db->execute(
            QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN, ADOCMNINCLR) VALUES "
                           "('LP/LI', '2001-10-15'), ('C', NULL), ('LP/LI', '2001-10-15')"));
        ASSERT_EQ(db->scalar(rows).toString(),
                  QStringLiteral("C -|LP/LI 2001-10-15|LP/LI 2001-10-15"));
    }
    installNewerTemplate();
    dialogs->expectMessageContaining(QStringLiteral("1 VEQ(s) transferido(s)"));
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->userVersion(), core::kSchemaVersion + 1);
    EXPECT_EQ(common::state().dbform->scalar(rows).toString(),
              QStringLiteral("C -|LP/LI 2001-10-15|LP/LI 2001-10-15"));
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
