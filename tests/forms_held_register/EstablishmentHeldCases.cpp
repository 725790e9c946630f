#include "EstablishmentEntry.h"
#include "HeldFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace veq::test {

namespace {

// Longer than any of the record's text boxes.
const QString kLongText =
    QStringLiteral("RUA DOUTOR JOAQUIM DE ALMEIDA PRADO E SILVA SOBRINHO DA COSTA NOVA DO SUL");

using reg::frmVEQ;
using reg::frmVEQCadast;

frmVEQCadast& establishment() {
    return ui::instance<frmVEQCadast>();
}

// A postal code of the statement's municipality, its eight digits.
QString postalCode(HeldFixture& f) {
    const db::Recordset codes =
        f.db().query(QStringLiteral("SELECT CCEP FROM CEP WHERE NMUNCP = ? ORDER BY CCEP"),
                     {HeldFixture::kMuncp});
    QString prefix = codes.at(0, 0).toString();
    prefix.replace(QLatin1Char('*'), QLatin1Char('0'));
    return prefix.leftJustified(8, QLatin1Char('0'));
}

// An establishment the record form saves as it is.
void storeEstablishment(HeldFixture& f) {
    f.openRegisterConnection();
    f.exec(QStringLiteral("UPDATE EMPRS SET DFANTS = 'POSTO', DLOGRD = 'RUA A', NLOGRD = 10, "
                          "DLOGRDCOMPM = NULL, DBAIRR = 'CENTRO', CCEP = ?, NDDD = 19, "
                          "NTELFN = 34567890, NTELEX = NULL, CCGC = 11222333000181, "
                          "ACADST = '2002-03-05', QLATTD = 231234, QLONGT = 463015, "
                          "DEMAIL = NULL, CSITU = 1 WHERE NMUNCP = ? AND NSEQNC = ?"),
           {postalCode(f).toLongLong()});
    f.exec(QStringLiteral("UPDATE TB_VUREZ SET IESTBL = 'R', DBANDR = 'BR', "
                          "AINICIATIVD = '2002-03-05', ALEVNT = '2020-01-01' WHERE NMUNCP = ? "
                          "AND NSEQNC = ?"));
}

HeldScene openEstablishment(HeldFixture& f) {
    auto& list = f.show<frmVEQ>();
    click(list.cmdAlterar);
    auto& form = establishment();
    return {form.cmkOk, form.txtDFANTS, QStringLiteral("POSTO NOVO"), QString(),
            QStringLiteral("Confirma Alterações?")};
}

const char* const kEstablishmentRows = "SELECT * FROM EMPRS JOIN TB_VUREZ USING (NMUNCP, NSEQNC)";

#define ESTABLISHMENT_FIELD(name) []() -> QWidget* { return establishment().name; }

const HeldCase kEstablishmentCases[] = {
    {"TelephoneOfTenDigits",
     storeEstablishment,
     {"EMPRS", "NTELFN", 1234567890LL},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtntelfnemprs),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "no máximo 9 algarismos"},
    {"FaxWithASign",
     storeEstablishment,
     {"EMPRS", "NTELEX", -12345678LL},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNFAX),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "apenas algarismos"},
    {"DistrictLongerThanItsBox",
     storeEstablishment,
     {"EMPRS", "DBAIRR", QStringLiteral("JARDIM DAS PALMEIRAS DO NOVO MUNDO")},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtDBAIRR),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "encurte-o"},
    {"PostalCodeBeyondItsMask",
     [](HeldFixture& f) {
         storeEstablishment(f);
         f.set(QStringLiteral("EMPRS"), QStringLiteral("CCEP"),
               (postalCode(f) + QLatin1Char('9')).toLongLong());
     },
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtCCEP),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "no máximo 8 algarismos"},
    {"LatitudeWithAFraction",
     storeEstablishment,
     {"EMPRS", "QLATTD", 231234.5},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtqLattd),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "tem casas decimais",
     QStringLiteral("231234"),
     "QLATTD",
     231234.0},
    {"StreetNumberWithAFraction",
     storeEstablishment,
     {"EMPRS", "NLOGRD", 10.5},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNLOGRD),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"ComplementNull",
     storeEstablishment,
     {"EMPRS", "DLOGRDCOMPM", QVariant()},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtDLOGRDCOMPM),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Kept},
    {"StartOfActivitiesOfItsOwnOnTheStatement",
     storeEstablishment,
     {"TB_VUREZ", "AINICIATIVD", QStringLiteral("2001-01-01")},
     openEstablishment,
     ESTABLISHMENT_FIELD(mskACADST),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Kept},
    {"BrandWithBlanksAround",
     storeEstablishment,
     {"TB_VUREZ", "DBANDR", QStringLiteral(" BR ")},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtDBANDR),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Kept},

    {"LongitudeWithAFraction",
     storeEstablishment,
     {"EMPRS", "QLONGT", 463015.25},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtqLongt),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "tem casas decimais"},
    {"StateRegistrationWithAFraction",
     storeEstablishment,
     {"EMPRS", "NINSCRESTDL", 123.5},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNINSCRESTDL),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"PreviousRegistrationWithLetters",
     storeEstablishment,
     {"TB_VUREZ", "NANPANTRR", QStringLiteral("SP12345678901")},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNANPANTRR),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "Este campo aceita apenas números"},
    {"CompanyNameLongerThanItsBox",
     storeEstablishment,
     {"EMPRS", "DRAZAOSOCIL", kLongText},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtDRAZAOSOCIL),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "encurte-o"},
    {"StreetLongerThanItsBox",
     storeEstablishment,
     {"EMPRS", "DLOGRD", kLongText},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtDLOGRD),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "encurte-o"},
    {"DddWithAFraction",
     storeEstablishment,
     {"EMPRS", "NDDD", 19.5},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtndddemprs),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"CnpjWithAFraction",
     storeEstablishment,
     {"EMPRS", "CCGC", 11222333000181.5},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtcCnpj),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "não aceita casas"},
    {"EmailLongerThanItsBox",
     storeEstablishment,
     {"EMPRS", "DEMAIL", kLongText},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtDEMAIL),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "encurte-o"},
    {"MunicipalRegistrationWithAFraction",
     storeEstablishment,
     {"EMPRS", "NINSCRMUNCP", 123.5},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNINSCRMUNCP),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"SurveyDateNull",
     storeEstablishment,
     {"TB_VUREZ", "ALEVNT", QVariant()},
     openEstablishment,
     ESTABLISHMENT_FIELD(mskALEVNT),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Checked,
     "Data de Levantamento"},
    {"KindWithoutAnOption",
     storeEstablishment,
     {"TB_VUREZ", "IESTBL", QStringLiteral("Z")},
     openEstablishment,
     ESTABLISHMENT_FIELD(Option1[0]),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Kept},
    {"AgencyRegistrationLongerThanItsBox",
     storeEstablishment,
     {"TB_VUREZ", "NANP", kLongText},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNANP),
     kEstablishmentRows,
     "DFANTS",
     HeldOutcome::Refused,
     "encurte-o"},
    {"TradeNameLongerThanItsBox",
     storeEstablishment,
     {"EMPRS", "DFANTS", kLongText},
     [](HeldFixture& f) {
         HeldScene scene = openEstablishment(f);
         scene.other = establishment().txtDBAIRR;
         scene.typed = QStringLiteral("VILA NOVA");
         return scene;
     },
     ESTABLISHMENT_FIELD(txtDFANTS),
     kEstablishmentRows,
     "",
     HeldOutcome::Refused,
     "encurte-o"},
};

