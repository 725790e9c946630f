#include "EnvironmentFixture.h"

#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "platform/ui/ValueRules.h"

#include <QLineEdit>
#include <QTest>

using namespace veq;
using forms::environment::frmVurezEflntLiqdo;
using forms::environment::frmVurezEflntLiqdoM;

namespace {

class EffluentTest : public test::EnvironmentFixture {
protected:
    void addEffluent(const QString& code, double quantity, const QVariant& treatment,
                     const QVariant& disposal) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOEFLNTLIQDO (NMUNCP, NSEQNC, AINFRM, "
                                    "IEFLNTLIQDO, QEFLNTLIQDO, NTRATM, NDISPSFINAL) VALUES (?, ?, "
                                    "?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, code, quantity, db::Param::fromVariant(treatment),
                      db::Param::fromVariant(disposal)});
    }
    frmVurezEflntLiqdoM& openInclude() {
        auto& list = show<frmVurezEflntLiqdo>();
        test::click(list.cmdIncluir);
        auto& form = ui::instance<frmVurezEflntLiqdoM>();
        EXPECT_TRUE(form.isLoaded());
        EXPECT_FALSE(list.isLoaded());
        return form;
    }
};

TEST_F(EffluentTest, IncluirWritesTheRowAndTheListSelectsIt) {
    addEffluent(QStringLiteral("S"), 3, 111, 801);
    auto& form = openInclude();
    EXPECT_EQ(form.mode(), common::includeOf());
    // The header names the statement in an inclusion too.
    EXPECT_EQ(form.txtVEQ->text(), QStringLiteral("1050012"));
    // Only the offered dictionary rows are listed.
    EXPECT_EQ(form.cmbSISTMTRATM->findText(QStringLiteral("Tratamento Preliminar e Físico")), -1);
    EXPECT_EQ(form.cmbDISPSFINAL->findText(QStringLiteral("Infiltração Direta no Solo")), -1);
    EXPECT_EQ(form.cmbSISTMTRATM->count(), 26);
    EXPECT_EQ(form.cmbDISPSFINAL->count(), 8);

    test::focus(form.cmbTIPOEFLNT);
    test::choose(form.cmbTIPOEFLNT, QStringLiteral("Esgoto Doméstico"));
    EXPECT_EQ(form.tipoTag(), QStringLiteral("D"));
    test::choose(form.cmbSISTMTRATM, QStringLiteral("Tanque Séptico"));
    test::choose(form.cmbDISPSFINAL, QStringLiteral("Sumidouro"));
    test::type(form.txtQEFLNT, QStringLiteral("12,5"));
    test::leaveTo(form.cmbSISTMTRATM);
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("12,50"));
    ASSERT_TRUE(form.cmdOk->isEnabled());
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);

    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT QEFLNTLIQDO FROM TB_POSTOEFLNTLIQDO WHERE "
                                          "IEFLNTLIQDO = 'D'"))
                         .toDouble(),
                     12.5);
    EXPECT_EQ(value(QStringLiteral("SELECT NTRATM || '/' || NDISPSFINAL || '/' || AINFRM FROM "
                                   "TB_POSTOEFLNTLIQDO WHERE IEFLNTLIQDO = 'D'"))
                  .toString(),
              QStringLiteral("141/804/2026-03-15"));
    auto& list = ui::instance<frmVurezEflntLiqdo>();
    ASSERT_TRUE(list.isLoaded());
    EXPECT_EQ(list.currentKey(), QVariantList{QStringLiteral("D")});
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
    EXPECT_EQ(rowTexts(list, list.fgrList->Row()),
              (QStringList{QStringLiteral("Esgoto Doméstico"), QStringLiteral("12,50"),
                           QStringLiteral("Tanque Séptico"), QStringLiteral("Sumidouro")}));
}

