#include "HeldFixture.h"
#include "StationScenes.h"

#include "forms/AddressBlock.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/station/frmVurezRespnContt.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextRules.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace veq::test {

namespace {

using forms::station::frmVurezDistr;
using forms::station::frmVurezDistrConsl;
using forms::station::frmVurezRespnContt;
using forms::station::frmVurezUSOOCUPCSOLO;

const QString kLongDistrict = QStringLiteral("JARDIM DAS PALMEIRAS DO NOVO MUNDO"); // 34
// Longer than any of the text boxes.
const QString kLongText =
    QStringLiteral("RUA DOUTOR JOAQUIM DE ALMEIDA PRADO E SILVA SOBRINHO DA COSTA NOVA DO SUL");

// ---- the distributor's record ----

// A municipality of another state, its name as typed.
void storeDistributorOfAnotherState(HeldFixture& f) {
    storeDistributor(f);
    f.set(QStringLiteral("TB_POSTODISTRFORNC"), QStringLiteral("NMUNCPDISTRFORNC"), 25);
    f.set(QStringLiteral("TB_POSTODISTRFORNC"), QStringLiteral("DMUNCPDISTRFORNC"),
          QStringLiteral("ARACAJU"));
}

#define DISTRIBUTOR_FIELD(name) []() -> QWidget* { return distributor().block->name; }

const HeldCase kDistributorCases[] = {
    {"PostalCodeBeyondItsMask",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "CCEP", 134650009LL},
     openDistributor,
     DISTRIBUTOR_FIELD(txtCCEP),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "no máximo 8 algarismos",
     QStringLiteral("13465000"),
     "CCEP",
     13465000LL},
    {"TelephoneOfTenDigits",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NTELFN", 1934567890LL},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNTELFN),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"FaxWithASign",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NFAX", -12345678LL},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNFAX),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "apenas algarismos",
     QStringLiteral("34567891"),
     "NFAX",
     34567891LL},
    {"DistrictLongerThanItsBox",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DBAIRR", kLongDistrict},
     openDistributor,
     DISTRIBUTOR_FIELD(txtDBAIRR),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "encurte-o",
     QStringLiteral("CENTRO"),
     "DBAIRR",
     QStringLiteral("CENTRO")},
    {"StreetNumberWithAFraction",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NLOGRD", 10.5},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNLOGRD),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"MunicipalityNameLongerThanItsColumn",
     storeDistributorOfAnotherState,
     {"TB_POSTODISTRFORNC", "DMUNCPDISTRFORNC", kLongText},
     openDistributor,
     DISTRIBUTOR_FIELD(cmbNMUNCP),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "Campo \"Município\": Este campo aceita no máximo 50 caracteres, e o texto guardado nele tem "
     "73: encurte-o"},
    {"MunicipalityNameNull",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DMUNCPDISTRFORNC", QVariant()},
     openDistributor,
     DISTRIBUTOR_FIELD(cmbNMUNCP),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Kept},
    {"FaxNull",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NFAX", QVariant()},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNFAX),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Kept},
    {"ContactWithBlanksAround",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DCONTT", QStringLiteral(" JOSE ")},
     openDistributor,
     DISTRIBUTOR_FIELD(txtDCONTT),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Kept},
    {"KindWithoutAnOption",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "IDISTRFORNC", QStringLiteral("X")},
     openDistributor,
     []() -> QWidget* { return distributor().Option1[1]; },
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Kept},
    {"TelephoneAsADecimal",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NTELFN", 34567890.0},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNTELFN),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Kept},

    {"EmailLongerThanItsBox",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DEMAIL",
      QStringLiteral("atendimento.distribuidora.combustiveis@exemplo-muito-longo.com.br")},
     openDistributor,
     DISTRIBUTOR_FIELD(txtDEMAIL),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "encurte-o"},
    {"DddWithAFraction",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NDDD", 19.5},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNDDD),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"ComplementNull",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DLOGRDCOMPM", QVariant()},
     openDistributor,
     DISTRIBUTOR_FIELD(txtDLOGRDCOMPM),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Kept},
    {"StreetLongerThanItsBox",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DLOGRD", kLongText},
     openDistributor,
     DISTRIBUTOR_FIELD(txtDLOGRD),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Refused,
     "encurte-o"},
    {"MunicipalityNumberNull",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NMUNCPDISTRFORNC", QVariant()},
     openDistributor,
     DISTRIBUTOR_FIELD(txtnMuncp),
     kDistributorRows,
     "DRAZAOSOCIL",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(Distributor, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kDistributorCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- the responsible person and the contacts ----

void storeContacts(HeldFixture& f) {
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOCONTT (NMUNCP, NSEQNC, AINFRM, DNOMEROTNR, DCARGOROTNR, NDDDROTNR, "
        "NTELFNROTNR, NFAX, DEMAILROTNR, NCELLRROTNR, DNOMEEMERG, DCARGOEMERG, NDDDEMERG, "
        "NTELFNEMERG, NFAXEMERG, DEMAILEMERG, NCELLREMERG, NPAGEREMERG, NDDDACINM, NTELFNACINM) "
        "VALUES (?, ?, '2026-03-15', 'JOAO', 'Gerente', 11, 1234567, 23456789, "
        "'joao@teste.com.br', NULL, 'PEDRO', 'Frentista', 19, 23456789, NULL, "
        "'pedro@teste.com.br', 987654321, NULL, 11, 33334444)"));
}

HeldScene openContacts(HeldFixture& f) {
    auto& form = openSection(f, 1);
    return {form.cmdOk, form.txtDNOMEROTNR, QStringLiteral("JOAO PEDRO"),
            QStringLiteral("Pessoas para Contato Alteradas com Sucesso")};
}

const char* const kContactRows = "SELECT * FROM TB_POSTOCONTT";

#define PEOPLE_FIELD(name) []() -> QWidget* { return people().name; }

const HeldCase kPeopleCases[] = {
    {"ResponsibleTelephoneOfTenDigits",
     storeResponsible,
     {"TB_POSTORESPN", "NTELFN", 1133334444LL},
     openResponsible,
     PEOPLE_FIELD(block->txtNTELFN),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"ResponsibleFaxWithASign",
     storeResponsible,
     {"TB_POSTORESPN", "NFAX", -12345678LL},
     openResponsible,
     PEOPLE_FIELD(block->txtNFAX),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "apenas algarismos"},
    {"ResponsibleDistrictLongerThanItsBox",
     storeResponsible,
     {"TB_POSTORESPN", "DBAIRR", kLongDistrict},
     openResponsible,
     PEOPLE_FIELD(block->txtDBAIRR),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "encurte-o"},
    {"ResponsibleIdentityWithAFraction",
     storeResponsible,
     {"TB_POSTORESPN", "NRG", 12345.5},
     openResponsible,
     PEOPLE_FIELD(txtNRG),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "Campo \"DOC. Identidade\": Este campo não aceita casas"},
    {"ResponsibleIssuerWithABlankBefore",
     storeResponsible,
     {"TB_POSTORESPN", "DRGORGAO", QStringLiteral(" SSP")},
     openResponsible,
     PEOPLE_FIELD(txtDRGORGAO),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Kept},
    {"ResponsibleComplementNull",
     storeResponsible,
     {"TB_POSTORESPN", "DLOGRDCOMPM", QVariant()},
     openResponsible,
     PEOPLE_FIELD(block->txtDLOGRDCOMPM),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Kept},
    {"ResponsibleMunicipalityNameNull",
     storeResponsible,
     {"TB_POSTORESPN", "DMUNCPRESPN", QVariant()},
     openResponsible,
     PEOPLE_FIELD(block->cmbNMUNCP),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Kept},
    {"RoutineTelephoneOfTenDigits",
     storeContacts,
     {"TB_POSTOCONTT", "NTELFNROTNR", 1133334444LL},
     openContacts,
     PEOPLE_FIELD(txtNTELFNROTNR),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"RoutineFaxWithASign",
     storeContacts,
     {"TB_POSTOCONTT", "NFAX", -12345678LL},
     openContacts,
     PEOPLE_FIELD(txtNFAXcontt),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "apenas algarismos"},
    {"RoutineDddOfFiveDigits",
     storeContacts,
     {"TB_POSTOCONTT", "NDDDROTNR", 12345},
     openContacts,
     PEOPLE_FIELD(txtNDDDROTNR),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "no máximo 4 algarismos"},
    {"RoutineCellPhoneWithoutAField",
     storeContacts,
     {"TB_POSTOCONTT", "NCELLRROTNR", 987654321LL},
     openContacts,
     PEOPLE_FIELD(txtDNOMEROTNR),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Kept},
    {"PagerNull",
     storeContacts,
     {"TB_POSTOCONTT", "NPAGEREMERG", QVariant()},
     openContacts,
     PEOPLE_FIELD(txtNPAGEREMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Kept},
    {"EmergencyNameLongerThanItsBox",
     storeContacts,
     {"TB_POSTOCONTT", "DNOMEEMERG",
      QStringLiteral("PEDRO DE ALCANTARA JOAO CARLOS LEOPOLDO SALVADOR BIBIANO")},
     openContacts,
     PEOPLE_FIELD(txtDNOMEEMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "encurte-o"},

    {"ResponsiblePostalCodeBeyondItsMask",
     storeResponsible,
     {"TB_POSTORESPN", "CCEP", 134650009LL},
     openResponsible,
     PEOPLE_FIELD(block->txtCCEP),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "no máximo 8 algarismos"},
    {"ResponsibleEmailNull",
     storeResponsible,
     {"TB_POSTORESPN", "DEMAIL", QVariant()},
     openResponsible,
     PEOPLE_FIELD(block->txtDEMAIL),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Kept},
    {"EmergencyTelephoneOfTenDigits",
     storeContacts,
     {"TB_POSTOCONTT", "NTELFNEMERG", 1123456789LL},
     openContacts,
     PEOPLE_FIELD(txtNTELFNEMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"EmergencyMobileWithASign",
     storeContacts,
     {"TB_POSTOCONTT", "NCELLREMERG", -987654321LL},
     openContacts,
     PEOPLE_FIELD(txtNCELLREMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "apenas algarismos"},
    {"CallOutTelephoneOfTenDigits",
     storeContacts,
     {"TB_POSTOCONTT", "NTELFNACINM", 1133334444LL},
     openContacts,
     PEOPLE_FIELD(txtNTELFNACINM),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"RoutineEmailNull",
     storeContacts,
     {"TB_POSTOCONTT", "DEMAILROTNR", QVariant()},
     openContacts,
     PEOPLE_FIELD(txtDEMAILROTNR),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Kept},
    {"ResponsibleStateLongerThanItsBox",
     storeResponsible,
     {"TB_POSTORESPN", "IUF", QStringLiteral("SAO")},
     openResponsible,
     PEOPLE_FIELD(txtIUF),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "encurte-o"},
    {"ResponsibleCpfWithAFraction",
     storeResponsible,
     {"TB_POSTORESPN", "CCPF", 12345678909.5},
     openResponsible,
     PEOPLE_FIELD(txtCCPF),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "não aceita casas"},
    {"ResponsibleStreetLongerThanItsBox",
     storeResponsible,
     {"TB_POSTORESPN", "DLOGRD", kLongText},
     openResponsible,
     PEOPLE_FIELD(block->txtDLOGRD),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "encurte-o"},
    {"ResponsibleStreetNumberWithAFraction",
     storeResponsible,
     {"TB_POSTORESPN", "NLOGRD", 12.5},
     openResponsible,
     PEOPLE_FIELD(block->txtNLOGRD),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"ResponsibleDddWithAFraction",
     storeResponsible,
     {"TB_POSTORESPN", "NDDD", 19.5},
     openResponsible,
     PEOPLE_FIELD(block->txtNDDD),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"RoutinePositionLongerThanItsBox",
     storeContacts,
     {"TB_POSTOCONTT", "DCARGOROTNR", kLongText},
     openContacts,
     PEOPLE_FIELD(txtDCARGOROTNR),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "encurte-o"},
    {"EmergencyPositionLongerThanItsBox",
     storeContacts,
     {"TB_POSTOCONTT", "DCARGOEMERG", kLongText},
     openContacts,
     PEOPLE_FIELD(txtDCARGOEMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "encurte-o"},
    {"EmergencyDddWithAFraction",
     storeContacts,
     {"TB_POSTOCONTT", "NDDDEMERG", 19.5},
     openContacts,
     PEOPLE_FIELD(txtNDDDEMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"EmergencyFaxWithASign",
     storeContacts,
     {"TB_POSTOCONTT", "NFAXEMERG", -12345678LL},
     openContacts,
     PEOPLE_FIELD(txtNFAXEMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "apenas algarismos"},
    {"EmergencyEmailLongerThanItsBox",
     storeContacts,
     {"TB_POSTOCONTT", "DEMAILEMERG", kLongText},
     openContacts,
     PEOPLE_FIELD(txtDEMAILEMERG),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "encurte-o"},
    {"CallOutDddWithAFraction",
     storeContacts,
     {"TB_POSTOCONTT", "NDDDACINM", 11.5},
     openContacts,
     PEOPLE_FIELD(txtNDDDACINM),
     kContactRows,
     "DNOMEROTNR",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"ResponsibleMunicipalityNumberNull",
     storeResponsible,
     {"TB_POSTORESPN", "NMUNCPRESPN", QVariant()},
     openResponsible,
     PEOPLE_FIELD(block->txtnMuncp),
     kResponsibleRows,
     "DRESPN",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(ResponsibleAndContacts, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kPeopleCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The responsible person's street number and CPF given nothing over their whole value.
const NothingGivenCase kResponsibleNothingGiven[] = {
    {"ResponsibleStreetNumber",
     storeResponsible,
     {"TB_POSTORESPN", "NLOGRD", 2507},
     openResponsible,
     PEOPLE_FIELD(block->txtNLOGRD),
     kResponsibleRows,
     "DRESPN"},
    {"ResponsibleCpf",
     storeResponsible,
     {"TB_POSTORESPN", "CCPF", 12345678909LL},
     openResponsible,
     PEOPLE_FIELD(txtCCPF),
     kResponsibleRows,
     "DRESPN",
     true},
};

INSTANTIATE_TEST_SUITE_P(Responsible, NothingGivenSave,
                         ::testing::Combine(::testing::ValuesIn(kResponsibleNothingGiven),
                                            ::testing::ValuesIn(kEveryNothingGiven)),
                         NothingGivenName());

// The responsible person's street number typed with a thousands separator: its row reads 1234.
const TypedNumberCase kResponsibleTypedNumbers[] = {
    {"ResponsibleStreetNumber", storeResponsible, openResponsible, PEOPLE_FIELD(block->txtNLOGRD),
     kResponsibleRows, "NLOGRD", QStringLiteral("1.234"), QStringLiteral("1234")},
};

INSTANTIATE_TEST_SUITE_P(Responsible, TypedNumberSave,
                         ::testing::Combine(::testing::ValuesIn(kResponsibleTypedNumbers),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         TypedNumberName());

// ---- land use ----

frmVurezUSOOCUPCSOLO& landUse() {
    return ui::instance<frmVurezUSOOCUPCSOLO>();
}

void storeLandUse(HeldFixture& f, int code, const char* date) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOUSOOCUPCSOLO (NMUNCP, NSEQNC, AINFRM, "
                          "NUSOOCUPCSOLO) VALUES (?, ?, ?, ?)"),
           {QString::fromLatin1(date), code});
}

// Item 2 is ticked: its row is the change, left out of the rows compared.
HeldScene openLandUse(HeldFixture& f) {
    auto& form = f.show<frmVurezUSOOCUPCSOLO>();
    click(form.cmdAlterar);
    return {form.cmdOk, form.Check[2], QString(), QStringLiteral("Dados alterados com Sucesso.")};
}

const char* const kLandUseRows =
    "SELECT * FROM TB_POSTOUSOOCUPCSOLO WHERE NUSOOCUPCSOLO <> 2 ORDER BY NUSOOCUPCSOLO";

const HeldCase kLandUseCases[] = {
    {"ItemWithoutABox",
     [](HeldFixture& f) {
         storeLandUse(f, 1, "2026-03-15");
         storeLandUse(f, 99, "2026-03-15");
     },
     {},
     openLandUse,
     []() -> QWidget* { return landUse().Check[1]; },
     kLandUseRows,
     "",
     HeldOutcome::Kept},
    {"ItemOfAnotherDate",
     [](HeldFixture& f) { storeLandUse(f, 5, "2020-01-31"); },
     {},
     openLandUse,
     []() -> QWidget* { return landUse().Check[5]; },
     kLandUseRows,
     "",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(LandUse, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kLandUseCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The distributor's telephone, fax, postal code, street number and complement, each given a key
// it refuses over a selection (or none) and a digit.
const std::vector<RefusedKeyCase> kDistributorRefusedKeys = {
    {"TelephoneLeadingZero",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNTELFN),
     kDistributorRows,
     "DRAZAOSOCIL",
     "0"},
    {"TelephoneSign",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNTELFN),
     kDistributorRows,
     "DRAZAOSOCIL",
     "+"},
    {"FaxLeadingZero",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNFAX),
     kDistributorRows,
     "DRAZAOSOCIL",
     "0"},
    {"PostalCodeSign",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtCCEP),
     kDistributorRows,
     "DRAZAOSOCIL",
     "+"},
    {"PostalCodeLetter",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtCCEP),
     kDistributorRows,
     "DRAZAOSOCIL",
     "x"},
    {"StreetNumberSign",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NLOGRD", 350},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNLOGRD),
     kDistributorRows,
     "DRAZAOSOCIL",
     "-"},
    {"ComplementRefusedCharacter",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtDLOGRDCOMPM),
     kDistributorRows,
     "DRAZAOSOCIL",
     "¬"},
};

INSTANTIATE_TEST_SUITE_P(Distributor, RefusedKeySave,
                         ::testing::ValuesIn(everySelectionOf(kDistributorRefusedKeys)),
                         RefusedKeyName());

// A second distributor.
const OpenedRowCase kOpenedRows[] = {
    {"Distributor", storeDistributor, "TB_POSTODISTRFORNC", "NIDENT", 2, listOf<frmVurezDistrConsl>,
     openDistributor, "DRAZAOSOCIL"},
};

INSTANTIATE_TEST_SUITE_P(Station, OpenedRowSave,
                         ::testing::Combine(::testing::ValuesIn(kOpenedRows), ::testing::Bool()),
                         OpenedRowName());

// Every telephone and fax of the distributor, the responsible person and the contacts: a first 0
// refused wherever it is typed.
const TelephoneBoxCase kStationTelephones[] = {
    {"DistributorTelephone", storeDistributor, "TB_POSTODISTRFORNC", "NTELFN", openDistributor,
     DISTRIBUTOR_FIELD(txtNTELFN), kDistributorRows, "DRAZAOSOCIL"},
    {"DistributorFax", storeDistributor, "TB_POSTODISTRFORNC", "NFAX", openDistributor,
     DISTRIBUTOR_FIELD(txtNFAX), kDistributorRows, "DRAZAOSOCIL"},
    {"ResponsibleTelephone", storeResponsible, "TB_POSTORESPN", "NTELFN", openResponsible,
     PEOPLE_FIELD(block->txtNTELFN), kResponsibleRows, "DRESPN"},
    {"ResponsibleFax", storeResponsible, "TB_POSTORESPN", "NFAX", openResponsible,
     PEOPLE_FIELD(block->txtNFAX), kResponsibleRows, "DRESPN"},
    {"RoutineTelephone", storeContacts, "TB_POSTOCONTT", "NTELFNROTNR", openContacts,
     PEOPLE_FIELD(txtNTELFNROTNR), kContactRows, "DNOMEROTNR"},
    {"RoutineFax", storeContacts, "TB_POSTOCONTT", "NFAX", openContacts, PEOPLE_FIELD(txtNFAXcontt),
     kContactRows, "DNOMEROTNR"},
    {"EmergencyTelephone", storeContacts, "TB_POSTOCONTT", "NTELFNEMERG", openContacts,
     PEOPLE_FIELD(txtNTELFNEMERG), kContactRows, "DNOMEROTNR"},
    {"EmergencyFax", storeContacts, "TB_POSTOCONTT", "NFAXEMERG", openContacts,
     PEOPLE_FIELD(txtNFAXEMERG), kContactRows, "DNOMEROTNR"},
    {"EmergencyMobile", storeContacts, "TB_POSTOCONTT", "NCELLREMERG", openContacts,
     PEOPLE_FIELD(txtNCELLREMERG), kContactRows, "DNOMEROTNR"},
    {"EmergencyPager", storeContacts, "TB_POSTOCONTT", "NPAGEREMERG", openContacts,
     PEOPLE_FIELD(txtNPAGEREMERG), kContactRows, "DNOMEROTNR"},
    {"AccidentTelephone", storeContacts, "TB_POSTOCONTT", "NTELFNACINM", openContacts,
     PEOPLE_FIELD(txtNTELFNACINM), kContactRows, "DNOMEROTNR"},
};

INSTANTIATE_TEST_SUITE_P(Station, TelephoneZeroSave,
                         ::testing::Combine(::testing::ValuesIn(kStationTelephones),
                                            ::testing::ValuesIn(kTelephoneLengths)),
                         TelephoneCaseName());

// The distributor's CEP, the responsible person's, an emergency contact's mobile and pager.
const MaskedBoxCase kStationMaskedBoxes[] = {
    {"DistributorPostalCode",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtCCEP),
     kDistributorRows,
     "DRAZAOSOCIL",
     "CCEP"},
    {"ResponsiblePostalCode",
     storeResponsible,
     {},
     openResponsible,
     PEOPLE_FIELD(block->txtCCEP),
     kResponsibleRows,
     "DRESPN",
     "CCEP"},
    {"EmergencyMobile",
     storeContacts,
     {},
     openContacts,
     PEOPLE_FIELD(txtNCELLREMERG),
     kContactRows,
     "DNOMEROTNR",
     "NCELLREMERG"},
    {"EmergencyPager",
     storeContacts,
     {"TB_POSTOCONTT", "NPAGEREMERG", 987654322LL},
     openContacts,
     PEOPLE_FIELD(txtNPAGEREMERG),
     kContactRows,
     "DNOMEROTNR",
     "NPAGEREMERG"},
};

INSTANTIATE_TEST_SUITE_P(Station, MaskedBoxSave, ::testing::ValuesIn(kStationMaskedBoxes),
                         ListCaseName());

// Texts and numbers typed as an operator types them into the distributor, then saved.
const TypedSequenceCase kDistributorSequences[] = {
    // In a text the one character refused: the rest is taken.
    {"TextWithARefusedCharacter",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DLOGRDCOMPM", QStringLiteral("LOJA 2")},
     openDistributor,
     DISTRIBUTOR_FIELD(txtDLOGRDCOMPM),
     kDistributorRows,
     "DLOGRDCOMPM",
     TypedSequenceCase::AtEnd,
     QStringLiteral(" A\u00acB C"),
     true,
     false,
     QStringLiteral("LOJA 2 AB C"),
     TypedSequenceCase::None,
     {},
     QStringLiteral("LOJA 2 AB C")},
    // A telephone typed with its 0 is refused whole; typed again without it after deleting the
    // old number, as the words say, it is stored whole.
    {"TelephoneWithItsZeroThenWithout",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNTELFN),
     kDistributorRows,
     "NTELFN",
     TypedSequenceCase::AtStart,
     QStringLiteral("033334444"),
     true,
     true,
     QStringLiteral("34567890"),
     TypedSequenceCase::Delete,
     QStringLiteral("33334444"),
     QStringLiteral("33334444")},
    {"TelephoneWithItsZeroThenWithoutOverTheValue",
     storeDistributor,
     {},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNTELFN),
     kDistributorRows,
     "NTELFN",
     TypedSequenceCase::OverAll,
     QStringLiteral("033334444"),
     true,
     true,
     QStringLiteral("34567890"),
     TypedSequenceCase::Delete,
     QStringLiteral("33334444"),
     QStringLiteral("33334444")},
    {"StreetNumberWithASignThenWithout",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "NLOGRD", 250},
     openDistributor,
     DISTRIBUTOR_FIELD(txtNLOGRD),
     kDistributorRows,
     "NLOGRD",
     TypedSequenceCase::AtEnd,
     QStringLiteral("-12"),
     true,
     true,
     QStringLiteral("250"),
     TypedSequenceCase::Delete,
     QStringLiteral("12"),
     QStringLiteral("12")},
};

INSTANTIATE_TEST_SUITE_P(Distributor, TypedSequenceSave,
                         ::testing::Combine(::testing::ValuesIn(kDistributorSequences),
                                            ::testing::ValuesIn(kTypingPaces)),
                         TypedSequenceName());

// The Responsável's telephone entered by Tab, its whole number selected by the program: a "("
// refused, then a new number typed a key a second, each key refused with it; every way of saving
// tells the entry once and stores nothing, and never says "Sucesso" over the number not taken.
// Saved again, the number the field kept.
class SelectedOnTab : public HeldFixture, public ::testing::WithParamInterface<SaveWay> {};

TEST_P(SelectedOnTab, ARefusedEntryIsToldAtEverySave) {
    const SaveWay way = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(storeResponsible, {}, kResponsibleRows);
    const HeldScene scene = openResponsible(*this);
    changeOther(scene);
    QLineEdit* field = qobject_cast<QLineEdit*>(people().block->txtNTELFN);
    ASSERT_NE(field, nullptr);
    focus(field);
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), field);
    ASSERT_EQ(field->selectedText(), field->displayText()) << "the number is not selected";
    const QString shown = field->displayText();

    typeAtPace(field, QStringLiteral("("), 1000);
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "the \"(\" was not refused";
    typeAtPace(field, QStringLiteral("11998765432"), 1000);
    EXPECT_EQ(field->displayText().toStdString(), shown.toStdString());

    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessageContaining(kToldAtTheSave);
    saveBy(way, ui::formOf(field), scene.ok, menus);
    dialogs->verifyDone();
    expectKeptBut(before, read(QString::fromLatin1(kResponsibleRows)), QString());

    saveScene(scene, Press::Mouse);
    const StoredRows after = read(QString::fromLatin1(kResponsibleRows));
    expectKeptBut(before, after, QStringLiteral("DRESPN"));
}

INSTANTIATE_TEST_SUITE_P(ResponsibleTelephone, SelectedOnTab,
                         ::testing::Values(SaveWay::OkClicked, SaveWay::AltO, SaveWay::Enter,
                                           SaveWay::KeypadEnter, SaveWay::CloseButton,
                                           SaveWay::Continuar),
                         [](const auto& info) { return std::string(saveWayName(info.param)); });

// The distributor's and the responsible person's number emptied with no complement: only the
// save's check refuses it.
const std::vector<CheckedLeaveCase> kStationCheckedSaves = {
    {"ResponsibleNumberWithoutAComplement",
     storeResponsible,
     {"TB_POSTORESPN", "DLOGRDCOMPM", QVariant()},
     openResponsible,
     PEOPLE_FIELD(block->txtNLOGRD),
     kResponsibleRows,
     "NLOGRD",
     QStringLiteral("\b-"),
     "",
     "Preenchimento Obrigatório do Número ou do Complemento",
     QStringLiteral("7"),
     QStringLiteral("7")},
    {"DistributorNumberWithoutAComplement",
     storeDistributor,
     {"TB_POSTODISTRFORNC", "DLOGRDCOMPM", QVariant()},
     openDistributor,
     []() -> QWidget* { return distributor().block->txtNLOGRD; },
     kDistributorRows,
     "NLOGRD",
     QStringLiteral("\b-"),
     "",
     "Preenchimento Obrigatório do Número ou do Complemento",
     QStringLiteral("7"),
     QStringLiteral("7")},
};

INSTANTIATE_TEST_SUITE_P(Station, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kStationCheckedSaves)),
                         RefusedEntryAtACheckedSaveName());