INSTANTIATE_TEST_SUITE_P(Establishment, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// A new establishment typed whole, São Paulo chosen: a name of no municipality typed over it.
HeldScene openNewEstablishment(HeldFixture& f) {
    f.openRegisterConnection();
    auto& list = f.show<frmVEQ>();
    click(list.cmdIncluir);
    auto& form = establishment();
    typeNewEstablishment(form);
    return {form.cmkOk, form.txtDFANTS};
}

const TypedListCase kEstablishmentLists[] = {
    {"NewEstablishmentsMunicipality", [](HeldFixture&) {}, openNewEstablishment,
     [] { return establishment().cmbDMUNCP; },
     []() -> QAbstractButton* { return establishment().cmdCancelar; }, kEstablishmentRows},
};

INSTANTIATE_TEST_SUITE_P(Establishment, TypedListSave,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentLists),
                                            ::testing::ValuesIn(kEveryListLeft),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         TypedListName());

// Another town than the CEP's named over São Paulo.
ui::Form& enterAnotherTown(HeldFixture& f) {
    openNewEstablishment(f);
    QComboBox* list = establishment().cmbDMUNCP;
    focus(list);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    type(list, QStringLiteral("AMERICANA"));
    return establishment();
}

const GivingUpCase kEstablishmentGivenUp[] = {
    {"NewEstablishmentInAnotherTown", [](HeldFixture&) {}, enterAnotherTown,
     []() -> QAbstractButton* { return establishment().cmdCancelar; }, false, kEstablishmentRows},
};

