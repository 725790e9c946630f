#include "FormsFixture.h"
#include "ToyForms.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace veq;
using forms::ChainStep;

namespace {

const QString kEngineFailure = QStringLiteral("Ocorreu um erro não previsto no banco de dados.");
// A refused deletion is called a deletion.
const QString kDeletionRefused = QStringLiteral("Não foi possível excluir o registro.");

class PatternsTest : public test::FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        forms::registerChainForm<test::ToyList>(ChainStep::DistrConsl);
        forms::registerChainForm<test::ToyStep<ChainStep::Vurez>>(ChainStep::Vurez);
    }

    void addService(int code, const QString& text) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                                    "NCOMRCSERVC, DCOMRCSERVC) VALUES (?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, code, text});
    }
    QString service(int code) {
        return db()
            .scalar(QStringLiteral("SELECT DCOMRCSERVC FROM TB_POSTOCOMRCSERVC WHERE "
                                   "NCOMRCSERVC = ?"),
                    {code})
            .toString();
    }
    // Makes the engine refuse every change of the services table on this connection.
    void refuseChanges() {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON "
                                        "TB_POSTOCOMRCSERVC BEGIN SELECT RAISE(ABORT, 'refused'); "
                                        "END")
                             .arg(QString::fromLatin1(event)));
    }
    void allowChanges() {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            db().execute(
                QStringLiteral("DROP TRIGGER temp.refuse_%1").arg(QString::fromLatin1(event)));
    }

    struct Buttons {
        bool incluir, alterar, excluir, ok, cancelar, frame;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttonsOf(test::ToyRecord& f) {
        return {f.cmdIncluir->isEnabled(), f.cmdAlterar->isEnabled(),  f.cmdExcluir->isEnabled(),
                f.cmdOk->isEnabled(),      f.cmdCancelar->isEnabled(), f.fraDados->isEnabled()};
    }
    static constexpr Buttons kNoRow{true, false, false, false, false, false};
    static constexpr Buttons kHasRow{false, true, true, false, false, false};
    static constexpr Buttons kEditing{false, false, false, true, true, true};

    static std::tuple<bool, bool, bool> okCancelFechar(test::ToyM& m) {
        return {m.cmdOk->isEnabled(), m.cmdCancelar->isEnabled(), m.cmdFechar->isEnabled()};
    }
};

// ---- single-record form ----

TEST_F(PatternsTest, SingleRecordStatesFollowTheStoredRow) {
    auto& form = show<test::ToyRecord>();
    EXPECT_EQ(buttonsOf(form), kNoRow);
    test::click(form.cmdIncluir);
    EXPECT_EQ(buttonsOf(form), kEditing);
    EXPECT_EQ(form.mode(), common::includeOf());
    EXPECT_EQ(form.focusWidget(), form.txtD);

    test::type(form.txtD, QStringLiteral("LAVAGEM"));
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(form.cmdOk);
    EXPECT_EQ(service(1), QStringLiteral("LAVAGEM"));
    EXPECT_EQ(buttonsOf(form), kHasRow);
    EXPECT_EQ(form.focusWidget(), form.cmdContinuar);
}

TEST_F(PatternsTest, SingleRecordValidationStopsAtTheFirstFailure) {
    struct Case {
        QString d, e, message;
        QLineEdit* test::ToyRecord::*field;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("X"), QStringLiteral("Descrição obrigatória"),
         &test::ToyRecord::txtD},
        {QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("E inválido"),
         &test::ToyRecord::txtE},
    };
    auto& form = show<test::ToyRecord>();
    test::click(form.cmdIncluir);
    for (const Case& c : cases) {
        form.txtD->setText(c.d);
        form.txtE->setText(c.e);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        EXPECT_FALSE(form.validateRecord());
        EXPECT_EQ(form.focusWidget(), form.*c.field) << c.message.toStdString();
        // OK refuses the same way and leaves the form in editing, the focus in the field the
        // check named.
        dialogs->expectMessage(c.message);
        test::click(form.cmdOk);
        EXPECT_EQ(buttonsOf(form), kEditing);
        EXPECT_EQ(form.focusWidget(), form.*c.field) << c.message.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 0);
}