// The responsible person's and the contacts' checks: each names its field, which keeps the
// keyboard after the box, whichever way the save came.
const std::vector<FormCheckCase> kPeopleChecks = {
    {"ResponsibleIssuerEmptiedWithAnIdentity",
     storeResponsible,
     openResponsible,
     PEOPLE_FIELD(txtDRGORGAO),
     {},
     "Ao Preencher o Campo RG, é Obrigatório o Preenchimento do Órgão Expedidor.",
     QStringLiteral("SSPX"),
     kResponsibleRows,
     "DRGORGAO",
     QStringLiteral("SSPX")},
    {"ResponsibleNameEmptied",
     storeResponsible,
     openResponsible,
     PEOPLE_FIELD(txtDRESPN),
     {},
     "Preenchimento Obrigatório do Nome do Responsável.",
     QStringLiteral("ANA MARIA"),
     kResponsibleRows,
     "DRESPN",
     QStringLiteral("ANA MARIA")},
    {"ResponsibleIdentityEmptiedWithAnIssuer",
     storeResponsible,
     openResponsible,
     PEOPLE_FIELD(txtNRG),
     {},
     "Ao Preencher o Campo Órgão Expedidor, é Obrigatório o Preenchimento do Campo RG.",
     QStringLiteral("987654"),
     kResponsibleRows,
     "NRG",
     QStringLiteral("987654")},
    {"RoutineContactNameEmptied",
     storeContacts,
     openContacts,
     PEOPLE_FIELD(txtDNOMEROTNR),
     {},
     "Preenchimento Obrigatório do Nome do Contato Rotineiro.",
     QStringLiteral("MARIA"),
     kContactRows,
     "DNOMEROTNR",
     QStringLiteral("MARIA")},
    // A comma refused in the number after the issuer was emptied: told before the check.
    {"ResponsibleIssuerEmptiedThenACommaInTheNumber",
     storeResponsible,
     openResponsible,
     PEOPLE_FIELD(txtDRGORGAO),
     {},
     "Ao Preencher o Campo RG, é Obrigatório o Preenchimento do Órgão Expedidor.",
     QStringLiteral("SSPX"),
     kResponsibleRows,
     "DRGORGAO",
     QStringLiteral("SSPX"),
     PEOPLE_FIELD(block->txtNLOGRD),
     QStringLiteral("13,")},
    // A code of one digit: the code's own check, run again by the save, names it.
    {"ResponsibleAreaCodeOfOneDigit", storeResponsible, openResponsible,
     PEOPLE_FIELD(block->txtNDDD), QStringLiteral("1"), "DDD", QStringLiteral("9"),
     kResponsibleRows, "NDDD", QStringLiteral("19")},
};

