#include "HeldFixture.h"

#include "forms/station/frmVurez.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/ValueRules.h"

#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using forms::station::frmVurez;

frmVurez& form() {
    return ui::instance<frmVurez>();
}

// A general data row the form saves as it is, and one service with its description.
void storeGeneralData(HeldFixture& f) {
    f.exec(QStringLiteral(
        "UPDATE TB_VUREZ SET ICLASSABNT = 1, QAREATERRN = 100, QAREACONST = 40, "
        "QAREAARLIVRE = 50, QFUNCNADMNS = 1, QFUNCNOPERC = 5, HINICIFUNCM = '06:00', "
        "HTERMNFUNCM = '22:00', NHORASJORNDDIA = 8, NDIASJORNDMES = 22, NDIASJORNDANO = 250, "
        "ILOCLZATIVD = 'R' WHERE NMUNCP = ? AND NSEQNC = ?"));
    f.exec(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, NCOMRCSERVC, "
                          "DCOMRCSERVC) VALUES (?, ?, '2026-03-15', 3, NULL)"));
}

HeldScene openGeneralData(HeldFixture& f) {
    auto& form = f.show<frmVurez>();
    click(form.cmdAlterar);
    return {form.cmdOk, form.txtQAREATERRN, QStringLiteral("500"),
            QStringLiteral("Dados Alterados com Sucesso.")};
}

const char* const kVurezRows = "SELECT * FROM TB_VUREZ";
const char* const kServiceRows = "SELECT * FROM TB_POSTOCOMRCSERVC ORDER BY NCOMRCSERVC";