INSTANTIATE_TEST_SUITE_P(Establishment, GivingUpSilently,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentGivenUp),
                                            ::testing::ValuesIn(kEveryGivingUp)),
                         GivingUpName());

// The establishment's telephone and fax: a first 0 refused wherever it is typed.
const TelephoneBoxCase kEstablishmentTelephones[] = {
    {"Telephone", storeEstablishment, "EMPRS", "NTELFN", openEstablishment,
     ESTABLISHMENT_FIELD(txtntelfnemprs), kEstablishmentRows, "DFANTS"},
    {"Fax", storeEstablishment, "EMPRS", "NTELEX", openEstablishment, ESTABLISHMENT_FIELD(txtNFAX),
     kEstablishmentRows, "DFANTS"},
};

INSTANTIATE_TEST_SUITE_P(Establishment, TelephoneZeroSave,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentTelephones),
                                            ::testing::ValuesIn(kTelephoneLengths)),
                         TelephoneCaseName());

// The establishment's masked boxes: a telephone, a fax, the CEP and the two dates.
const MaskedBoxCase kEstablishmentMaskedBoxes[] = {
    {"Telephone",
     storeEstablishment,
     {"EMPRS", "NTELFN", 934567890LL},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtntelfnemprs),
     kEstablishmentRows,
     "DFANTS",
     "NTELFN"},
    {"Fax",
     storeEstablishment,
     {"EMPRS", "NTELEX", 34567891LL},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNFAX),
     kEstablishmentRows,
     "DFANTS",
     "NTELEX"},
    {"PostalCode",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtCCEP),
     kEstablishmentRows,
     "DFANTS",
     "CCEP"},
    {"StartOfActivities",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(mskACADST),
     kEstablishmentRows,
     "DFANTS",
     "ACADST,AINICIATIVD"},
    {"SurveyDate",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(mskALEVNT),
     kEstablishmentRows,
     "DFANTS",
     "ALEVNT"},
};

INSTANTIATE_TEST_SUITE_P(Establishment, MaskedBoxSave,
                         ::testing::ValuesIn(kEstablishmentMaskedBoxes), ListCaseName());