INSTANTIATE_TEST_SUITE_P(People, FormCheckSave,
                         ::testing::ValuesIn(everySaveOf(kPeopleChecks, true)), FormCheckName());

// A number that keeps the value stored after a refused key: told by every way of saving.
const std::vector<TypedSequenceCase> kStationEntriesAsStored = {
    keptAsStored("ResponsibleNumber", storeResponsible, "TB_POSTORESPN", openResponsible,
                 PEOPLE_FIELD(block->txtNLOGRD), kResponsibleRows, "NLOGRD"),
    keptAsStored("DistributorNumber", storeDistributor, "TB_POSTODISTRFORNC", openDistributor,
                 DISTRIBUTOR_FIELD(txtNLOGRD), kDistributorRows, "NLOGRD"),
};

INSTANTIATE_TEST_SUITE_P(Station, RefusedEntryAsStored,
                         ::testing::ValuesIn(everySaveOf(kStationEntriesAsStored)),
                         RefusedEntryAsStoredName());
// A municipality typed into the distributor's list, of another CEP than the one shown, and Ok
// saved from the list, every way: one box, the keyboard in the CEP.
const std::vector<LeftToSaveCase> kDistributorLeftToSave = {
    {"DistributorMunicipalityOfAnotherCEP",
     storeDistributor,
     openDistributor,
     {{[]() -> QWidget* { return distributor().block->cmbNMUNCP; }, QStringLiteral("SAO PAULO")}},
     "CEP Inválido para o Município",
     DISTRIBUTOR_FIELD(txtCCEP),
     QStringLiteral("01001000"),
     kDistributorRows,
     "CCEP",
     QStringLiteral("1001000")},
};

