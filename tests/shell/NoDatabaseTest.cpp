// With no database opened at the start, each entry of the main screen answers through the error
// routine and opens nothing.
#include "ShellFixture.h"

#include "platform/ui/Form.h"
#include "platform/win/Settings.h"
#include "app/Wiring.h"

#include <QApplication>

namespace veq::test {
namespace {

const QString kNoDatabase = QStringLiteral("O banco de dados não está aberto");

class NoDatabase : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        qputenv("VEQ_DATABASE_KEY", "not the key");
        dialogs->expectMessageContaining(QStringLiteral("não pôde ser aberto"));
        ASSERT_TRUE(load());
        ASSERT_FALSE(common::state().dbform);
        app::installHooks(*screen);
    }
    void TearDown() override {
        ui::destroyFormInstances();
        app::removeHooks();
        ShellFixture::TearDown();
    }

    void expectTheErrorRoutine() {
        dialogs->expectMessageContaining(kNoDatabase, ui::Ok, ui::OkCancel | ui::Critical,
                                         QStringLiteral("Atenção"));
    }
    // No window of the program but the main screen is shown.
    static QStringList otherWindows(const QWidget* mainScreen) {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != mainScreen && w->isVisible())
                shown << w->metaObject()->className();
        return shown;
    }
};

struct Entry {
    const char* name;
    shell::ClickLabel* shell::F1_TelaPrincipal::*label;
};

class EachEntry : public NoDatabase, public ::testing::WithParamInterface<Entry> {};

TEST_P(EachEntry, AnswersThroughTheErrorRoutine) {
    expectTheErrorRoutine();
    clickLabel((*screen).*(GetParam().label));
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(otherWindows(screen.get()), QStringList());
    EXPECT_FALSE(screen->Frame1->isVisible());
    EXPECT_FALSE(screen->PnAviso[0]->isVisible());
    EXPECT_FALSE(screen->PnAviso[1]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    MainScreen, EachEntry,
    ::testing::Values(Entry{"PreenchimentoDoMemorial", &shell::F1_TelaPrincipal::lblPrenc},
                      Entry{"GeracaoDoDisquete", &shell::F1_TelaPrincipal::lblGerco},
                      Entry{"ImpressaoDoMemorial", &shell::F1_TelaPrincipal::lblImprimir},
                      Entry{"AgenciasAmbientais", &shell::F1_TelaPrincipal::lblAgenc},
                      Entry{"Sugestoes", &shell::F1_TelaPrincipal::lblSugestoes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoDatabase, TheLetterShortcutsAnswerAsTheLabelsDo) {
    for (const char letter : {'P', 'G', 'I', 'A', 'S'}) {
        SCOPED_TRACE(letter);
        expectTheErrorRoutine();
        QTest::keyClick(screen.get(), letter);
        settle();
        EXPECT_TRUE(dialogs->allShown());
        EXPECT_EQ(otherWindows(screen.get()), QStringList());
    }
}

TEST_F(NoDatabase, TheImportAnswersAfterTheAccessCode) {
    dialogs->expectInput(QStringLiteral("Digite a senha:"),
                         win::Settings::value(win::SettingKey::ImportAccessCode));
    expectTheErrorRoutine();
    QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
    settle();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_EQ(otherWindows(screen.get()), QStringList());
}

TEST_F(NoDatabase, SairStillEndsTheProgram) {
    bool ended = false;
    QObject::connect(screen.get(), &shell::F1_TelaPrincipal::programEnded, [&] { ended = true; });
    clickLabel(screen->lblSair);
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace veq::test