// The street number, whose keys its own handler judges: a comma refused with the digits after it,
// a sign refused with its digits; the telephone dialled with its area code, its 0 refused with
// the digits after it. Typed again after acting as the words say, the number is stored whole.
const TypedSequenceCase kEstablishmentSequences[] = {
    {"StreetNumberWithDecimals",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNLOGRD),
     kEstablishmentRows,
     "NLOGRD",
     TypedSequenceCase::OverAll,
     QStringLiteral("12,50"),
     true,
     true,
     QStringLiteral("12"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("1250"),
     QStringLiteral("1250")},
    {"StreetNumberWithASignThenWithout",
     storeEstablishment,
     {"EMPRS", "NLOGRD", 250},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNLOGRD),
     kEstablishmentRows,
     "NLOGRD",
     TypedSequenceCase::AtEnd,
     QStringLiteral("-12"),
     true,
     true,
     QStringLiteral("250"),
     TypedSequenceCase::Delete,
     QStringLiteral("12"),
     QStringLiteral("12")},
    {"TelephoneDialledWithItsAreaCode",
     storeEstablishment,
     {"EMPRS", "NTELFN", 30567890},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtntelfnemprs),
     kEstablishmentRows,
     "NTELFN",
     TypedSequenceCase::OverAll,
     QStringLiteral("01134567890"),
     true,
     true,
     QStringLiteral("30567890"),
     TypedSequenceCase::Delete,
     QStringLiteral("34567890"),
     QStringLiteral("34567890")},
    // A telephone of eight digits pasted at its first place, shown in the last places once left,
    // then a mark refused with the digit after it.
    {"TelephonePastedThenAMark",
     storeEstablishment,
     {"EMPRS", "NTELFN", 30567890},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtntelfnemprs),
     kEstablishmentRows,
     "NTELFN",
     TypedSequenceCase::AtStart,
     QStringLiteral(",5"),
     true,
     true,
     QStringLiteral("34567891"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("34567892"),
     QStringLiteral("34567892"),
     QStringLiteral("34567891")},
    // The previous registration, digits kept as text: every zero typed is one of its eight
    // digits, and a digit beyond them is refused with words, never a zero dropped.
    {"PreviousRegistrationOneDigitTooMany",
     storeEstablishment,
     {"TB_VUREZ", "NANPANTRR", QStringLiteral("11111111")},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNANPANTRR),
     kEstablishmentRows,
     "NANPANTRR",
     TypedSequenceCase::OverAll,
     QStringLiteral("000012345"),
     true,
     true,
     QStringLiteral("00001234"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("00012345"),
     QStringLiteral("00012345")},
    {"PreviousRegistrationTwoDigitsTooMany",
     storeEstablishment,
     {"TB_VUREZ", "NANPANTRR", QStringLiteral("11111111")},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNANPANTRR),
     kEstablishmentRows,
     "NANPANTRR",
     TypedSequenceCase::OverAll,
     QStringLiteral("0000012345"),
     true,
     true,
     QStringLiteral("00000123"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("00012345"),
     QStringLiteral("00012345")},
    {"PreviousRegistrationWithItsZeros",
     storeEstablishment,
     {"TB_VUREZ", "NANPANTRR", QStringLiteral("11111111")},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNANPANTRR),
     kEstablishmentRows,
     "NANPANTRR",
     TypedSequenceCase::OverAll,
     QStringLiteral("00012345"),
     false,
     false,
     QStringLiteral("00012345"),
     TypedSequenceCase::None,
     QString(),
     QString()},
};

INSTANTIATE_TEST_SUITE_P(Establishment, TypedSequenceSave,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentSequences),
                                            ::testing::ValuesIn(kTypingPaces)),
                         TypedSequenceName());

// A mark typed into a whole number, then something that is no act in the field before the digits
// after it.
INSTANTIATE_TEST_SUITE_P(
    Establishment, RefusedEntryBetween,
    ::testing::Combine(::testing::Values(sequenceNamed(kEstablishmentSequences,
                                                       "StreetNumberWithDecimals")),
                       ::testing::ValuesIn(everyBetween()), ::testing::ValuesIn(kBetweenPaces)),
    RefusedEntryBetweenName());

// The same mark, and a digit beyond a number kept as text, the form then minimised or behind
// another as it is saved (typed after a change, so that every way of saving saves).
INSTANTIATE_TEST_SUITE_P(
    Establishment, RefusedEntryUnseen,
    ::testing::Combine(::testing::Values(sequenceNamed(kEstablishmentSequences,
                                                       "StreetNumberWithDecimals"),
                                         sequenceNamed(kEstablishmentSequences,
                                                       "PreviousRegistrationOneDigitTooMany")),
                       ::testing::ValuesIn(kEveryUnseenSave)),
    RefusedEntryUnseenName());

// A mark in the street number, the telephone's first 0: a paste, a drop or a middle-click that
// puts nothing in, then the rest of the number, saved every way.
INSTANTIATE_TEST_SUITE_P(
    Establishment, RefusedEntryGivenNothing,
    ::testing::Combine(
        ::testing::Values(sequenceNamed(kEstablishmentSequences, "StreetNumberWithDecimals"),
                          sequenceNamed(kEstablishmentSequences, "TelephoneDialledWithItsAreaCode"),
                          sequenceNamed(kEstablishmentSequences, "TelephonePastedThenAMark")),
        ::testing::ValuesIn(kEveryGivingNothing), ::testing::ValuesIn(kEverySaveInSight)),
    RefusedEntryGivenNothingName());