INSTANTIATE_TEST_SUITE_P(Station, CheckLeftToSave,
                         ::testing::Combine(::testing::ValuesIn(kDistributorLeftToSave),
                                            ::testing::ValuesIn(kEveryWayToACheck)),
                         CheckLeftToSaveName());

// A box of the distributor's, then the operator elsewhere within the second.
const std::vector<BoxThenElsewhereCase> kDistributorBoxes = {
    {"Distributor", storeDistributor, openDistributor, DISTRIBUTOR_FIELD(txtDCONTT),
     "Preenchimento Obrigatório do Nome para Contato", kDistributorRows, "DRAZAOSOCIL", true},
};

INSTANTIATE_TEST_SUITE_P(Station, KeysAfterABox,
                         ::testing::ValuesIn(everyBoxThenElsewhere(kDistributorBoxes)),
                         KeysAfterABoxName());
INSTANTIATE_TEST_SUITE_P(Station, FirstClickAfterABox,
                         ::testing::Combine(::testing::ValuesIn(kDistributorBoxes),
                                            ::testing::ValuesIn(kEveryBoxKeepingTheForm)),
                         FirstClickAfterABoxName());
// (The responsible's Ok saves with nothing changed: only the distributor's shuts.)
INSTANTIATE_TEST_SUITE_P(Station, ChangeUndoneAtAPress,
                         ::testing::Combine(::testing::Values(kStationEntriesAsStored[1]),
                                            ::testing::ValuesIn(kEveryPressOfOk)),
                         RefusedEntryAsStoredName());

