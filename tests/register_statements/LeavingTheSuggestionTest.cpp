#include "StatementsFixture.h"

#include "import/ui/frmImportacao.h"
#include "platform/win/Settings.h"

#include <QPlainTextEdit>

namespace veq::test {
namespace {

using namespace Qt::StringLiterals;
using import::ui::frmImportacao;

// The ways the operator leaves the main screen's suggestion panel: its own Tela Principal, or
// another function of the screen opened over it (by its label, or by its letter typed on the
// screen), the selection grid of Sugestões again, or the import.
enum class Way { TelaPrincipal, Gerco, LetterG, Agencias, SugestoesAgain, Import };

const char* wayName(Way way) {
    static const char* const names[] = {"ByTelaPrincipal",      "ByGeracaoDoDisquete", "ByLetterG",
                                        "ByAgenciasAmbientais", "BySugestoesAgain",    "ByImport"};
    return names[static_cast<int>(way)];
}
void PrintTo(Way way, std::ostream* os) {
    *os << wayName(way);
}
constexpr Way kEveryWay[] = {Way::TelaPrincipal, Way::Gerco,          Way::LetterG,
                             Way::Agencias,      Way::SugestoesAgain, Way::Import};

const QString kStored = u"BOM SISTEMA"_s;

class LeavingTheSuggestion : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
    }

    void storeSuggestion() {
        folder.open()->execute(
            u"INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) "
            u"VALUES (100, 5, 'POSTO A', ?, 0)"_s,
            {kStored});
    }
    QString storedSuggestion() {
        return stored(u"SELECT ifnull(max(SUGESTAO), '') FROM SUGESTOES WHERE NMUNCP = 100 AND "
                      u"NSEQNC = 5"_s);
    }

    // The boxes a way shows before it leaves the panel: the import's password.
    void expectTheWayIn(Way way) {
        if (way == Way::Import)
            dialogs->expectInput(u"Digite a senha:"_s,
                                 win::Settings::value(win::SettingKey::ImportAccessCode));
    }

    void leave(Way way) {
        switch (way) {
        case Way::TelaPrincipal:
            click(screen->cmdTelaPrincipal);
            break;
        case Way::Gerco:
            clickLabel(screen->lblGerco);
            break;
        case Way::LetterG:
            screen->activateWindow();
            QApplication::setActiveWindow(screen.get());
            QTest::mouseClick(screen.get(), Qt::LeftButton, {}, QPoint(2, 2));
            typeWhereTheKeysGo(u"g"_s);
            break;
        case Way::Agencias:
            clickLabel(screen->lblAgenc);
            break;
        case Way::SugestoesAgain:
            clickLabel(screen->lblSugestoes);
            break;
        case Way::Import:
            QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {},
                               screen->lblImprt->rect().center());
            settle();
            break;
        }
    }

    // What the way opened, the panel gone from the operator's hands.
    bool left(Way way) {
        const bool panelGone = !screen->PnAviso[0]->isVisible();
        switch (way) {
        case Way::TelaPrincipal:
            return panelGone;
        case Way::Gerco:
        case Way::LetterG:
            return panelGone && screen->Frame1->isVisible() && screen->frameTag == u"Disquete"_s;
        case Way::Agencias:
            return panelGone && screen->PnAviso[1]->isVisible();
        case Way::SugestoesAgain:
            // The grid over the panel, which waits, disabled, for the statement chosen there.
            return screen->Frame1->isVisible() && screen->frameTag == u"Sugestões"_s &&
                   !screen->Text1->isEnabled();
        case Way::Import:
            return panelGone && ui::instance<frmImportacao>().isLoaded();
        }
        return false;
    }

    // Back at the main screen once the way went through (the import screen closed).
    void comeBack(Way way) {
        if (way == Way::Import)
            click(ui::instance<frmImportacao>().cmdFechr);
    }

    // The panel as the operator finds it when he keeps it: shown and enabled, with his text.
    void expectThePanelKeptWith(const QString& text) {
        EXPECT_TRUE(screen->PnAviso[0]->isVisible());
        EXPECT_TRUE(screen->Text1->isEnabled());
        EXPECT_TRUE(screen->cmdInsere->isEnabled());
        EXPECT_EQ(screen->Text1->toPlainText(), text);
    }
};

using AskedCase = std::tuple<Way, ui::MsgResult>;

class AskedOverTheSuggestion : public LeavingTheSuggestion,
                               public ::testing::WithParamInterface<AskedCase> {};

