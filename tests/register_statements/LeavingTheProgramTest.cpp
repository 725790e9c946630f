#include "StatementsFixture.h"

#include "app/SessionEnd.h"
#include "forms/station/frmVurezRespnContt.h"
#include "import/ui/frmImportacao.h"
#include "platform/win/Settings.h"
#include "register/frmVEQCadast.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QWindow>
#include <csignal>

namespace veq::test {
namespace {

using namespace Qt::StringLiterals;
using forms::station::frmVurezRespnContt;

// How the operator leaves the program from the main screen: a click on Sair, its letter R typed
// on the main screen (brought to the front by a click on it), or the window's close button (the
// window manager's close); or how the desktop session ends it: SIGTERM (a shutdown, a logout, a
// `kill`) or SIGHUP (the terminal it was started from going away).
enum class Way { SairClicked, LetterR, CloseButton, Terminated, HungUp };

const char* wayName(Way way) {
    static const char* const names[] = {"BySairClicked", "ByLetterR", "ByCloseButton", "BySigterm",
                                        "BySighup"};
    return names[static_cast<int>(way)];
}
void PrintTo(Way way, std::ostream* os) {
    *os << wayName(way);
}

// Where he typed and did not save: POSTO A's responsible person (the frame's first form), its
// establishment record (both altered), or a suggestion in the main screen's panel.
struct Typing {
    const char* name;
    // Opens the place as the operator does and types `text` there.
    std::function<void(shell::F1_TelaPrincipal&, const QString& text)> type;
    // What the place shows now of what was typed (it must still be open).
    std::function<QString(const shell::F1_TelaPrincipal&)> shown;
    // What is stored of it, before and once typed and saved.
    const char* stored;
    QString before;
    QString typed;
    // The box a save answered Sim shows, and its answer.
    QString saved;
    ui::MsgResult savedAnswer;
};

reg::frmVEQCadast& record() {
    return ui::instance<reg::frmVEQCadast>();
}
frmVurezRespnContt& responsible() {
    return ui::instance<frmVurezRespnContt>();
}

const Typing kTypings[] = {
    {"Responsible",
     [](shell::F1_TelaPrincipal&, const QString& text) {
         auto& form = StatementsFixture::continueInto(100, 5);
         click(form.cmdAlterar);
         StatementsFixture::typeOver(form.txtDRESPN, text);
     },
     [](const shell::F1_TelaPrincipal&) {
         return responsible().isLoaded() ? responsible().txtDRESPN->text() : u"(fechado)"_s;
     },
     "SELECT DRESPN FROM TB_POSTORESPN WHERE NMUNCP = 100 AND NSEQNC = 5", u"ANA"_s, u"MARIA"_s,
     u"Responsável Alterado com Sucesso"_s, ui::Ok},
    {"Record",
     [](shell::F1_TelaPrincipal&, const QString& text) {
         StatementsFixture::typeOver(StatementsFixture::alterFromList(100, 5).txtDFANTS, text);
     },
     [](const shell::F1_TelaPrincipal&) {
         return record().isLoaded() ? record().txtDFANTS->text() : u"(fechado)"_s;
     },
     "SELECT ifnull(DFANTS, '') FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 5", QString(),
     u"POSTO A NOVO"_s, u"Confirma Alterações?"_s, ui::Yes},
    {"Suggestion",
     [](shell::F1_TelaPrincipal& screen, const QString& text) {
         StatementsFixture::openSuggestion(screen);
         type(screen.Text1, text);
     },
     [](const shell::F1_TelaPrincipal& screen) {
         return screen.PnAviso[0]->isVisible() ? screen.Text1->toPlainText() : u"(fechado)"_s;
     },
     "SELECT ifnull(max(SUGESTAO), '') FROM SUGESTOES WHERE NMUNCP = 100 AND NSEQNC = 5", QString(),
     u"BOM SISTEMA"_s, u"Sua sugestão foi cadastrada com Sucesso."_s, ui::Ok},
};

class LeavingTheProgram : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
        // As the program watches for the end of the session while its main screen is up.
        sessionEnd = std::make_unique<app::SessionEnd>(*screen);
    }
    void TearDown() override {
        sessionEnd.reset();
        StatementsFixture::TearDown();
    }