const HeldCase kGeneralDataCases[] = {
    {"AreaWithAThirdDecimal",
     storeGeneralData,
     {"TB_VUREZ", "QAREACONST", 12.345},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Refused,
     "2 casas decimais",
     QStringLiteral("12,35"),
     "QAREACONST",
     12.35},
    {"AreaBelowItsSecondDecimal",
     storeGeneralData,
     {"TB_VUREZ", "QAREAARLIVRE", 0.004},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREAARLIVRE; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Refused,
     "2 casas decimais"},
    {"AreaWithTwoDecimals",
     storeGeneralData,
     {"TB_VUREZ", "QAREACONST", 7.05},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Kept},
    {"StaffWithAFraction",
     storeGeneralData,
     {"TB_VUREZ", "QFUNCNOPERC", 5.5},
     openGeneralData,
     []() -> QWidget* { return form().txtQFUNCNOPERC; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"HoursNegative",
     storeGeneralData,
     {"TB_VUREZ", "NHORASJORNDDIA", -8},
     openGeneralData,
     []() -> QWidget* { return form().txtNHORASJORNDDIA; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Refused,
     "Campo \"HORAS/DIA\": Este campo não aceita sinal"},
    {"StaffNull",
     storeGeneralData,
     {"TB_VUREZ", "QFUNCNADMNS", QVariant()},
     openGeneralData,
     []() -> QWidget* { return form().txtQFUNCNADMNS; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Kept},
    {"TimeWithSeconds",
     storeGeneralData,
     {"TB_VUREZ", "HINICIFUNCM", QStringLiteral("06:30:15")},
     openGeneralData,
     []() -> QWidget* { return form().mskHINICIFUNCM; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Kept},
    {"ClassWithoutAnOption",
     storeGeneralData,
     {"TB_VUREZ", "ICLASSABNT", 7},
     openGeneralData,
     []() -> QWidget* { return form().optClasse[0]; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Kept},
    {"ZoneWithoutAnOption",
     storeGeneralData,
     {"TB_VUREZ", "ILOCLZATIVD", QStringLiteral("X")},
     openGeneralData,
     []() -> QWidget* { return form().optLocAtiv[0]; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Kept},
    {"ServiceWithADescription",
     [](HeldFixture& f) {
         storeGeneralData(f);
         f.set(QStringLiteral("TB_POSTOCOMRCSERVC"), QStringLiteral("DCOMRCSERVC"),
               QStringLiteral("LAVAGEM A SECO"));
     },
     {},
     openGeneralData,
     []() -> QWidget* { return form().Check1[3]; },
     kServiceRows,
     "QAREATERRN",
     HeldOutcome::Kept},
    {"OtherServiceLongerThanItsBox",
     [](HeldFixture& f) {
         storeGeneralData(f);
         f.exec(QStringLiteral("INSERT INTO TB_POSTOCOMRCSERVC (NMUNCP, NSEQNC, AINFRM, "
                               "NCOMRCSERVC, DCOMRCSERVC) VALUES (?, ?, '2026-03-15', 17, ?)"),
                {QStringLiteral("SERVICO DE NOME MAIS LONGO QUE A CAIXA")});
     },
     {},
     // The description is closed to the alteration: kept as it was.
     openGeneralData,
     []() -> QWidget* { return form().txtDCOMRCSERVC; },
     kServiceRows,
     "QAREATERRN",
     HeldOutcome::Kept},

    {"EndTimeWithSeconds",
     storeGeneralData,
     {"TB_VUREZ", "HTERMNFUNCM", QStringLiteral("22:00:59")},
     openGeneralData,
     []() -> QWidget* { return form().mskHTERMNFUNCM; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Kept},
    {"DaysOfTheYearWithAFraction",
     storeGeneralData,
     {"TB_VUREZ", "NDIASJORNDANO", 250.5},
     openGeneralData,
     []() -> QWidget* { return form().txtNDOASJORNDANO; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"DaysOfTheMonthWithAFraction",
     storeGeneralData,
     {"TB_VUREZ", "NDIASJORNDMES", 22.5},
     openGeneralData,
     []() -> QWidget* { return form().txtNDIASJORNDMES; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Refused,
     "não aceita casas decimais"},
    {"BuiltAreaNegative",
     storeGeneralData,
     {"TB_VUREZ", "QAREACONST", -5.5},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREATERRN",
     HeldOutcome::Refused,
     "não aceita sinal"},
    {"ServiceWithoutABox",
     storeGeneralData,
     {"TB_POSTOCOMRCSERVC", "NCOMRCSERVC", 99},
     openGeneralData,
     []() -> QWidget* { return form().Check1[3]; },
     kServiceRows,
     "QAREATERRN",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kGeneralDataCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// Construída, a decimal, given a key it refuses over a selection (or none) and a digit.
const std::vector<RefusedKeyCase> kGeneralDataRefusedKeys = {
    {"BuiltAreaSecondDecimalMark",
     storeGeneralData,
     {"TB_VUREZ", "QAREACONST", 350.25},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREATERRN",
     ","},
    {"BuiltAreaSign",
     storeGeneralData,
     {"TB_VUREZ", "QAREACONST", 350.25},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREATERRN",
     "-"},
    {"BuiltAreaLetter",
     storeGeneralData,
     {"TB_VUREZ", "QAREACONST", 350.25},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREATERRN",
     "x"},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, RefusedKeySave,
                         ::testing::ValuesIn(everySelectionOf(kGeneralDataRefusedKeys)),
                         RefusedKeyName());

// The built area, a decimal, given nothing over its whole value.
const NothingGivenCase kGeneralDataNothingGiven[] = {
    {"BuiltArea",
     storeGeneralData,
     {"TB_VUREZ", "QAREACONST", 350.25},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREATERRN"},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, NothingGivenSave,
                         ::testing::Combine(::testing::ValuesIn(kGeneralDataNothingGiven),
                                            ::testing::ValuesIn(kEveryNothingGiven)),
                         NothingGivenName());

// Numbers typed as an operator types them, then saved.
const TypedSequenceCase kGeneralDataSequences[] = {
    // A whole number is its value: the zeros before it are no digits of it.
    {"LeadingZerosInAWholeNumber",
     storeGeneralData,
     {},
     openGeneralData,
     []() -> QWidget* { return form().txtQFUNCNADMNS; },
     kVurezRows,
     "QFUNCNADMNS",
     TypedSequenceCase::OverAll,
     QStringLiteral("00123"),
     false,
     false,
     QStringLiteral("123"),
     TypedSequenceCase::None,
     {},
     QStringLiteral("123")},
    // A sign refused with the digits typed with it; the number typed after deleting the value,
    // as the words say, is stored whole.
    {"SignedNumberThenTheNumber",
     storeGeneralData,
     {"TB_VUREZ", "QFUNCNOPERC", 250},
     openGeneralData,
     []() -> QWidget* { return form().txtQFUNCNOPERC; },
     kVurezRows,
     "QFUNCNOPERC",
     TypedSequenceCase::AtEnd,
     QStringLiteral("-12"),
     true,
     true,
     QStringLiteral("250"),
     TypedSequenceCase::Delete,
     QStringLiteral("12"),
     QStringLiteral("12")},
    {"SignedNumberThenTheNumberOverTheValue",
     storeGeneralData,
     {"TB_VUREZ", "QFUNCNOPERC", 250},
     openGeneralData,
     []() -> QWidget* { return form().txtQFUNCNOPERC; },
     kVurezRows,
     "QFUNCNOPERC",
     TypedSequenceCase::OverAll,
     QStringLiteral("-12"),
     true,
     true,
     QStringLiteral("250"),
     TypedSequenceCase::Delete,
     QStringLiteral("12"),
     QStringLiteral("12")},
    // A second decimal mark refused with its digit; the operator clicks where he types and goes
    // on with one mark.
    {"SecondDecimalMarkThenTheDigit",
     storeGeneralData,
     {},
     openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; },
     kVurezRows,
     "QAREACONST",
     TypedSequenceCase::OverAll,
     QStringLiteral("1,5,3"),
     true,
     true,
     QStringLiteral("1.5"),
     TypedSequenceCase::Click,
     QStringLiteral("3"),
     QStringLiteral("1.53")},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, TypedSequenceSave,
                         ::testing::Combine(::testing::ValuesIn(kGeneralDataSequences),
                                            ::testing::ValuesIn(kTypingPaces)),
                         TypedSequenceName());

// The staff count, whose total its LostFocus adds up: a total of zero is refused with a box and
// the focus given back to the administrative staff.
const std::vector<CheckedLeaveCase> kGeneralDataCheckedLeaves = {
    {"AdministrativeStaffWithNoOperationalStaff",
     storeGeneralData,
     {"TB_VUREZ", "QFUNCNOPERC", 0},
     openGeneralData,
     []() -> QWidget* { return form().txtQFUNCNADMNS; },
     kVurezRows,
     "QFUNCNADMNS",
     QStringLiteral("0,"),
     "Total de Funcionários Não Pode ser Zero",
     "Total de Funcionários Não Pode ser Zero",
     QStringLiteral("3"),
     QStringLiteral("3")},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, CheckedLeaveSave,
                         ::testing::ValuesIn(everyLeaveAndSave(kGeneralDataCheckedLeaves)),
                         CheckedLeaveName());
INSTANTIATE_TEST_SUITE_P(GeneralData, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kGeneralDataCheckedLeaves)),
                         RefusedEntryAtACheckedSaveName());

// No staff at all: the operator empties both counts to 0 and saves from the last, which adds them
// up as it is left: one box, the keyboard in the administrative staff.
const std::vector<LeftToSaveCase> kGeneralDataLeftToSave = {
    {"NoStaff",
     storeGeneralData,
     openGeneralData,
     {{[]() -> QWidget* { return form().txtQFUNCNADMNS; }, QStringLiteral("0")},
      {[]() -> QWidget* { return form().txtQFUNCNOPERC; }, QStringLiteral("0")}},
     "Total de Funcionários Não Pode ser Zero",
     []() -> QWidget* { return form().txtQFUNCNADMNS; },
     QStringLiteral("3"),
     kVurezRows,
     "QFUNCNADMNS",
     QStringLiteral("3")},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, CheckLeftToSave,
                         ::testing::Combine(::testing::ValuesIn(kGeneralDataLeftToSave),
                                            ::testing::ValuesIn(kEveryWayToACheck)),
                         CheckLeftToSaveName());

// A box of the general data's (its success keeps the form open), then the operator elsewhere within
// the second.
const std::vector<BoxThenElsewhereCase> kGeneralDataBoxes = {
    {"GeneralData", storeGeneralData, openGeneralData,
     []() -> QWidget* { return form().txtQAREACONST; }, "Área Construída", kVurezRows, "QAREATERRN",
     true},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, KeysAfterABox,
                         ::testing::ValuesIn(everyBoxThenElsewhere(kGeneralDataBoxes)),
                         KeysAfterABoxName());

// The opening and closing times.
const MaskedBoxCase kGeneralDataMaskedBoxes[] = {
    {"OpeningTime",
     storeGeneralData,
     {},
     openGeneralData,
     []() -> QWidget* { return form().mskHINICIFUNCM; },
     kVurezRows,
     "QAREATERRN",
     "HINICIFUNCM"},
    {"ClosingTime",
     storeGeneralData,
     {},
     openGeneralData,
     []() -> QWidget* { return form().mskHTERMNFUNCM; },
     kVurezRows,
     "QAREATERRN",
     "HTERMNFUNCM"},
};

INSTANTIATE_TEST_SUITE_P(GeneralData, MaskedBoxSave, ::testing::ValuesIn(kGeneralDataMaskedBoxes),
                         ListCaseName());

// The number of employees keeping the value stored after a refused comma: told by every way of
// saving, the chain's Continuar included.
const std::vector<TypedSequenceCase> kGeneralDataEntriesAsStored = {
    keptAsStored(
        "Employees", storeGeneralData, "TB_VUREZ", openGeneralData,
        []() -> QWidget* { return form().txtQFUNCNOPERC; }, kVurezRows, "QFUNCNOPERC"),
};

INSTANTIATE_TEST_SUITE_P(GeneralData, RefusedEntryAsStored,
                         ::testing::ValuesIn(everySaveOf(kGeneralDataEntriesAsStored, true)),
                         RefusedEntryAsStoredName());

} // namespace

} // namespace veq::test
