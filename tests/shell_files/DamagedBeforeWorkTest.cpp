// A dated copy is taken only of a database the engine's check finds sound: a page damaged inside
// the database (a failing disk) is told before an import, an upgrade or a re-key builds on it,
// with the way back to the newest copy that serves; no copy of it is taken and none is pruned, so
// the words keep naming that copy once its first page is damaged too, and following them brings
// back every row that copy was taken with.
#include "DatabaseWorkFixture.h"

#include "common/DatabaseBackup.h"
#include "common/EarlierLog.h"
#include "platform/win/Settings.h"

namespace veq::test {
namespace {

enum class Work { Import, Upgrade, Rekey };

struct DamagedBefore {
    const char* name;
    Work work;
};

void PrintTo(const DamagedBefore& c, std::ostream* os) {
    *os << c.name;
}

class DamagedBeforeWork : public DatabaseWork, public ::testing::WithParamInterface<DamagedBefore> {
protected:
    // The key the operator's database is keyed with now: the older form for the re-key.
    QString key() const {
        return GetParam().work == Work::Rekey ? win::databaseKeyOldForm() : kTestDatabaseKey;
    }

    // The words for the damaged database: the way back to `copy`, the newest copy.
    QString damaged(const QString& copy) const {
        return QStringLiteral(
                   "O banco de dados \"%1\" está danificado: partes dele não podem mais "
                   "ser lidas.\r\nA cópia mais recente dele é \"%2\". Para voltar a "
                   "ela, feche o programa, mova para outra pasta o arquivo \"%1\" com os arquivos "
                   "\"%1-wal\" e \"%1-shm\", se estiverem ao lado dele (são parte dele: o programa "
                   "os grava enquanto o usa) e abra o programa de novo: ele "
                   "oferecerá restaurar essa cópia.")
            .arg(native(folder.databasePath()), native(copy));
    }

    // A start that says `words` and opens no database, and leaves the data folder as it was.
    void expectStartRefused(const QString& words) {
        const QStringList before = dataFolder();
        dialogs->expectMessage(words, ui::Ok, ui::OkOnly | ui::Critical);
        load();
        EXPECT_TRUE(allBoxesShown());
        EXPECT_FALSE(common::state().dbform);
        closeProgram();
        EXPECT_EQ(dataFolder(), before);
    }
};

TEST_P(DamagedBeforeWork, IsToldWithTheWayBackAndCostsNoCopy) {
    const Work work = GetParam().work;
    if (work == Work::Rekey)
        keyDatabaseTheOldWay();
    // Five good copies, each taken by the work that needs one, a statement more each time.
    QStringList copies;
    QList<QStringList> held;
    for (int n = 1; n <= common::kBackupsKept; ++n) {
        db::Database::open(folder.databasePath(), key())
            ->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                     "VALUES (100, ?, ?, 1)"),
                      {n, QStringLiteral("POSTO DO DIA %1").arg(n)});
        copies << common::backupDatabase(folder.databasePath(), key(),
                                         QDateTime(QDate(2026, 6, n), QTime(9, 0)));
        held << statements(*db::Database::open(folder.databasePath(), key()));
    }
    db::Database::open(folder.databasePath(), key())
        ->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES "
                                 "(100, 6, 'POSTO DEPOIS DAS CÓPIAS', 1)"));
    if (work == Work::Upgrade)
        installNewerTemplate();
    damageAt(folder.databasePath(), 100000);

    // The import is refused once the main screen has said the database is damaged; the upgrade
    // and the re-key are refused by the start. The data folder stays as it was: no copy taken,
    // none pruned, nothing left beside the database.
    if (work == Work::Import) {
        // As an earlier start of the program left it: the record of the file it opened.
        const QStringList before = dataFolder();
        dialogs->expectMessage(damaged(copies.last()), ui::Ok, ui::OkOnly | ui::Critical);
        ASSERT_TRUE(load());
        ASSERT_TRUE(allBoxesShown());
        importAFolder(45, QStringLiteral("POSTO IMPORTADO"), [&] {
            dialogs->expectMessage(QStringLiteral("Não foi possível preparar a importação: %1\n\nO "
                                                  "banco de dados não foi alterado.")
                                       .arg(damaged(copies.last())),
                                   ui::Ok, ui::OkOnly | ui::Critical);
        });
        closeProgram();
        EXPECT_EQ(dataFolder(), before);
    } else {
        expectStartRefused(damaged(copies.last()));
    }

    // Its first page then damaged too: the words still name the newest copy, which serves.
    damageAt(folder.databasePath(), 200);
    expectStartRefused(damaged(copies.last()));

    // As the words say: the database goes to another folder, and the start restores that copy.
    ASSERT_TRUE(QDir(folder.root()).mkdir(QStringLiteral("de-lado")));
    ASSERT_TRUE(
        QFile::rename(folder.databasePath(),
                      QDir(folder.root()).filePath(QStringLiteral("de-lado/VEQ-VUREZ.MDB"))));
    dialogs->expectMessage(restoreQuestion(copies.last()), ui::Yes, ui::YesNo | ui::Question);
    if (work == Work::Upgrade)
        dialogs->expectMessageContaining(
            QStringLiteral("O banco de dados foi atualizado para a nova versão do programa"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(statements(*common::state().dbform), held.last());
    closeProgram();
    EXPECT_EQ(common::databaseBackups(folder.databasePath()), copies);
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedBeforeWork,
                         ::testing::Values(DamagedBefore{"Import", Work::Import},
                                           DamagedBefore{"Upgrade", Work::Upgrade},
                                           DamagedBefore{"Rekey", Work::Rekey}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