// A mark typed over the whole street number, refused with the value still selected: an empty text
// or a blank dropped on the selection, or a blank pasted over it, changes nothing and ends
// nothing; the rest of the number is refused with the mark, and the save stores the number kept.
const TypedSequenceCase kStreetNumberMarkOverItsValue = {"StreetNumberMarkOverItsValue",
                                                         storeEstablishment,
                                                         {"EMPRS", "NLOGRD", 250},
                                                         openEstablishment,
                                                         ESTABLISHMENT_FIELD(txtNLOGRD),
                                                         kEstablishmentRows,
                                                         "NLOGRD",
                                                         TypedSequenceCase::OverAll,
                                                         QStringLiteral(",50"),
                                                         true,
                                                         true,
                                                         QStringLiteral("250"),
                                                         TypedSequenceCase::SelectAll,
                                                         QStringLiteral("50"),
                                                         QStringLiteral("50")};

INSTANTIATE_TEST_SUITE_P(EstablishmentOverItsValue, RefusedEntryGivenNothing,
                         ::testing::Combine(::testing::Values(kStreetNumberMarkOverItsValue),
                                            ::testing::Values(GivesNothing::DropOfNothing,
                                                              GivesNothing::DropOfABlank,
                                                              GivesNothing::PasteOfABlank),
                                            ::testing::ValuesIn(kEverySaveInSight)),
                         RefusedEntryGivenNothingName());

// The pasted telephone with nothing between: the box re-written as the save leaves it is no act
// of the operator's, and every way of saving tells the mark.
INSTANTIATE_TEST_SUITE_P(
    EstablishmentAlone, RefusedEntryGivenNothing,
    ::testing::Combine(
        ::testing::Values(sequenceNamed(kEstablishmentSequences, "TelephonePastedThenAMark")),
        ::testing::Values(GivesNothing::NothingBetween), ::testing::ValuesIn(kEverySaveInSight)),
    RefusedEntryGivenNothingName());

// The street number, the area code, the CNPJ and the state registration given nothing over
// their whole value.
const NothingGivenCase kEstablishmentNothingGiven[] = {
    {"StreetNumber",
     storeEstablishment,
     {"EMPRS", "NLOGRD", 2507},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNLOGRD),
     kEstablishmentRows,
     "DFANTS"},
    {"AreaCode",
     storeEstablishment,
     {"EMPRS", "NDDD", 19},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtndddemprs),
     kEstablishmentRows,
     "DFANTS"},
    {"Cnpj",
     storeEstablishment,
     {"EMPRS", "CCGC", 11222333000181LL},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtcCnpj),
     kEstablishmentRows,
     "DFANTS",
     true},
    {"StateRegistration",
     storeEstablishment,
     {"EMPRS", "NINSCRESTDL", 110042490114LL},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNINSCRESTDL),
     kEstablishmentRows,
     "DFANTS"},
};

INSTANTIATE_TEST_SUITE_P(Establishment, NothingGivenSave,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentNothingGiven),
                                            ::testing::ValuesIn(kEveryNothingGiven)),
                         NothingGivenName());

// The street number and the state registration typed with thousands separators: the record's
// checks (a registration of zero is wrong) and its row read the number.
const TypedNumberCase kEstablishmentTypedNumbers[] = {
    {"StreetNumber", storeEstablishment, openEstablishment, ESTABLISHMENT_FIELD(txtNLOGRD),
     kEstablishmentRows, "NLOGRD", QStringLiteral("1.234"), QStringLiteral("1234")},
    {"StateRegistration", storeEstablishment, openEstablishment,
     ESTABLISHMENT_FIELD(txtNINSCRESTDL), kEstablishmentRows, "NINSCRESTDL",
     QStringLiteral("110.042.490.114"), QStringLiteral("110042490114")},
};

INSTANTIATE_TEST_SUITE_P(Establishment, TypedNumberSave,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentTypedNumbers),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         TypedNumberName());

