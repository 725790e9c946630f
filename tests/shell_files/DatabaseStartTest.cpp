// The operator's database at start-up: made at the first start, kept apart from the program
// folder, guarded against a second instance, and upgraded when the template is newer.
#include "FileBytes.h"
#include "RegistryRows.h"
#include "ShellFixture.h"

#include "common/DatabaseBackup.h"
#include "platform/win/RunTimeError.h"
#include "core/DatabaseBuilder.h"
#include "core/TableRegistry.h"
#include "platform/win/Settings.h"
#include "shell/UpgradeWindow.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QProgressBar>
#include <sys/stat.h>

namespace veq::test {
namespace {

// Every file under a folder with a digest of its bytes.
QStringList folderContents(const QString& folder) {
    QStringList contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        contents << path + QLatin1Char(' ') +
                        QString::fromLatin1(
                            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                .toHex());
    }
    contents.sort();
    return contents;
}

// Whether the key opens the file; if not, the engine's reason.
::testing::AssertionResult opensWith(const QString& path, const QString& key) {
    try {
        db::Database::open(path, key);
        return ::testing::AssertionSuccess();
    } catch (const db::EngineError& e) {
        return ::testing::AssertionFailure() << e.description().toStdString();
    }
}

// Every row of every table of a statement, as text, table by table.
QStringList everyRow(db::Database& db) {
    QStringList rows;
    for (const core::Table* table : core::tablesInMergeOrder()) {
        const db::Recordset rs = db.query(QStringLiteral("SELECT * FROM ") + table->name);
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList values;
            for (const core::Column& column : table->columns) {
                const QVariant v = rs.at(r, column.name).value();
                values << (v.isNull() ? QStringLiteral("NULL")
                                      : QString::fromLatin1(v.typeName()) + QLatin1Char(':') +
                                            v.toString());
            }
            rows << table->name + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
    }
    rows.sort();
    return rows;
}

class DatabaseStart : public ShellFixture {
protected:
    // Two whole statements, a row in every one of the 41 tables each.
    void fillTwoStatements() {
        auto db = folder.open();
        for (const RoundTripRow row : {RoundTripRow{123, 45, 7}, RoundTripRow{124, 46, 8}})
            for (const core::Table* table : core::tablesInMergeOrder())
                insertTableRow(*db, *table, [&](const core::Column& column, int) {
                    return roundTripValue(column, row);
                });
    }

    // One statement whose rows were stored on days of their own: every date of every row is
    // another day, none of them the establishment's registration date.
    void fillStatementWithItsOwnDates() {
        auto db = folder.open();
        int day = 0;
        for (const core::Table* table : core::tablesInMergeOrder())
            insertTableRow(*db, *table, [&](const core::Column& column, int) -> db::Param {
                if (column.kind == core::ColumnKind::Date)
                    return QDate(2001, 1, 1).addDays(++day);
                return roundTripValue(column);
            });
    }

    // A start whose upgrade fails and goes on with the database as it was.
    void failedUpgradeStart() {
        dialogs->expectMessageContaining(
            QStringLiteral("Não foi possível atualizar o banco de dados"), ui::Ok,
            ui::OkOnly | ui::Exclamation);
        ASSERT_TRUE(load());
        EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::UpgradeFailed);
        common::state().dbform.reset();
        screen.reset();
        common::resetState();
    }

    void forgetTestKey() { qunsetenv("VEQ_DATABASE_KEY"); }
};

TEST_F(DatabaseStart, TheFirstStartMakesTheDatabaseInTheDataFolderWithAKeyOfItsOwn) {
    forgetTestKey();
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    // An empty data folder: DATA_DIR names one outside the home, whose disk must be there.
    for (const QString& name : QDir(folder.dataDir()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QDir(folder.dataDir()).remove(name));
    const QByteArray templateBytes = bytesOf(folder.templatePath());

    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Created);
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->path(), folder.databasePath());
    EXPECT_TRUE(bytesOf(folder.templatePath()) == templateBytes) << "the file changed";

    const QString keyFile = win::keyFilePath();
    EXPECT_EQ(QFileInfo(keyFile).absolutePath(), QDir(folder.root()).absolutePath());
    struct stat keyStat {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &keyStat), 0);
    EXPECT_EQ(keyStat.st_mode & 0777, 0600u);
    const QString key = win::databaseKey();
    EXPECT_GE(key.size(), 64); // 256 bits in hex
    EXPECT_TRUE(opensWith(folder.databasePath(), key));
    // No key the program's sources hold opens it, nor none at all.
    for (const QString& other : {QString(), QStringLiteral("Vz7#Rq2!Lm9$"), kTestDatabaseKey})
        EXPECT_FALSE(opensWith(folder.databasePath(), other)) << other.toStdString();
    // The statements go into it.
    common::state().dbform->execute(QStringLiteral(
        "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES (1, 1, 'POSTO', 1)"));
}

