#include "ShellFixture.h"

#include "common/RunTimeError.h"
#include "platform/win/Settings.h"

namespace veq::test {
namespace {

const QString kDateBox =
    QStringLiteral("Altere no Windows, o formato atual de data para 4 dígitos!\r\n"
                   "Em Configurações Regionais escolha \r\n"
                   "o item Data, e altere o estilo para dd/mm/aaaa ");
const QString kScreenBox =
    QStringLiteral("Altere no Windows, o tamanho da tela para 800x600 (Fontes Pequenas)!");

using Startup = ShellFixture;

// Statement marking which database file a connection sees.
void mark(db::Database& db, int nmuncp) {
    db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                              "VALUES (?, 1, 'MARCA', 1)"),
               {nmuncp});
}
bool hasMark(db::Database& db, int nmuncp) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = ?"), {nmuncp})
               .toInt() == 1;
}

// A fresh database in the Windows folder under the given name, marked with 900.
QString putFreshDatabase(const TestProgramFolder& folder,
                         const QString& name = win::kDatabaseFileName) {
    const QString path = QDir(folder.windowsDir()).filePath(name);
    EXPECT_TRUE(QFile::copy(TestProgramFolder::builtDatabasePath(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto db = db::Database::open(path, win::Settings::value(win::SettingKey::DatabaseKey));
    mark(*db, 900);
    return path;
}

TEST_F(Startup, WithoutAFreshDatabaseNothingMovesAndTheScreenOpens) {
    mark(*folder.open(), 100);
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->movimentoAtualizacao, shell::UpgradeMove::Nothing);
    ASSERT_TRUE(common::state().dbform);
    EXPECT_TRUE(hasMark(*common::state().dbform, 100));
    EXPECT_TRUE(common::state().OrdemRazao);
    EXPECT_EQ(common::state().OrigemLista, 0);
    EXPECT_EQ(screen->helpFile, QDir(folder.programDir()).filePath(shell::kManualFileName));
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(Startup, AFreshDatabaseAloneIsMovedIntoTheProgramFolder) {
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    // The name is found without regard to case.
    const QString fresh = putFreshDatabase(folder, QStringLiteral("veq-vurez.mdb"));
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->movimentoAtualizacao, shell::UpgradeMove::Copied);
    EXPECT_FALSE(QFile::exists(fresh));
    ASSERT_TRUE(QFile::exists(folder.databasePath()));
    EXPECT_TRUE(hasMark(*common::state().dbform, 900));
}

TEST_F(Startup, WithoutTheCarryOverBothDatabasesStayAndTheUserIsTold) {
    mark(*folder.open(), 100);
    const QString fresh = putFreshDatabase(folder);
    dialogs->expectMessageContaining(QStringLiteral("Nenhum arquivo foi apagado ou substituído"),
                                     ui::Ok, ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->movimentoAtualizacao, shell::UpgradeMove::CarryOverUnavailable);
    ASSERT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(hasMark(
        *db::Database::open(fresh, win::Settings::value(win::SettingKey::DatabaseKey)), 900));
    EXPECT_TRUE(hasMark(*common::state().dbform, 100));
    EXPECT_FALSE(hasMark(*common::state().dbform, 900));
}

TEST_F(Startup, TheCarryOverFillsTheFreshDatabaseWhichReplacesTheOldOne) {
    mark(*folder.open(), 100);
    const QString fresh = putFreshDatabase(folder);
    bool destinationOpen = false;
    shell::hooks().ExtrairDados = [&] {
        destinationOpen = common::state().dbDestino != nullptr;
        mark(*common::state().dbDestino, 100);
    };
    ASSERT_TRUE(load());
    EXPECT_TRUE(destinationOpen);
    EXPECT_EQ(screen->movimentoAtualizacao, shell::UpgradeMove::CarriedOver);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_FALSE(common::state().dbDestino);
    EXPECT_TRUE(hasMark(*common::state().dbform, 100));
    EXPECT_TRUE(hasMark(*common::state().dbform, 900));
}

TEST_F(Startup, AFailedCarryOverTouchesNeitherFile) {
    mark(*folder.open(), 100);
    const QString fresh = putFreshDatabase(folder);
    shell::hooks().ExtrairDados = [] {
        throw common::RunTimeError(common::kDiskFull, QStringLiteral("Disco cheio"));
    };
    // Letting the load go on: the screen opens on the old database, both files in place.
    dialogs->expectMessageContaining(QStringLiteral("Disco cheio"), ui::Ok);
    ASSERT_TRUE(load());
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_FALSE(common::state().dbDestino);
    ASSERT_TRUE(common::state().dbform);
    EXPECT_TRUE(hasMark(*common::state().dbform, 100));
    EXPECT_FALSE(hasMark(*common::state().dbform, 900));
}

TEST_F(Startup, AFailedCarryOverThatEndsTheLoadLeavesTheScreenWithoutConnection) {
    const QString fresh = putFreshDatabase(folder);
    shell::hooks().ExtrairDados = [] {
        throw common::RunTimeError(common::kDiskFull, QStringLiteral("Disco cheio"));
    };
    dialogs->expectMessageContaining(QStringLiteral("Disco cheio"), ui::Cancel);
    ASSERT_TRUE(load());
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(folder.databasePath()));
    EXPECT_FALSE(common::state().dbform);
}

TEST_F(Startup, ADatabaseThatCannotBeOpenedEndsTheLoadBeforeTheTests) {
    qputenv("VEQ_DATABASE_KEY", "not the key");
    writeShortDate(QStringLiteral("dd/MM/yy"));
    dialogs->expectMessageContaining(QString(), ui::Ok, std::nullopt,
                                     QStringLiteral("-Fonte : DAO.Database"));
    const bool loaded = load();
    qunsetenv("VEQ_DATABASE_KEY");
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(common::state().dbform);
}

struct DateCase {
    const char* style;
    QDate today;
    bool passes;
};

TEST_F(Startup, TheDateTestMeasuresTodayInOurShortDateStyle) {
    const DateCase cases[] = {
        {"dd/MM/yyyy", QDate(2024, 3, 5), true},  {"yyyy-MM-dd", QDate(2024, 3, 5), true},
        {"dd/MM/yy", QDate(2024, 10, 15), false}, {"d/M/yyyy", QDate(2024, 10, 15), true},
        {"d/M/yyyy", QDate(2024, 3, 5), false},
    };
    for (const DateCase& c : cases) {
        writeShortDate(QString::fromLatin1(c.style));
        EXPECT_EQ(shell::Verificar_FormatoData(c.today), c.passes) << c.style;
    }
}

struct StartCase {
    const char* style;
    double width, height, twipsPerPixel;
    bool dateRefused, screenRefused;
};

TEST_F(Startup, EachRefusalShowsItsBoxAndEndsTheProgram) {
    const StartCase cases[] = {
        {"dd/MM/yyyy", 1024, 768, 15, false, false},
        {"yyyy-MM-dd", 800, 600, 15, false, false},
        {"dd/MM/yy", 1024, 768, 15, true, false},
        {"dd/MM/yyyy", 640, 480, 15, false, true},
        {"dd/MM/yyyy", 1024, 480, 15, false, false},
        {"dd/MM/yyyy", 640, 768, 15, false, false},
        {"dd/MM/yyyy", 800, 600, 12, false, true},
        {"dd/MM/yy", 640, 480, 15, true, true}, // the date box first, then the screen box
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2x%3")
                         .arg(QLatin1String(c.style))
                         .arg(c.width)
                         .arg(c.height)
                         .toStdString());
        common::resetState();
        writeShortDate(QString::fromLatin1(c.style));
        setScreen(c.width, c.height, c.twipsPerPixel);
        if (c.dateRefused)
            dialogs->expectMessage(kDateBox, ui::Ok, ui::OkOnly | ui::Information,
                                   shell::kTituloImpossivel);
        if (c.screenRefused)
            dialogs->expectMessage(kScreenBox, ui::Ok, ui::OkOnly | ui::Information,
                                   shell::kTituloImpossivel);
        const bool refused = c.dateRefused || c.screenRefused;
        EXPECT_EQ(load(), !refused);
        EXPECT_EQ(screen->isLoaded(), !refused);
        EXPECT_EQ(screen->isVisible(), !refused);
        EXPECT_TRUE(dialogs->allShown());
    }
}

} // namespace
} // namespace veq::test

namespace veq::test {
namespace {

TEST_F(Startup, AFailedCopyAfterTheCarryOverKeepsTheFreshDatabase) {
    // The old database under another letter case, and a folder where the copy has to go.
    const QString old = QDir(folder.programDir()).filePath(QStringLiteral("veq-vurez.mdb"));
    ASSERT_TRUE(QFile::rename(folder.databasePath(), old));
    ASSERT_TRUE(QDir(folder.programDir()).mkdir(win::kDatabaseFileName));
    const QString fresh = putFreshDatabase(folder);
    shell::hooks().ExtrairDados = [] {};
    dialogs->expectMessageContaining(QStringLiteral("Erro de acesso ao caminho/arquivo"), ui::Ok);
    dialogs->expectMessageContaining(QString(), ui::Ok, std::nullopt,
                                     QStringLiteral("-Fonte : DAO.Database"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(QFile::exists(old)); // deleted before the copy failed
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_FALSE(common::state().dbform);
}

} // namespace
} // namespace veq::test