// A stored suggestion typed on: every way out of the panel asks first. Cancelar keeps the panel
// with the typing, the way not taken; the same way again, Sim stores the text and Não keeps the
// stored one, and the way goes on. Opened again, the panel shows what is stored.
TEST_P(AskedOverTheSuggestion, CancelarKeepsThePanelThenTheAnswerDecides) {
    const auto [way, answer] = GetParam();
    storeSuggestion();
    openSuggestion(*screen);
    typeAtEnd(screen->Text1, u" E RAPIDO"_s);
    const QString typed = u"BOM SISTEMA E RAPIDO"_s;
    ASSERT_EQ(screen->Text1->toPlainText(), typed);

    expectTheWayIn(way);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel,
                           ui::YesNoCancel + ui::Question + ui::DefaultButton3, u"VEQ"_s);
    leave(way);
    dialogs->verifyDone();
    EXPECT_FALSE(left(way));
    expectThePanelKeptWith(typed);
    EXPECT_EQ(storedSuggestion(), kStored);

    expectTheWayIn(way);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, answer);
    if (answer == ui::Yes)
        dialogs->expectMessage(u"Sua sugestão foi alterada com Sucesso."_s);
    leave(way);
    dialogs->verifyDone();
    EXPECT_TRUE(left(way));
    const QString now = answer == ui::Yes ? typed : kStored;
    EXPECT_EQ(storedSuggestion(), now);
    // Where the panel still shows (under the grid), it shows what is stored.
    if (screen->PnAviso[0]->isVisible()) {
        EXPECT_EQ(screen->Text1->toPlainText(), now);
    }

    comeBack(way);
    openSuggestion(*screen);
    EXPECT_EQ(screen->Text1->toPlainText(), now);
}

INSTANTIATE_TEST_SUITE_P(Leaving, AskedOverTheSuggestion,
                         ::testing::Combine(::testing::ValuesIn(kEveryWay),
                                            ::testing::Values(ui::Yes, ui::No)),
                         [](const auto& info) {
                             return std::string(wayName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) == ui::Yes ? "Sim" : "Nao");
                         });

using QuietCase = std::tuple<Way, bool>;

class NothingToAsk : public LeavingTheSuggestion,
                     public ::testing::WithParamInterface<QuietCase> {};

// The panel showing the stored suggestion, or none, and a letter typed and erased (the text is
// what it showed): every way out goes at once, without a question, and nothing is stored.
TEST_P(NothingToAsk, EveryWayOutGoesAtOnce) {
    const auto [way, withSuggestion] = GetParam();
    if (withSuggestion)
        storeSuggestion();
    const QString before = storedSuggestion();
    openSuggestion(*screen);
    typeAtEnd(screen->Text1, u"X"_s);
    QTest::keyClick(screen->Text1, Qt::Key_Backspace);
    settle();
    ASSERT_EQ(screen->Text1->toPlainText(), before);

    expectTheWayIn(way);
    leave(way);
    dialogs->verifyDone();
    EXPECT_TRUE(left(way));
    EXPECT_EQ(storedSuggestion(), before);
    EXPECT_EQ(stored(u"SELECT count(*) FROM SUGESTOES"_s), withSuggestion ? u"1"_s : u"0"_s);
    comeBack(way);
}

INSTANTIATE_TEST_SUITE_P(Leaving, NothingToAsk,
                         ::testing::Combine(::testing::ValuesIn(kEveryWay), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(wayName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "OverTheStoredSuggestion"
                                                             : "OverNoSuggestion");
                         });

class RefusedSaveInThePanel : public LeavingTheSuggestion,
                              public ::testing::WithParamInterface<Way> {};

// The stored suggestion emptied, then a way out answered Sim: the save is refused with its words,
// and the panel stays, empty as the operator left it, the way not taken.
TEST_P(RefusedSaveInThePanel, KeepsThePanelWithTheTyping) {
    const Way way = GetParam();
    storeSuggestion();
    openSuggestion(*screen);
    focus(screen->Text1);
    QTest::keyClick(screen->Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(screen->Text1, Qt::Key_Delete);
    settle();

    expectTheWayIn(way);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessage(u"O campo não pode estar em branco."_s, ui::Ok,
                           ui::OkOnly | ui::Critical);
    leave(way);
    dialogs->verifyDone();
    EXPECT_FALSE(left(way));
    expectThePanelKeptWith(QString());
    EXPECT_EQ(storedSuggestion(), kStored);
}

INSTANTIATE_TEST_SUITE_P(Leaving, RefusedSaveInThePanel, ::testing::ValuesIn(kEveryWay),
                         [](const auto& info) { return std::string(wayName(info.param)); });

// The frame opened over the main screen hides nothing of it: the typed suggestion stays in its
// panel, unasked and unsaved, for the operator to come back to.
TEST_F(LeavingTheSuggestion, TheFrameOpenedMeanwhileLeavesTheTypingInThePanel) {
    openSuggestion(*screen);
    type(screen->Text1, kStored);
    listByMenu();
    clickMenuBar(frame().zMenuSair);
    dialogs->verifyDone();
    EXPECT_FALSE(frame().isLoaded());
    expectThePanelKeptWith(kStored);
    EXPECT_EQ(stored(u"SELECT count(*) FROM SUGESTOES"_s), u"0"_s);
}

} // namespace
} // namespace veq::test