TEST_F(DatabaseStart, TwoFirstStartsInTwoHomesGetDifferentKeys) {
    forgetTestKey();
    QStringList keys;
    for (int home = 0; home < 2; ++home) {
        TestProgramFolder another;
        forgetTestKey();
        ASSERT_TRUE(QFile::remove(another.databasePath()));
        ASSERT_TRUE(load());
        keys << win::databaseKey();
        EXPECT_TRUE(opensWith(another.databasePath(), keys.last()));
        screen.reset();
        common::resetState();
    }
    EXPECT_NE(keys.at(0), keys.at(1));
}

TEST_F(DatabaseStart, ARebuildOfTheProgramFolderLeavesTheOperatorsDatabaseAsItWas) {
    fillTwoStatements();
    ASSERT_TRUE(load());
    screen.reset();
    common::resetState();
    const QByteArray before = bytesOf(folder.databasePath());
    // The build's database builder, run into the program folder as the build runs it.
    QProcess makedb;
    makedb.start(QStringLiteral(VEQ_MAKEDB), {folder.templatePath(), QStringLiteral(VEQ_DATA_SOURCE)});
    ASSERT_TRUE(makedb.waitForFinished(60000));
    ASSERT_EQ(makedb.exitCode(), 0) << makedb.readAllStandardError().toStdString();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before) << "the file changed";
}

TEST_F(DatabaseStart, ASecondInstanceIsRefusedAndChangesNothing) {
    ASSERT_TRUE(load()); // the first instance
    const QStringList before = folderContents(folder.root());
    dialogs->expectMessageContaining(QStringLiteral("O programa VEQ já está aberto"), ui::Ok,
                                     ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    shell::F1_TelaPrincipal second;
    EXPECT_FALSE(second.Load());
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(folderContents(folder.root()).join(QLatin1Char('\n')), before.join(QLatin1Char('\n')));
    // Once the first instance ends, a new start goes through.
    screen.reset();
    common::resetState();
    ASSERT_TRUE(load());
}

TEST_F(DatabaseStart, ALockLeftByAnEndedProcessDoesNotKeepTheProgramOut) {
    // A lock file as a start writes it, naming a process that no longer runs.
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ended.kill();
    ASSERT_TRUE(ended.waitForFinished());
    const QString lockPath = QDir(folder.dataDir()).filePath(shell::kLockFileName);
    QByteArray content;
    {
        QLockFile written(lockPath);
        ASSERT_TRUE(written.tryLock(0));
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        content = file.readAll();
    }
    content = QByteArray::number(endedPid) + content.mid(content.indexOf('\n'));
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.close();
    ASSERT_TRUE(load());
    EXPECT_TRUE(common::state().dbform);
}

TEST_F(DatabaseStart, ANewerTemplateCarriesEveryStatementIntoAFreshCopyAndKeepsTheOldFile) {
    fillTwoStatements();
    const QStringList rows = everyRow(*folder.open());
    ASSERT_GE(rows.size(), 2 * 41);
    const QByteArray oldBytes = bytesOf(folder.databasePath());
    installNewerTemplate();

    int mostDone = 0;
    int mostTotal = 0;
    bool windowShown = false;
    screen = std::make_unique<shell::F1_TelaPrincipal>();
    screen->observadorAtualizacao.progress = [&](const QString&, int done, int total) {
        mostDone = std::max(mostDone, done);
        mostTotal = std::max(mostTotal, total);
        for (QWidget* w : QApplication::topLevelWidgets())
            windowShown |= qobject_cast<shell::JanelaAtualizacao*>(w) && w->isVisible();
    };
    dialogs->expectMessageContaining(QStringLiteral("2 VEQ(s) transferido(s)"), ui::Ok,
                                     ui::OkOnly | ui::Information);
    ASSERT_TRUE(screen->Load());

    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(mostTotal, 2);
    EXPECT_EQ(mostDone, 2);
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->userVersion(), core::kSchemaVersion + 1);
    EXPECT_EQ(everyRow(*common::state().dbform).join(QLatin1Char('\n')), rows.join(QLatin1Char('\n')));
    // The old file is kept, as it was, beside the new one; the message names it.
    const QStringList backups = common::databaseBackups(folder.databasePath());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(bytesOf(backups.first()) == oldBytes) << "the file changed";
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(QDir::toNativeSeparators(backups.first())));
    EXPECT_TRUE(opensWith(folder.databasePath(), kTestDatabaseKey));
    // Nothing of the work is left behind.
    common::state().dbform.reset();
    EXPECT_EQ(
        QDir(folder.dataDir())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
            .join(QLatin1Char(' ')),
        QStringList({QFileInfo(backups.first()).fileName(), QStringLiteral("VEQ-VUREZ-copias.lst"),
                     win::kDatabaseFileName, shell::kLockFileName})
            .join(QLatin1Char(' ')));
}