TEST_F(PatternsTest, SingleRecordFailedSaveCommitsNothingAndKeepsWhatWasTyped) {
    addService(1, QStringLiteral("ANTES"));
    auto& form = show<test::ToyRecord>();
    test::click(form.cmdAlterar);
    form.txtD->setText(QStringLiteral("DEPOIS"));
    // The delete of the save passes, its insert is refused: the delete must be undone too.
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOCOMRCSERVC "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs->expectMessageContaining(kEngineFailure);
    test::click(form.cmdOk);
    EXPECT_EQ(service(1), QStringLiteral("ANTES"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(form.txtD->text(), QStringLiteral("DEPOIS"));
    EXPECT_EQ(buttonsOf(form), kEditing);

    // The next save commits normally.
    db().execute(QStringLiteral("DROP TRIGGER temp.refuse"));
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(service(1), QStringLiteral("DEPOIS"));
    EXPECT_EQ(buttonsOf(form), kHasRow);
}

TEST_F(PatternsTest, SingleRecordCancelarShowsTheStoredRowAgain) {
    addService(1, QStringLiteral("GUARDADO"));
    auto& form = show<test::ToyRecord>();
    EXPECT_EQ(form.txtD->text(), QStringLiteral("GUARDADO"));
    test::click(form.cmdAlterar);
    form.txtD->setText(QStringLiteral("EDITADO"));
    test::click(form.cmdCancelar);
    EXPECT_EQ(form.txtD->text(), QStringLiteral("GUARDADO"));
    EXPECT_EQ(buttonsOf(form), kHasRow);
    EXPECT_EQ(service(1), QStringLiteral("GUARDADO"));
}

TEST_F(PatternsTest, SingleRecordExcluirAsksAndDeletes) {
    addService(1, QStringLiteral("GUARDADO"));
    auto& form = show<test::ToyRecord>();
    dialogs->expectMessage(QStringLiteral("Excluir o Item selecionado?"), ui::No,
                           ui::YesNo + ui::Question);
    test::click(form.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 1);
    EXPECT_EQ(buttonsOf(form), kHasRow);

    dialogs->expectMessage(QStringLiteral("Excluir o Item selecionado?"), ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(form.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 0);
    EXPECT_EQ(form.txtD->text(), QString());
    EXPECT_EQ(buttonsOf(form), kNoRow);
}

TEST_F(PatternsTest, SingleRecordRefusedDeletionLeavesTheFormAsItWas) {
    addService(1, QStringLiteral("GUARDADO"));
    auto& form = show<test::ToyRecord>();
    // An alteration begun and given up: the form's mode is Alterar.
    test::click(form.cmdAlterar);
    test::click(form.cmdCancelar);
    ASSERT_EQ(form.mode(), common::alterOf());
    refuseChanges();
    dialogs->expectMessage(QStringLiteral("Excluir o Item selecionado?"), ui::Yes);
    dialogs->expectMessageContaining(QStringLiteral("recusou a exclusão do registro de comércios e "
                                                    "serviços (erro 3146)."));
    test::click(form.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 1);
    EXPECT_EQ(form.txtD->text(), QStringLiteral("GUARDADO"));
    EXPECT_EQ(buttonsOf(form), kHasRow) << "Ok and Cancelar off, Alterar and Excluir on";
    EXPECT_EQ(form.mode(), common::alterOf());
    allowChanges();

    // Nothing is half begun: the next Excluir deletes.
    dialogs->expectMessage(QStringLiteral("Excluir o Item selecionado?"), ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(form.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 0);
}

// ---- list and maintenance forms ----

TEST_F(PatternsTest, ListWithoutRowsOffersOnlyIncluir) {
    auto& list = show<test::ToyList>();
    EXPECT_EQ(list.fgrList->Rows(), 1);
    EXPECT_EQ(list.fgrList->Row(), 0);
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    EXPECT_EQ(list.fgrList->TextMatrix(0, 1), QStringLiteral("Descrição"));
}

TEST_F(PatternsTest, ChangeTrackingFollowsTheSnapshot) {
    auto& list = show<test::ToyList>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<test::ToyM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_FALSE(list.isLoaded());
    using T = std::tuple<bool, bool, bool>;
    EXPECT_EQ(okCancelFechar(m), (T{false, false, true}));

    test::type(m.txtN, QStringLiteral("7"));
    EXPECT_EQ(okCancelFechar(m), (T{false, false, true})) << "no test before the field is left";
    test::leaveTo(m.txtD);
    EXPECT_EQ(okCancelFechar(m), (T{true, true, false}));

    m.txtN->clear();
    test::focus(m.txtN);
    test::leaveTo(m.txtD);
    EXPECT_EQ(okCancelFechar(m), (T{false, false, true}));

    // Text moved between two fields so that the joined text is the same counts as no change.
    m.txtN->setText(QStringLiteral("1"));
    m.txtD->setText(QStringLiteral("2"));
    test::focus(m.txtD);
    test::leaveTo(m.txtN);
    EXPECT_EQ(okCancelFechar(m), (T{true, true, false}));
    m.txtN->setText(QStringLiteral("12"));
    m.txtD->clear();
    test::leaveTo(m.txtD);
    EXPECT_EQ(okCancelFechar(m), (T{true, true, false}));

    // A value outside the fields counts too.
    m.txtN->clear();
    m.tipo = QStringLiteral("B");
    test::leaveTo(m.txtN);
    EXPECT_EQ(okCancelFechar(m), (T{true, true, false}));
}

TEST_F(PatternsTest, AMessageBoxOverTheFormDoesNotRetakeTheSnapshot) {
    auto& list = show<test::ToyList>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<test::ToyM>();
    test::type(m.txtN, QStringLiteral("7"));
    test::leaveTo(m.txtD);
    dialogs->expectMessage(QStringLiteral("Descrição obrigatória"));
    test::click(m.cmdOk);
    using T = std::tuple<bool, bool, bool>;
    EXPECT_EQ(okCancelFechar(m), (T{true, true, false}));
    EXPECT_EQ(m.focusWidget(), m.txtD);
}

TEST_F(PatternsTest, IncluirSavesAndTheListSelectsTheNewRow) {
    for (int code : {2, 4, 6, 8})
        addService(code, QStringLiteral("S%1").arg(code));
    auto& list = show<test::ToyList>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<test::ToyM>();
    test::type(m.txtN, QStringLiteral("5"));
    test::type(m.txtD, QStringLiteral("NOVO"));
    test::leaveTo(m.txtN);
    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(service(5), QStringLiteral("NOVO"));
    EXPECT_EQ(list.fgrList->Row(), 3);
    EXPECT_EQ(list.currentKey(), QVariantList{5});
}

TEST_F(PatternsTest, AlterarShowsTheRowAndSavesItByItsKey) {
    addService(2, QStringLiteral("DOIS"));
    addService(3, QStringLiteral("TRES"));
    auto& list = show<test::ToyList>();
    list.fgrList->setRow(2);
    test::click(list.cmdAlterar);
    auto& m = ui::instance<test::ToyM>();
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_EQ(m.txtD->text(), QStringLiteral("TRES"));
    EXPECT_FALSE(m.picKey->isEnabled());
    EXPECT_FALSE(m.cmdOk->isEnabled());
    m.txtD->setText(QStringLiteral("TRES B"));
    test::focus(m.txtD);
    test::leaveTo(m.cmdFechar);
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(service(3), QStringLiteral("TRES B"));
    EXPECT_EQ(service(2), QStringLiteral("DOIS"));
    EXPECT_EQ(list.fgrList->Row(), 2) << "the remembered row";
}

TEST_F(PatternsTest, ADoubleClickOnARowAltersIt) {
    addService(4, QStringLiteral("QUATRO"));
    auto& list = show<test::ToyList>();
    QWidget* viewport = list.fgrList->viewport();
    const QRect cell = list.fgrList->visualItemRect(list.fgrList->item(0, 1));
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    test::settle();
    auto& m = ui::instance<test::ToyM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_EQ(m.chave, QVariantList{4});
    EXPECT_EQ(m.txtD->text(), QStringLiteral("QUATRO"));
}

TEST_F(PatternsTest, CancelarAndFecharWriteNothing) {
    addService(2, QStringLiteral("DOIS"));
    auto& list = show<test::ToyList>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<test::ToyM>();
    m.txtD->setText(QStringLiteral("OUTRO"));
    test::focus(m.txtD);
    test::leaveTo(m.cmdFechar);
    ASSERT_TRUE(m.cmdCancelar->isEnabled());
    test::click(m.cmdCancelar);
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrList->TextMatrix(1, 1), QStringLiteral("DOIS"));
    EXPECT_EQ(service(2), QStringLiteral("DOIS"));

    test::click(list.cmdIncluir);
    test::click(m.cmdFechar);
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrList->Row(), 1) << "no new row: the first row stays current";
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 1);
}

// The window's close button and Ctrl+F4 leave the maintenance form as Fechar does: the list is
// back with its rows, nothing stored; a record being typed is asked about first.
TEST_F(PatternsTest, ClosingTheWindowGoesBackToTheList) {
    addService(2, QStringLiteral("DOIS"));
    const std::function<void(test::ToyM&)> closings[] = {
        [](test::ToyM& m) { m.subWindow()->close(); },
        [](test::ToyM& m) { QTest::keyClick(m.txtD, Qt::Key_F4, Qt::ControlModifier); },
    };
    for (const auto& close : closings) {
        for (bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "typed" : "nothing typed");
            auto& list = show<test::ToyList>();
            test::click(list.cmdIncluir);
            auto& m = ui::instance<test::ToyM>();
            ASSERT_TRUE(m.isLoaded());
            if (typed) {
                test::type(m.txtN, QStringLiteral("7"));
                test::leaveTo(m.txtD);
                dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
            }
            test::focus(m.txtD);
            close(m);
            test::settle();
            dialogs->verifyDone();
            EXPECT_FALSE(m.isLoaded());
            ASSERT_TRUE(list.isLoaded()) << "the frame was left empty";
            EXPECT_EQ(ui::Form::activeForm(), &list);
            EXPECT_EQ(list.fgrList->TextMatrix(1, 1), QStringLiteral("DOIS"));
            EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 1);
        }
    }
}

