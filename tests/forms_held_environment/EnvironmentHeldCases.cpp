#include "HeldFixture.h"

#include "forms/environment/frmVurezEntrg.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using forms::environment::frmVurezEntrg;
using forms::environment::frmVurezPrevnAcidn;

const QString kLongText =
    QStringLiteral("EMPRESA DE ATENDIMENTO A EMERGENCIAS AMBIENTAIS DO INTERIOR PAULISTA"); // 68

// ---- accident prevention ----

frmVurezPrevnAcidn& prevention() {
    return ui::instance<frmVurezPrevnAcidn>();
}

// An outsourced emergency team with its company.
void storePrevention(HeldFixture& f) {
    f.exec(QStringLiteral(
        "INSERT INTO TB_POSTOPREVNACIDN (NMUNCP, NSEQNC, AINFRM, AAPRVC, NAUTOVISTR, AAUTOVISTR, "
        "SEQUPEEMERG, SEQUPEEMERGPROPR, SEQUPEEMERGTERCR, SEQUPEEMERGDISTR, DRAZAOSOCIL, DCONTT, "
        "DCARGO, NDDD, NTELFN, NCELLR, NPAGER, NDDDACINM, NTELFNACINM) VALUES (?, ?, "
        "'2026-03-15', '2020-01-02', 5, '2030-01-02', -1, 0, -1, 0, 'EMERG LTDA', 'ANA', "
        "'CHEFE', 11, 33334444, NULL, NULL, NULL, NULL)"));
}

HeldScene openPrevention(HeldFixture& f) {
    auto& form = f.show<frmVurezPrevnAcidn>();
    click(form.cmdAlterar);
    return {form.cmdOk, form.txtNAUTOVISTR, QStringLiteral("6"),
            QStringLiteral("Alterado com Sucesso.")};
}

const char* const kPreventionRows = "SELECT * FROM TB_POSTOPREVNACIDN";

#define PREVENTION_FIELD(name) []() -> QWidget* { return prevention().name; }

const HeldCase kPreventionCases[] = {
    {"CompanyTelephoneOfTenDigits",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NTELFN", 1133334444LL},
     openPrevention,
     PREVENTION_FIELD(mskNTELFN),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"MobileWithASign",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NCELLR", -987654321LL},
     openPrevention,
     PREVENTION_FIELD(mskNCELLR),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "apenas algarismos"},
    {"CompanyNameLongerThanItsBox",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "DRAZAOSOCIL", kLongText},
     openPrevention,
     PREVENTION_FIELD(txtDRAZAOSOCIL),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "encurte-o"},
    {"DddWithAFraction",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NDDD", 11.5},
     openPrevention,
     PREVENTION_FIELD(txtNDDD),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"AnswerOne",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "SEQUPEEMERG", 1},
     openPrevention,
     PREVENTION_FIELD(optSEQUPEEMERG[0]),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Kept},
    {"AnswerNull",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "SEQUPEEMERG", QVariant()},
     openPrevention,
     PREVENTION_FIELD(optSEQUPEEMERG[0]),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Kept},
    {"TeamFlagOne",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "SEQUPEEMERGTERCR", 1},
     openPrevention,
     PREVENTION_FIELD(chkSEQUPEEMERGTERCR),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Kept},
    {"OtherTeamsNull",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "SEQUPEEMERGPROPR", QVariant()},
     openPrevention,
     PREVENTION_FIELD(chkSEQUPEEMERGPROPR),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Kept},
    {"PagerNull",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NPAGER", QVariant()},
     openPrevention,
     PREVENTION_FIELD(mskNPAGER),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Kept},

    {"CallOutTelephoneOfTenDigits",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NTELFNACINM", 1133334444LL},
     openPrevention,
     PREVENTION_FIELD(mskNTELFNACINM),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"CallOutDddOfFiveDigits",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NDDDACINM", 12345},
     openPrevention,
     PREVENTION_FIELD(txtNDDDACINM),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "no máximo 4 algarismos"},
    {"ApprovalDateNull",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "AAPRVC", QVariant()},
     openPrevention,
     PREVENTION_FIELD(mskAAPRVC),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Checked,
     "Data da Aprovação"},
    {"InspectionValidityNull",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "AAUTOVISTR", QVariant()},
     openPrevention,
     PREVENTION_FIELD(mskAAUTOVISTR),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Checked,
     "Validade"},
    {"TwoTeams",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "SEQUPEEMERGDISTR", -1},
     openPrevention,
     PREVENTION_FIELD(chkSEQUPEEMERGTERCR),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "Campo \"Terceirizada\": Há mais de uma Equipe de Emergência marcada"},
    {"DistributorTeamNull",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "SEQUPEEMERGDISTR", QVariant()},
     openPrevention,
     PREVENTION_FIELD(chkSEQUPEEMERGDISTR),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Kept},
    {"ContactLongerThanItsBox",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "DCONTT", kLongText},
     openPrevention,
     PREVENTION_FIELD(txtDCONTT),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "encurte-o"},
    {"PositionLongerThanItsBox",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "DCARGO", kLongText},
     openPrevention,
     PREVENTION_FIELD(txtDCARGO),
     kPreventionRows,
     "NAUTOVISTR",
     HeldOutcome::Refused,
     "encurte-o"},
    {"InspectionNumberWithAFraction",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NAUTOVISTR", 5.5},
     [](HeldFixture& f) {
         HeldScene scene = openPrevention(f);
         scene.other = prevention().txtDCONTT;
         scene.typed = QStringLiteral("BIA");
         return scene;
     },
     PREVENTION_FIELD(txtNAUTOVISTR),
     kPreventionRows,
     "",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
};

