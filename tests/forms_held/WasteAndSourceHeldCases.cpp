#include "HeldFixture.h"

#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezResduM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using namespace forms::environment;

// ---- waste ----

frmVurezResduM& waste() {
    return ui::instance<frmVurezResduM>();
}

// "Outros" with its description, so that the description is a field to change.
void storeWaste(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTORESDU (NMUNCP, NSEQNC, AINFRM, IRESDU, DRESDU, "
                          "QRESDU, CUNIDDMEDDA, CDESTNRESDU, CDESTNRESDU1) VALUES (?, ?, "
                          "'2026-03-15', 'O', 'ENTULHO', 3, 2408, 'A06', 'D07')"));
}

HeldScene openWaste(HeldFixture& f) {
    click(f.show<frmVurezResdu>().cmdAlterar);
    return {waste().cmdOk, waste().txtDRESDU, QStringLiteral("AREIA"),
            QStringLiteral("Alterado com Sucesso")};
}

// Estopa: its quantity is the field to change.
void storeEstopa(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTORESDU (NMUNCP, NSEQNC, AINFRM, IRESDU, DRESDU, "
                          "QRESDU, CUNIDDMEDDA, CDESTNRESDU, CDESTNRESDU1) VALUES (?, ?, "
                          "'2026-03-15', 'S', NULL, 3, 2408, 'A06', 'D07')"));
}

HeldScene openEstopa(HeldFixture& f) {
    click(f.show<frmVurezResdu>().cmdAlterar);
    return {waste().cmdOk, waste().txtQRESDU, QStringLiteral("4"),
            QStringLiteral("Alterado com Sucesso")};
}

const char* const kWasteRows = "SELECT * FROM TB_POSTORESDU";

#define WASTE_FIELD(name) []() -> QWidget* { return waste().name; }

const HeldCase kWasteCases[] = {
    {"QuantityWithAThirdDecimal",
     storeWaste,
     {"TB_POSTORESDU", "QRESDU", 12.345},
     openWaste,
     WASTE_FIELD(txtQRESDU),
     kWasteRows,
     "DRESDU",
     HeldOutcome::Refused,
     "2 casas decimais"},
    {"QuantityRoundingUp",
     storeWaste,
     {"TB_POSTORESDU", "QRESDU", 7.999},
     openWaste,
     WASTE_FIELD(txtQRESDU),
     kWasteRows,
     "DRESDU",
     HeldOutcome::Refused,
     "2 casas decimais"},
    {"QuantityNegative",
     storeWaste,
     {"TB_POSTORESDU", "QRESDU", -5.5},
     openWaste,
     WASTE_FIELD(txtQRESDU),
     kWasteRows,
     "DRESDU",
     HeldOutcome::Refused,
     "apenas números"},
    {"QuantityWithTwoDecimals",
     storeWaste,
     {"TB_POSTORESDU", "QRESDU", 1.25},
     openWaste,
     WASTE_FIELD(txtQRESDU),
     kWasteRows,
     "DRESDU",
     HeldOutcome::Kept},
    {"UnitWithoutAnEntry",
     storeWaste,
     {"TB_POSTORESDU", "CUNIDDMEDDA", 9999},
     openWaste,
     WASTE_FIELD(txtCUNIDD),
     kWasteRows,
     "DRESDU",
     HeldOutcome::Kept},
    {"DescriptionLongerThanItsBox",
     storeEstopa,
     {"TB_POSTORESDU", "DRESDU", QStringLiteral("DESCRICAO LONGA DEMAIS")},
     openEstopa,
     WASTE_FIELD(txtDRESDU),
     kWasteRows,
     "QRESDU",
     HeldOutcome::Kept},
    {"DescriptionOfAnotherKindNull",
     storeEstopa,
     {"TB_POSTORESDU", "DRESDU", QVariant()},
     openEstopa,
     WASTE_FIELD(txtDRESDU),
     kWasteRows,
     "QRESDU",
     HeldOutcome::Kept},
    {"StorageWithoutAnEntry",
     storeWaste,
     {"TB_POSTORESDU", "CDESTNRESDU", QStringLiteral("Z99")},
     openWaste,
     WASTE_FIELD(cmbARMZN),
     kWasteRows,
     "DRESDU",
     HeldOutcome::Checked,
     "Armazenamento"},
    {"DisposalWithoutAnEntry",
     storeWaste,
     {"TB_POSTORESDU", "CDESTNRESDU1", QStringLiteral("Z99")},
     openWaste,
     WASTE_FIELD(cmbDISPSFINAL),
     kWasteRows,
     "DRESDU",
     HeldOutcome::Checked,
     "Disposição Final"},
};