TEST_F(DatabaseStart, TheUpgradeCarriesEveryRowWithTheDatesItWasStoredWith) {
    fillStatementWithItsOwnDates();
    const QStringList rows = everyRow(*folder.open());
    ASSERT_EQ(rows.size(), 41);
    ASSERT_FALSE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("2001-01-01")));
    installNewerTemplate();
    dialogs->expectMessageContaining(QStringLiteral("1 VEQ(s) transferido(s)"));
    ASSERT_TRUE(load());
    ASSERT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    EXPECT_EQ(everyRow(*common::state().dbform).join(QLatin1Char('\n')), rows.join(QLatin1Char('\n')));
}

// The purpose chosen before any statement was filled in belongs to no statement: it comes over.
TEST_F(DatabaseStart, TheUpgradeCarriesThePurposeOfADatabaseWithoutStatements) {
    folder.open()->execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN, ADOCMNINCLR) "
                                          "VALUES ('LP/LI', '2025-10-15')"));
    installNewerTemplate();
    dialogs->expectMessageContaining(QStringLiteral("0 VEQ(s) transferido(s)"));
    ASSERT_TRUE(load());
    ASSERT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    EXPECT_EQ(common::state().dbform->userVersion(), core::kSchemaVersion + 1);
    const db::Recordset rows = common::state().dbform->query(
        QStringLiteral("SELECT IMOVMN, ADOCMNINCLR, ADOCMNALTRR FROM TB_VEQpMOVMN"));
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.at(0, 0).toString(), QStringLiteral("LP/LI"));
    EXPECT_EQ(rows.at(0, 1).toString(), QStringLiteral("2025-10-15"));
    EXPECT_TRUE(rows.at(0, 2).isNull());
}

