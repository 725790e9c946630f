// The tank form's states that only saving may leave, and the rules that hold whatever way a
// value reaches its fields.

#include "TankFixture.h"

#include "platform/ui/ValueRules.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace veq;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquM;

namespace {

const QString kIncluido = QStringLiteral("Incluído com Sucesso");
const QString kS = QStringLiteral("S");

class TankEntryStatesTest : public test::TankFixture {
protected:
    // What the operator sees of the compartment entry: its fields, and Ok the only way on.
    static bool inCompartmentEntry(const frmTanquM& m) {
        return m.txtNCOMPR->isVisible() && m.txtNCOMPR->isEnabled() && m.cmdOk->isEnabled() &&
               !m.cmdCancelar->isEnabled() && !m.cmdFechar->isEnabled();
    }
    frmTanquM& newTank(const QString& compartments) {
        test::click(show<frmTanqu>().cmdIncluir);
        auto& m = ui::instance<frmTanquM>();
        fillTank(m, QStringLiteral("1"), compartments);
        touch(m);
        return m;
    }
    // A new tank saved, its compartment entry begun.
    frmTanquM& compartmentEntry(const QString& compartments) {
        auto& m = newTank(compartments);
        expectSaved(kIncluido);
        test::click(m.cmdOk);
        EXPECT_TRUE(inCompartmentEntry(m));
        return m;
    }
};

// The close button and Ctrl+F4 while compartments are owed: refused with the form's words, the
// entry goes on, no compartment is stored; Ok of each compartment then ends it.
TEST_F(TankEntryStatesTest, ClosingDuringCompartmentEntryIsRefusedWithTheFormsWords) {
    auto& m = compartmentEntry(QStringLiteral("2"));
    fillCompartment(m, QStringLiteral("1"));
    const std::function<void()> ways[] = {
        [&] { m.subWindow()->close(); },
        [&] { QTest::keyClick(m.txtQCAPCD, Qt::Key_F4, Qt::ControlModifier); },
    };
    for (const auto& closeIt : ways) {
        dialogs->expectMessage(QStringLiteral("Faltam 2 compartimentos deste tanque: preencha "
                                              "cada um e confirme com Ok. A janela só fecha "
                                              "depois disso."),
                               ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
        test::focus(m.txtQCAPCD);
        closeIt();
        test::settle();
        ASSERT_TRUE(dialogs->allShown());
        EXPECT_TRUE(m.isLoaded());
        EXPECT_TRUE(inCompartmentEntry(m));
        EXPECT_EQ(m.txtNCOMPR->text(), QStringLiteral("1")) << "what was typed stays";
        EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQUCOMPR")), 0);
    }
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    fillCompartment(m, QStringLiteral("2"));
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(rowsOf(QStringLiteral("TB_POSTOTANQUCOMPR"), kS, 1), 2);
}

// Ctrl+F4 over a tank being typed closes it as the close button does (nothing is owed yet).
TEST_F(TankEntryStatesTest, CtrlF4ClosesATankNotYetSaved) {
    test::click(show<frmTanqu>().cmdIncluir);
    auto& m = ui::instance<frmTanquM>();
    test::focus(m.txtNIDENT);
    QTest::keyClick(m.txtNIDENT, Qt::Key_F4, Qt::ControlModifier);
    test::settle();
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 0);
}

// "4,5" in a whole-metre field: the comma is refused saying so and the 5 with it, so 45 is never
// held nor stored; a paste of it is refused whole.
TEST_F(TankEntryStatesTest, ADecimalVentHeightIsRefusedSayingSoAndNeverStoredAs45) {
    auto& m = compartmentEntry(QStringLiteral("1"));
    fillCompartment(m, QStringLiteral("1"));
    test::emptyField(m.txtQRESPRALTRA);
    test::enter(m.txtQRESPRALTRA, QStringLiteral("4,5"), test::Entry::Paste);
    EXPECT_EQ(m.txtQRESPRALTRA->text(), QString());
    EXPECT_EQ(test::refusalShown(), ui::kNoDecimalsMessage);
    test::type(m.txtQRESPRALTRA, QStringLiteral("4,5"));
    EXPECT_EQ(m.txtQRESPRALTRA->text(), QStringLiteral("4"));
    EXPECT_EQ(test::refusalShown(),
              test::refusedKeyWords(ui::kNoDecimalsMessage) + u' ' + ui::kHeldKeysWords);
    // The save tells the decimals refused once, storing nothing; saved again, 4 is stored.
    dialogs->expectMessageContaining(QStringLiteral("o campo ficou com \"4\""));
    test::click(m.cmdOk);
    ASSERT_TRUE(dialogs->allShown());
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT QRESPRALTRA FROM TB_POSTOTANQUCOMPR")).toInt(), 4);
}

// Compartments are numbered from 1, as tanks are.
TEST_F(TankEntryStatesTest, CompartmentZeroIsRefused) {
    auto& m = compartmentEntry(QStringLiteral("1"));
    fillCompartment(m, QStringLiteral("0"));
    dialogs->expectMessage(QStringLiteral("Número do Compartimento Inválido"), ui::Ok,
                           ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    ASSERT_TRUE(dialogs->allShown());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQUCOMPR")), 0);
    EXPECT_TRUE(inCompartmentEntry(m));
}

// The report condition turned by the mouse wheel, once the operator is in it, runs its rule:
// "Realizado" opens the report date, which Ok then requires; turned back, the date is closed and
// empty, and the tank is stored without one.
TEST_F(TankEntryStatesTest, TheReportConditionTurnedByTheWheelRunsItsRule) {
    auto& m = newTank(QStringLiteral("1"));
    ASSERT_EQ(m.cmbitesteestnq->currentText(), QStringLiteral("Não Realizado"));
    test::focus(m.cmbitesteestnq);
    test::wheel(m.cmbitesteestnq, 1);
    ASSERT_EQ(m.cmbitesteestnq->currentText(), QStringLiteral("Realizado"));
    EXPECT_TRUE(m.mskATESTEESTNQ->isEnabled());
    dialogs->expectMessage(
        QStringLiteral("Preenchimento Obrigatório da Data do Último Laudo de Integridade"), ui::Ok,
        ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    ASSERT_TRUE(dialogs->allShown());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 0);

    test::type(m.mskATESTEESTNQ, QStringLiteral("01022003"));
    test::focus(m.cmbitesteestnq);
    test::wheel(m.cmbitesteestnq, -1);
    ASSERT_EQ(m.cmbitesteestnq->currentText(), QStringLiteral("Não Realizado"));
    EXPECT_FALSE(m.mskATESTEESTNQ->isEnabled());
    expectSaved(kIncluido);
    test::click(m.cmdOk);
    EXPECT_EQ(tankColumn(QStringLiteral("ITESTEESTNQ"), kS, 1).toString(), QStringLiteral("NR"));
    EXPECT_TRUE(tankColumn(QStringLiteral("ATESTEESTNQ"), kS, 1).isNull());
}

} // namespace