TEST_F(EffluentTest, AlterarOpensTheRowWithItsTypeLockedAndUpdatesIt) {
    addEffluent(QStringLiteral("T"), 12, QVariant(), 804);
    auto& list = show<frmVurezEflntLiqdo>();
    // A row without treatment lists an empty cell.
    EXPECT_EQ(rowTexts(list, 1),
              (QStringList{QStringLiteral("Drenagem de Tanque"), QStringLiteral("12,00"), QString(),
                           QStringLiteral("Sumidouro")}));
    test::click(list.cmdAlterar);
    auto& form = ui::instance<frmVurezEflntLiqdoM>();
    EXPECT_EQ(form.mode(), common::alterOf());
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("12")); // a whole quantity without decimals
    EXPECT_EQ(form.cmbSISTMTRATM->currentText(), QString());
    EXPECT_FALSE(form.cmbTIPOEFLNT->isEnabled());
    EXPECT_EQ(form.txtVEQ->text(), QStringLiteral("1050012"));
    EXPECT_FALSE(form.cmdOk->isEnabled());
    EXPECT_TRUE(form.cmdFechar->isEnabled());

    // A stored row without treatment must get one before it is saved.
    test::leaveTo(form.cmbDISPSFINAL);
    expectCritical(QStringLiteral("Preenchimento Obrigatório do Sistema de Tratamento"));
    EXPECT_FALSE(form.Consistir_Registro());
    test::choose(form.cmbSISTMTRATM, QStringLiteral("Biodisco"));
    form.txtQEFLNT->clear();
    test::type(form.txtQEFLNT, QStringLiteral("7,25"));
    test::leaveTo(form.cmbDISPSFINAL);
    expectInformation(QStringLiteral("Alterado com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT IEFLNTLIQDO || '/' || QEFLNTLIQDO || '/' || NTRATM "
                                   "FROM TB_POSTOEFLNTLIQDO"))
                  .toString(),
              QStringLiteral("T/7.25/371"));
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(list.focusWidget(), list.cmdAlterar);
}

TEST_F(EffluentTest, ExcluirDeletesTheSelectedTypeOnly) {
    addEffluent(QStringLiteral("D"), 1, 111, 801);
    addEffluent(QStringLiteral("S"), 2, 111, 801);
    makeStatement(300, 1);
    db().execute(QStringLiteral("INSERT INTO TB_POSTOEFLNTLIQDO (NMUNCP, NSEQNC, AINFRM, "
                                "IEFLNTLIQDO, QEFLNTLIQDO) VALUES (300, 1, ?, 'D', 9)"),
                 {kDate});
    auto& list = show<frmVurezEflntLiqdo>();
    ASSERT_EQ(list.fgrList->Rows(), 3);
    list.fgrList->setRow(1);
    expectDeletion(
        QStringLiteral("Esgoto Doméstico - 1,00 - Caixa de Areia - Rede Pública de Esgoto"));
    test::click(list.cmdExcluir);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(NMUNCP || IEFLNTLIQDO) FROM "
                                   "TB_POSTOEFLNTLIQDO"))
                  .toString(),
              QStringLiteral("105S,300D"));
    EXPECT_TRUE(list.cmdAlterar->isEnabled());
    // No: nothing is deleted. The first row is chosen once the chosen one went.
    const QString left =
        QStringLiteral("Efluentes de Serviço - 2,00 - Caixa de Areia - Rede Pública de Esgoto");
    dialogs->expectMessage(QStringLiteral("Deseja Excluir o Item Selecionado?\n\n") + left, ui::No);
    test::click(list.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOEFLNTLIQDO")), 2);
    expectDeletion(left);
    test::click(list.cmdExcluir);
    EXPECT_EQ(list.fgrList->Rows(), 1);
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
}

