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

enum class Gas { Battery, Compressor, Dispenser };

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

const QString kImpossible = QStringLiteral("Preenchimento Incorreto da Data da Instalação");
const QString kMissing = QStringLiteral("Preenchimento Obrigatório da Data da Instalação");
const QString kInstalledLater =
    QStringLiteral("Data de Instalação não deve ser maior que a Data Atual.");
const QString kMaintenanceIncomplete =
    QStringLiteral("Preenchimento Incompleto da Data da Última Manutenção");

// The items are installed on 01/02/2020.
const BadValue kBadValues[] = {
    {"BatteryImpossibleInstallation", Gas::Battery, installation, QStringLiteral("31022020"),
     kImpossible, true},
    {"BatteryIncompleteInstallation", Gas::Battery, installation, QStringLiteral("0102"), kMissing},
    {"BatteryInstalledInTheFuture", Gas::Battery, installation, QStringLiteral("01012099"),
     kInstalledLater, true},
    {"BatteryIncompleteMaintenance", Gas::Battery, maintenance, QStringLiteral("1005"),
     kMaintenanceIncomplete},
    {"BatteryMaintainedBeforeInstallation", Gas::Battery, maintenance, QStringLiteral("01012020"),
     QStringLiteral("Data da Última Manutenção Deve Ser Maior ou Igual a Data de Instalação."),
     true},
    {"BatteryWithoutCylinders", Gas::Battery, cylinders, QStringLiteral("0"),
     QStringLiteral("Número de Cilindros não pode ser Zero.")},
    {"BatteryOwnersShortCep", Gas::Battery, ownersCep, QStringLiteral("0100"),
     common::cepIncorrectMessage(QStringLiteral("Preenchimento Incorreto do CEP."))},
    {"BatteryOwnersOneDigitDdd", Gas::Battery, ownersDdd, QStringLiteral("5"),
     QStringLiteral("Preenchimento Incorreto do DDD"), false, 0},
    {"BatteryOwnersDddBelowTen", Gas::Battery, ownersDdd, QStringLiteral("09"),
     QStringLiteral("Preenchimento Incorreto do DDD"), false, 0},
    // A refused complete date turns the compressor's Ok off: only what is checked at Ok alone.
    {"CompressorIncompleteInstallation", Gas::Compressor, installation, QStringLiteral("01"),
     kMissing},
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
    {"DispenserWithoutNozzles", Gas::Dispenser, nozzles, QStringLiteral("00"),
     QStringLiteral("Número de Bicos não pode ser Zero.")},
    {"DispenserOwnersOneDigitDdd", Gas::Dispenser, ownersDdd, QStringLiteral("5"),
     QStringLiteral("Preenchimento Inválido do DDD"), false, 0},
};

class GasOkChecksTest : public test::GasFixture,
                        public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {
protected:
    // A new item of the form, every field valid, owned by others.
    GasItemForm& openFilled(Gas form) {
        GasItemForm* m = nullptr;
        if (form == Gas::Battery) {
            test::click(show<frmVurezGasBatri>().cmdIncluir);
            auto& battery = ui::instance<frmVurezGasBatriM>();
            battery.txtQCILND->setText(QStringLiteral("8"));
            m = &battery;
        } else {
            GasEquipList& list = form == Gas::Compressor
                                     ? static_cast<GasEquipList&>(show<frmVurezGasCompr>())
                                     : show<frmVurezGasBomba>();
            list.chooseOperation(0);
            test::click(list.cmdIncluir);
            GasEquipForm& item = form == Gas::Compressor
                                     ? static_cast<GasEquipForm&>(ui::instance<frmVurezGasComprM>())
                                     : ui::instance<frmVurezGasBombaM>();
            item.txtNIDENT->setText(QStringLiteral("GNV-1"));
            if (item.txtNBICOS)
                item.txtNBICOS->setText(QStringLiteral("4"));
            m = &item;
        }
        EXPECT_TRUE(m->isLoaded());
        m->txtNumero->setText(QStringLiteral("7"));
        m->mskAINSTL->setText(QStringLiteral("01/02/2020"));
        test::choose(m->cmbIPROPR, QStringLiteral("Outros"));
        test::choose(m->cmbISITCA, QStringLiteral("Em Uso"));
        fillOwner(*m);
        return *m;
    }
};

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

} // namespace