// The coordinates and the CNPJ, which their own handlers show one way once left and another as
// they get the focus: a sign refused before a coordinate, a letter after a CNPJ, the rest refused
// with it; then the field left by Tab and come back to by Shift+Tab, and saved every way.
const TypedSequenceCase kEstablishmentShownTwoWays[] = {
    {"LatitudeWithASign",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtqLattd),
     kEstablishmentRows,
     "QLATTD",
     TypedSequenceCase::OverAll,
     QStringLiteral("-224531"),
     true,
     true,
     QStringLiteral("231234"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("224532"),
     QStringLiteral("224532")},
    {"LongitudeWithASign",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtqLongt),
     kEstablishmentRows,
     "QLONGT",
     TypedSequenceCase::OverAll,
     QStringLiteral("-463020"),
     true,
     true,
     QStringLiteral("463015"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("463021"),
     QStringLiteral("463021")},
    {"CnpjThenALetter",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtcCnpj),
     kEstablishmentRows,
     "CCGC",
     TypedSequenceCase::OverAll,
     QStringLiteral("11444777000161x1"),
     true,
     true,
     QStringLiteral("11444777000161"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("11222333000181"),
     QStringLiteral("11222333000181")},
};

INSTANTIATE_TEST_SUITE_P(Establishment, RefusedEntryLeftAndBack,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentShownTwoWays),
                                            ::testing::ValuesIn(kEverySaveWay),
                                            ::testing::ValuesIn(kEveryComingBack)),
                         RefusedEntryLeftAndBackName());

// A CNPJ whose check digits are wrong, saved again and again: each save refuses it, and the box
// shows its fourteen digits, with the display mask put on them once when it is left, however
// many saves it refused. Corrected, the CNPJ is stored.
class CnpjRefusedBySaves : public HeldFixture, public ::testing::WithParamInterface<SaveWay> {};

TEST_P(CnpjRefusedBySaves, ShowsItsMaskOnce) {
    const SaveWay way = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    storeAndRead(storeEstablishment, {}, kEstablishmentRows);
    const HeldScene scene = openEstablishment(*this);
    QLineEdit* field = establishment().txtcCnpj;
    focus(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeAtPace(field, QStringLiteral("12345678000194"), 50);
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    const QString masked = QStringLiteral("12.345.678/0001-94");
    ASSERT_EQ(field->text().toStdString(), masked.toStdString());

    // The refusal's box is the active window while it shows; the window system gives the keys
    // back to the frame once it is gone.
    QWidget box;
    box.setWindowTitle(QStringLiteral("VEQ"));
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        settle();
    };
    for (int save = 0; save < 3; ++save) {
        if (asksFirst(way))
            dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
        dialogs->expectMessage(QStringLiteral("Preenchimento Incorreto do código de CNPJ"))
            .whileShown([&] {
                box.show();
                activate(&box);
            });
        saveBy(way, ui::formOf(field), scene.ok, menus);
        dialogs->verifyDone();
        box.hide();
        activate(field->window());
        ASSERT_EQ(QApplication::focusWidget(), field);
        // In the box, the digits as typed or as shown; left, as shown.
        EXPECT_TRUE(field->text() == masked || field->text() == QStringLiteral("12345678000194"))
            << field->text().toStdString();
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
        EXPECT_EQ(field->text().toStdString(), masked.toStdString());
        focus(field);
    }

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeAtPace(field, QStringLiteral("11444777000161"), 50);
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(read(QStringLiteral("SELECT CCGC FROM EMPRS")).values.at(0).at(0).toString(),
              QStringLiteral("11444777000161"));
}

INSTANTIATE_TEST_SUITE_P(Establishment, CnpjRefusedBySaves, ::testing::ValuesIn(kEverySaveWay),
                         [](const auto& info) { return std::string(saveWayName(info.param)); });