// A text dropped from another program's window (no window of the program active) that holds what
// a field of the statement cannot (a line break): the box that tells what was taken out is the
// form's, shown over it, and after its OK the form is in front with the keyboard in the field the
// text went into; the keys typed then go there, and Alt+O saves what the field shows.
struct DroppedFromAnotherProgram {
    const char* name;
    QLineEdit* (*box)(); // the box the text is dropped on: a text box, or a list's own box
    QString dropped;     // onto the emptied box
    QString typed;       // typed at once after the box
    QString shown;       // what the field then shows
    const char* column;
    // Whether the keyboard was left in another field of the form first (an emptied list is
    // refused as it is left: it keeps it).
    bool keyboardElsewhere;
};
void PrintTo(const DroppedFromAnotherProgram& c, std::ostream* os) {
    *os << c.name;
}

const DroppedFromAnotherProgram kDroppedFromAnotherProgram[] = {
    {"AddressWithALineBreak", [] { return qobject_cast<QLineEdit*>(people().block->txtDLOGRD); },
     QStringLiteral("RUA\nDAS FLORES"), QStringLiteral(" 2"), QStringLiteral("RUA DAS FLORES 2"),
     "DLOGRD", true},
    // (A line break at a name's end is a blank the name loses with another box.)
    {"MunicipalityWithASignItCannotHold", [] { return people().block->cmbNMUNCP->lineEdit(); },
     QStringLiteral("AMERI¬CANA"), QString(), QStringLiteral("AMERICANA"), "DMUNCPRESPN", false},
};

