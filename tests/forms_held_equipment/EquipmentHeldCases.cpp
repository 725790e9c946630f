#include "HeldFixture.h"

#include "forms/AddressBlock.h"
#include "forms/CodedList.h"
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
     "não aceita sinal"},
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

// A report done asks for its date.
QVariant reportDated(QComboBox* condition, ui::MaskEdBox* date, const QVariant& code) {
    if (code.toString() == QLatin1String("R")) {
        EXPECT_EQ(forms::chosenCode(condition), code.toString());
        type(date, QStringLiteral("01022005"));
    }
    return code;
}

const Entries kReportConditions = {{QStringLiteral("Realizado"), QStringLiteral("R")},
                                   {QStringLiteral("Não Realizado"), QStringLiteral("NR")},
                                   {QStringLiteral("Não Disponível"), QStringLiteral("ND")}};
const Entries kOwnerKinds = {{QStringLiteral("Proprietário"), QStringLiteral("P")},
                             {QStringLiteral("Distribuidora"), QStringLiteral("D")},
                             {QStringLiteral("Outros"), QStringLiteral("O")}};

const CodedListCase kTankLists[] = {
    {"Material",
     storeTank,
     openTank,
     [] { return tank().cmbNMATRL; },
     "TB_POSTOTANQU",
     "NMATRL",
     kTankRows,
     "NIDENT",
     {},
     "SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE IMATRLTANQULINHA = 'T' AND "
     "DMATRL <> 'Aço' ORDER BY NMATRL",
     99},
    {"Situation",
     storeTank,
     openTank,
     [] { return tank().cmbISITCA; },
     "TB_POSTOTANQU",
     "ISITCA",
     kTankRows,
     "NIDENT",
     {{QStringLiteral("Em Uso"), QStringLiteral("A")},
      {QStringLiteral("Desativado"), QStringLiteral("D")}},
     nullptr,
     QStringLiteral("Z")},
    {"ReportCondition", storeTank, openTank, [] { return tank().cmbitesteestnq; }, "TB_POSTOTANQU",
     "ITESTEESTNQ", kTankRows, "NIDENT", kReportConditions, nullptr, QStringLiteral("XX"), "",
     [](const QVariant& code) {
         return reportDated(tank().cmbitesteestnq, tank().mskATESTEESTNQ, code);
     }},
    // A kind no entry has shows the owner row its tank has, and keeps it.
    {"OwnerKind", storeTank, openTank, [] { return tank().cmbIPROPR; }, "TB_POSTOTANQU", "IPROPR",
     "SELECT * FROM TB_POSTOTANQU t LEFT JOIN TB_POSTOTANQUPROPR p ON p.ITANQU = t.ITANQU AND "
     "p.NTANQU = t.NTANQU",
     "NIDENT", kOwnerKinds, nullptr, QStringLiteral("Z")},
    {"LoadingMouth",
     storeTank,
     openCompartment,
     [] { return tank().cmbNBOCACARRG; },
     "TB_POSTOTANQUCOMPR",
     "NBOCACARRG",
     kCompartmentRows,
     "QCAPCD",
     {},
     "SELECT NBOCACARRG, DBOCACARRG FROM DICNRBOCACARRG ORDER BY NBOCACARRG",
     99},
    {"StoredProduct",
     storeTank,
     openCompartment,
     [] { return tank().cmbNCOMBS; },
     "TB_POSTOTANQUCOMPR",
     "NCOMBS",
     kCompartmentRows,
     "QCAPCD",
     {},
     "SELECT NCOMBS, DCOMBS FROM DICNRCOMBS WHERE (NCOMBS >= 100 AND NCOMBS NOT IN (109, 119, "
     "129) AND NCOMBS < 131) OR NCOMBS = 135 ORDER BY NCOMBS",
     555},
};

INSTANTIATE_TEST_SUITE_P(Tanks, CodedListSave, ::testing::ValuesIn(kTankLists), ListCaseName());
INSTANTIATE_TEST_SUITE_P(Tanks, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kTankLists),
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

const CodedListCase kAbovegroundLists[] = {
    // "Outros" asks for its description.
    {"Material",
     storeAbovegroundTank,
     openAboveground,
     [] { return aboveground().cmbNMATRL; },
     "TB_POSTOTANQU",
     "NMATRL",
     kTankRows,
     "NIDENT",
     {{QStringLiteral("Aço"), 10}, {QStringLiteral("Outros"), 9}},
     nullptr,
     99,
     "",
     [](const QVariant& code) {
         if (code.toInt() == 9)
             type(aboveground().txtDMATRLOUTRO, QStringLiteral("FIBRA"));
         return code;
     }},
    {"Position",
     storeAbovegroundTank,
     openAboveground,
     [] { return aboveground().cmbIPOSCA; },
     "TB_POSTOTANQU",
     "IPOSCA",
     kTankRows,
     "NIDENT",
     {{QStringLiteral("Horizontal"), QStringLiteral("H")},
      {QStringLiteral("Vertical"), QStringLiteral("V")}},
     nullptr,
     QStringLiteral("Z")},
    {"Base",
     storeAbovegroundTank,
     openAboveground,
     [] { return aboveground().cmbNBASE; },
     "TB_POSTOTANQU",
     "NBASE",
     kTankRows,
     "NIDENT",
     {},
     "SELECT NBASE, DBASE FROM DICNRBASE ORDER BY NBASE",
     99},
};