// The mobile and the pager, kept as numbers, refuse a first 0 over a selection (or none), and
// the digit typed after it.
const std::vector<RefusedKeyCase> kPreventionRefusedKeys = {
    {"MobileLeadingZero",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NCELLR", 991112222LL},
     openPrevention,
     PREVENTION_FIELD(mskNCELLR),
     kPreventionRows,
     "NAUTOVISTR",
     "0"},
    {"PagerLeadingZero",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NPAGER", 12345678LL},
     openPrevention,
     PREVENTION_FIELD(mskNPAGER),
     kPreventionRows,
     "NAUTOVISTR",
     "0"},
};

INSTANTIATE_TEST_SUITE_P(AccidentPrevention, RefusedKeySave,
                         ::testing::ValuesIn(everySelectionOf(kPreventionRefusedKeys)),
                         RefusedKeyName());

INSTANTIATE_TEST_SUITE_P(AccidentPrevention, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kPreventionCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- delivery ----

frmVurezEntrg& delivery() {
    return ui::instance<frmVurezEntrg>();
}

void storeDelivery(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO, NRG, "
                          "IANEXO, NQUANT) VALUES (?, ?, '2026-03-15', 'JOSE', 'DIRETOR', "
                          "123456789, -1, 3)"));
}

HeldScene openDelivery(HeldFixture& f) {
    auto& form = f.show<frmVurezEntrg>();
    click(form.cmdAlterar);
    return {form.cmdOk, form.txtDNOME, QStringLiteral("MARIA"),
            QStringLiteral("Alterado com Sucesso.")};
}

const char* const kDeliveryRows = "SELECT * FROM TB_POSTOENTRG";

#define DELIVERY_FIELD(name) []() -> QWidget* { return delivery().name; }