    void leave(Way way) {
        switch (way) {
        case Way::SairClicked:
            clickLabel(screen->lblSair);
            break;
        case Way::LetterR:
            screen->activateWindow();
            QApplication::setActiveWindow(screen.get());
            QTest::mouseClick(screen.get(), Qt::LeftButton, {}, QPoint(2, 2));
            typeWhereTheKeysGo(u"r"_s);
            break;
        case Way::CloseButton: {
            QCloseEvent close;
            QApplication::sendEvent(screen->windowHandle(), &close);
            settle();
            break;
        }
        case Way::Terminated:
        case Way::HungUp: {
            // The signal reaches the program from outside, whichever of its threads takes it;
            // the program acts on it once it is back in its event loop.
            const std::size_t asked = dialogs->shown().size();
            ASSERT_EQ(::kill(::getpid(), way == Way::Terminated ? SIGTERM : SIGHUP), 0);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return dialogs->shown().size() > asked || !screen->isVisible(); }, 10000));
            settle();
            break;
        }
        }
    }

    // The import screen, opened as the operator opens it: a double click, then its password.
    void openImportScreen() {
        dialogs->expectInput(u"Digite a senha:"_s,
                             win::Settings::value(win::SettingKey::ImportAccessCode));
        QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
        settle();
    }

    std::unique_ptr<app::SessionEnd> sessionEnd;

    QString storedOf(const Typing& t) { return stored(QString::fromLatin1(t.stored)); }
};

struct AskedCase {
    const Typing* typing;
    Way way;
    ui::MsgResult answer; // after a first Cancelar: Sim or Não
};

void PrintTo(const AskedCase& c, std::ostream* os) {
    *os << c.typing->name << wayName(c.way) << (c.answer == ui::Yes ? "Sim" : "Nao");
}

class AskedOverTyping : public LeavingTheProgram,
                        public ::testing::WithParamInterface<AskedCase> {};

// Asked first: Cancelar keeps the program with what was typed, as it was typed and unsaved; then
// the same way out again, Sim stores it and Não drops it, and the program ends.
TEST_P(AskedOverTyping, CancelarKeepsTheProgramAndTheTypingThenTheAnswerDecides) {
    const AskedCase c = GetParam();
    const Typing& t = *c.typing;
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    t.type(*screen, t.typed);
    ASSERT_EQ(t.shown(*screen), t.typed);

    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel,
                           ui::YesNoCancel + ui::Question + ui::DefaultButton3, u"VEQ"_s);
    leave(c.way);
    dialogs->verifyDone();
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(common::state().dbform);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(t.shown(*screen), t.typed);
    EXPECT_EQ(storedOf(t), t.before);

    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, c.answer);
    if (c.answer == ui::Yes)
        dialogs->expectMessage(t.saved, t.savedAnswer);
    leave(c.way);
    dialogs->verifyDone();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(common::state().dbform);
    EXPECT_FALSE(frame().isLoaded());
    EXPECT_EQ(storedOf(t), c.answer == ui::Yes ? t.typed : t.before);
}

std::vector<AskedCase> everyAskedCase() {
    std::vector<AskedCase> cases;
    for (const Typing& t : kTypings)
        for (Way way : {Way::SairClicked, Way::LetterR, Way::CloseButton, Way::Terminated})
            for (ui::MsgResult answer : {ui::Yes, ui::No})
                cases.push_back({&t, way, answer});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Leaving, AskedOverTyping, ::testing::ValuesIn(everyAskedCase()),
                         [](const auto& info) {
                             const AskedCase& c = info.param;
                             return std::string(c.typing->name) + wayName(c.way) +
                                    (c.answer == ui::Yes ? "Sim" : "Nao");
                         });

class NothingTyped : public LeavingTheProgram, public ::testing::WithParamInterface<Way> {};

// The frame with the statement list, the responsible person and the record open, and the
// suggestion panel showing the suggestion stored, nothing typed in any: no question, the program
// ends at once.
TEST_P(NothingTyped, TheProgramEndsAtOnce) {
    folder.open()->execute(u"INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) "
                           u"VALUES (100, 5, 'POSTO A', 'BOM SISTEMA', 0)"_s);
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    continueInto(100, 5);
    alterFromList(100, 5);
    openSuggestion(*screen);
    ASSERT_EQ(screen->Text1->toPlainText(), u"BOM SISTEMA"_s);

    leave(GetParam());
    dialogs->verifyDone();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(common::state().dbform);
    EXPECT_FALSE(frame().isLoaded());
}

INSTANTIATE_TEST_SUITE_P(Leaving, NothingTyped,
                         ::testing::Values(Way::SairClicked, Way::LetterR, Way::CloseButton,
                                           Way::Terminated, Way::HungUp),
                         [](const auto& info) { return std::string(wayName(info.param)); });

