// Ok of the pump form checks what it stores however it is pressed: a bad value typed last and
// never left is refused with the field's message, nothing is stored, the focus stays there.

#include "../forms_tanks/TankFixture.h"
#include "OkRefusal.h"
#include "common/FieldHelpers.h"

#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"

#include <QApplication>
#include <QPushButton>
#include <ostream>

using namespace veq;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaM;

namespace {

using FieldOf = QLineEdit* (*)(frmBombaM&);

QLineEdit* number(frmBombaM& m) {
    return m.txtNBOMBA;
}
QLineEdit* installation(frmBombaM& m) {
    return m.mskAINSTL;
}
QLineEdit* report(frmBombaM& m) {
    return m.mskATESTEESTNQ;
}
QLineEdit* ownersCep(frmBombaM& m) {
    return m.prop->txtCCEP;
}
QLineEdit* ownersDdd(frmBombaM& m) {
    return m.prop->txtNDDD;
}

struct BadValue {
    const char* name;
    FieldOf field;
    QString typed;
    QString message;
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

const QString kInstallationWrong =
    common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data da Instalação"));
const QString kReportWrong = common::dateIncorrectMessage(
    QStringLiteral("Preenchimento Incorreto da Data do Último Laudo de Integridade"));

// The pump is installed on 01/02/2003; its report is "Realizado".
const BadValue kBadValues[] = {
    {"NumberZero", number, QStringLiteral("0"), QStringLiteral("Número da Bomba Inválido")},
    {"ImpossibleInstallation", installation, QStringLiteral("31022003"), kInstallationWrong},
    {"IncompleteInstallation", installation, QStringLiteral("0102"), kInstallationWrong},
    {"InstalledInTheFuture", installation, QStringLiteral("01012099"),
     QStringLiteral("Data de Instalação não deve ser maior que a Data Atual.")},
    {"ImpossibleReport", report, QStringLiteral("30022005"), kReportWrong},
    {"IncompleteReport", report, QStringLiteral("300"), kReportWrong},
    {"ReportBeforeInstallation", report, QStringLiteral("31012003"),
     QStringLiteral("Data do Último Laudo de Integridade Deve Ser Maior ou Igual a Data de "
                    "Instalação.")},
    {"ReportInTheFuture", report, QStringLiteral("01012099"),
     QStringLiteral("Data do Último Laudo de Integridade não deve ser maior que a Data Atual.")},
    {"OwnersShortCep", ownersCep, QStringLiteral("0100"),
     common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP."))},
    {"OwnersOneDigitDdd", ownersDdd, QStringLiteral("5"),
     QStringLiteral("Preenchimento Incorreto do DDD.")},
};

class PumpOkChecksTest : public test::TankFixture,
                         public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {};

TEST_P(PumpOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    test::click(show<frmBomba>().cmdIncluir);
    auto& m = ui::instance<frmBombaM>();
    ASSERT_TRUE(m.isLoaded());
    fillPump(m, QStringLiteral("3"), QStringLiteral("Outros"));
    ui::setComboText(m.cmbitesteestnq, QStringLiteral("Realizado"));
    m.mskATESTEESTNQ->setEnabled(true);
    m.mskATESTEESTNQ->setText(QStringLiteral("01/02/2005"));
    fillOwner(*m.prop);
    QLineEdit* field = bad.field(m);
    test::focus(m.txtNIDENT);
    test::leaveTo(field); // the change is seen: Ok is on
    ASSERT_TRUE(m.cmdOk->isEnabled());
    test::typeAndExpectRefusal(dialogs, m.cmdOk, field, bad.typed, bad.message, how);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBOMBA")), 0);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBOMBAPROPR")), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, PumpOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

} // namespace
