// Ok of the natural-gas forms checks what it stores however it is pressed: a bad value typed last
// and never left is refused with the field's message, nothing is stored, the focus stays there.
// A complete date is also judged as soon as it is typed, in the same words; the save does not
// count on that.

#include "GasFixture.h"
#include "common/FieldHelpers.h"

#include "forms/gas/GasEquipForm.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasBomba.h"
#include "forms/gas/frmVurezGasBombaM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using namespace veq::forms::gas;

namespace {

using test::Gas;

using FieldOf = QLineEdit* (*)(GasItemForm&);

QLineEdit* installation(GasItemForm& m) {
    return m.mskAINSTL;
}
QLineEdit* maintenance(GasItemForm& m) {
    return m.mskAMANTN;
}
QLineEdit* cylinders(GasItemForm& m) {
    return static_cast<frmVurezGasBatriM&>(m).txtQCILND;
}
QLineEdit* nozzles(GasItemForm& m) {
    return static_cast<GasEquipForm&>(m).txtNBICOS;
}
QLineEdit* ownersCep(GasItemForm& m) {
    return m.owner->txtCCEP;
}
QLineEdit* ownersDdd(GasItemForm& m) {
    return m.owner->txtNDDD;
}

struct BadValue {
    const char* name;
    Gas form;
    FieldOf field;
    QString typed;
    QString message;
    bool toldAsTyped = false; // a complete date is judged as it is typed, too
    int icon = ui::Critical;  // the owner's DDD box of these forms has none
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

const QString kImpossible =
    common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data da Instalação"));
// A date begun is incomplete, never missing.
const QString kIncomplete = QStringLiteral("Preenchimento Incompleto da Data da Instalação");
const QString kInstalledLater =
    QStringLiteral("Data de Instalação não deve ser maior que a Data Atual.");
const QString kMaintenanceIncomplete =
    QStringLiteral("Preenchimento Incompleto da Data da Última Manutenção");

// The items are installed on 01/02/2020.
const BadValue kBadValues[] = {
    {"BatteryImpossibleInstallation", Gas::Battery, installation, QStringLiteral("31022020"),
     kImpossible, true},
    {"BatteryIncompleteInstallation", Gas::Battery, installation, QStringLiteral("0102"),
     kIncomplete},
    {"BatteryInstalledInTheFuture", Gas::Battery, installation, QStringLiteral("01012099"),
     kInstalledLater, true},
    {"BatteryIncompleteMaintenance", Gas::Battery, maintenance, QStringLiteral("1005"),
     kMaintenanceIncomplete},
    {"BatteryMaintainedBeforeInstallation", Gas::Battery, maintenance, QStringLiteral("01012020"),
     QStringLiteral("Data da Última Manutenção Deve Ser Maior ou Igual a Data de Instalação."),
     true},
    {"BatteryWithoutCylinderCount", Gas::Battery, cylinders, QString(),
     QStringLiteral("Preenchimento Obrigatório da Quantidade de Cilindros")},
    {"BatteryOwnersShortCep", Gas::Battery, ownersCep, QStringLiteral("0100"),
     common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP."))},
    {"BatteryOwnersOneDigitDdd", Gas::Battery, ownersDdd, QStringLiteral("5"),
     QStringLiteral("Preenchimento Incorreto do DDD"), false, 0},
    {"BatteryOwnersDddBelowTen", Gas::Battery, ownersDdd, QStringLiteral("09"),
     QStringLiteral("Preenchimento Incorreto do DDD"), false, 0},
    // A refused complete date turns the compressor's Ok off: only what is checked at Ok alone.
    {"CompressorIncompleteInstallation", Gas::Compressor, installation, QStringLiteral("01"),
     kIncomplete},
    {"CompressorIncompleteMaintenance", Gas::Compressor, maintenance, QStringLiteral("1005202"),
     kMaintenanceIncomplete},
    {"CompressorOwnersShortCep", Gas::Compressor, ownersCep, QStringLiteral("1234567"),
     common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP."))},
    {"CompressorOwnersOneDigitDdd", Gas::Compressor, ownersDdd, QStringLiteral("5"),
     QStringLiteral("Preenchimento Inválido do DDD"), false, 0},
    {"DispenserImpossibleInstallation", Gas::Dispenser, installation, QStringLiteral("29022021"),
     kImpossible, true},
    {"DispenserMaintainedInTheFuture", Gas::Dispenser, maintenance, QStringLiteral("01012099"),
     QStringLiteral("Data da Última Manutenção não deve ser maior que a Data Atual."), true},
    {"DispenserWithoutNozzleCount", Gas::Dispenser, nozzles, QString(),
     QStringLiteral("Preenchimento Obrigatório do Número de Bicos.")},
    {"DispenserOwnersOneDigitDdd", Gas::Dispenser, ownersDdd, QStringLiteral("5"),
     QStringLiteral("Preenchimento Inválido do DDD"), false, 0},
};

class GasOkChecksTest : public test::GasFixture,
                        public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {};

TEST_P(GasOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    GasItemForm& m = openFilled(bad.form);
    QLineEdit* field = bad.field(m);
    test::focus(m.txtNumero);
    test::leaveTo(field); // the change is seen: Ok is on
    ASSERT_TRUE(m.cmdOk->isEnabled());
    test::emptyField(field);
    if (bad.toldAsTyped)
        dialogs->expectMessage(bad.message, ui::Ok, ui::OkOnly + bad.icon, QStringLiteral("VEQ"));
    test::type(field, bad.typed);
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(m.cmdOk->isEnabled());

    dialogs->expectMessage(bad.message, ui::Ok, ui::OkOnly + bad.icon, QStringLiteral("VEQ"));
    test::press(m.cmdOk, field, how);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(count(m.kind().itemTable), 0);
    EXPECT_EQ(count(m.kind().ownerTable), 0);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, GasOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

// A count of none is a count: a battery of 0 cylinders and a dispenser of 0 nozzles are stored.
struct ZeroCount {
    const char* name;
    Gas form;
    FieldOf field;
    QString column;
};

void PrintTo(const ZeroCount& c, std::ostream* os) {
    *os << c.name;
}

const ZeroCount kZeroCounts[] = {
    {"BatteryOfNoCylinders", Gas::Battery, cylinders, QStringLiteral("QCILND")},
    {"DispenserOfNoNozzles", Gas::Dispenser, nozzles, QStringLiteral("NBICO")},
};

class GasZeroCountTest : public test::GasFixture,
                         public ::testing::WithParamInterface<ZeroCount> {};

TEST_P(GasZeroCountTest, IsStored) {
    const ZeroCount& c = GetParam();
    GasItemForm& m = openFilled(c.form);
    QLineEdit* field = c.field(m);
    test::emptyField(field);
    test::type(field, QStringLiteral("0"));
    test::leaveTo(m.txtNumero);
    ASSERT_TRUE(m.cmdOk->isEnabled());

    dialogs->expectMessage(QStringLiteral("Incluído com Sucesso"), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(m.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM %2").arg(c.column, m.kind().itemTable)),
              QVariant(0));
}

INSTANTIATE_TEST_SUITE_P(EveryCount, GasZeroCountTest, ::testing::ValuesIn(kZeroCounts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