// The import screen holds the main screen while it is open: the main screen's close button does
// nothing then (the import has its own connection open), and ends the program once the import
// screen is closed.
TEST_F(LeavingTheProgram, TheCloseButtonWaitsForTheImportScreen) {
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    auto& import = ui::instance<import::ui::frmImportacao>();
    openImportScreen();
    ASSERT_TRUE(import.isLoaded());

    leave(Way::CloseButton);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(import.isLoaded());
    EXPECT_TRUE(common::state().dbform);

    click(import.cmdFechr);
    leave(Way::CloseButton);
    dialogs->verifyDone();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(common::state().dbform);
}

// The end of the session while the import screen holds the main screen: the import screen closes
// as its close button closes it, then the program as Sair ends it.
TEST_F(LeavingTheProgram, TheEndOfTheSessionClosesTheImportScreenFirst) {
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    auto& import = ui::instance<import::ui::frmImportacao>();
    openImportScreen();
    ASSERT_TRUE(import.isLoaded());

    leave(Way::Terminated);
    dialogs->verifyDone();
    EXPECT_FALSE(import.isLoaded());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(common::state().dbform);
}

// A box the operator has not answered yet is his first: the end of the session waits for it, then
// asks over the typing as Sair does.
TEST_F(LeavingTheProgram, TheEndOfTheSessionWaitsForAnOpenBox) {
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    kTypings[0].type(*screen, u"MARIA"_s);
    QMessageBox box(QMessageBox::Information, u"VEQ"_s, u"Uma caixa aberta"_s, QMessageBox::Ok,
                    screen.get());
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    settle();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);

    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    QTest::qWait(600);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(dialogs->shown().empty());

    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
    dialogs->verifyDone();
    EXPECT_FALSE(common::state().dbform);
    EXPECT_EQ(storedOf(kTypings[0]), kTypings[0].before);
}

// A required field emptied, then Sair answered Sim: the save is refused with its words, and the
// program goes on with the field as the operator left it.
struct RefusedCase {
    const char* name;
    std::function<void(shell::F1_TelaPrincipal&)> empty;
    std::function<QString(const shell::F1_TelaPrincipal&)> shown;
    QString refusal;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSave : public LeavingTheProgram, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSave, KeepsTheProgramWithTheTyping) {
    const RefusedCase& c = GetParam();
    folder.open()->execute(u"INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) "
                           u"VALUES (100, 5, 'POSTO A', 'BOM SISTEMA', 0)"_s);
    const QString before = rowsOf(100, 5) + stored(u"SELECT SUGESTAO FROM SUGESTOES"_s);
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    c.empty(*screen);

    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessage(c.refusal);
    clickLabel(screen->lblSair);
    dialogs->verifyDone();
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(common::state().dbform);
    EXPECT_EQ(c.shown(*screen), QString());
    EXPECT_EQ(rowsOf(100, 5) + stored(u"SELECT SUGESTAO FROM SUGESTOES"_s), before);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, RefusedSave,
    ::testing::Values(RefusedCase{"Responsible",
                                  [](shell::F1_TelaPrincipal&) {
                                      auto& form = StatementsFixture::continueInto(100, 5);
                                      click(form.cmdAlterar);
                                      emptyField(form.txtDRESPN);
                                  },
                                  kTypings[0].shown,
                                  u"Preenchimento Obrigatório do Nome do Responsável."_s},
                      RefusedCase{"Record",
                                  [](shell::F1_TelaPrincipal&) {
                                      emptyField(
                                          StatementsFixture::alterFromList(100, 5).txtDRAZAOSOCIL);
                                  },
                                  [](const shell::F1_TelaPrincipal&) {
                                      return record().isLoaded() ? record().txtDRAZAOSOCIL->text()
                                                                 : u"(fechado)"_s;
                                  },
                                  u"Preenchimento Obrigatório da Razão Social"_s},
                      RefusedCase{"Suggestion",
                                  [](shell::F1_TelaPrincipal& screen) {
                                      StatementsFixture::openSuggestion(screen);
                                      focus(screen.Text1);
                                      QTest::keyClick(screen.Text1, Qt::Key_A, Qt::ControlModifier);
                                      QTest::keyClick(screen.Text1, Qt::Key_Delete);
                                      settle();
                                  },
                                  kTypings[2].shown, u"O campo não pode estar em branco."_s}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