std::string droppedName(const ::testing::TestParamInfo<DroppedFromAnotherProgram>& info) {
    return info.param.name;
}

class DroppedFromAnotherProgramTest
    : public HeldFixture,
      public ::testing::WithParamInterface<DroppedFromAnotherProgram> {};

TEST_P(DroppedFromAnotherProgramTest, TheBoxIsTheFormsAndTheFieldKeepsTheKeyboard) {
    const DroppedFromAnotherProgram& c = GetParam();
    storeResponsible(*this);
    const HeldScene scene = openResponsible(*this);
    QLineEdit* box = c.box();
    ASSERT_NE(box, nullptr);
    QWidget* form = ui::formOf(box);
    // The field that has the keyboard as the operator types into the box (a list's own box: the
    // list).
    QWidget* field = box->focusProxy() ? box->focusProxy() : box;
    focus(field);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    // The operator then went to another program, and drags the text from its window onto the
    // field.
    if (c.keyboardElsewhere)
        focus(scene.other);
    QWidget other;
    other.setWindowTitle(QStringLiteral("Outro programa"));
    other.resize(320, 200);
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    settle();
    QApplication::setActiveWindow(nullptr);
    settle();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    dialogs->expectMessage(ui::kDroppedCharactersMessage, ui::Ok);
    QMimeData data;
    data.setText(c.dropped);
    const QPoint at(box->width() / 2, box->height() / 2);
    QDragEnterEvent entering(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &entering);
    QDragMoveEvent moving(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &moving);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    settle();
    dialogs->verifyDone();
    ASSERT_EQ(dialogs->shownOver().size(), 1U);
    EXPECT_EQ(dialogs->shownOver().front().data(), form) << "the box was not shown over the form";

    EXPECT_EQ(QApplication::activeWindow(), form->window());
    EXPECT_EQ(area->activeSubWindow(), qobject_cast<ui::Form*>(form)->subWindow());
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    settle();
    EXPECT_EQ(box->text().toStdString(), c.shown.toStdString());

    dialogs->expectMessage(scene.success);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    settle();
    dialogs->verifyDone();
    EXPECT_EQ(storedText(read(QString::fromLatin1(kResponsibleRows)), c.column).toStdString(),
              c.shown.toStdString());
}