// Each failed start copies the database before it tries, unless the newest copy holds it already;
// however the starts end, no more of the program's copies stay than after one that succeeded, the
// one taken last among them, and a copy of the operator's that merely bears a copy's name is never
// touched. Once an upgrade succeeds, the newest copies stay, the one taken just before it among
// them.
TEST_F(DatabaseStart, FailedUpgradeStartsKeepNoMoreCopiesThanASuccessfulOne) {
    fillTwoStatements();
    const QString operators =
        QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-copia-20200101-000000.MDB"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), operators));
    const QByteArray operatorsBytes = bytesOf(operators);
    QStringList older;
    for (int day = 1; day <= common::kBackupsKept; ++day) {
        folder.open()->execute(
            QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = ? WHERE NMUNCP = 123"),
            {QStringLiteral("POSTO DO DIA %1").arg(day)});
        older << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                        QDateTime(QDate(2026, 3, day), QTime(9, 0)));
    }
    ASSERT_EQ(common::takenBackups(folder.databasePath()), older);
    // A date that cannot be carried makes every upgrade start fail.
    const auto damage = [this](const QVariant& date) {
        auto db = folder.open();
        db->executeScript(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        db->execute(QStringLiteral("UPDATE EMPRS SET ACADST = ? WHERE NMUNCP = 124"),
                    {db::Param::fromVariant(date)});
    };
    damage(QStringLiteral("X"));
    installNewerTemplate();

    QStringList taken = older;
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        // Between most starts the operator goes on working with the database.
        if (start != 2)
            folder.open()->execute(
                QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = ? WHERE NMUNCP = 123"),
                {QStringLiteral("POSTO DA PARTIDA %1").arg(start)});
        const QByteArray before = bytesOf(folder.databasePath());
        failedUpgradeStart();
        const QStringList copies = common::takenBackups(folder.databasePath());
        ASSERT_FALSE(copies.isEmpty());
        EXPECT_TRUE(bytesOf(copies.last()) == before) << "the newest copy is not the database";
        if (!taken.contains(copies.last()))
            taken << copies.last();
        EXPECT_EQ(copies, taken.mid(taken.size() - common::kBackupsKept));
        EXPECT_EQ(common::databaseBackups(folder.databasePath()), QStringList{operators} + copies);
        EXPECT_TRUE(bytesOf(operators) == operatorsBytes) << "the operator's copy changed";
    }
    // A start that changed nothing took no copy.
    EXPECT_EQ(taken.size(), older.size() + 4);

    damage(QDate(2002, 3, 5));
    dialogs->expectMessageContaining(QStringLiteral("2 VEQ(s) transferido(s)"));
    ASSERT_TRUE(load());
    ASSERT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    const QStringList kept = common::takenBackups(folder.databasePath());
    EXPECT_EQ(kept.size(), common::kBackupsKept);
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(QDir::toNativeSeparators(kept.last())));
    EXPECT_EQ(kept.mid(0, common::kBackupsKept - 1), taken.mid(taken.size() - 4));
    EXPECT_TRUE(bytesOf(operators) == operatorsBytes) << "the operator's copy changed";
}

class UpgradeFailure : public DatabaseStart,
                       public ::testing::WithParamInterface<shell::UpgradeStep> {};

TEST_P(UpgradeFailure, LeavesTheOperatorsDatabaseAsItWasAndTheNextStartTriesAgain) {
    fillTwoStatements();
    const QStringList rows = everyRow(*folder.open());
    const QByteArray oldBytes = bytesOf(folder.databasePath());
    installNewerTemplate();

    screen = std::make_unique<shell::F1_TelaPrincipal>();
    screen->observadorAtualizacao.beforeStep = [](shell::UpgradeStep step) {
        if (step == GetParam())
            throw win::RunTimeError(win::kDiskFull, QStringLiteral("disco cheio"));
    };
    dialogs->expectMessageContaining(QStringLiteral("Não foi possível atualizar o banco de dados"),
                                     ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(screen->Load());
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::UpgradeFailed);
    // The program goes on with the database as it was.
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->userVersion(), core::kSchemaVersion);
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == oldBytes) << "the file changed";
    EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());

    // The next start upgrades.
    screen.reset();
    common::resetState();
    dialogs->expectMessageContaining(QStringLiteral("2 VEQ(s) transferido(s)"));
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    EXPECT_EQ(everyRow(*common::state().dbform).join(QLatin1Char('\n')),
              rows.join(QLatin1Char('\n')));
}

