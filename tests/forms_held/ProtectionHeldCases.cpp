#include "HeldFixture.h"

#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using namespace forms::protection;

// ---- cathodic protection: "Outros" with its description, the field to change ----

frmVurezProtcCatdcSubtrM& protection() {
    return ui::instance<frmVurezProtcCatdcSubtrM>();
}

void storeProtection(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                          "NIDENT, SSISTMPROTC, IPROTC, DPROTC, IFREQNMANTN, AMANTNULTMA) VALUES "
                          "(?, ?, '2026-03-15', 'S', 7, 'T7', 'S', 'O', 'MANTA', 'E', "
                          "'2019-07-04')"));
}

HeldScene openProtection(HeldFixture& f) {
    click(f.show<frmVurezProtcCatdcSubtr>().cmdAlterar);
    return {protection().cmdOk, protection().txtDPROTC, QStringLiteral("FITA"),
            QStringLiteral("Alterado com Sucesso")};
}

// The same, its maintenance date the field to change.
HeldScene openProtectionDate(HeldFixture& f) {
    HeldScene scene = openProtection(f);
    scene.other = protection().mskAMANTNULTMA;
    scene.typed = QStringLiteral("05/08/2019");
    return scene;
}

const HeldCase kProtectionCases[] = {
    {"DateNull",
     storeProtection,
     {"TB_POSTOTANQU", "AMANTNULTMA", QVariant()},
     openProtection,
     []() -> QWidget* { return protection().mskAMANTNULTMA; },
     "SELECT * FROM TB_POSTOTANQU",
     "DPROTC",
     HeldOutcome::Kept},
    {"SystemStoredAsAnotherMark",
     storeProtection,
     {"TB_POSTOTANQU", "SSISTMPROTC", QStringLiteral("X")},
     openProtection,
     []() -> QWidget* { return protection().optSSISTMPROTC[1]; },
     "SELECT * FROM TB_POSTOTANQU",
     "DPROTC",
     HeldOutcome::Kept},
    {"FrequencyWithoutAnEntry",
     storeProtection,
     {"TB_POSTOTANQU", "IFREQNMANTN", QStringLiteral("Z")},
     openProtection,
     []() -> QWidget* { return protection().cmbIFREQNMANTN; },
     "SELECT * FROM TB_POSTOTANQU",
     "DPROTC",
     HeldOutcome::Checked,
     "Frequência"},
    {"DescriptionLongerThanItsBox",
     storeProtection,
     {"TB_POSTOTANQU", "DPROTC",
      QStringLiteral(
          "MANTA DE POLIETILENO DE ALTA DENSIDADE COM GEOTEXTIL E CAMADA DUPLA DE AREIA")},
     openProtectionDate,
     []() -> QWidget* { return protection().txtDPROTC; },
     "SELECT * FROM TB_POSTOTANQU",
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"TypeWithoutAnEntry",
     storeProtection,
     {"TB_POSTOTANQU", "IPROTC", QStringLiteral("Z")},
     openProtectionDate,
     []() -> QWidget* { return protection().cmbIPROTC; },
     "SELECT * FROM TB_POSTOTANQU",
     "AMANTNULTMA",
     HeldOutcome::Kept},
};

// The environmental monitoring's one text field is the description its "Outros" items hold: see
// the monitoring tests.

// ---- containment basin: "Outros" lining, its text the field to change ----

frmBaciaContnM& basin() {
    return ui::instance<frmBaciaContnM>();
}

void storeBasin(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, QCONTN, "
                          "IREVST, SDRENG, DDESTN) VALUES (?, ?, '2026-03-15', 5, 15, 'BORRACHA', "
                          "0, NULL)"));
}

// The capacity is the field to change.
HeldScene openBasin(HeldFixture& f) {
    click(f.show<frmBaciaContn>().cmdAlterar);
    return {basin().cmdOk, basin().txtQCONTN, QStringLiteral("20"),
            QStringLiteral("Alterado com Sucesso")};
}

// A basin with drainage: its destination is the field to change.
void storeDrainedBasin(HeldFixture& f) {
    storeBasin(f);
    f.exec(QStringLiteral("UPDATE TB_POSTOBACIA SET SDRENG = -1, DDESTN = 'CAIXA' WHERE NMUNCP = "
                          "? AND NSEQNC = ?"));
}

HeldScene openDrainedBasin(HeldFixture& f) {
    click(f.show<frmBaciaContn>().cmdAlterar);
    return {basin().cmdOk, basin().txtDDESTN, QStringLiteral("FOSSA"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kBasinCases[] = {
    {"CapacityWithAThirdDecimal",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "QCONTN", 12.345},
     openDrainedBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "DDESTN",
     HeldOutcome::Refused,
     "Campo \"Capacidade (m³)\": Digite no máximo 2 casas decimais"},
    {"DestinationWithoutDrainage",
     storeBasin,
     {"TB_POSTOBACIA", "DDESTN", QStringLiteral("CAIXA SAO")},
     openBasin,
     []() -> QWidget* { return basin().txtDDESTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     HeldOutcome::Kept},
    {"DrainageStoredAsOne",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "SDRENG", 1},
     openDrainedBasin,
     []() -> QWidget* { return basin().optSDRENG[0]; },
     "SELECT * FROM TB_POSTOBACIA",
     "DDESTN",
     HeldOutcome::Kept},
    {"LiningTheListDoesNotOffer",
     storeBasin,
     {},
     openBasin,
     []() -> QWidget* { return basin().txtIREVST; },
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     HeldOutcome::Kept},
    {"LiningLongerThanItsBox",
     storeBasin,
     {"TB_POSTOBACIA", "IREVST",
      QStringLiteral(
          "MANTA DE POLIETILENO DE ALTA DENSIDADE COM GEOTEXTIL E CAMADA DUPLA DE AREIA")},
     openBasin,
     []() -> QWidget* { return basin().txtIREVST; },
     "SELECT * FROM TB_POSTOBACIA",
     "",
     HeldOutcome::Refused,
     "Campo \"Tipo de Revestimento - Outros\": Este campo aceita no máximo 30 caracteres"},
    {"DestinationLongerThanItsBox",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "DDESTN",
      QStringLiteral(
          "MANTA DE POLIETILENO DE ALTA DENSIDADE COM GEOTEXTIL E CAMADA DUPLA DE AREIA")},
     openBasin,
     []() -> QWidget* { return basin().txtDDESTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "",
     HeldOutcome::Refused,
     "Campo \"Destino\": Este campo aceita no máximo 50 caracteres"},
    {"CapacityNull",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "QCONTN", QVariant()},
     openDrainedBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "DDESTN",
     HeldOutcome::Checked,
     "Capacidade de Contenção"},
};

INSTANTIATE_TEST_SUITE_P(Protection, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kProtectionCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());
INSTANTIATE_TEST_SUITE_P(Basins, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kBasinCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

} // namespace

} // namespace veq::test