INSTANTIATE_TEST_SUITE_P(People, DroppedFromAnotherProgramTest,
                         ::testing::ValuesIn(kDroppedFromAnotherProgram), droppedName);

// The distributor's and the responsible person's texts that are upper-cased as they are left,
// given in lower case and saved with the keyboard still in them, every way; or left without a
// leave by a drop from another program onto the company's or the person's name, which told its box
// and kept the keyboard there.
const LeftFieldCase kStationLeftFields[] = {
    {"DistributorContactTyped", storeDistributor, openDistributor, DISTRIBUTOR_FIELD(txtDCONTT),
     kDistributorRows, "DCONTT", QStringLiteral("maria souza"), Entry::Typed,
     QStringLiteral("MARIA SOUZA"), "DRAZAOSOCIL"},
    {"DistributorComplementDropped", storeDistributor, openDistributor,
     DISTRIBUTOR_FIELD(txtDLOGRDCOMPM), kDistributorRows, "DLOGRDCOMPM", QStringLiteral("sala 3"),
     Entry::Drop, QStringLiteral("SALA 3"), "DRAZAOSOCIL"},
    {"ResponsibleIssuerTyped", storeResponsible, openResponsible, PEOPLE_FIELD(txtDRGORGAO),
     kResponsibleRows, "DRGORGAO", QStringLiteral("detran"), Entry::Typed, QStringLiteral("DETRAN"),
     "DRESPN"},
    {"ResponsibleDistrictPasted", storeResponsible, openResponsible, PEOPLE_FIELD(block->txtDBAIRR),
     kResponsibleRows, "DBAIRR", QStringLiteral("vila são joão"), Entry::Paste,
     QStringLiteral("VILA SÃO JOÃO"), "DRESPN"},
};

INSTANTIATE_TEST_SUITE_P(Station, LeftFieldSave,
                         ::testing::Combine(::testing::ValuesIn(kStationLeftFields),
                                            ::testing::ValuesIn(kEveryWayToACheck)),
                         LeftFieldName());
INSTANTIATE_TEST_SUITE_P(Station, LeftFieldAfterADrop,
                         ::testing::Combine(::testing::ValuesIn(kStationLeftFields),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         LeftFieldName());

} // namespace

} // namespace veq::test