// The latitude's check refuses a value of five digits, the fax's a number of four, the state
// registration's a number of zeros, the save's a number left empty with no complement: a key
// refused there, then every leave the check refuses and every way of saving.
const std::vector<CheckedLeaveCase> kEstablishmentCheckedLeaves = {
    {"Latitude",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtqLattd),
     kEstablishmentRows,
     "QLATTD",
     QStringLiteral("22453,"),
     "Preenchimento da Latitude Incorreto",
     "Preenchimento da Latitude Incorreto",
     QStringLiteral("224531"),
     QStringLiteral("224531")},
    {"Fax",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNFAX),
     kEstablishmentRows,
     "NTELEX",
     QStringLiteral("3456x"),
     "Preenchimento Incorreto do FAX",
     "Preenchimento Incorreto do FAX",
     QStringLiteral("34567891"),
     QStringLiteral("34567891")},
    {"StateRegistration",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNINSCRESTDL),
     kEstablishmentRows,
     "NINSCRESTDL",
     QStringLiteral("00x"),
     "Preenchimento Incorreto da Inscrição Estadual",
     "Preenchimento Incorreto da Inscrição Estadual",
     QStringLiteral("123"),
     QStringLiteral("123")},
    // With no complement (stored as none, shown as one blank), the number emptied: only the
    // save's check refuses it.
    {"NumberWithoutAComplement",
     storeEstablishment,
     {},
     openEstablishment,
     ESTABLISHMENT_FIELD(txtNLOGRD),
     kEstablishmentRows,
     "NLOGRD",
     QStringLiteral("\b,"),
     "",
     "Preencher Número do Logradouro ou Complemento",
     QStringLiteral("7"),
     QStringLiteral("7")},
};

INSTANTIATE_TEST_SUITE_P(Establishment, CheckedLeaveSave,
                         ::testing::ValuesIn(everyLeaveAndSave(kEstablishmentCheckedLeaves)),
                         CheckedLeaveName());
INSTANTIATE_TEST_SUITE_P(Establishment, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kEstablishmentCheckedLeaves)),
                         RefusedEntryAtACheckedSaveName());

// The street number keeping the value stored after a refused comma: told by every way of saving.
const std::vector<TypedSequenceCase> kEstablishmentEntriesAsStored = {
    keptAsStored("StreetNumber", storeEstablishment, "EMPRS", openEstablishment,
                 ESTABLISHMENT_FIELD(txtNLOGRD), kEstablishmentRows, "NLOGRD"),
};

INSTANTIATE_TEST_SUITE_P(Establishment, RefusedEntryAsStored,
                         ::testing::ValuesIn(everySaveOf(kEstablishmentEntriesAsStored)),
                         RefusedEntryAsStoredName());

// A check's box of the record's, then the operator elsewhere within the second (the record shows
// no box when its save passes).
const std::vector<BoxThenElsewhereCase> kEstablishmentBoxes = {
    {"Establishment", storeEstablishment, openEstablishment, ESTABLISHMENT_FIELD(txtDRAZAOSOCIL),
     "Preenchimento Obrigatório da Razão Social", kEstablishmentRows, "DFANTS", false},
};

INSTANTIATE_TEST_SUITE_P(Establishment, KeysAfterABox,
                         ::testing::ValuesIn(everyBoxThenElsewhere(kEstablishmentBoxes)),
                         KeysAfterABoxName());
INSTANTIATE_TEST_SUITE_P(Establishment, FirstClickAfterABox,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentBoxes),
                                            ::testing::ValuesIn(kEveryBoxKeepingTheForm)),
                         FirstClickAfterABoxName());

// The record's texts that are upper-cased as they are left, given in lower case and saved with
// the keyboard still in them, every way; or left without a leave by a drop from another program
// onto the fantasy name, which told its box and kept the keyboard there.
const LeftFieldCase kEstablishmentLeftFields[] = {
    {"StreetTyped", storeEstablishment, openEstablishment, ESTABLISHMENT_FIELD(txtDLOGRD),
     kEstablishmentRows, "DLOGRD", QStringLiteral("rua das flores"), Entry::Typed,
     QStringLiteral("RUA DAS FLORES"), "DFANTS"},
    {"DistrictPasted", storeEstablishment, openEstablishment, ESTABLISHMENT_FIELD(txtDBAIRR),
     kEstablishmentRows, "DBAIRR", QStringLiteral("jardim américa"), Entry::Paste,
     QStringLiteral("JARDIM AMÉRICA"), "DFANTS"},
    {"FlagDropped", storeEstablishment, openEstablishment, ESTABLISHMENT_FIELD(txtDBANDR),
     kEstablishmentRows, "DBANDR", QStringLiteral("ipiranga"), Entry::Drop,
     QStringLiteral("IPIRANGA"), "DFANTS"},
};

INSTANTIATE_TEST_SUITE_P(Establishment, LeftFieldSave,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentLeftFields),
                                            ::testing::ValuesIn(kEveryWayToACheck)),
                         LeftFieldName());