TEST_F(EffluentTest, ValidationReportsTheFirstFailingCheckInOrder) {
    addEffluent(QStringLiteral("D"), 1, 111, 801);
    auto& form = openInclude();
    const auto fill = [&] {
        test::choose(form.cmbTIPOEFLNT, QStringLiteral("Efluentes de Serviço"));
        form.txtQEFLNT->setText(QStringLiteral("1,00"));
        test::choose(form.cmbSISTMTRATM, QStringLiteral("Biodisco"));
        test::choose(form.cmbDISPSFINAL, QStringLiteral("Sumidouro"));
    };
    const Check cases[] = {
        {[&] {
             form.cmbTIPOEFLNT->setCurrentIndex(-1);
             form.txtQEFLNT->clear();
         },
         QStringLiteral("Preenchimento Obrigatório do Tipo de Efluente Líquido"),
         [&] { return form.cmbTIPOEFLNT; }},
        {[&] { test::choose(form.cmbTIPOEFLNT, QStringLiteral("Esgoto Doméstico")); },
         QStringLiteral("Tipo de Efluente Líquido já está cadastrado, preencha com outro tipo"),
         [&] { return form.cmbTIPOEFLNT; }},
        {[&] { form.txtQEFLNT->clear(); },
         QStringLiteral("Preenchimento Obrigatório da Quantidade de Efluente Líquido"),
         [&] { return form.txtQEFLNT; }},
        {[&] { form.cmbSISTMTRATM->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório do Sistema de Tratamento"),
         [&] { return form.cmbSISTMTRATM; }},
        {[&] { form.cmbDISPSFINAL->setCurrentIndex(-1); },
         QStringLiteral("Preenchimento Obrigatório da Disposição Final"),
         [&] { return form.cmbDISPSFINAL; }},
    };
    for (const Check& c : cases) {
        fill();
        test::focus(form.cmdFechar);
        c.spoil();
        expectCritical(c.message);
        EXPECT_FALSE(form.Consistir_Registro()) << c.message.toStdString();
        EXPECT_EQ(form.focusWidget(), c.field()) << c.message.toStdString();
    }
    fill();
    EXPECT_TRUE(form.Consistir_Registro());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOEFLNTLIQDO")), 1);
}

TEST_F(EffluentTest, QuantityTakesTwoDecimalsAndMustBeAboveZero) {
    auto& form = openInclude();
    // Letters, a second decimal mark and a third decimal are refused aloud; the operator goes on
    // where he typed.
    test::type(form.txtQEFLNT, QStringLiteral("12,3a"));
    test::clickAtCaret(form.txtQEFLNT);
    test::type(form.txtQEFLNT, QStringLiteral(","));
    test::clickAtCaret(form.txtQEFLNT);
    test::type(form.txtQEFLNT, QStringLiteral("45"));
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("12,34"));
    EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::tooManyDecimalsMessage(2)));
    struct Case {
        QString typed;
        QString shown;
        bool refused;
    } cases[] = {{QStringLiteral("0"), QStringLiteral("0,00"), true},
                 {QStringLiteral("00,00"), QStringLiteral("0,00"), true},
                 {QStringLiteral("0,01"), QStringLiteral("0,01"), false},
                 {QStringLiteral("5"), QStringLiteral("5,00"), false},
                 {QString(), QString(), false}};
    for (const Case& c : cases) {
        test::emptyField(form.txtQEFLNT);
        test::type(form.txtQEFLNT, c.typed);
        if (c.refused)
            expectCritical(QStringLiteral("O valor da Quantidade deve ser Maior do que Zero"));
        test::leaveTo(form.cmbSISTMTRATM);
        EXPECT_EQ(form.txtQEFLNT->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(form.focusWidget() == form.txtQEFLNT, c.refused) << c.typed.toStdString();
    }
}

// The quantity shown with its decimals as it is left ("1.234,5" as "1234,50") is an edit of its
// own: Ctrl+Z gives back what was typed, then what the box held before.
TEST_F(EffluentTest, TheQuantityShownAnewAsItIsLeftIsUndoneByCtrlZ) {
    auto& form = openInclude();
    test::type(form.txtQEFLNT, QStringLiteral("7"));
    QTest::keyClick(form.txtQEFLNT, Qt::Key_A, Qt::ControlModifier);
    test::type(form.txtQEFLNT, QStringLiteral("1.234,5"));
    test::leaveTo(form.cmbSISTMTRATM);
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("1234,50"));
    test::focus(form.txtQEFLNT);
    QTest::keyClick(form.txtQEFLNT, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("1234,5"));
    QTest::keyClick(form.txtQEFLNT, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("1.234,5"));
    EXPECT_EQ(test::refusalShown(), QString());
}

} // namespace

