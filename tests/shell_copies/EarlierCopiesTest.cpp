// An earlier version took its dated copies without checking the database first and recorded
// them without the mark of a copy taken of a sound database: five of a sound database, then the
// newest of one damaged already (a failing disk). Such a copy is offered for a missing database
// only with words that say it is damaged and name the copy that serves instead, which following
// them restores; pruning counts only the copies the engine finds sound, and neither counts nor
// deletes the damaged one, which the operator is told of once.
#include "DatabaseWorkFixture.h"

#include "common/DatabaseBackup.h"

namespace veq::test {
namespace {

class EarlierCopies : public DatabaseWork {
protected:
    // Five copies of a sound database, a statement more each (their statements in `held`), and
    // the newest of the database damaged already, as that version took and recorded them.
    void takeThem() {
        for (int n = 1; n <= common::kBackupsKept + 1; ++n) {
            addStatement(100, n, QStringLiteral("POSTO DO DIA %1").arg(n));
            copies << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                             QDateTime(QDate(2026, 6, n), QTime(9, 0)));
            held << statements(*folder.open());
        }
        asAnEarlierVersionRecordedThem(copies.last());
        for (const QString& copy : copies)
            bytes << bytesOf(copy);
    }

    // The words that say why the newest copy, damaged, may not serve.
    static QString whyDamaged() {
        return QStringLiteral("essa cópia foi feita pelo programa e continua como ele a gravou, "
                              "mas de um banco de dados que já estava danificado (uma versão "
                              "anterior do programa fazia cópias sem conferir o banco de dados "
                              "antes): ela também está danificada, e partes dela não podem ser "
                              "lidas.");
    }

    // The copy moved to a folder beside the data folder, as the words say; its new path.
    QString moveAside(const QString& path) {
        const QDir aside(QDir(folder.root()).filePath(QStringLiteral("de-lado")));
        EXPECT_TRUE(QDir().mkpath(aside.path()));
        const QString to = aside.filePath(QFileInfo(path).fileName());
        EXPECT_TRUE(QFile::rename(path, to));
        return to;
    }

    QStringList copies;
    QList<QStringList> held;
    QList<QByteArray> bytes;
};

class DamagedNewestOffered : public EarlierCopies,
                             public ::testing::WithParamInterface<ui::MsgResult> {};

TEST_P(DamagedNewestOffered, WithWordsThatSaySoAndTheWayBackRestoresASoundCopy) {
    takeThem();
    const QString newest = copies.last();
    const QString serves = copies.at(copies.size() - 2);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));

    dialogs->expectMessage(
        restoreQuestion(newest,
                        QStringLiteral("Atenção: %1 Se ela for restaurada, o banco de dados ficará "
                                       "danificado como ela. A cópia mais recente que pode servir "
                                       "em vez dela é \"%2\": para restaurá-la, responda Não, mova "
                                       "a cópia \"%3\" para outra pasta e abra o programa de "
                                       "novo.\r\n")
                            .arg(whyDamaged(), native(serves), native(newest))),
        GetParam(), ui::YesNo | ui::Question);
    if (GetParam() == ui::Yes) {
        // Restored as the words said: the start's full check finds it damaged, says that the
        // copy was restored, and leads to the copy that serves.
        dialogs->expectMessage(
            QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais "
                           "ser lidas.\r\nA cópia mais recente dele que pode servir é \"%2\" (a "
                           "cópia \"%3\" tem o mesmo conteúdo que ele). Para voltar a ela, feche o "
                           "programa, mova para outra pasta o arquivo \"%1\" com o arquivo "
                           "\"%1-journal\", se estiver ao lado dele (é parte dele: uma gravação "
                           "interrompida o deixou), e a cópia \"%3\", e abra o programa de novo: "
                           "ele oferecerá restaurar essa cópia.\r\nAntes disso, a cópia \"%3\" foi "
                           "restaurada no lugar do banco de dados \"%1\"; ela continua na pasta.")
                .arg(native(folder.databasePath()), native(serves), native(newest)),
            ui::Ok, ui::OkOnly | ui::Critical);
    } else {
        dialogs->expectMessage(
            QStringLiteral("O banco de dados \"%1\" não existe. Há %2 cópia(s) dele na pasta "
                           "\"%3\"; a mais recente é \"%4\".\r\nAtenção: %5 A cópia mais recente "
                           "que pode servir em vez dela é \"%6\": para restaurá-la, mova a cópia "
                           "\"%4\" para outra pasta e abra o programa de novo. Nenhum banco de "
                           "dados novo foi criado.")
                .arg(native(folder.databasePath()))
                .arg(copies.size())
                .arg(native(folder.dataDir()), native(newest), whyDamaged(), native(serves)),
            ui::Ok, ui::OkOnly | ui::Critical);
    }
    ASSERT_TRUE(load());
    EXPECT_TRUE(allBoxesShown());
    EXPECT_EQ(QFileInfo::exists(folder.databasePath()), GetParam() == ui::Yes);
    if (GetParam() == ui::Yes) {
        EXPECT_TRUE(bytesOf(folder.databasePath()) == bytes.last());
    }
    closeProgram();

    // As the words say: the damaged database (if restored) and the damaged copy go aside, and the
    // start restores the copy that serves, with every statement it was taken with.
    if (GetParam() == ui::Yes)
        moveAside(folder.databasePath());
    const QString aside = moveAside(newest);
    dialogs->expectMessage(restoreQuestion(serves), ui::Yes, ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    EXPECT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(statements(*common::state().dbform), held.at(held.size() - 2));
    closeProgram();
    EXPECT_EQ(common::databaseBackups(folder.databasePath()), copies.mid(0, copies.size() - 1));
    for (qsizetype i = 0; i + 1 < copies.size(); ++i)
        EXPECT_TRUE(bytesOf(copies.at(i)) == bytes.at(i)) << copies.at(i).toStdString();
    EXPECT_TRUE(bytesOf(aside) == bytes.last()) << "the damaged copy changed";
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedNewestOffered, ::testing::Values(ui::Yes, ui::No),
                         [](const auto& info) {
                             return std::string(info.param == ui::Yes ? "Yes" : "No");
                         });

