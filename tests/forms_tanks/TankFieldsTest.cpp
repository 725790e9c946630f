#include "TankFixture.h"
#include "common/FieldHelpers.h"

#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace veq;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquAereo;
using forms::tanks::frmTanquM;

namespace {

class TankFieldsTest : public test::TankFixture {
protected:
    frmTanquM& openInclude() {
        auto& list = show<frmTanqu>();
        test::click(list.cmdIncluir);
        return ui::instance<frmTanquM>();
    }
    void expectCritical(const QString& message) {
        dialogs->expectMessage(message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    }
};

TEST_F(TankFieldsTest, NumberFieldsTakeDigitsOnlyAndListsTakeNoTyping) {
    auto& m = openInclude();
    test::type(m.txtNTANQU, QStringLiteral("1a"));
    test::clickAtCaret(m.txtNTANQU);
    test::type(m.txtNTANQU, QStringLiteral("2"));
    EXPECT_EQ(m.txtNTANQU->text(), QStringLiteral("12"));
    test::type(m.txtNIDENT, QStringLiteral("TQ'1"));
    EXPECT_EQ(m.txtNIDENT->text(), QStringLiteral("TQ`1"));
    test::type(m.cmbISITCA, QStringLiteral("D"));
    EXPECT_TRUE(m.cmbISITCA->currentText().isEmpty());
}

TEST_F(TankFieldsTest, LeavingAFieldChecksItAndKeepsTheFocusOnAFailure) {
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {QStringLiteral("QCOMPRT"), QStringLiteral("00"),
         QStringLiteral("Número de Compartimentos não pode ser Zero.")},
        {QStringLiteral("QCOMPRT"), QStringLiteral("01"), QString()},
        {QStringLiteral("AINSTL"), QString(),
         QStringLiteral("Preenchimento Obrigatório da Data da Instalação.")},
        {QStringLiteral("AINSTL"), QStringLiteral("31/02/2001"),
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data da Instalação"))},
        {QStringLiteral("AINSTL"), QStringLiteral("12/13/2001"),
         common::dateIncorrectMessage(
             QStringLiteral("Preenchimento Incorreto da Data da Instalação"))},
        {QStringLiteral("AINSTL"), tomorrow,
         QStringLiteral("Data de Instalação não deve ser maior que a Data Atual.")},
        {QStringLiteral("AINSTL"), today, QString()},
    };
    auto& m = openInclude();
    for (const auto& [name, text, message] : cases) {
        QWidget* field =
            name == QLatin1String("QCOMPRT") ? static_cast<QWidget*>(m.txtQCOMPRT) : m.mskAINSTL;
        if (name == QLatin1String("QCOMPRT"))
            m.txtQCOMPRT->setText(text);
        else
            m.mskAINSTL->setText(text);
        test::focus(field);
        if (!message.isEmpty())
            expectCritical(message);
        test::leaveTo(m.txtNIDENT);
        EXPECT_EQ(m.focusWidget(), message.isEmpty() ? m.txtNIDENT : field)
            << (name + QLatin1Char(' ') + text).toStdString();
    }
}

TEST_F(TankFieldsTest, ReportDateFollowsTheTestStateAndTheInstallation) {
    auto& m = openInclude();
    m.mskAINSTL->setText(QStringLiteral("10/05/2000"));
    ui::setComboText(m.cmbitesteestnq, QStringLiteral("Realizado"));
    test::focus(m.cmbitesteestnq);
    test::leaveTo(m.txtNIDENT);
    EXPECT_TRUE(m.mskATESTEESTNQ->isEnabled());
    EXPECT_EQ(m.focusWidget(), m.mskATESTEESTNQ);

    m.mskATESTEESTNQ->setText(QStringLiteral("09/05/2000"));
    expectCritical(QStringLiteral("Data do Último Laudo de Integridade Deve Ser Maior ou Igual a "
                                  "Data de Instalação."));
    test::leaveTo(m.txtNIDENT);
    EXPECT_EQ(m.focusWidget(), m.mskATESTEESTNQ);
    m.mskATESTEESTNQ->setText(QStringLiteral("10/05/2000"));
    test::leaveTo(m.txtNIDENT);
    EXPECT_EQ(m.focusWidget(), m.txtNIDENT);

    // Another state erases the date and moves on to the owner kind.
    ui::setComboText(m.cmbitesteestnq, QStringLiteral("Não Disponível"));
    test::focus(m.cmbitesteestnq);
    test::leaveTo(m.txtNIDENT);
    EXPECT_FALSE(m.mskATESTEESTNQ->isEnabled());
    EXPECT_TRUE(m.mskATESTEESTNQ->ClipText().isEmpty());
    EXPECT_EQ(m.focusWidget(), m.cmbIPROPR);
}

TEST_F(TankFieldsTest, OwnerKindShowsAndHidesTheOwnerFrameKeepingItsFields) {
    auto& m = openInclude();
    ui::setComboText(m.cmbIPROPR, QStringLiteral("Outros"));
    EXPECT_FALSE(m.fraProp->isHidden());
    m.prop->txtDRAZAOSOCIL->setText(QStringLiteral("DONO"));
    ui::setComboText(m.cmbIPROPR, QStringLiteral("Proprietário"));
    EXPECT_TRUE(m.fraProp->isHidden());
    ui::setComboText(m.cmbIPROPR, QStringLiteral("Outros"));
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_EQ(m.prop->txtDRAZAOSOCIL->text(), QStringLiteral("DONO"));
}

TEST_F(TankFieldsTest, ChangesCountWhenTheFieldIsLeftAndEscapeCancels) {
    auto& m = openInclude();
    test::type(m.txtNTANQU, QStringLiteral("3"));
    EXPECT_FALSE(m.cmdOk->isEnabled());
    test::leaveTo(m.txtNIDENT);
    EXPECT_TRUE(m.cmdOk->isEnabled());
    EXPECT_FALSE(m.cmdFechar->isEnabled());
    m.txtNTANQU->clear();
    test::focus(m.txtNTANQU);
    test::leaveTo(m.txtNIDENT);
    EXPECT_FALSE(m.cmdOk->isEnabled());
    EXPECT_TRUE(m.cmdFechar->isEnabled());

    // Esc cancels once Cancelar is on.
    test::type(m.txtNIDENT, QStringLiteral("X"));
    test::leaveTo(m.txtNTANQU);
    ASSERT_TRUE(m.cmdCancelar->isEnabled());
    QTest::keyClick(m.txtNTANQU, Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(ui::instance<frmTanqu>().isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 0);
    // With nothing changed (Cancelar off) Esc leaves as Fechar does.
    auto& again = openInclude();
    ASSERT_TRUE(again.cmdFechar->isEnabled());
    QTest::keyClick(again.txtNTANQU, Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(again.isLoaded());
    EXPECT_TRUE(ui::instance<frmTanqu>().isLoaded());
}

TEST_F(TankFieldsTest, CompartmentWorkNeedsATankAndTheOptionSetsTheButtons) {
    struct Case {
        bool aereo;
        QString message;
    };
    for (const Case& c :
         {Case{false, QStringLiteral("É necessário incluir um tanque primeiramente")},
          Case{true, QStringLiteral("É necessário incluir um Reservatório "
                                    "primeiramente")}}) {
        frmTanqu& list = c.aereo ? static_cast<frmTanqu&>(show<frmTanquAereo>()) : show<frmTanqu>();
        // A double click on the empty compartment grid asks for compartment work.
        expectCritical(c.message);
        test::doubleClickGrid(list.fgrVurezTanquCompar, -1);
        EXPECT_TRUE(list.isLoaded());
        EXPECT_TRUE(list.optOperacao[1]->isChecked());
        list.Unload();
    }

    addTank(QStringLiteral("S"), 1, 2);
    auto& list = show<frmTanqu>();
    list.optOperacao[1]->setValue(true);
    EXPECT_FALSE(list.cmdIncluir->isEnabled());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    // Clicking the empty compartment grid offers Incluir.
    test::clickGrid(list.fgrVurezTanquCompar, -1);
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::includeOf(common::Subject::Compartment));
    EXPECT_EQ(m.txtNTANQU->text(), QStringLiteral("1"));
    EXPECT_EQ(m.cmbNMATRL->currentText(), QStringLiteral("Aço Carbono - Parede Simples"));
    EXPECT_FALSE(m.cmdFechar->isEnabled());
}

} // namespace

namespace {

TEST_F(TankFieldsTest, DoubleClickOnATankOfOthersWithoutOwnerRowAsksForTheOwner) {
    addTank(QStringLiteral("S"), 8, 1, QStringLiteral("O"));
    auto& list = show<frmTanqu>();
    dialogs->expectMessage(QStringLiteral("Cadastrar dados do proprietário"), ui::Ok,
                           ui::OkOnly + ui::Critical, QStringLiteral("VEQ-Vurez"));
    test::doubleClickGrid(list.fgrVurezTanqu, 1);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.mode(), common::alterOf());
    EXPECT_FALSE(m.fraProp->isHidden());
    EXPECT_TRUE(m.prop->txtDRAZAOSOCIL->text().isEmpty());
    // The owner entered now is inserted by the save.
    fillOwner(*m.prop);
    touch(m);
    expectSaved(QStringLiteral("Alterado com Sucesso"));
    test::click(m.cmdOk);
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUPROPR"), QStringLiteral("S"), 8), 1);
}

} // namespace

namespace {

TEST_F(TankFieldsTest, ComingBackToANewTankKeepsTheOwnerFrameOfOthers) {
    auto& m = openInclude();
    ui::setComboText(m.cmbIPROPR, QStringLiteral("Outros"));
    auto& other = ui::instance<test::StandIn<forms::ChainStep::Movmn>>();
    other.Show();
    m.Show();
    test::settle();
    EXPECT_TRUE(m.isActiveForm());
    EXPECT_FALSE(m.fraProp->isHidden());
}

} // namespace
