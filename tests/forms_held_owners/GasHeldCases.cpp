#include "HeldFixture.h"

#include "forms/AddressBlock.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

// Longer than any of the address boxes.
const QString kLongText =
    QStringLiteral("RUA DOUTOR JOAQUIM DE ALMEIDA PRADO E SILVA SOBRINHO DA COSTA NOVA DO SUL");

using namespace forms::gas;

// ---- a battery of others: its cylinders the field to change ----

frmVurezGasBatriM& battery() {
    return ui::instance<frmVurezGasBatriM>();
}

void storeBattery(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, "
                          "QCILND, AMANTNULTMA, IPROPR, ISITCA) VALUES (?, ?, '2026-03-15', 1, "
                          "'2010-05-01', 4, NULL, 'O', 'A')"));
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOGASBATRIPROPR (NMUNCP, NSEQNC, AINFRM, NBATRI, DRAZAOSOCIL, DCONTT, "
        "DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX) VALUES "
        "(?, ?, '2026-03-15', 1, 'GAS LTDA', 'JOSE', 'RUA A', 10, 13465000, 101, 'AMERICANA', "
        "19, 34567890, NULL)"));
}

HeldScene openBattery(HeldFixture& f) {
    click(f.show<frmVurezGasBatri>().cmdAlterar);
    return {battery().cmdOk, battery().txtQCILND, QStringLiteral("6"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kBatteryCases[] = {
    {"OwnerTelephoneOfTenDigits",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "NTELFN", 1934567890LL},
     openBattery,
     []() -> QWidget* { return battery().owner->txtNTELFN; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"OwnerFaxNull",
     storeBattery,
     {},
     openBattery,
     []() -> QWidget* { return battery().owner->txtNFAX; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Kept},
    {"MaintenanceDateNull",
     storeBattery,
     {},
     openBattery,
     []() -> QWidget* { return battery().mskAMANTN; },
     "SELECT * FROM TB_POSTOGASBATRI",
     "QCILND",
     HeldOutcome::Kept},
    {"OwnerNameLongerThanItsBox",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "DRAZAOSOCIL", kLongText},
     openBattery,
     []() -> QWidget* { return battery().owner->txtDRAZAOSOCIL; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"OwnerStreetLongerThanItsBox",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "DLOGRD", kLongText},
     openBattery,
     []() -> QWidget* { return battery().owner->txtDLOGRD; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"OwnerStreetNumberWithAFraction",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "NLOGRD", 10.5},
     openBattery,
     []() -> QWidget* { return battery().owner->txtNLOGRD; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"OwnerComplementLongerThanItsBox",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "DLOGRDCOMPM", kLongText},
     openBattery,
     []() -> QWidget* { return battery().owner->txtDLOGRDCOMPM; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"OwnerDistrictLongerThanItsBox",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "DBAIRR", kLongText},
     openBattery,
     []() -> QWidget* { return battery().owner->txtDBAIRR; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"OwnerPostalCodeBeyondItsMask",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "CCEP", 134650009LL},
     openBattery,
     []() -> QWidget* { return battery().owner->txtCCEP; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "no máximo 8 algarismos"},
    {"OwnerDddWithAFraction",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "NDDD", 19.5},
     openBattery,
     []() -> QWidget* { return battery().owner->txtNDDD; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"OwnerEmailLongerThanItsBox",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "DEMAIL", kLongText},
     openBattery,
     []() -> QWidget* { return battery().owner->txtDEMAIL; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"OwnerContactNull",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "DCONTT", QVariant()},
     openBattery,
     []() -> QWidget* { return battery().owner->txtDCONTT; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Checked,
     "Nome para Contato"},
    {"OwnerMunicipalityNameNull",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "DMUNCPDISTRFORNC", QVariant()},
     openBattery,
     []() -> QWidget* { return battery().owner->cmbNMUNCP; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Kept},
    {"InstallationDateNull",
     storeBattery,
     {"TB_POSTOGASBATRI", "AINSTL", QVariant()},
     openBattery,
     []() -> QWidget* { return battery().mskAINSTL; },
     "SELECT * FROM TB_POSTOGASBATRI",
     "QCILND",
     HeldOutcome::Checked,
     "Data da Instalação"},
    {"OwnerMunicipalityNumberNull",
     storeBattery,
     {"TB_POSTOGASBATRIPROPR", "NMUNCPDISTRFORNC", QVariant()},
     openBattery,
     []() -> QWidget* { return battery().owner->txtnMuncp; },
     "SELECT * FROM TB_POSTOGASBATRIPROPR",
     "",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(GasBatteries, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kBatteryCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The battery's lists are the compressor's and the dispenser's (GasItemForm).
const CodedListCase kBatteryLists[] = {
    // A kind no entry has shows the owner row its battery has, and keeps it.
    {"OwnerKind",
     storeBattery,
     openBattery,
     [] { return battery().cmbIPROPR; },
     "TB_POSTOGASBATRI",
     "IPROPR",
     "SELECT * FROM TB_POSTOGASBATRI b LEFT JOIN TB_POSTOGASBATRIPROPR p ON p.NBATRI = b.NBATRI",
     "QCILND",
     {{QStringLiteral("Proprietário"), QStringLiteral("P")},
      {QStringLiteral("Distribuidora"), QStringLiteral("D")},
      {QStringLiteral("Outros"), QStringLiteral("O")}},
     nullptr,
     QStringLiteral("Z")},
    {"Situation",
     storeBattery,
     openBattery,
     [] { return battery().cmbISITCA; },
     "TB_POSTOGASBATRI",
     "ISITCA",
     "SELECT * FROM TB_POSTOGASBATRI",
     "QCILND",
     {{QStringLiteral("Em Uso"), QStringLiteral("A")},
      {QStringLiteral("Desativado"), QStringLiteral("D")}},
     nullptr,
     QStringLiteral("Z")},
};

INSTANTIATE_TEST_SUITE_P(GasBatteries, CodedListSave, ::testing::ValuesIn(kBatteryLists),
                         ListCaseName());
INSTANTIATE_TEST_SUITE_P(GasBatteries, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kBatteryLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- a compressor: its identification the field to change ----

frmVurezGasComprM& compressor() {
    return ui::instance<frmVurezGasComprM>();
}

void storeCompressor(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOGASCOMPR (NMUNCP, NSEQNC, AINFRM, NCOMPR, NIDENT, "
                          "AINSTL, AMANTNULTMA, IPROPR, ISITCA) VALUES (?, ?, '2026-03-15', 2, "
                          "'COMP', '2010-05-01', '2020-01-02', 'P', 'A')"));
}

HeldScene openCompressor(HeldFixture& f) {
    click(f.show<frmVurezGasCompr>().cmdAlterar);
    return {compressor().cmdOk, compressor().txtNIDENT, QStringLiteral("COMP 2"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kCompressorCases[] = {
    {"SituationWithoutAnEntry",
     [](HeldFixture& f) {
         storeCompressor(f);
         f.set(QStringLiteral("TB_POSTOGASCOMPR"), QStringLiteral("ISITCA"), QStringLiteral("X"));
     },
     {},
     openCompressor,
     []() -> QWidget* { return compressor().cmbISITCA; },
     "SELECT * FROM TB_POSTOGASCOMPR",
     "NIDENT",
     HeldOutcome::Kept},
    {"InstallationDateNull",
     storeCompressor,
     {"TB_POSTOGASCOMPR", "AINSTL", QVariant()},
     openCompressor,
     []() -> QWidget* { return compressor().mskAINSTL; },
     "SELECT * FROM TB_POSTOGASCOMPR",
     "NIDENT",
     HeldOutcome::Checked,
     "Data da Instalação"},
    {"MaintenanceDateNull",
     storeCompressor,
     {"TB_POSTOGASCOMPR", "AMANTNULTMA", QVariant()},
     openCompressor,
     []() -> QWidget* { return compressor().mskAMANTN; },
     "SELECT * FROM TB_POSTOGASCOMPR",
     "NIDENT",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(GasCompressors, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kCompressorCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The compressor linked to battery 1: the link's line material is the one field its alteration
// writes.
void storeCompressorLink(HeldFixture& f) {
    storeCompressor(f);
    f.exec(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, AINFRM, NBATRI, AINSTL, "
                          "QCILND, IPROPR, ISITCA) VALUES (?, ?, '2026-03-15', 1, '2010-05-01', "
                          "4, 'P', 'A')"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOGASCOMPRBATRI (NMUNCP, NSEQNC, AINFRM, NCOMPR, "
                          "NBATRI, NMATRL) VALUES (?, ?, '2026-03-15', 2, 1, 11)"));
}

HeldScene openCompressorLink(HeldFixture& f) {
    auto& list = f.show<frmVurezGasCompr>();
    click(list.optOperacao[1]);
    clickGrid(list.fgrVurezGasBatri, 1);
    click(list.cmdAlterar);
    return {compressor().cmdOk, nullptr, {}, QStringLiteral("Alterado com Sucesso")};
}

const CodedListCase kCompressorLists[] = {
    {"LineMaterial",
     storeCompressorLink,
     openCompressorLink,
     [] { return compressor().cmbDMATRILINHA; },
     "TB_POSTOGASCOMPRBATRI",
     "NMATRL",
     "SELECT * FROM TB_POSTOGASCOMPRBATRI",
     "",
     {},
     "SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE IMATRLTANQULINHA = 'L' ORDER BY NMATRL",
     99},
};

INSTANTIATE_TEST_SUITE_P(GasCompressors, CodedListSave, ::testing::ValuesIn(kCompressorLists),
                         ListCaseName());
INSTANTIATE_TEST_SUITE_P(GasCompressors, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kCompressorLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// A second battery or compressor.
const OpenedRowCase kOpenedRows[] = {
    {"Battery", storeBattery, "TB_POSTOGASBATRI", "NBATRI", 2, listOf<frmVurezGasBatri>,
     openBattery, "QCILND"},
    {"Compressor", storeCompressor, "TB_POSTOGASCOMPR", "NCOMPR", 3, listOf<frmVurezGasCompr>,
     openCompressor, "NIDENT"},
};

INSTANTIATE_TEST_SUITE_P(Gas, OpenedRowSave,
                         ::testing::Combine(::testing::ValuesIn(kOpenedRows), ::testing::Bool()),
                         OpenedRowName());

// The telephone and fax of a battery's owner: a first 0 refused wherever it is typed.
const TelephoneBoxCase kBatteryOwnerTelephones[] = {
    {"BatteryOwnerTelephone", storeBattery, "TB_POSTOGASBATRIPROPR", "NTELFN", openBattery,
     []() -> QWidget* { return battery().owner->txtNTELFN; }, "SELECT * FROM TB_POSTOGASBATRIPROPR",
     ""},
    {"BatteryOwnerFax", storeBattery, "TB_POSTOGASBATRIPROPR", "NFAX", openBattery,
     []() -> QWidget* { return battery().owner->txtNFAX; }, "SELECT * FROM TB_POSTOGASBATRIPROPR",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Gas, TelephoneZeroSave,
                         ::testing::Combine(::testing::ValuesIn(kBatteryOwnerTelephones),
                                            ::testing::ValuesIn(kTelephoneLengths)),
                         TelephoneCaseName());

// A gas battery's installation date.
const MaskedBoxCase kBatteryMaskedBoxes[] = {
    {"BatteryInstallation",
     storeBattery,
     {},
     openBattery,
     []() -> QWidget* { return battery().mskAINSTL; },
     "SELECT * FROM TB_POSTOGASBATRI",
     "QCILND",
     "AINSTL"},
};

INSTANTIATE_TEST_SUITE_P(Gas, MaskedBoxSave, ::testing::ValuesIn(kBatteryMaskedBoxes),
                         ListCaseName());

// A gas battery's count of cylinders emptied: the save's check refuses it.
const std::vector<CheckedLeaveCase> kBatteryCheckedSaves = {
    {"CylindersEmptied",
     storeBattery,
     {},
     openBattery,
     []() -> QWidget* { return battery().txtQCILND; },
     "SELECT * FROM TB_POSTOGASBATRI",
     "QCILND",
     QStringLiteral("\b-"),
     "",
     "Preenchimento Obrigatório da Quantidade de Cilindros",
     QStringLiteral("8"),
     QStringLiteral("8")},
};

INSTANTIATE_TEST_SUITE_P(GasBatteries, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kBatteryCheckedSaves)),
                         RefusedEntryAtACheckedSaveName());

// The compressor's identification emptied: the check names it, and it has the keyboard after the
// box with its form in front, however the save came; what is typed at once is stored.
const std::vector<FormCheckCase> kCompressorChecks = {
    {"CompressorIdentificationEmptied",
     storeCompressor,
     openCompressor,
     []() -> QWidget* { return compressor().txtNIDENT; },
     {},
     "Preenchimento Obrigatório da Identificação.",
     QStringLiteral("COMP 9"),
     "SELECT * FROM TB_POSTOGASCOMPR",
     "NIDENT",
     QStringLiteral("COMP 9")},
};

INSTANTIATE_TEST_SUITE_P(GasCompressors, FormCheckSave,
                         ::testing::ValuesIn(everySaveOf(kCompressorChecks)), FormCheckName());

} // namespace

} // namespace veq::test