INSTANTIATE_TEST_SUITE_P(Establishment, LeftFieldAfterADrop,
                         ::testing::Combine(::testing::ValuesIn(kEstablishmentLeftFields),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         LeftFieldName());

// A field the record shows one way for editing and another once left: a coordinate (its digits,
// "231234", and "23:12:34") and the CNPJ (its digits, and with its mask). Entered with a click,
// nothing changed, Ok pressed (Alt+O, Enter, a click on Ok shut): nothing is saved nor said, and
// the field keeps the keyboard, shown as for editing, never re-written while it has it; pressed
// again, the same. Left by Tab it shows what it showed before; the record saved after another
// change stores it as it was.
struct ShownTwoWays {
    const char* name;
    QLineEdit* (*field)();
    QString shown;   // once left
    QString editing; // as the operator enters it
    int maxLength;   // while entered
};
void PrintTo(const ShownTwoWays& c, std::ostream* os) {
    *os << c.name;
}

const ShownTwoWays kShownTwoWays[] = {
    {"Latitude", []() -> QLineEdit* { return establishment().txtqLattd; },
     QStringLiteral("23:12:34"), QStringLiteral("231234"), 6},
    {"Longitude", []() -> QLineEdit* { return establishment().txtqLongt; },
     QStringLiteral("46:30:15"), QStringLiteral("463015"), 6},
    {"Cnpj", []() -> QLineEdit* { return establishment().txtcCnpj; },
     QStringLiteral("11.222.333/0001-81"), QStringLiteral("11222333000181"), -1},
};

class LeftAlone : public HeldFixture,
                  public ::testing::WithParamInterface<std::tuple<ShownTwoWays, Press>> {};

TEST_P(LeftAlone, StaysAsItWasShownAndStored) {
    const auto& [c, how] = GetParam();
    const StoredRows before = storeAndRead(storeEstablishment, {}, kEstablishmentRows);
    const HeldScene scene = openEstablishment(*this);
    QLineEdit* field = c.field();
    ASSERT_EQ(field->text().toStdString(), c.shown.toStdString());
    clickAt(field, 2);
    ASSERT_EQ(QApplication::focusWidget(), field);
    ASSERT_EQ(field->text().toStdString(), c.editing.toStdString());
    ASSERT_FALSE(scene.ok->isEnabled());

    for (int pressed = 1; pressed <= 2; ++pressed) {
        SCOPED_TRACE("pressed " + std::to_string(pressed));
        press(scene.ok, field, how);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text().toStdString(), c.editing.toStdString());
        if (c.maxLength > 0) {
            EXPECT_EQ(field->maxLength(), c.maxLength);
        }
        EXPECT_FALSE(scene.ok->isEnabled());
        EXPECT_TRUE(establishment().isLoaded());
    }
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    EXPECT_EQ(field->text().toStdString(), c.shown.toStdString());
    EXPECT_FALSE(scene.ok->isEnabled());

    changeOther(scene);
    saveScene(scene, Press::Accelerator);
    EXPECT_TRUE(expectKeptBut(before, read(QString::fromLatin1(kEstablishmentRows)), "DFANTS"));
}

INSTANTIATE_TEST_SUITE_P(Establishment, LeftAlone,
                         ::testing::Combine(::testing::ValuesIn(kShownTwoWays),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// Nothing changed, the window closed with the keyboard in such a field: nothing is asked, and the
// record closes as it was.
class LeftAloneAndClosed : public HeldFixture,
                           public ::testing::WithParamInterface<ShownTwoWays> {};

TEST_P(LeftAloneAndClosed, ClosesWithoutAsking) {
    const ShownTwoWays& c = GetParam();
    const StoredRows before = storeAndRead(storeEstablishment, {}, kEstablishmentRows);
    openEstablishment(*this);
    clickAt(c.field(), 2);
    ASSERT_EQ(c.field()->text().toStdString(), c.editing.toStdString());
    clickTitleBarButton(&establishment(), QStyle::SC_TitleBarCloseButton);
    EXPECT_FALSE(establishment().isLoaded());
    expectKeptBut(before, read(QString::fromLatin1(kEstablishmentRows)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Establishment, LeftAloneAndClosed, ::testing::ValuesIn(kShownTwoWays),
                         ListCaseName());

} // namespace

} // namespace veq::test