TEST_F(PatternsTest, FailedMaintenanceSaveKeepsTheFormOpen) {
    auto& list = show<test::ToyList>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<test::ToyM>();
    test::type(m.txtN, QStringLiteral("9"));
    test::type(m.txtD, QStringLiteral("NOVE"));
    test::leaveTo(m.txtN);
    refuseChanges();
    dialogs->expectMessageContaining(kEngineFailure);
    test::click(m.cmdOk);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtD->text(), QStringLiteral("NOVE"));
    EXPECT_TRUE(m.cmdOk->isEnabled());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(list.choice->isEmpty()) << "nothing saved, nothing chosen";
}

TEST_F(PatternsTest, ExcluirDeletesTheSelectedRowOnlyAfterYes) {
    for (int code : {1, 2, 3})
        addService(code, QStringLiteral("S%1").arg(code));
    auto& list = show<test::ToyList>();
    test::clickGrid(list.fgrList, 2);
    // The question names the item as its row shows it.
    const QString question = QStringLiteral("Excluir o Item selecionado?\n\n2 - S2");
    dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 3);

    refuseChanges();
    dialogs->expectMessage(question, ui::Yes);
    dialogs->expectMessageContaining(kDeletionRefused);
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 3);
    EXPECT_EQ(list.fgrList->Rows(), 4);
    allowChanges();

    dialogs->expectMessage(question, ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information);
    test::click(list.cmdExcluir);
    EXPECT_TRUE(service(2).isEmpty());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOCOMRCSERVC")), 2);
    EXPECT_EQ(list.fgrList->Rows(), 3);
}