namespace {

TEST_F(EffluentTest, AnEmptyListLeadsClicksToIncluir) {
    auto& list = show<frmVurezEflntLiqdo>();
    EXPECT_EQ(list.fgrList->Rows(), 1);
    EXPECT_EQ(list.fgrList->Row(), 0);
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    emit list.fgrList->Click();
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
    emit list.fgrList->DblClick();
    test::settle();
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE(ui::instance<frmVurezEflntLiqdoM>().isLoaded());
    EXPECT_EQ(ui::instance<frmVurezEflntLiqdoM>().mode(), common::includeOf());
}

TEST_F(EffluentTest, AClickOnRowsLeadsToAlterar) {
    addEffluent(QStringLiteral("S"), 3, 111, 801);
    auto& list = show<frmVurezEflntLiqdo>();
    emit list.fgrList->Click();
    EXPECT_EQ(list.focusWidget(), list.cmdAlterar);
}

} // namespace

namespace {

// A quantity is held as a double, which keeps 15 digits exactly: 13 before the comma and 2 after
// are typed and stored as they are; a 14th digit before the comma is refused with words.
TEST_F(EffluentTest, AQuantityOfFifteenDigitsIsStoredAsTypedAndAWiderOneIsRefused) {
    auto& form = openInclude();
    test::choose(form.cmbTIPOEFLNT, QStringLiteral("Esgoto Doméstico"));
    test::choose(form.cmbSISTMTRATM, QStringLiteral("Tanque Séptico"));
    test::choose(form.cmbDISPSFINAL, QStringLiteral("Sumidouro"));
    test::type(form.txtQEFLNT, QStringLiteral("99999999999999"));
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("9999999999999"));
    EXPECT_EQ(test::refusalShown(), test::refusedKeyWords(ui::tooManyDigitsMessage(13, true)));
    test::clickAtCaret(form.txtQEFLNT);
    test::type(form.txtQEFLNT, QStringLiteral(",99"));
    test::leaveTo(form.cmbSISTMTRATM);
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("9999999999999,99"));
    expectInformation(QStringLiteral("Incluído com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT QEFLNTLIQDO FROM TB_POSTOEFLNTLIQDO")).toDouble(),
              9999999999999.99);
}

} // namespace

namespace {

// A quantity stored with more decimals than the form takes (an import brings it) is shown whole
// and marked; Ok after a change to another field is refused with words, nothing stored, until
// the operator corrects the quantity.
TEST_F(EffluentTest, AQuantityBeyondTwoDecimalsIsShownWholeAndRefusedUntilCorrected) {
    addEffluent(QStringLiteral("D"), 12.345, 111, 801);
    auto& list = show<frmVurezEflntLiqdo>();
    test::click(list.cmdAlterar);
    auto& form = ui::instance<frmVurezEflntLiqdoM>();
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("12,345"));
    EXPECT_FALSE(ui::ruleRefusal(form.txtQEFLNT).isEmpty()) << "marked";

    test::focus(form.cmbSISTMTRATM);
    test::choose(form.cmbSISTMTRATM, QStringLiteral("Biodisco"));
    test::leaveTo(form.cmbDISPSFINAL);
    EXPECT_EQ(form.txtQEFLNT->text(), QStringLiteral("12,345")) << "never rounded by a leave";
    dialogs->expectMessageContaining(QStringLiteral("2 casas decimais"), ui::Ok,
                                     ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(form.cmdOk);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.focusWidget(), form.txtQEFLNT);
    EXPECT_EQ(value(QStringLiteral("SELECT QEFLNTLIQDO || '/' || NTRATM FROM "
                                   "TB_POSTOEFLNTLIQDO"))
                  .toString(),
              QStringLiteral("12.345/111"));

    test::emptyField(form.txtQEFLNT);
    test::type(form.txtQEFLNT, QStringLiteral("12,35"));
    test::leaveTo(form.cmbDISPSFINAL);
    expectInformation(QStringLiteral("Alterado com Sucesso"));
    test::click(form.cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT QEFLNTLIQDO || '/' || NTRATM FROM "
                                   "TB_POSTOEFLNTLIQDO"))
                  .toString(),
              QStringLiteral("12.35/371"));
}

} // namespace
