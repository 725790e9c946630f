// The operator's database file: whatever takes its place keeps who may use it, and a database a
// newer version of the program made is never opened.
#include "DatabaseFileFixture.h"

#include "common/DatabaseBackup.h"
#include "core/DatabaseBuilder.h"
#include "platform/win/Settings.h"

#include <QProcess>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace veq::test {
namespace {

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
               QStringLiteral("o seu usuário não tem permissão para entrar na pasta \"%1\", onde "
                              "fica esse arquivo.")
                   .arg(native(closed)),
               QStringLiteral("entrar nessa pasta")},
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

} // namespace
} // namespace veq::test