// The item chosen, not its row: one stored meanwhile that sorts before it moves it down a row.
TEST_F(PatternsTest, TheChosenItemSurvivesContinuarAndVoltar) {
    for (int code : {2, 3, 4, 5, 6})
        addService(code, QStringLiteral("S%1").arg(code));
    auto& list = show<test::ToyList>();
    EXPECT_EQ(list.fgrList->Row(), 1);
    test::clickGrid(list.fgrList, 3);
    test::click(list.cmdContinuar);
    EXPECT_FALSE(list.isLoaded());
    addService(1, QStringLiteral("S1"));
    test::click(ui::instance<test::ToyStep<ChainStep::Vurez>>().cmdVoltar);
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.fgrList->Row(), 4);
    EXPECT_EQ(list.fgrList->TextMatrix(4, 1), QStringLiteral("S4"));
    EXPECT_TRUE(list.fgrList->item(3, 1)->isSelected());

    // The statement list's load, with the list closed, makes it forget its choice.
    list.Unload();
    forms::ListForm::forgetEveryChoice();
    showHanded(list);
    EXPECT_EQ(list.fgrList->Row(), 1);
}

TEST_F(PatternsTest, OwnerBlocksFollowTheOwnerRules) {
    auto& form = show<test::ToyOwner>();
    forms::AddressBlock& b = *form.block;
    EXPECT_EQ(b.txtUFMUNCP, b.txtMUNCPUF);
    test::type(b.txtNDDD, QStringLiteral("11"));
    test::focus(b.txtNTELFN);
    test::leaveTo(b.txtDEMAIL);
    EXPECT_EQ(form.focusWidget(), b.txtDEMAIL) << "no telephone required on an owner";
    EXPECT_EQ(b.txtNDDD->text(), QStringLiteral("011"));
    test::focus(b.txtCCEP);
    dialogs->expectMessage(QStringLiteral("Preenchimento Obrigatório do CEP."), ui::Ok,
                           ui::OkOnly + ui::Critical);
    test::leaveTo(b.txtDEMAIL);
    EXPECT_EQ(form.focusWidget(), b.txtCCEP);
    b.txtCCEP->setText(QStringLiteral("13465000"));
    test::focus(b.cmbNMUNCP);
    const int acre = b.cmbNMUNCP->findText(QStringLiteral("ACRE"));
    ASSERT_GE(acre, 0);
    dialogs->expectMessage(QStringLiteral("Digite o nome do Município desse Estado"), ui::Ok,
                           ui::OkOnly);
    b.cmbNMUNCP->setCurrentIndex(acre);
    b.chooseMunicipality(acre);
    EXPECT_EQ(b.txtUFMUNCP->text(), QStringLiteral("AC"));
    EXPECT_EQ(b.municipio(), 1);
}