const HeldCase kDeliveryCases[] = {
    {"AnnexAnswerOne",
     storeDelivery,
     {"TB_POSTOENTRG", "IANEXO", 1},
     openDelivery,
     DELIVERY_FIELD(optANEXO[0]),
     kDeliveryRows,
     "DNOME",
     HeldOutcome::Kept},
    // "Sim" without a quantity is the form's own refusal: nothing turns the answer into "Não".
    {"AnnexAnswerOneWithoutQuantity",
     [](HeldFixture& f) {
         storeDelivery(f);
         f.exec(QStringLiteral("UPDATE TB_POSTOENTRG SET IANEXO = 1, NQUANT = 0 WHERE NMUNCP = ? "
                               "AND NSEQNC = ?"));
     },
     {},
     openDelivery,
     DELIVERY_FIELD(optANEXO[0]),
     kDeliveryRows,
     "DNOME",
     HeldOutcome::Checked,
     "quantidade de anexos"},
    {"QuantityNullUnderNo",
     [](HeldFixture& f) {
         storeDelivery(f);
         f.exec(QStringLiteral("UPDATE TB_POSTOENTRG SET IANEXO = 0, NQUANT = NULL WHERE NMUNCP "
                               "= ? AND NSEQNC = ?"));
     },
     {},
     openDelivery,
     DELIVERY_FIELD(txtNQUANT),
     kDeliveryRows,
     "DNOME",
     HeldOutcome::Kept},
    {"IdentityWithAFraction",
     storeDelivery,
     {"TB_POSTOENTRG", "NRG", 12345.5},
     openDelivery,
     DELIVERY_FIELD(txtNRG),
     kDeliveryRows,
     "DNOME",
     HeldOutcome::Refused,
     "Campo \"RG\": Este campo não aceita casas"},
    {"PositionLongerThanItsBox",
     storeDelivery,
     {"TB_POSTOENTRG", "DCARGO", kLongText},
     openDelivery,
     DELIVERY_FIELD(txtDCARGO),
     kDeliveryRows,
     "DNOME",
     HeldOutcome::Refused,
     "encurte-o"},
    {"QuantityWithAFraction",
     storeDelivery,
     {"TB_POSTOENTRG", "NQUANT", 3.5},
     openDelivery,
     DELIVERY_FIELD(txtNQUANT),
     kDeliveryRows,
     "DNOME",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
};

INSTANTIATE_TEST_SUITE_P(Delivery, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kDeliveryCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// Every telephone, mobile and pager of accident prevention: a first 0 refused wherever it is
// typed.
const TelephoneBoxCase kPreventionTelephones[] = {
    {"CompanyTelephone", storePrevention, "TB_POSTOPREVNACIDN", "NTELFN", openPrevention,
     PREVENTION_FIELD(mskNTELFN), kPreventionRows, "NAUTOVISTR"},
    {"Mobile", storePrevention, "TB_POSTOPREVNACIDN", "NCELLR", openPrevention,
     PREVENTION_FIELD(mskNCELLR), kPreventionRows, "NAUTOVISTR"},
    {"Pager", storePrevention, "TB_POSTOPREVNACIDN", "NPAGER", openPrevention,
     PREVENTION_FIELD(mskNPAGER), kPreventionRows, "NAUTOVISTR"},
    // With its area code, which a number needs.
    {"AccidentTelephone",
     [](HeldFixture& f) {
         storePrevention(f);
         f.set(QStringLiteral("TB_POSTOPREVNACIDN"), QStringLiteral("NDDDACINM"), 11);
     },
     "TB_POSTOPREVNACIDN", "NTELFNACINM", openPrevention, PREVENTION_FIELD(mskNTELFNACINM),
     kPreventionRows, "NAUTOVISTR"},
};

INSTANTIATE_TEST_SUITE_P(AccidentPrevention, TelephoneZeroSave,
                         ::testing::Combine(::testing::ValuesIn(kPreventionTelephones),
                                            ::testing::ValuesIn(kTelephoneLengths)),
                         TelephoneCaseName());

// Accident prevention's approval date and its company's mobile.
const MaskedBoxCase kPreventionMaskedBoxes[] = {
    {"ApprovalDate",
     storePrevention,
     {},
     openPrevention,
     PREVENTION_FIELD(mskAAPRVC),
     kPreventionRows,
     "NAUTOVISTR",
     "AAPRVC"},
    {"Mobile",
     storePrevention,
     {"TB_POSTOPREVNACIDN", "NCELLR", 987654321LL},
     openPrevention,
     PREVENTION_FIELD(mskNCELLR),
     kPreventionRows,
     "NAUTOVISTR",
     "NCELLR"},
};

INSTANTIATE_TEST_SUITE_P(AccidentPrevention, MaskedBoxSave,
                         ::testing::ValuesIn(kPreventionMaskedBoxes), ListCaseName());

// The accident prevention's inspection number emptied, the delivery's count of documents attached
// made none: the save's check refuses them.
const std::vector<CheckedLeaveCase> kEnvironmentCheckedSaves = {
    {"InspectionNumberEmptied",
     storePrevention,
     {},
     openPrevention,
     PREVENTION_FIELD(txtNAUTOVISTR),
     kPreventionRows,
     "NAUTOVISTR",
     QStringLiteral("\b-"),
     "",
     "Preenchimento Obrigatório do Número do Auto de Vistoria.",
     QStringLiteral("7"),
     QStringLiteral("7")},
    {"DocumentsAttachedOfNone",
     storeDelivery,
     {},
     openDelivery,
     DELIVERY_FIELD(txtNQUANT),
     kDeliveryRows,
     "NQUANT",
     QStringLiteral("0-"),
     "",
     "quantidade de anexos",
     QStringLiteral("2"),
     QStringLiteral("2")},
};

INSTANTIATE_TEST_SUITE_P(Environment, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kEnvironmentCheckedSaves)),
                         RefusedEntryAtACheckedSaveName());

// The delivery's name and its representative's role emptied, the quantity changed: each check
// names its field, which has the keyboard after the box with its form in front, however the save
// came (the main screen's Sair included), and the role typed at once is stored.
const std::vector<FormCheckCase> kDeliveryChecks = {
    {"DeliveryRoleEmptied",
     storeDelivery,
     openDelivery,
     DELIVERY_FIELD(txtDCARGO),
     {},
     "Preenchimento obrigatório do Cargo do Representante do Empreendimento",
     QStringLiteral("GERENTE X"),
     kDeliveryRows,
     "DCARGO",
     QStringLiteral("GERENTE X")},
    {"DeliveryNameEmptied",
     storeDelivery,
     openDelivery,
     DELIVERY_FIELD(txtDNOME),
     {},
     "Preenchimento obrigatório do campo Nome",
     QStringLiteral("MARIA"),
     kDeliveryRows,
     "DNOME",
     QStringLiteral("MARIA")},
    {"DeliveryRoleEmptiedThenALetterInTheQuantity",
     storeDelivery,
     openDelivery,
     DELIVERY_FIELD(txtDCARGO),
     {},
     "Preenchimento obrigatório do Cargo do Representante do Empreendimento",
     QStringLiteral("GERENTE X"),
     kDeliveryRows,
     "DCARGO",
     QStringLiteral("GERENTE X"),
     DELIVERY_FIELD(txtNQUANT),
     QStringLiteral("351x")},
};

INSTANTIATE_TEST_SUITE_P(Delivery, FormCheckSave,
                         ::testing::ValuesIn(everySaveOf(kDeliveryChecks, true)), FormCheckName());

} // namespace

} // namespace veq::test
