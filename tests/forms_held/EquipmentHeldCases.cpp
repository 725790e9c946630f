#include "HeldFixture.h"

#include "forms/AddressBlock.h"
#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using forms::pumps::frmBomba;
using forms::pumps::frmBombaM;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquAereo;
using forms::tanks::frmTanquAereoM;
using forms::tanks::frmTanquM;

// An underground tank of others with one compartment, its owner, and a pump linked to it.
void storeTank(HeldFixture& f) {
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, AINSTL, "
        "NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES (?, ?, '2026-03-15', 'S', 1, 'TQ1', "
        "'2001-02-03', 1, 1, 'O', 'ND', 'A')"));
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOTANQUPROPR (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, DRAZAOSOCIL, "
        "DCONTT, DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX) "
        "VALUES (?, ?, '2026-03-15', 'S', 1, 'DONO LTDA', 'JOSE', 'RUA A', 10, 13465000, 101, "
        "'AMERICANA', 19, 34567890, NULL)"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                          "NTANQU, NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, "
                          "QRESPRDISTCRECPT) VALUES (?, ?, '2026-03-15', 'S', 1, 1, 1, 15, 101, "
                          "4, 12)"));
}

frmTanquM& tank() {
    return ui::instance<frmTanquM>();
}

HeldScene openTank(HeldFixture& f) {
    click(f.show<frmTanqu>().cmdAlterar);
    return {tank().cmdOk, tank().txtNIDENT, QStringLiteral("TQ-NOVO"),
            QStringLiteral("Alterado com Sucesso")};
}

HeldScene openCompartment(HeldFixture& f) {
    auto& list = f.show<frmTanqu>();
    click(list.optOperacao[1]);
    click(list.cmdAlterar);
    return {tank().cmdOk, tank().txtQCAPCD, QStringLiteral("30"),
            QStringLiteral("Alterado com Sucesso")};
}

const char* const kTankRows = "SELECT * FROM TB_POSTOTANQU";
const char* const kOwnerRows = "SELECT * FROM TB_POSTOTANQUPROPR";
const char* const kCompartmentRows = "SELECT * FROM TB_POSTOTANQUCOMPR";

#define TANK_FIELD(name) []() -> QWidget* { return tank().name; }

