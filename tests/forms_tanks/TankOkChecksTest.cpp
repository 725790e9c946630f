// Ok of the tank form checks what it stores however it is pressed: a bad value typed last and
// never left is refused with the field's message, nothing is stored, the focus stays there.

#include "OkRefusal.h"
#include "TankFixture.h"
#include "common/FieldHelpers.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace veq;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquM;

namespace {

struct BadValue {
    const char* name;
    ui::MaskEdBox* frmTanquM::*masked; // the field, when masked
    QLineEdit* frmTanquM::*plain;      // the field, when plain
    QString typed;
    QString message;
    bool reportDone; // the report condition "Realizado" opens the report date
};

const BadValue kBadValues[] = {
    {"ImpossibleInstallationDate", &frmTanquM::mskAINSTL, nullptr, QStringLiteral("31022001"),
     common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data da Instalação")),
     false},
    {"IncompleteInstallationDate", &frmTanquM::mskAINSTL, nullptr, QStringLiteral("1005"),
     common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data da Instalação")),
     false},
    {"FutureInstallationDate", &frmTanquM::mskAINSTL, nullptr, QStringLiteral("01012099"),
     QStringLiteral("Data de Instalação não deve ser maior que a Data Atual."), false},
    {"ImpossibleReportDate", &frmTanquM::mskATESTEESTNQ, nullptr, QStringLiteral("31022001"),
     common::dateIncorrectMessage(
         QStringLiteral("Preenchimento Incorreto da Data do Último Laudo de Integridade")),
     true},
    {"ReportBeforeInstallation", &frmTanquM::mskATESTEESTNQ, nullptr, QStringLiteral("01011990"),
     QStringLiteral("Data do Último Laudo de Integridade Deve Ser Maior ou Igual a Data de "
                    "Instalação."),
     true},
    {"NoCompartments", nullptr, &frmTanquM::txtQCOMPRT, QStringLiteral("0"),
     QStringLiteral("Número de Compartimentos não pode ser Zero."), false},
};

class TankOkChecksTest : public test::TankFixture,
                         public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {
};

TEST_P(TankOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    auto& list = show<frmTanqu>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    fillTank(m, QStringLiteral("1"), QStringLiteral("1"));
    if (bad.reportDone) {
        ui::setComboText(m.cmbitesteestnq, QStringLiteral("Realizado"));
        m.mskATESTEESTNQ->setEnabled(true);
    }
    touch(m);
    ASSERT_TRUE(m.cmdOk->isEnabled());
    QLineEdit* field = bad.masked ? static_cast<QLineEdit*>(m.*bad.masked) : m.*bad.plain;
    test::typeAndExpectRefusal(dialogs, m.cmdOk, field, bad.typed, bad.message, how);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOTANQU")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPress, TankOkChecksTest,
    ::testing::Combine(::testing::ValuesIn(kBadValues),
                       ::testing::ValuesIn(test::kEveryPress)),
    test::CaseAndPressName());

class TankEscapeTest : public test::TankFixture {};

// Esc with a drop-down list open closes the list only; the record and what was typed stay.
TEST_F(TankEscapeTest, AnOpenListClosesAloneAndOtherwiseCancelarIsPressed) {
    auto& list = show<frmTanqu>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmTanquM>();
    test::type(m.txtNIDENT, QStringLiteral("TQ-9"));
    test::leaveTo(m.cmbNMATRL);
    ASSERT_TRUE(m.cmdCancelar->isEnabled());
    m.cmbNMATRL->showPopup();
    test::settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    test::settle();
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtNIDENT->text(), QStringLiteral("TQ-9"));
    // Without a list open, Esc presses Cancelar.
    QTest::keyClick(m.cmbNMATRL, Qt::Key_Escape);
    test::settle();
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(list.isLoaded());
}

} // namespace
