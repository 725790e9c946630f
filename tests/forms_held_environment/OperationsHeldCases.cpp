#include "HeldFixture.h"

#include "forms/operations/frmVurezConsmAgua.h"
#include "forms/operations/frmVurezConsmAguaM.h"
#include "forms/operations/frmVurezMovmn.h"
#include "forms/operations/frmVurezMovmnM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using namespace forms::operations;

// ---- fuel movement: one "Outros" product, its description the field to change ----

frmVurezMovmnM& movement() {
    return ui::instance<frmVurezMovmnM>();
}

void storeMovement(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, "
                          "NSEQNCCOMBS, DCOMBS, QCOMBS, CUNIDDMEDDA) VALUES (?, ?, '2026-03-15', "
                          "199, 1, 'ARLA', 7, 1204)"));
}

HeldScene openMovement(HeldFixture& f) {
    click(f.show<frmVurezMovmn>().cmdAlterar);
    return {movement().cmdOk, movement().txtDCOMBS, QStringLiteral("ARLA 32"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kMovementCases[] = {
    {"QuantityWithAThirdDecimal",
     storeMovement,
     {"TB_POSTOMOVMN", "QCOMBS", 12.345},
     openMovement,
     []() -> QWidget* { return movement().txtQCOMBS; },
     "SELECT * FROM TB_POSTOMOVMN",
     "DCOMBS",
     HeldOutcome::Refused,
     "Campo \"Quantidade\": Digite no máximo 2 casas decimais"},
    {"QuantityWithTwoDecimals",
     storeMovement,
     {"TB_POSTOMOVMN", "QCOMBS", 7.05},
     openMovement,
     []() -> QWidget* { return movement().txtQCOMBS; },
     "SELECT * FROM TB_POSTOMOVMN",
     "DCOMBS",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(Movement, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kMovementCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The same row, its quantity the field to change (a product of no entry has no description).
HeldScene openMovementQuantity(HeldFixture& f) {
    HeldScene scene = openMovement(f);
    scene.other = movement().txtQCOMBS;
    scene.typed = QStringLiteral("8");
    return scene;
}

const char* const kMovementRows = "SELECT * FROM TB_POSTOMOVMN";

// The product is the row's key; the unit list of an alteration holds the stored unit only.
const CodedListCase kMovementLists[] = {
    {"Product",
     storeMovement,
     openMovementQuantity,
     [] { return movement().cmbNCOMBS; },
     "TB_POSTOMOVMN",
     "NCOMBS",
     kMovementRows,
     "QCOMBS",
     {},
     nullptr,
     555},
    {"Unit",
     storeMovement,
     openMovement,
     [] { return movement().cmbCUNIDDMEDDA; },
     "TB_POSTOMOVMN",
     "CUNIDDMEDDA",
     kMovementRows,
     "DCOMBS",
     {},
     nullptr,
     9999,
     "9999"},
};

INSTANTIATE_TEST_SUITE_P(Movement, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kMovementLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- water use: a well, its name the field to change ----

frmVurezConsmAguaM& water() {
    return ui::instance<frmVurezConsmAguaM>();
}

void storeWater(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOBALNCHIDRC (NMUNCP, NSEQNC, AINFRM, IFONTEABAST, "
                          "NFONTEABASTIDENT, DFONTEABAST, QCONSMSANTR, QCONSMCOMRC) VALUES (?, ?, "
                          "'2026-03-15', '1P', 1, 'POCO', 12, 3)"));
}

HeldScene openWater(HeldFixture& f) {
    click(f.show<frmVurezConsmAgua>().cmdAlterar);
    return {water().cmdOk, water().txtDFONTEABAST, QStringLiteral("POCO NOVO"),
            QStringLiteral("Alterado com Sucesso")};
}

// The commercial use is the field to change.
HeldScene openWaterForItsUse(HeldFixture& f) {
    click(f.show<frmVurezConsmAgua>().cmdAlterar);
    return {water().cmdOk, water().txtQCONSMCOMRC, QStringLiteral("4"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kWaterCases[] = {
    {"SanitaryUseWithAThirdDecimal",
     storeWater,
     {"TB_POSTOBALNCHIDRC", "QCONSMSANTR", 12.345},
     openWater,
     []() -> QWidget* { return water().txtQCONSMSANTR; },
     "SELECT * FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = '1P'",
     "DFONTEABAST",
     HeldOutcome::Refused,
     "Campo \"Sanitário\": Digite no máximo 2 casas decimais"},
    {"CommercialUseWithAThirdDecimal",
     storeWater,
     {"TB_POSTOBALNCHIDRC", "QCONSMCOMRC", 3.125},
     openWater,
     []() -> QWidget* { return water().txtQCONSMCOMRC; },
     "SELECT * FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = '1P'",
     "DFONTEABAST",
     HeldOutcome::Refused,
     "Campo \"Comercial\": Digite no máximo 2 casas decimais"},
    {"DescriptionLongerThanItsBox",
     storeWater,
     {"TB_POSTOBALNCHIDRC", "DFONTEABAST",
      QStringLiteral("POCO ARTESIANO PROFUNDO DO FUNDO DO TERRENO JUNTO A DIVISA NORTE")},
     openWaterForItsUse,
     []() -> QWidget* { return water().txtDFONTEABAST; },
     "SELECT * FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = '1P'",
     "QCONSMCOMRC",
     HeldOutcome::Refused,
     "Campo \"Identificação\": Este campo aceita no máximo 50 caracteres"},
    {"CommercialUseNull",
     storeWater,
     {"TB_POSTOBALNCHIDRC", "QCONSMCOMRC", QVariant()},
     openWater,
     []() -> QWidget* { return water().txtQCONSMCOMRC; },
     "SELECT * FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = '1P'",
     "DFONTEABAST",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(Water, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kWaterCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The source is the row's key (the total row the save writes is left out).
const CodedListCase kWaterLists[] = {
    {"Source",
     storeWater,
     openWater,
     [] { return water().cmbIFONTEABAST; },
     "TB_POSTOBALNCHIDRC",
     "IFONTEABAST",
     "SELECT * FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST <> '5T'",
     "DFONTEABAST",
     {},
     nullptr,
     QStringLiteral("9X")},
};

INSTANTIATE_TEST_SUITE_P(Water, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kWaterLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- the row opened: a product's second sequence, a source's second number ----

// A product of a group, as a submission file brings it: its sequence is the key's last column.
void storeGasoline(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, "
                          "NSEQNCCOMBS, DCOMBS, QCOMBS, CUNIDDMEDDA) VALUES (?, ?, '2026-03-15', "
                          "104, 1, NULL, 5, 1203)"));
}

const OpenedRowCase kOpenedRows[] = {
    {"MovementSequence", storeGasoline, "TB_POSTOMOVMN", "NSEQNCCOMBS", 2, listOf<frmVurezMovmn>,
     openMovementQuantity, "QCOMBS"},
    {"MovementOutros", storeMovement, "TB_POSTOMOVMN", "NSEQNCCOMBS", 2, listOf<frmVurezMovmn>,
     openMovement, "DCOMBS"},
    {"WaterSource", storeWater, "TB_POSTOBALNCHIDRC", "NFONTEABASTIDENT", 2,
     listOf<frmVurezConsmAgua>, openWaterForItsUse, "QCONSMCOMRC"},
};

INSTANTIATE_TEST_SUITE_P(Operations, OpenedRowSave,
                         ::testing::Combine(::testing::ValuesIn(kOpenedRows), ::testing::Bool()),
                         OpenedRowName());

// The monthly movement's quantity emptied: the save's check refuses it.
const std::vector<CheckedLeaveCase> kMovementCheckedSaves = {
    {"MovementQuantityEmptied",
     storeMovement,
     {},
     openMovement,
     []() -> QWidget* { return movement().txtQCOMBS; },
     kMovementRows,
     "QCOMBS",
     QStringLiteral("\b-"),
     "",
     "Preenchimento Obrigatório da Quantidade.",
     QStringLiteral("9"),
     QStringLiteral("9")},
};

INSTANTIATE_TEST_SUITE_P(Movement, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kMovementCheckedSaves)),
                         RefusedEntryAtACheckedSaveName());

} // namespace

} // namespace veq::test