const HeldCase kTankCases[] = {
    {"ReportConditionWithoutAnEntry",
     storeTank,
     {"TB_POSTOTANQU", "ITESTEESTNQ", QStringLiteral("XX")},
     openTank,
     TANK_FIELD(cmbitesteestnq),
     kTankRows,
     "NIDENT",
     HeldOutcome::Kept},
    {"SituationWithoutAnEntry",
     storeTank,
     {"TB_POSTOTANQU", "ISITCA", QStringLiteral("Z")},
     openTank,
     TANK_FIELD(cmbISITCA),
     kTankRows,
     "NIDENT",
     HeldOutcome::Kept},
    {"ProtectionColumnsOfItsOwnForms",
     storeTank,
     {"TB_POSTOTANQU", "DPROTC", QStringLiteral("MANTA")},
     openTank,
     TANK_FIELD(txtNIDENT),
     kTankRows,
     "NIDENT",
     HeldOutcome::Kept},
    {"OwnerTelephoneOfTenDigits",
     storeTank,
     {"TB_POSTOTANQUPROPR", "NTELFN", 1934567890LL},
     openTank,
     TANK_FIELD(prop->txtNTELFN),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"OwnerDistrictLongerThanItsBox",
     storeTank,
     {"TB_POSTOTANQUPROPR", "DBAIRR", QStringLiteral("JARDIM DAS PALMEIRAS DO NOVO MUNDO")},
     openTank,
     TANK_FIELD(prop->txtDBAIRR),
     kOwnerRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
    {"OwnerTelephoneAsADecimal",
     storeTank,
     {"TB_POSTOTANQUPROPR", "NTELFN", 34567890.0},
     openTank,
     TANK_FIELD(prop->txtNTELFN),
     kOwnerRows,
     "",
     HeldOutcome::Kept},
    {"OwnerMunicipalityNameNull",
     storeTank,
     {"TB_POSTOTANQUPROPR", "DMUNCPDISTRFORNC", QVariant()},
     openTank,
     TANK_FIELD(prop->cmbNMUNCP),
     kOwnerRows,
     "",
     HeldOutcome::Kept},
    {"VentHeightWithAFraction",
     storeTank,
     {"TB_POSTOTANQUCOMPR", "QRESPRALTRA", 4.5},
     openCompartment,
     TANK_FIELD(txtQRESPRALTRA),
     kCompartmentRows,
     "QCAPCD",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"DistanceNegative",
     storeTank,
     {"TB_POSTOTANQUCOMPR", "QRESPRDISTCRECPT", -12},
     openCompartment,
     TANK_FIELD(txtQRESPRDISTCRECPT),
     kCompartmentRows,
     "QCAPCD",
     HeldOutcome::Refused,
     "apenas números"},
    {"DistanceAsADecimal",
     storeTank,
     {"TB_POSTOTANQUCOMPR", "QRESPRDISTCRECPT", QVariant(12.0)},
     openCompartment,
     TANK_FIELD(txtQRESPRDISTCRECPT),
     kCompartmentRows,
     "QCAPCD",
     HeldOutcome::Kept},
    {"InstallationDateNull",
     storeTank,
     {"TB_POSTOTANQU", "AINSTL", QVariant()},
     openTank,
     TANK_FIELD(mskAINSTL),
     kTankRows,
     "NIDENT",
     HeldOutcome::Checked,
     "Data da Instalação"},
    {"MaterialWithoutAnEntry",
     storeTank,
     {"TB_POSTOTANQU", "NMATRL", 99},
     openTank,
     TANK_FIELD(cmbNMATRL),
     kTankRows,
     "NIDENT",
     HeldOutcome::Checked,
     "Tipo de Material"},
    {"CompartmentsWithAFraction",
     storeTank,
     {"TB_POSTOTANQU", "QCOMPRT", 1.5},
     openTank,
     TANK_FIELD(txtQCOMPRT),
     kTankRows,
     "",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"ReportDateNull",
     storeTank,
     {"TB_POSTOTANQU", "ATESTEESTNQ", QVariant()},
     openTank,
     TANK_FIELD(mskATESTEESTNQ),
     kTankRows,
     "NIDENT",
     HeldOutcome::Kept},
    {"LoadingMouthWithoutAnEntry",
     storeTank,
     {"TB_POSTOTANQUCOMPR", "NBOCACARRG", 9},
     openCompartment,
     TANK_FIELD(cmbNBOCACARRG),
     kCompartmentRows,
     "QCAPCD",
     HeldOutcome::Checked,
     "Boca de Carregamento"},
    {"ProductNotInTheDictionary",
     storeTank,
     {"TB_POSTOTANQUCOMPR", "NCOMBS", 555},
     openCompartment,
     TANK_FIELD(cmbNCOMBS),
     kCompartmentRows,
     "QCAPCD",
     HeldOutcome::Checked,
     "Produto Estocado"},
    // A compartment's save writes none of the tank's columns.
    {"IdentificationLongerThanItsBox",
     storeTank,
     {"TB_POSTOTANQU", "NIDENT",
      QStringLiteral("TANQUE SUBTERRANEO DE PAREDE DUPLA NUMERO UM DA ILHA")},
     openCompartment,
     TANK_FIELD(txtNIDENT),
     kTankRows,
     "",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(Tanks, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kTankCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// An aboveground tank of steel whose description of another material an import kept.
frmTanquAereoM& aboveground() {
    return ui::instance<frmTanquAereoM>();
}

void storeAbovegroundTank(HeldFixture& f) {
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, AINSTL, "
        "NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA, IPOSCA, NBASE, DMATRLOUTRO) VALUES "
        "(?, ?, '2026-03-15', 'A', 1, 'R1', '2001-02-03', 10, 1, 'P', 'ND', 'A', 'H', 1, "
        "'VIDRO')"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                          "NTANQU, NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, "
                          "QRESPRDISTCRECPT) VALUES (?, ?, '2026-03-15', 'A', 1, 1, 1, 15, "
                          "101, 4, 12)"));
}

HeldScene openAboveground(HeldFixture& f) {
    click(f.show<frmTanquAereo>().cmdAlterar);
    return {aboveground().cmdOk, aboveground().txtNIDENT, QStringLiteral("R-NOVO"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kAbovegroundCases[] = {
    {"DescriptionOfAnotherMaterial",
     storeAbovegroundTank,
     {},
     openAboveground,
     []() -> QWidget* { return aboveground().txtDMATRLOUTRO; },
     kTankRows,
     "NIDENT",
     HeldOutcome::Kept},
    {"PositionWithoutAnEntry",
     storeAbovegroundTank,
     {"TB_POSTOTANQU", "IPOSCA", QStringLiteral("Z")},
     openAboveground,
     []() -> QWidget* { return aboveground().cmbIPOSCA; },
     kTankRows,
     "NIDENT",
     HeldOutcome::Checked,
     "Tipo do Reservatório"},
    {"BaseWithoutAnEntry",
     storeAbovegroundTank,
     {"TB_POSTOTANQU", "NBASE", 9},
     openAboveground,
     []() -> QWidget* { return aboveground().cmbNBASE; },
     kTankRows,
     "NIDENT",
     HeldOutcome::Checked,
     "Tipo da Base"},
    {"DescriptionOfAnotherMaterialLongerThanItsBox",
     [](HeldFixture& f) {
         storeAbovegroundTank(f);
         f.set(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("NMATRL"), 9);
     },
     {"TB_POSTOTANQU", "DMATRLOUTRO", QStringLiteral("FIBRA ").repeated(50)},
     openAboveground,
     []() -> QWidget* { return aboveground().txtDMATRLOUTRO; },
     kTankRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
};

INSTANTIATE_TEST_SUITE_P(AbovegroundTanks, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kAbovegroundCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- pumps ----

frmBombaM& pump() {
    return ui::instance<frmBombaM>();
}

// A pump linked to two compartments whose links hold different materials.
void storePump(HeldFixture& f) {
    storeTank(f);
    f.exec(QStringLiteral("UPDATE TB_POSTOTANQU SET QCOMPRT = 2 WHERE NMUNCP = ? AND NSEQNC = ?"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                          "NTANQU, NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, "
                          "QRESPRDISTCRECPT) VALUES (?, ?, '2026-03-15', 'S', 1, 2, 1, 15, 101, "
                          "4, 12)"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, "
                          "NIDENT, AINSTL, NVALVLRETNC, NFILTRO, ITESTEESTNQ, IPROPR) VALUES (?, "
                          "?, '2026-03-15', 'S', 5, 'B5', '2003-02-01', 1, 1, 'ND', 'P')"));
    for (int compartment : {1, 2})
        f.exec(QStringLiteral("INSERT INTO TB_POSTOBOMBATANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                              "NBOMBA, NTANQU, NCOMPR, NMATRL, ILINHA) VALUES (?, ?, "
                              "'2026-03-15', 'S', 5, 1, ?, ?, 'S')"),
               {compartment, compartment == 1 ? 11 : 12});
}

HeldScene openPump(HeldFixture& f) {
    click(f.show<frmBomba>().cmdAlterar);
    return {pump().cmdOk, pump().txtNIDENT, QStringLiteral("BOMBA NOVA"),
            QStringLiteral("Alterado com Sucesso")};
}

const HeldCase kPumpCases[] = {
    {"LinksOfTwoMaterials",
     storePump,
     {},
     openPump,
     []() -> QWidget* { return pump().cmbNMATRL; },
     "SELECT * FROM TB_POSTOBOMBATANQU ORDER BY NCOMPR",
     "",
     HeldOutcome::Kept},
    {"ReportConditionWithoutAnEntry",
     [](HeldFixture& f) {
         storePump(f);
         f.set(QStringLiteral("TB_POSTOBOMBA"), QStringLiteral("ITESTEESTNQ"),
               QStringLiteral("XX"));
     },
     {},
     openPump,
     []() -> QWidget* { return pump().cmbitesteestnq; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Kept},
    {"InstallationDateNull",
     storePump,
     {"TB_POSTOBOMBA", "AINSTL", QVariant()},
     openPump,
     []() -> QWidget* { return pump().mskAINSTL; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Checked,
     "Data da Instalação"},
    {"ValveWithoutAnEntry",
     storePump,
     {"TB_POSTOBOMBA", "NVALVLRETNC", 9},
     openPump,
     []() -> QWidget* { return pump().cmbNVALVLRETNC; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Checked,
     "Válvula de Retenção"},
    {"FilterWithoutAnEntry",
     storePump,
     {"TB_POSTOBOMBA", "NFILTRO", 9},
     openPump,
     []() -> QWidget* { return pump().cmbNFILTRO; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Checked,
     "Filtro"},
    {"ReportDateNull",
     storePump,
     {"TB_POSTOBOMBA", "ATESTEESTNQ", QVariant()},
     openPump,
     []() -> QWidget* { return pump().mskATESTEESTNQ; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Kept},
    {"OwnerKindWithoutAnEntry",
     storePump,
     {"TB_POSTOBOMBA", "IPROPR", QStringLiteral("Z")},
     openPump,
     []() -> QWidget* { return pump().cmbIPROPR; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Checked,
     "Tipo do Proprietário"},
    {"LineWithoutAnEntry",
     storePump,
     {"TB_POSTOBOMBATANQU", "ILINHA", QStringLiteral("Z")},
     openPump,
     []() -> QWidget* { return pump().cmbILINHA; },
     "SELECT * FROM TB_POSTOBOMBATANQU ORDER BY NCOMPR",
     "",
     HeldOutcome::Checked,
     "Tipo de Linha"},
};

INSTANTIATE_TEST_SUITE_P(Pumps, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kPumpCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

} // namespace

} // namespace veq::test