INSTANTIATE_TEST_SUITE_P(AbovegroundTanks, CodedListSave, ::testing::ValuesIn(kAbovegroundLists),
                         ListCaseName());
INSTANTIATE_TEST_SUITE_P(AbovegroundTanks, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kAbovegroundLists),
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
    {"InstallationDateNull",
     storePump,
     {"TB_POSTOBOMBA", "AINSTL", QVariant()},
     openPump,
     []() -> QWidget* { return pump().mskAINSTL; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Checked,
     "Data da Instalação"},
    {"ReportDateNull",
     storePump,
     {"TB_POSTOBOMBA", "ATESTEESTNQ", QVariant()},
     openPump,
     []() -> QWidget* { return pump().mskATESTEESTNQ; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(Pumps, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kPumpCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The same pump of an owner of its own, with the owner's row.
void storeOwnedPump(HeldFixture& f) {
    storePump(f);
    f.exec(QStringLiteral("UPDATE TB_POSTOBOMBA SET IPROPR = 'O' WHERE NMUNCP = ? AND NSEQNC = ?"));
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOBOMBAPROPR (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, DRAZAOSOCIL, "
        "DCONTT, DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN, NFAX) "
        "VALUES (?, ?, '2026-03-15', 'S', 5, 'DONO LTDA', 'JOSE', 'RUA A', 10, 13465000, 101, "
        "'AMERICANA', 19, 34567890, NULL)"));
}

const char* const kPumpRows = "SELECT * FROM TB_POSTOBOMBA";
const char* const kLinkRows = "SELECT * FROM TB_POSTOBOMBATANQU ORDER BY NCOMPR";

const CodedListCase kPumpLists[] = {
    {"Valve",
     storePump,
     openPump,
     [] { return pump().cmbNVALVLRETNC; },
     "TB_POSTOBOMBA",
     "NVALVLRETNC",
     kPumpRows,
     "NIDENT",
     {},
     "SELECT NVALVLRETNC, DVALVLRETNC FROM DICNRVALVLRETNC ORDER BY NVALVLRETNC",
     99},
    {"Filter",
     storePump,
     openPump,
     [] { return pump().cmbNFILTRO; },
     "TB_POSTOBOMBA",
     "NFILTRO",
     kPumpRows,
     "NIDENT",
     {},
     "SELECT NFILTRO, DFILTRO FROM DICNRFILTRO ORDER BY NFILTRO",
     99},
    {"ReportCondition", storePump, openPump, [] { return pump().cmbitesteestnq; }, "TB_POSTOBOMBA",
     "ITESTEESTNQ", kPumpRows, "NIDENT", kReportConditions, nullptr, QStringLiteral("XX"), "",
     [](const QVariant& code) {
         return reportDated(pump().cmbitesteestnq, pump().mskATESTEESTNQ, code);
     }},
    // A kind no entry has shows the owner row its pump has, and keeps it.
    {"OwnerKind", storeOwnedPump, openPump, [] { return pump().cmbIPROPR; }, "TB_POSTOBOMBA",
     "IPROPR",
     "SELECT * FROM TB_POSTOBOMBA b LEFT JOIN TB_POSTOBOMBAPROPR p ON p.ITANQU = b.ITANQU AND "
     "p.NBOMBA = b.NBOMBA",
     "NIDENT", kOwnerKinds, nullptr, QStringLiteral("Z")},
    // Every link takes the material chosen.
    {"LineMaterial",
     storePump,
     openPump,
     [] { return pump().cmbNMATRL; },
     "TB_POSTOBOMBATANQU",
     "NMATRL",
     kLinkRows,
     "",
     {},
     "SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE IMATRLTANQULINHA = 'L' ORDER BY NMATRL",
     99},
    {"LineType",
     storePump,
     openPump,
     [] { return pump().cmbILINHA; },
     "TB_POSTOBOMBATANQU",
     "ILINHA",
     kLinkRows,
     "",
     {{QStringLiteral("Sucção"), QStringLiteral("S")},
      {QStringLiteral("Pressurizada"), QStringLiteral("P")}},
     nullptr,
     QStringLiteral("Z")},
};

INSTANTIATE_TEST_SUITE_P(Pumps, CodedListSave, ::testing::ValuesIn(kPumpLists), ListCaseName());
INSTANTIATE_TEST_SUITE_P(Pumps, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kPumpLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// A second tank, compartment or pump: the key's last column the only difference.
const OpenedRowCase kOpenedRows[] = {
    {"Tank", storeTank, "TB_POSTOTANQU", "NTANQU", 2, listOf<frmTanqu>, openTank, "NIDENT"},
    {"Compartment", storeTank, "TB_POSTOTANQUCOMPR", "NCOMPR", 2,
     [](HeldFixture& f) { return f.show<frmTanqu>().fgrVurezTanquCompar; }, openCompartment,
     "QCAPCD"},
    {"AbovegroundTank", storeAbovegroundTank, "TB_POSTOTANQU", "NTANQU", 2, listOf<frmTanquAereo>,
     openAboveground, "NIDENT"},
    {"Pump", storePump, "TB_POSTOBOMBA", "NBOMBA", 6, listOf<frmBomba>, openPump, "NIDENT"},
};

INSTANTIATE_TEST_SUITE_P(Equipment, OpenedRowSave,
                         ::testing::Combine(::testing::ValuesIn(kOpenedRows), ::testing::Bool()),
                         OpenedRowName());

// The telephone and fax of the owner of a tank and of a pump: a first 0 refused wherever it is
// typed.
const TelephoneBoxCase kOwnerTelephones[] = {
    {"TankOwnerTelephone", storeTank, "TB_POSTOTANQUPROPR", "NTELFN", openTank,
     TANK_FIELD(prop->txtNTELFN), kOwnerRows, ""},
    {"TankOwnerFax", storeTank, "TB_POSTOTANQUPROPR", "NFAX", openTank, TANK_FIELD(prop->txtNFAX),
     kOwnerRows, ""},
    {"PumpOwnerTelephone", storeOwnedPump, "TB_POSTOBOMBAPROPR", "NTELFN", openPump,
     []() -> QWidget* { return pump().prop->txtNTELFN; }, "SELECT * FROM TB_POSTOBOMBAPROPR", ""},
    {"PumpOwnerFax", storeOwnedPump, "TB_POSTOBOMBAPROPR", "NFAX", openPump,
     []() -> QWidget* { return pump().prop->txtNFAX; }, "SELECT * FROM TB_POSTOBOMBAPROPR", ""},
};

INSTANTIATE_TEST_SUITE_P(Owners, TelephoneZeroSave,
                         ::testing::Combine(::testing::ValuesIn(kOwnerTelephones),
                                            ::testing::ValuesIn(kTelephoneLengths)),
                         TelephoneCaseName());

// A tank's installation date, its owner's telephone and CEP, a pump's installation date.
const MaskedBoxCase kEquipmentMaskedBoxes[] = {
    {"TankInstallation",
     storeTank,
     {},
     openTank,
     TANK_FIELD(mskAINSTL),
     kTankRows,
     "NIDENT",
     "AINSTL"},
    {"TankOwnerTelephone",
     storeTank,
     {},
     openTank,
     TANK_FIELD(prop->txtNTELFN),
     kOwnerRows,
     "",
     "NTELFN"},
    {"TankOwnerPostalCode",
     storeTank,
     {},
     openTank,
     TANK_FIELD(prop->txtCCEP),
     kOwnerRows,
     "",
     "CCEP"},
    {"PumpInstallation",
     storePump,
     {},
     openPump,
     []() -> QWidget* { return pump().mskAINSTL; },
     "SELECT * FROM TB_POSTOBOMBA",
     "NIDENT",
     "AINSTL"},
};

INSTANTIATE_TEST_SUITE_P(Equipment, MaskedBoxSave, ::testing::ValuesIn(kEquipmentMaskedBoxes),
                         ListCaseName());

// A compartment's capacity typed with a sign: refused with the digits typed after it, whatever
// comes between. (The owner's telephone is crossed so in its own cases.)
const TypedSequenceCase kTankSequences[] = {
    {"CompartmentCapacityWithASign",
     storeTank,
     {},
     openCompartment,
     TANK_FIELD(txtQCAPCD),
     kCompartmentRows,
     "QCAPCD",
     TypedSequenceCase::OverAll,
     QStringLiteral("-12"),
     true,
     true,
     QStringLiteral("30"),
     TypedSequenceCase::Delete,
     QStringLiteral("12"),
     QStringLiteral("12")},
};

INSTANTIATE_TEST_SUITE_P(Tanks, RefusedEntryBetween,
                         ::testing::Combine(::testing::ValuesIn(kTankSequences),
                                            ::testing::ValuesIn(everyBetween()),
                                            ::testing::ValuesIn(kBetweenPaces)),
                         RefusedEntryBetweenName());

// A tank's compartment, its capacity emptied: the save's check refuses it.
const std::vector<CheckedLeaveCase> kCompartmentCheckedSaves = {
    {"CompartmentCapacityEmptied",
     storeTank,
     {},
     openCompartment,
     []() -> QWidget* { return tank().txtQCAPCD; },
     kCompartmentRows,
     "QCAPCD",
     QStringLiteral("\b-"),
     "",
     "Preenchimento Obrigatório da Capacidade de Armazenamento",
     QStringLiteral("25"),
     QStringLiteral("25")},
};

INSTANTIATE_TEST_SUITE_P(Compartments, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kCompartmentCheckedSaves)),
                         RefusedEntryAtACheckedSaveName());

} // namespace

} // namespace veq::test