#undef WASTE_FIELD

INSTANTIATE_TEST_SUITE_P(Waste, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kWasteCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The liquid effluents' quantity is their one text field: see the effluent tests.

// ---- air emission and noise sources ----

frmVurezPrevnEmissArM& airSource() {
    return ui::instance<frmVurezPrevnEmissArM>();
}

void storeAirSource(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOPREVNEMISSAR (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                          "DFONTEOUTRO, DDISPSCONTR) VALUES (?, ?, '2026-03-15', 'O', "
                          "'CHAMINE', 'FILTRO')"));
}

HeldScene openAirSource(HeldFixture& f) {
    click(f.show<frmVurezPrevnEmissAr>().cmdAlterar);
    return {airSource().cmdOk, airSource().txtDDISPSCONTR, QStringLiteral("LAVADOR"),
            QStringLiteral("Alterado com Sucesso")};
}

frmVurezRuidoM& noiseSource() {
    return ui::instance<frmVurezRuidoM>();
}

void storeNoiseSource(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTORUIDO (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                          "DFONTEOUTRO, QFONTE, HINICIFUNCM, HTERMNFUNCM, DMEDDACONTR) VALUES "
                          "(?, ?, '2026-03-15', 'A', NULL, 2, '08:00', '18:00', '0')"));
}

HeldScene openNoiseSource(HeldFixture& f) {
    click(f.show<frmVurezRuido>().cmdAlterar);
    return {noiseSource().cmdOk, noiseSource().txtQFONTE, QStringLiteral("3"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kSourceCases[] = {
    {"AirDescriptionLongerThanItsBox",
     storeAirSource,
     {"TB_POSTOPREVNEMISSAR", "DFONTEOUTRO", QString(60, QLatin1Char('C'))},
     openAirSource,
     []() -> QWidget* { return airSource().txtDFONTE; },
     "SELECT * FROM TB_POSTOPREVNEMISSAR",
     "DDISPSCONTR",
     HeldOutcome::Refused,
     "Campo \"Descrição da Fonte de Emissão\": Este campo aceita no máximo 50"},
    {"AirDescriptionWithBlanksAround",
     storeAirSource,
     {"TB_POSTOPREVNEMISSAR", "DFONTEOUTRO", QStringLiteral(" CHAMINE ")},
     openAirSource,
     []() -> QWidget* { return airSource().txtDFONTE; },
     "SELECT * FROM TB_POSTOPREVNEMISSAR",
     "DDISPSCONTR",
     HeldOutcome::Kept},
    {"NoiseStartWithSeconds",
     storeNoiseSource,
     {"TB_POSTORUIDO", "HINICIFUNCM", QStringLiteral("08:00:30")},
     openNoiseSource,
     []() -> QWidget* { return noiseSource().mskHINICIFUNCM; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     HeldOutcome::Kept},
    {"NoiseDescriptionOfAnotherKind",
     storeNoiseSource,
     {"TB_POSTORUIDO", "DFONTEOUTRO", QStringLiteral("BETONEIRA")},
     openNoiseSource,
     []() -> QWidget* { return noiseSource().txtDFONTE; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     HeldOutcome::Kept},
    {"NoiseEndWithSeconds",
     storeNoiseSource,
     {"TB_POSTORUIDO", "HTERMNFUNCM", QStringLiteral("18:00:30")},
     openNoiseSource,
     []() -> QWidget* { return noiseSource().mskHTERMNFUNCM; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     HeldOutcome::Kept},
    {"NoiseControlWithoutAnEntry",
     storeNoiseSource,
     {"TB_POSTORUIDO", "DMEDDACONTR", QStringLiteral("9")},
     openNoiseSource,
     []() -> QWidget* { return noiseSource().cmbDMEDDACONTR; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(Sources, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kSourceCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

} // namespace

} // namespace veq::test
