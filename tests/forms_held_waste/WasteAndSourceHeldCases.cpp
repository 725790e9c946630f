#include "HeldFixture.h"

#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezResduM.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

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
     "não aceita sinal"},
    {"QuantityWithTwoDecimals",
     storeWaste,
     {"TB_POSTORESDU", "QRESDU", 1.25},
     openWaste,
     WASTE_FIELD(txtQRESDU),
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
};

#undef WASTE_FIELD

INSTANTIATE_TEST_SUITE_P(Waste, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kWasteCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The same waste, its quantity the field to change (a kind of no entry has no description).
HeldScene openWasteQuantity(HeldFixture& f) {
    HeldScene scene = openWaste(f);
    scene.other = waste().txtQRESDU;
    scene.typed = QStringLiteral("4");
    return scene;
}

const CodedListCase kWasteLists[] = {
    {"Unit",
     storeWaste,
     openWaste,
     [] { return waste().txtCUNIDD; },
     "TB_POSTORESDU",
     "CUNIDDMEDDA",
     kWasteRows,
     "DRESDU",
     {{QStringLiteral("kg/mês"), 2408},
      {QStringLiteral("kg/ano"), 2404},
      {QStringLiteral("L/mês"), 2310},
      {QStringLiteral("L/ano"), 2311}},
     nullptr,
     9999},
    {"Storage",
     storeWaste,
     openWaste,
     [] { return waste().cmbARMZN; },
     "TB_POSTORESDU",
     "CDESTNRESDU",
     kWasteRows,
     "DRESDU",
     {},
     "SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU WHERE ISITCA = 'A' ORDER BY "
     "DDESTNRESDU",
     QStringLiteral("Z99")},
    {"Disposal",
     storeWaste,
     openWaste,
     [] { return waste().cmbDISPSFINAL; },
     "TB_POSTORESDU",
     "CDESTNRESDU1",
     kWasteRows,
     "DRESDU",
     {},
     "SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU WHERE ISITCA = 'D' AND DDESTNRESDU <> "
     "'Outra' ORDER BY DDESTNRESDU",
     QStringLiteral("Z99")},
};

INSTANTIATE_TEST_SUITE_P(Waste, CodedListSave, ::testing::ValuesIn(kWasteLists), ListCaseName());
INSTANTIATE_TEST_SUITE_P(Waste, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kWasteLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

const CodedListCase kWasteKeys[] = {
    // The kind is the row's key: shown, never changed by an alteration.
    {"Kind",
     storeWaste,
     openWasteQuantity,
     [] { return waste().cmbTIPORESDU; },
     "TB_POSTORESDU",
     "IRESDU",
     kWasteRows,
     "QRESDU",
     {},
     nullptr,
     QStringLiteral("X")},
};

INSTANTIATE_TEST_SUITE_P(WasteKeys, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kWasteKeys),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- liquid effluents: their quantity is the field to change ----

frmVurezEflntLiqdoM& effluent() {
    return ui::instance<frmVurezEflntLiqdoM>();
}

void storeEffluent(HeldFixture& f) {
    f.exec(
        QStringLiteral("INSERT INTO TB_POSTOEFLNTLIQDO (NMUNCP, NSEQNC, AINFRM, IEFLNTLIQDO, "
                       "QEFLNTLIQDO, NTRATM, NDISPSFINAL) SELECT ?, ?, '2026-03-15', 'D', 3, 111, "
                       "MIN(NDISPSFINAL) FROM DICNRDISPSFINAL WHERE NDISPSFINAL NOT IN (811, "
                       "812, 885)"));
}

HeldScene openEffluent(HeldFixture& f) {
    click(f.show<frmVurezEflntLiqdo>().cmdAlterar);
    return {effluent().cmdOk, effluent().txtQEFLNT, QStringLiteral("4"),
            QStringLiteral("Alterado com Sucesso")};
}

const char* const kEffluentRows = "SELECT * FROM TB_POSTOEFLNTLIQDO";

frmVurezRuidoM& noiseSource();
void storeNoiseSource(HeldFixture& f);
void storeOtherNoiseSource(HeldFixture& f);
HeldScene openNoiseSourceForItsQuantity(HeldFixture& f);

// The quantities shown with two decimals once left ("12," as "12,00"): a second comma refused with
// the digits after it stays refused as the field is left, and the save tells it once; typed again
// after selecting the number, the quantity is stored whole.
const TypedSequenceCase kQuantitySequences[] = {
    {"EffluentWithASecondComma",
     storeEffluent,
     {},
     openEffluent,
     []() -> QWidget* { return effluent().txtQEFLNT; },
     kEffluentRows,
     "QEFLNTLIQDO",
     TypedSequenceCase::OverAll,
     QStringLiteral("12,,50"),
     true,
     true,
     QStringLiteral("12"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("12,5"),
     QStringLiteral("12.5")},
    {"WasteWithASecondComma",
     storeWaste,
     {},
     openWaste,
     []() -> QWidget* { return waste().txtQRESDU; },
     kWasteRows,
     "QRESDU",
     TypedSequenceCase::OverAll,
     QStringLiteral("22,5,0"),
     true,
     true,
     QStringLiteral("22.5"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("22,05"),
     QStringLiteral("22.05")},
    // Zeros typed before the noise sources' quantity, which the field drops as it is left, then a
    // digit too many refused.
    {"NoiseSourcesWithZerosBeforeThemThenADigitTooMany",
     storeNoiseSource,
     {"TB_POSTORUIDO", "QFONTE", 7},
     openNoiseSourceForItsQuantity,
     []() -> QWidget* { return noiseSource().txtQFONTE; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     TypedSequenceCase::AtStart,
     QStringLiteral("00123456"),
     true,
     true,
     QStringLiteral("12347"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("12"),
     QStringLiteral("12")},
};

// At the fastest pace and the slowest.
INSTANTIATE_TEST_SUITE_P(Quantities, TypedSequenceSave,
                         ::testing::Combine(::testing::ValuesIn(kQuantitySequences),
                                            ::testing::Values(qint64{50}, qint64{3000})),
                         TypedSequenceName());

// A second mark, then something that is no act in the field before the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Quantities, RefusedEntryBetween,
    ::testing::Combine(::testing::Values(sequenceNamed(kQuantitySequences,
                                                       "EffluentWithASecondComma")),
                       ::testing::ValuesIn(everyBetween()), ::testing::ValuesIn(kBetweenPaces)),
    RefusedEntryBetweenName());

// The quantity re-written as the save leaves it is no act of the operator's: every way of saving
// tells the digit refused, with nothing between it and the next and with a paste of nothing.
INSTANTIATE_TEST_SUITE_P(
    Quantities, RefusedEntryGivenNothing,
    ::testing::Combine(
        ::testing::Values(sequenceNamed(kQuantitySequences,
                                        "NoiseSourcesWithZerosBeforeThemThenADigitTooMany")),
        ::testing::Values(GivesNothing::NothingBetween, GivesNothing::PasteOfNothing),
        ::testing::ValuesIn(kEverySaveInSight)),
    RefusedEntryGivenNothingName());

// The waste's quantity and the noise sources' quantity given nothing over their whole value.
const NothingGivenCase kQuantityNothingGiven[] = {
    {"WasteQuantity",
     storeWaste,
     {"TB_POSTORESDU", "QRESDU", 12.5},
     openWaste,
     []() -> QWidget* { return waste().txtQRESDU; },
     kWasteRows,
     "DRESDU"},
    {"NoiseSources",
     storeNoiseSource,
     {"TB_POSTORUIDO", "QFONTE", 250},
     openNoiseSourceForItsQuantity,
     []() -> QWidget* { return noiseSource().txtQFONTE; },
     "SELECT * FROM TB_POSTORUIDO",
     "HTERMNFUNCM"},
};

INSTANTIATE_TEST_SUITE_P(Quantities, NothingGivenSave,
                         ::testing::Combine(::testing::ValuesIn(kQuantityNothingGiven),
                                            ::testing::ValuesIn(kEveryNothingGiven)),
                         NothingGivenName());

// The noise sources' quantity typed with a thousands separator: its checks (above zero, at most
// 32767) and its row read 1234.
const TypedNumberCase kQuantityTypedNumbers[] = {
    {"NoiseSources", storeNoiseSource, openNoiseSourceForItsQuantity,
     []() -> QWidget* { return noiseSource().txtQFONTE; }, "SELECT * FROM TB_POSTORUIDO", "QFONTE",
     QStringLiteral("1.234"), QStringLiteral("1234")},
    {"NoiseSourcesOfTwelveThousand", storeNoiseSource, openNoiseSourceForItsQuantity,
     []() -> QWidget* { return noiseSource().txtQFONTE; }, "SELECT * FROM TB_POSTORUIDO", "QFONTE",
     QStringLiteral("12.345"), QStringLiteral("12345")},
    {"NoiseSourcesWithZerosBefore", storeNoiseSource, openNoiseSourceForItsQuantity,
     []() -> QWidget* { return noiseSource().txtQFONTE; }, "SELECT * FROM TB_POSTORUIDO", "QFONTE",
     QStringLiteral("007"), QStringLiteral("7")},
    {"EffluentInThousandsWithDecimals", storeEffluent, openEffluent,
     []() -> QWidget* { return effluent().txtQEFLNT; }, kEffluentRows, "QEFLNTLIQDO",
     QStringLiteral("1.234,5"), QStringLiteral("1234.5")},
    {"WasteInThousands", storeWaste, openWaste, []() -> QWidget* { return waste().txtQRESDU; },
     kWasteRows, "QRESDU", QStringLiteral("12.345"), QStringLiteral("12345")},
};

INSTANTIATE_TEST_SUITE_P(Quantities, TypedNumberSave,
                         ::testing::Combine(::testing::ValuesIn(kQuantityTypedNumbers),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         TypedNumberName());

// The noise sources' check refuses a quantity of zero as it is left, with a box, the focus given
// back, and empties it (the form's own check then says what is wrong with a zero or an empty
// quantity); the effluents' and the waste's, the field the only one changed, show it with its
// decimals ("0,00") and refuse it, and so does their form's check at the save.
const std::vector<CheckedLeaveCase> kQuantityCheckedLeaves = {
    {"NoiseSourcesOfZero",
     storeOtherNoiseSource,
     {},
     openNoiseSourceForItsQuantity,
     []() -> QWidget* { return noiseSource().txtQFONTE; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     QStringLiteral("0,"),
     "O valor da Quantidade deve ser Maior do que Zero",
     "da Quantidade",
     QStringLiteral("5"),
     QStringLiteral("5")},
    {"EffluentOfZero",
     storeEffluent,
     {},
     openEffluent,
     []() -> QWidget* { return effluent().txtQEFLNT; },
     kEffluentRows,
     "QEFLNTLIQDO",
     QStringLiteral("0-"),
     "",
     "O valor da Quantidade deve ser Maior do que Zero",
     QStringLiteral("5"),
     QStringLiteral("5")},
    {"WasteOfZero",
     storeEstopa,
     {},
     openEstopa,
     []() -> QWidget* { return waste().txtQRESDU; },
     kWasteRows,
     "QRESDU",
     QStringLiteral("0-"),
     "",
     "O valor da Quantidade deve ser Maior do que Zero",
     QStringLiteral("6"),
     QStringLiteral("6")},
    // A point after a zero separates no thousands: "0.51" is refused at the point, never stored
    // as 51 (nor "0.506" as 506); the decimals typed after the comma are stored.
    {"NoiseSourcesOfZeroThenAPoint",
     storeOtherNoiseSource,
     {},
     openNoiseSourceForItsQuantity,
     []() -> QWidget* { return noiseSource().txtQFONTE; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     QStringLiteral("0."),
     "O valor da Quantidade deve ser Maior do que Zero",
     "da Quantidade",
     QStringLiteral("502"),
     QStringLiteral("502")},
    {"EffluentOfZeroThenAPoint",
     storeEffluent,
     {},
     openEffluent,
     []() -> QWidget* { return effluent().txtQEFLNT; },
     kEffluentRows,
     "QEFLNTLIQDO",
     QStringLiteral("0."),
     "",
     "O valor da Quantidade deve ser Maior do que Zero",
     QStringLiteral("0,51"),
     QStringLiteral("0.51")},
    {"WasteOfZeroThenAPoint",
     storeEstopa,
     {},
     openEstopa,
     []() -> QWidget* { return waste().txtQRESDU; },
     kWasteRows,
     "QRESDU",
     QStringLiteral("0."),
     "",
     "O valor da Quantidade deve ser Maior do que Zero",
     QStringLiteral("0,5"),
     QStringLiteral("0.5")},
};

INSTANTIATE_TEST_SUITE_P(Quantities, CheckedLeaveSave,
                         ::testing::ValuesIn(everyLeaveAndSave(kQuantityCheckedLeaves)),
                         CheckedLeaveName());
INSTANTIATE_TEST_SUITE_P(Quantities, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kQuantityCheckedLeaves)),
                         RefusedEntryAtACheckedSaveName());

const CodedListCase kEffluentLists[] = {
    {"Treatment",
     storeEffluent,
     openEffluent,
     [] { return effluent().cmbSISTMTRATM; },
     "TB_POSTOEFLNTLIQDO",
     "NTRATM",
     kEffluentRows,
     "QEFLNTLIQDO",
     {},
     "SELECT NTRATM, DTRATM FROM DICNRTRATM WHERE NTRATM IN (111, 112, 113, 121, 122, 129, 131, "
     "132, 141, 142, 143, 145, 146, 210, 240, 299, 321, 331, 341, 361, 371, 381, 399, 539, 549, "
     "900) ORDER BY DTRATM",
     77},
    {"Disposal",
     storeEffluent,
     openEffluent,
     [] { return effluent().cmbDISPSFINAL; },
     "TB_POSTOEFLNTLIQDO",
     "NDISPSFINAL",
     kEffluentRows,
     "QEFLNTLIQDO",
     {},
     "SELECT NDISPSFINAL, DDISPSFINAL FROM DICNRDISPSFINAL WHERE NDISPSFINAL NOT IN (811, 812, "
     "885) ORDER BY DDISPSFINAL",
     88},
};

INSTANTIATE_TEST_SUITE_P(Effluents, CodedListSave, ::testing::ValuesIn(kEffluentLists),
                         ListCaseName());
INSTANTIATE_TEST_SUITE_P(Effluents, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kEffluentLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

const CodedListCase kEffluentKeys[] = {
    // The type is the row's key: shown, never changed by an alteration.
    {"Type",
     storeEffluent,
     openEffluent,
     [] { return effluent().cmbTIPOEFLNT; },
     "TB_POSTOEFLNTLIQDO",
     "IEFLNTLIQDO",
     kEffluentRows,
     "QEFLNTLIQDO",
     {},
     nullptr,
     QStringLiteral("X")},
};

INSTANTIATE_TEST_SUITE_P(EffluentKeys, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kEffluentKeys),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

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

// "Outros" with its description, the field before the quantity.
void storeOtherNoiseSource(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTORUIDO (NMUNCP, NSEQNC, AINFRM, IFONTE, "
                          "DFONTEOUTRO, QFONTE, HINICIFUNCM, HTERMNFUNCM, DMEDDACONTR) VALUES "
                          "(?, ?, '2026-03-15', 'O', 'MOTOR', 2, '08:00', '18:00', '0')"));
}

HeldScene openNoiseSource(HeldFixture& f) {
    click(f.show<frmVurezRuido>().cmdAlterar);
    return {noiseSource().cmdOk, noiseSource().txtQFONTE, QStringLiteral("3"),
            QStringLiteral("Alterado com Sucesso")};
}

// The quantity is the field the sequences are typed in: the end of the work changes beside it.
HeldScene openNoiseSourceForItsQuantity(HeldFixture& f) {
    click(f.show<frmVurezRuido>().cmdAlterar);
    return {noiseSource().cmdOk, noiseSource().mskHTERMNFUNCM, QStringLiteral("1900"),
            QStringLiteral("Alterado com Sucesso")};
}

// The noise sources' quantity the only field changed: Shift+Tab from it goes to Fechar, which its
// leave shuts as the record comes to count as changed (Cancelar opens instead), and the focus comes
// back to it. The field was never left: the digits typed next are refused with its refused entry,
// and every way of saving tells the entry first, then, saved again, says what is wrong with the
// zero it kept; neither stores anything. Typed anew, the quantity is stored.
class QuantityLeftForAButtonItShuts : public HeldFixture,
                                      public ::testing::WithParamInterface<SaveWay> {};

TEST_P(QuantityLeftForAButtonItShuts, KeepsTheRefusedEntryAndItsKeys) {
    const SaveWay way = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const char* const rows = "SELECT * FROM TB_POSTORUIDO";
    const StoredRows before = storeAndRead(storeNoiseSource, {}, rows);
    const HeldScene scene = openNoiseSource(*this);
    QLineEdit* field = noiseSource().txtQFONTE;
    focus(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeAtPace(field, QStringLiteral("0,"), 50);
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "the comma was not refused";
    ASSERT_TRUE(noiseSource().cmdFechar->isEnabled());

    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(noiseSource().cmdFechar->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(refusalShown().toStdString(), words.toStdString());
    typeAtPace(field, QStringLiteral("5"), 50);
    EXPECT_EQ(field->text().toStdString(), "0");
    EXPECT_TRUE(refusalShown().endsWith(ui::kHeldKeysWords)) << refusalShown().toStdString();

    saveRefused(way, scene, menus, field, kToldAtTheSave, before, rows);
    saveRefused(way, scene, menus, field, QStringLiteral("Maior do que Zero"), before, rows);

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeAtPace(field, QStringLiteral("5"), 50);
    saveScene(scene, Press::Mouse);
    EXPECT_TRUE(expectKeptBut(before, read(QString::fromLatin1(rows)), QStringLiteral("QFONTE")));
}

INSTANTIATE_TEST_SUITE_P(NoiseSources, QuantityLeftForAButtonItShuts,
                         ::testing::ValuesIn(kEverySaveWay),
                         [](const auto& info) { return std::string(saveWayName(info.param)); });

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
};

INSTANTIATE_TEST_SUITE_P(Sources, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kSourceCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// A noise source's starting time.
const MaskedBoxCase kSourceMaskedBoxes[] = {
    {"NoiseStart",
     storeNoiseSource,
     {},
     openNoiseSource,
     []() -> QWidget* { return noiseSource().mskHINICIFUNCM; },
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     "HINICIFUNCM"},
};

INSTANTIATE_TEST_SUITE_P(Sources, MaskedBoxSave, ::testing::ValuesIn(kSourceMaskedBoxes),
                         ListCaseName());

// The control measures: one, or several together, each combination a code of its own.
Entries controlMeasureEntries() {
    const QString layout = QStringLiteral("Adequação de Lay-out");
    const QString insulation = QStringLiteral("Isolamento Acústico");
    const QString replacement = QStringLiteral("Substituição de Equipamento");
    const QString base = QStringLiteral("Base Anti-Vibratória");
    const QString e = QStringLiteral(" e ");
    const QString comma = QStringLiteral(", ");
    return {{layout, layout},
            {insulation, insulation},
            {replacement, replacement},
            {base, base},
            {layout + e + insulation, QStringLiteral("12")},
            {layout + comma + insulation + e + replacement, QStringLiteral("123")},
            {layout + comma + insulation + comma + replacement + e + base, QStringLiteral("1234")},
            {layout + e + replacement, QStringLiteral("13")},
            {layout + comma + replacement + e + base, QStringLiteral("134")},
            {layout + e + base, QStringLiteral("14")},
            {layout + comma + insulation + e + base, QStringLiteral("124")},
            {insulation + e + replacement, QStringLiteral("23")},
            {insulation + e + base, QStringLiteral("24")},
            {insulation + comma + replacement + e + base, QStringLiteral("234")},
            {QStringLiteral("Outras"), QStringLiteral("9")},
            {QStringLiteral("Nenhuma"), QStringLiteral("0")}};
}

const CodedListCase kSourceLists[] = {
    {"NoiseControl", storeNoiseSource, openNoiseSource, [] { return noiseSource().cmbDMEDDACONTR; },
     "TB_POSTORUIDO", "DMEDDACONTR", "SELECT * FROM TB_POSTORUIDO", "QFONTE",
     controlMeasureEntries(), nullptr, QStringLiteral("77")},
};

INSTANTIATE_TEST_SUITE_P(Sources, CodedListSave, ::testing::ValuesIn(kSourceLists), ListCaseName());
INSTANTIATE_TEST_SUITE_P(Sources, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kSourceLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The kinds are the rows' keys: shown, never changed by an alteration.
const CodedListCase kSourceKeys[] = {
    {"AirKind",
     storeAirSource,
     openAirSource,
     [] { return airSource().cmbTIPOFONTE; },
     "TB_POSTOPREVNEMISSAR",
     "IFONTE",
     "SELECT * FROM TB_POSTOPREVNEMISSAR",
     "DDISPSCONTR",
     {},
     nullptr,
     QStringLiteral("X")},
    {"NoiseKind",
     storeNoiseSource,
     openNoiseSource,
     [] { return noiseSource().cmbTIPOFONTE; },
     "TB_POSTORUIDO",
     "IFONTE",
     "SELECT * FROM TB_POSTORUIDO",
     "QFONTE",
     {},
     nullptr,
     QStringLiteral("X")},
};

INSTANTIATE_TEST_SUITE_P(SourceKeys, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kSourceKeys),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// A second waste, effluent or source, of another kind (a code no entry has is shown as itself).
const OpenedRowCase kOpenedRows[] = {
    {"Waste", storeEstopa, "TB_POSTORESDU", "IRESDU", QStringLiteral("T"), listOf<frmVurezResdu>,
     openEstopa, "QRESDU"},
    {"Effluent", storeEffluent, "TB_POSTOEFLNTLIQDO", "IEFLNTLIQDO", QStringLiteral("E"),
     listOf<frmVurezEflntLiqdo>, openEffluent, "QEFLNTLIQDO"},
    {"AirSource", storeAirSource, "TB_POSTOPREVNEMISSAR", "IFONTE", QStringLiteral("P"),
     listOf<frmVurezPrevnEmissAr>, openAirSource, "DDISPSCONTR"},
    {"NoiseSource", storeNoiseSource, "TB_POSTORUIDO", "IFONTE", QStringLiteral("B"),
     listOf<frmVurezRuido>, openNoiseSource, "QFONTE"},
};

INSTANTIATE_TEST_SUITE_P(Sources, OpenedRowSave,
                         ::testing::Combine(::testing::ValuesIn(kOpenedRows), ::testing::Bool()),
                         OpenedRowName());

} // namespace

} // namespace veq::test
