#include "ShellFixture.h"

#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"

namespace veq::test {
namespace {

// The refusal names the file this program reads its regional settings from, and the line.
QString dateBox(const QString& winIni) {
    return QStringLiteral("Altere o formato atual de data para 4 dígitos!\r\n"
                          "O programa lê o formato de data das suas configurações regionais, no "
                          "arquivo\r\n") +
           winIni +
           QStringLiteral("\r\nNa seção [intl], altere a linha sShortDate para "
                          "sShortDate=dd/MM/yyyy (dia/mês/ano com 4 dígitos) e abra o programa de "
                          "novo.");
}
const QString kScreenBox =
    QStringLiteral("Altere no Windows, o tamanho da tela para 800x600 (Fontes Pequenas)!");

using Startup = ShellFixture;

void mark(db::Database& db, int nmuncp) {
    db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                              "VALUES (?, 1, 'MARCA', 1)"),
               {nmuncp});
}
bool hasMark(db::Database& db, int nmuncp) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = ?"), {nmuncp})
               .toInt() == 1;
}

TEST_F(Startup, TheScreenOpensOnTheOperatorsDatabase) {
    mark(*folder.open(), 100);
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Opened);
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->path(), folder.databasePath());
    EXPECT_TRUE(hasMark(*common::state().dbform, 100));
    EXPECT_TRUE(common::state().OrdemRazao);
    EXPECT_EQ(common::state().OrigemLista, 0);
    EXPECT_EQ(screen->helpFile, QDir(folder.programDir()).filePath(shell::kManualFileName));
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(Startup, ADatabaseThatCannotBeOpenedIsToldAndTheScreenOpensWithout) {
    qputenv("VEQ_DATABASE_KEY", "not the key");
    writeShortDate(QStringLiteral("dd/MM/yy"));
    dialogs->expectMessageContaining(QStringLiteral("não pôde ser aberto"), ui::Ok,
                                     ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    const bool loaded = load();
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
            dialogs->expectMessage(dateBox(QDir(folder.windowsDir()).filePath(QStringLiteral("WIN.INI"))),
                                   ui::Ok, ui::OkOnly | ui::Information,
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