// Imports, each taking a copy: the first prunes one copy, the oldest, and keeps the newest five
// that the engine finds sound and the damaged one, which the operator is told of; the next prunes
// the next oldest and says nothing more.
TEST_F(EarlierCopies, PruningKeepsFiveSoundCopiesAndNeverDeletesTheDamagedOne) {
    takeThem();
    const QString newest = copies.last();
    ASSERT_TRUE(load());
    importAFolder(45, QStringLiteral("POSTO IMPORTADO"), [&] {
        dialogs->expectMessage(
            QStringLiteral("A cópia do banco de dados abaixo foi feita por uma versão anterior do "
                           "programa, que não conferia o banco de dados antes de copiá-lo, quando "
                           "ele já estava danificado: ela também está danificada, e partes dela "
                           "não podem ser lidas.\r\n\"%1\"\r\nO programa não a conta entre as 5 "
                           "cópias que guarda e não a apaga. Se ela não servir, apague-a da pasta "
                           "\"%2\". O programa não avisará de novo sobre ela.")
                .arg(native(newest), native(folder.dataDir())),
            ui::Ok, ui::OkOnly | ui::Exclamation);
        dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
    });
    QStringList now = common::databaseBackups(folder.databasePath());
    ASSERT_EQ(now.size(), copies.size());
    EXPECT_EQ(now.mid(0, copies.size() - 1), copies.mid(1));
    for (qsizetype i = 1; i < copies.size(); ++i)
        EXPECT_TRUE(bytesOf(copies.at(i)) == bytes.at(i)) << copies.at(i).toStdString();

    importAFolder(46, QStringLiteral("POSTO IMPORTADO DE NOVO"), [&] {
        dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
    });
    const QStringList after = common::databaseBackups(folder.databasePath());
    EXPECT_EQ(after, copies.mid(2) + now.mid(now.size() - 1) + after.mid(after.size() - 1));
    EXPECT_NE(after.last(), now.last());
    EXPECT_TRUE(bytesOf(newest) == bytes.last()) << "the damaged copy changed";
}

} // namespace
} // namespace veq::test