// An engine refusal of no kind the program names by itself (the new database gone from under the
// upgrade, which the engine then cannot open) is told in words, what became of the file and what
// to do, never as the engine's bare number or its English text.
TEST_F(DatabaseStart, AnUpgradeWhoseNewFileVanishedIsToldInWords) {
    fillTwoStatements();
    installNewerTemplate();
    screen = std::make_unique<shell::F1_TelaPrincipal>();
    screen->observadorAtualizacao.beforeStep = [](shell::UpgradeStep step) {
        if (step != shell::UpgradeStep::CarryOver)
            return;
        const QDir data(win::dataDir());
        for (const QString& work : data.entryList({QStringLiteral("transferencia-*")}, QDir::Dirs))
            QFile::remove(data.filePath(work + QStringLiteral("/VEQ-VUREZ.MDB")));
    };
    dialogs->expectMessageContaining(
        QStringLiteral("Não foi possível atualizar o banco de dados para a nova versão do "
                       "programa: o arquivo do banco de dados sumiu da pasta \"%1\" ou o sistema "
                       "não deixou abri-lo")
            .arg(QDir::toNativeSeparators(win::dataDir())),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(screen->Load());
    const QString said = dialogs->shown().back().prompt;
    EXPECT_FALSE(said.contains(QStringLiteral("erro"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("database"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Confira essa pasta e o seu disco")));
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::UpgradeFailed);
    common::state().dbform.reset();
    EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, UpgradeFailure,
                         ::testing::Values(shell::UpgradeStep::Backup,
                                           shell::UpgradeStep::FreshCopy,
                                           shell::UpgradeStep::CarryOver,
                                           shell::UpgradeStep::Swap),
                         [](const auto& info) {
                             switch (info.param) {
                             case shell::UpgradeStep::Backup:
                                 return "BeforeTheBackup";
                             case shell::UpgradeStep::FreshCopy:
                                 return "BeforeTheFreshCopy";
                             case shell::UpgradeStep::CarryOver:
                                 return "BeforeTheCarryOver";
                             case shell::UpgradeStep::Swap:
                                 return "AfterTheCarryOverBeforeTheSwap";
                             }
                             return "";
                         });

TEST_F(DatabaseStart, AStatementTheCarryOverRefusesLeavesTheDatabaseAsItWas) {
    fillTwoStatements();
    {
        // A date the schema would refuse, as a damaged file may hold: the carry-over cannot
        // write it into the fresh database.
        auto old = folder.open();
        old->executeScript(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        old->execute(QStringLiteral("UPDATE EMPRS SET ACADST = ? WHERE NMUNCP = 124"),
                     {QStringLiteral("X")});
    }
    const QByteArray oldBytes = bytesOf(folder.databasePath());
    installNewerTemplate();
    dialogs->expectMessageContaining(QStringLiteral("Não foi possível atualizar o banco de dados"),
                                     ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::UpgradeFailed);
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == oldBytes) << "the file changed";
}

class UpgradeKilled : public DatabaseStart, public ::testing::WithParamInterface<const char*> {};

// An upgrade killed at any step leaves the database as it was; the next start clears what it
// left and upgrades.
TEST_P(UpgradeKilled, LeavesTheDatabaseWholeAndTheNextStartClearsUpAndUpgrades) {
    fillTwoStatements();
    const QStringList rows = everyRow(*folder.open());
    const QByteArray oldBytes = bytesOf(folder.databasePath());
    installNewerTemplate();
    ASSERT_TRUE(startKilledBefore(GetParam()));
    EXPECT_TRUE(bytesOf(folder.databasePath()) == oldBytes) << "the file changed";

    dialogs->expectMessageContaining(QStringLiteral("O banco de dados foi atualizado"), ui::Ok,
                                     ui::OkOnly | ui::Information);
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    EXPECT_EQ(everyRow(*common::state().dbform), rows);
    common::state().dbform.reset();
    EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
    EXPECT_TRUE(bytesOf(common::databaseBackups(folder.databasePath()).last()) == oldBytes);
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, UpgradeKilled,
                         ::testing::Values("FreshCopy", "CarryOver", "Swap"),
                         [](const auto& info) { return std::string("Before") + info.param; });

TEST_F(DatabaseStart, AMissingKeyFileIsToldWithItsPathAndNothingIsMade) {
    forgetTestKey();
    const QByteArray oldBytes = bytesOf(folder.databasePath());
    dialogs->expectMessageContaining(QDir::toNativeSeparators(win::keyFilePath()), ui::Ok,
                                     ui::OkOnly | ui::Critical);
    ASSERT_TRUE(load());
    EXPECT_FALSE(common::state().dbform);
    EXPECT_FALSE(QFileInfo::exists(win::keyFilePath()));
    EXPECT_TRUE(bytesOf(folder.databasePath()) == oldBytes) << "the file changed";
}

} // namespace
} // namespace veq::test