// Right after typing into the first field changed, before the form has seen the change (its test
// runs when a field is left), Ok pressed by any way saves as it does once the field is left: its
// accelerator, Enter and a click are not lost on a shut button.
class OkRightAfterTyping : public PatternsTest,
                           public ::testing::WithParamInterface<test::Press> {};

TEST_P(OkRightAfterTyping, SavesAsAfterLeavingTheField) {
    addService(3, QStringLiteral("TRES"));
    auto& list = show<test::ToyList>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<test::ToyM>();
    test::typeAtEnd(m.txtD, QStringLiteral(" B"));
    ASSERT_TRUE(m.txtD->hasFocus());
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    test::press(m.cmdOk, m.txtD, GetParam());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(service(3), QStringLiteral("TRES B"));
    EXPECT_FALSE(m.isLoaded());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OkRightAfterTyping, ::testing::ValuesIn(test::kEveryPress),
                         [](const auto& info) { return std::string(test::pressName(info.param)); });

// Nothing typed, Ok stays shut however it is pressed, and Alt with a letter no button uses types
// nothing.
TEST_F(PatternsTest, AShutOkStaysShutWithNothingTypedAndAnUnusedAltLetterTypesNothing) {
    addService(3, QStringLiteral("TRES"));
    auto& list = show<test::ToyList>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<test::ToyM>();
    test::focus(m.txtD);
    for (const test::Press how : test::kEveryPress)
        test::press(m.cmdOk, m.txtD, how);
    QTest::keyClick(m.txtD, Qt::Key_Z, Qt::AltModifier);
    QTest::keyClick(m.txtD, Qt::Key_G, Qt::AltModifier);
    test::settle();
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtD->text(), QStringLiteral("TRES"));
    EXPECT_FALSE(m.cmdOk->isEnabled());
    EXPECT_EQ(service(3), QStringLiteral("TRES"));
}

} // namespace
