#include "HeldFixture.h"

#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/protection/frmVurezMontrAmbnt.h"
#include "forms/protection/frmVurezMontrAmbntM.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/MaskEdBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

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
};

// The same above ground, the reservoir's.
frmVurezProtcCatdcAereoM& abovegroundProtection() {
    return ui::instance<frmVurezProtcCatdcAereoM>();
}

void storeAbovegroundProtection(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                          "NIDENT, SSISTMPROTC, IPROTC, DPROTC, IFREQNMANTN, AMANTNULTMA) VALUES "
                          "(?, ?, '2026-03-15', 'A', 3, 'R3', 'S', 'O', 'MANTA', 'E', "
                          "'2019-07-04')"));
}

HeldScene openAbovegroundProtection(HeldFixture& f) {
    click(f.show<frmVurezProtcCatdcAereo>().cmdAlterar);
    return {abovegroundProtection().cmdOk, abovegroundProtection().mskAMANTNULTMA,
            QStringLiteral("05/08/2019"), QStringLiteral("Alterado com Sucesso")};
}

// "Outros" asks for its description.
QVariant describedType(QLineEdit* description, const QVariant& code) {
    if (code.toString() == QLatin1String("O"))
        type(description, QStringLiteral("FITA"));
    return code;
}

const char* const kTankRows = "SELECT * FROM TB_POSTOTANQU";

const CodedListCase kProtectionLists[] = {
    {"Type",
     storeProtection,
     openProtectionDate,
     [] { return protection().cmbIPROTC; },
     "TB_POSTOTANQU",
     "IPROTC",
     kTankRows,
     "AMANTNULTMA",
     {{QStringLiteral("Anodo de Sacrifício"), QStringLiteral("A")},
      {QStringLiteral("Corrente Impressa"), QStringLiteral("C")},
      {QStringLiteral("Outros"), QStringLiteral("O")}},
     nullptr,
     QStringLiteral("Z"),
     "",
     [](const QVariant& code) { return describedType(protection().txtDPROTC, code); }},
    {"AbovegroundType",
     storeAbovegroundProtection,
     openAbovegroundProtection,
     [] { return abovegroundProtection().cmbIPROTC; },
     "TB_POSTOTANQU",
     "IPROTC",
     kTankRows,
     "AMANTNULTMA",
     {{QStringLiteral("Primer"), QStringLiteral("P")},
      {QStringLiteral("Primer e Resina Epoxi"), QStringLiteral("R")},
      {QStringLiteral("Outros"), QStringLiteral("O")}},
     nullptr,
     QStringLiteral("Z"),
     "",
     [](const QVariant& code) { return describedType(abovegroundProtection().txtDPROTC, code); }},
    {"Frequency",
     storeProtection,
     openProtection,
     [] { return protection().cmbIFREQNMANTN; },
     "TB_POSTOTANQU",
     "IFREQNMANTN",
     kTankRows,
     "DPROTC",
     {{QStringLiteral("Diária"), QStringLiteral("D")},
      {QStringLiteral("Semanal"), QStringLiteral("S")},
      {QStringLiteral("Quinzenal"), QStringLiteral("Q")},
      {QStringLiteral("Mensal"), QStringLiteral("M")},
      {QStringLiteral("Bimestral"), QStringLiteral("B")},
      {QStringLiteral("Semestral"), QStringLiteral("E")},
      {QStringLiteral("Anual"), QStringLiteral("A")}},
     nullptr,
     QStringLiteral("Z")},
};

INSTANTIATE_TEST_SUITE_P(Protection, CodedListSave, ::testing::ValuesIn(kProtectionLists),
                         ListCaseName());
INSTANTIATE_TEST_SUITE_P(Protection, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kProtectionLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

const CodedListCase kProtectionShownOnly[] = {
    // A reservoir without protection reads so: a word its list shows and never offers.
    {"AbovegroundTypeWithoutProtection",
     storeAbovegroundProtection,
     openAbovegroundProtection,
     [] { return abovegroundProtection().cmbIPROTC; },
     "TB_POSTOTANQU",
     "IPROTC",
     kTankRows,
     "AMANTNULTMA",
     {},
     nullptr,
     QStringLiteral("S"),
     "Sem proteção"},
};

INSTANTIATE_TEST_SUITE_P(ProtectionShownOnly, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kProtectionShownOnly),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- environmental monitoring: an "Outros" item, its description the field to change ----

frmVurezMontrAmbntM& monitoring() {
    return ui::instance<frmVurezMontrAmbntM>();
}

void storeMonitoring(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, ITANQU, NMONTR, "
                          "IEQUPM, NEQUPM, DMONTR) SELECT ?, ?, '2026-03-15', 'S', NMONTR, 'O', 0, "
                          "'SENSOR' FROM DICNRMONTRAMBNT WHERE IEQUPM = 'O' AND ISISTM IN ('S', "
                          "'D', 'G') LIMIT 1"));
}

HeldScene openMonitoring(HeldFixture& f) {
    click(f.show<frmVurezMontrAmbnt>().cmdAlterar);
    return {monitoring().cmdOk, monitoring().txtTIPOMONTR, QStringLiteral("SENSOR NOVO"),
            QStringLiteral("Alterado com Sucesso")};
}

// A tank item of tank 1, among the tanks 1 and 3.
void storeTankMonitoring(HeldFixture& f) {
    for (int tank : {1, 3})
        f.exec(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                              "NIDENT) VALUES (?, ?, '2026-03-15', 'S', ?, ?)"),
               {tank, QStringLiteral("T%1").arg(tank)});
    f.exec(QStringLiteral("INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, ITANQU, NMONTR, "
                          "IEQUPM, NEQUPM, DMONTR) SELECT ?, ?, '2026-03-15', 'S', NMONTR, 'T', 1, "
                          "NULL FROM DICNRMONTRAMBNT WHERE IEQUPM = 'T' AND ISISTM IN ('S', 'D', "
                          "'G') LIMIT 1"));
}

HeldScene openTankMonitoring(HeldFixture& f) {
    click(f.show<frmVurezMontrAmbnt>().cmdAlterar);
    return {monitoring().cmdOk, nullptr, {}, QStringLiteral("Alterado com Sucesso")};
}

const char* const kMonitoringRows = "SELECT * FROM TB_POSTOMONTRAMBNT";

// A type the dictionary no longer holds is shown as its number; the item keeps it, and the
// equipment it has.
const CodedListCase kMonitoringTypes[] = {
    {"Type",
     storeMonitoring,
     openMonitoring,
     [] { return monitoring().cmbTIPOMONTR; },
     "TB_POSTOMONTRAMBNT",
     "NMONTR",
     kMonitoringRows,
     "DMONTR",
     {},
     nullptr,
     9999},
};

INSTANTIATE_TEST_SUITE_P(Monitoring, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kMonitoringTypes),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The item's tank: a tank no longer registered would name an item that is gone, so the list is
// tried with registered tanks only.
const CodedListCase kMonitoringEquipment[] = {
    {"Tank",
     storeTankMonitoring,
     openTankMonitoring,
     [] { return monitoring().cmbTANQU; },
     "TB_POSTOMONTRAMBNT",
     "NEQUPM",
     kMonitoringRows,
     "",
     {{QStringLiteral("01-T1"), 1}, {QStringLiteral("03-T3"), 3}},
     nullptr,
     99},
};

INSTANTIATE_TEST_SUITE_P(Monitoring, CodedListSave, ::testing::ValuesIn(kMonitoringEquipment),
                         ListCaseName());

// A new item of the stored item's type, on its tank: the tank list, left, would say it is
// stored already.
ui::Form& enterStoredTankMonitoring(HeldFixture& f) {
    click(f.show<frmVurezMontrAmbnt>().cmdIncluir);
    frmVurezMontrAmbntM& m = monitoring();
    const QString type = f.db()
                             .scalar(QStringLiteral("SELECT d.DMONTR FROM DICNRMONTRAMBNT d JOIN "
                                                    "TB_POSTOMONTRAMBNT m ON m.NMONTR = d.NMONTR"))
                             .toString();
    choose(m.cmbTIPOMONTR, type);
    choose(m.cmbTANQU, QStringLiteral("01-T1"));
    return m;
}

const GivingUpCase kMonitoringGivenUp[] = {
    {"StoredTypeOnItsTank", storeTankMonitoring, enterStoredTankMonitoring,
     [] { return static_cast<QAbstractButton*>(monitoring().cmdCancelar); }, false,
     kMonitoringRows},
};

INSTANTIATE_TEST_SUITE_P(Monitoring, GivingUpSilently,
                         ::testing::Combine(::testing::ValuesIn(kMonitoringGivenUp),
                                            ::testing::ValuesIn(kEveryGivingUp)),
                         GivingUpName());

// The same new item, its tank list left (by Tab, or by a press of Ok as the operator presses it):
// the list's check says the tank has that type already, in a box shown over the form, and however
// the box closes (onto the main screen) the form is in front with the keyboard in the tank list,
// not on a button: Down chooses the next tank there.
enum class TankLeft { ByTab, ByOkClicked, ByAltO, ByEnter };
class StoredTankNamed : public HeldFixture, public ::testing::WithParamInterface<TankLeft> {};

TEST_P(StoredTankNamed, TheTankListKeepsTheKeyboard) {
    storeTankMonitoring(*this);
    dialogs->closingOnto(mainScreenBeside(area));
    ui::Form& form = enterStoredTankMonitoring(*this);
    frmVurezMontrAmbntM& m = monitoring();
    focus(m.cmbTANQU);
    dialogs->expectMessage(m.kind().tankWarning);
    switch (GetParam()) {
    case TankLeft::ByTab:
        QTest::keyClick(m.cmbTANQU, Qt::Key_Tab);
        settle();
        break;
    case TankLeft::ByOkClicked:
        press(m.cmdOk, m.cmbTANQU, Press::Mouse);
        break;
    case TankLeft::ByAltO:
        press(m.cmdOk, m.cmbTANQU, Press::Accelerator);
        break;
    case TankLeft::ByEnter:
        press(m.cmdOk, m.cmbTANQU, Press::Enter);
        break;
    }
    dialogs->verifyDone();
    ASSERT_TRUE(form.isLoaded());
    for (const QPointer<QWidget>& over : dialogs->shownOver())
        EXPECT_EQ(over.data(), &form) << "a box shown over another window";
    EXPECT_EQ(QApplication::activeWindow(), form.window());
    EXPECT_EQ(area->activeSubWindow(), form.subWindow());
    ASSERT_TRUE(QApplication::focusWidget() &&
                ui::isPartOf(QApplication::focusWidget(), m.cmbTANQU))
        << "the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    settle();
    EXPECT_EQ(m.cmbTANQU->currentText().toStdString(), "03-T3");
}

std::string tankLeftName(const ::testing::TestParamInfo<TankLeft>& info) {
    static const char* const names[] = {"LeftByTab", "LeftByOkClicked", "LeftByAltO",
                                        "LeftByEnter"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Monitoring, StoredTankNamed,
                         ::testing::Values(TankLeft::ByTab, TankLeft::ByOkClicked, TankLeft::ByAltO,
                                           TankLeft::ByEnter),
                         tankLeftName);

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

// The cathodic protection's last maintenance date.
const MaskedBoxCase kProtectionMaskedBoxes[] = {
    {"MaintenanceDate",
     storeProtection,
     {},
     openProtection,
     []() -> QWidget* { return protection().mskAMANTNULTMA; },
     "SELECT * FROM TB_POSTOTANQU",
     "DPROTC",
     "AMANTNULTMA"},
};

INSTANTIATE_TEST_SUITE_P(Protection, MaskedBoxSave, ::testing::ValuesIn(kProtectionMaskedBoxes),
                         ListCaseName());

INSTANTIATE_TEST_SUITE_P(Basins, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kBasinCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The capacity, three digits before the mark: a point after its decimals (no thousands there)
// refused with the digits after it; a sign refused with its digits, and the number typed at once
// after it too. Typed again after acting as the words say, the number is stored whole. (A point
// typed for the decimal mark, "12.50", waits for its group and is refused as the field is left:
// BasinTest.)
const TypedSequenceCase kBasinSequences[] = {
    {"CapacityWithAPointAfterItsDecimals",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "QCONTN", 12.5},
     openDrainedBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     TypedSequenceCase::AtEnd,
     QStringLiteral(".50"),
     true,
     true,
     QStringLiteral("12.5"),
     TypedSequenceCase::SelectAll,
     QStringLiteral("12,75"),
     QStringLiteral("12.75")},
    {"CapacityWithASignThenTheNumber",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "QCONTN", 350},
     openDrainedBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     TypedSequenceCase::OverAll,
     QStringLiteral("-12"),
     true,
     true,
     QStringLiteral("350"),
     TypedSequenceCase::Delete,
     QStringLiteral("12"),
     QStringLiteral("12")},
    {"CapacityWithASignThenAtOnceTheNumber",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "QCONTN", 350},
     openDrainedBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     TypedSequenceCase::OverAll,
     QStringLiteral("-1212"),
     true,
     true,
     QStringLiteral("350"),
     TypedSequenceCase::Delete,
     QStringLiteral("12"),
     QStringLiteral("12")},
};

// The basin's capacity given nothing over its whole value.
const NothingGivenCase kBasinNothingGiven[] = {
    {"BasinCapacity",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "QCONTN", 150.5},
     openDrainedBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "DDESTN"},
};

INSTANTIATE_TEST_SUITE_P(Basin, NothingGivenSave,
                         ::testing::Combine(::testing::ValuesIn(kBasinNothingGiven),
                                            ::testing::ValuesIn(kEveryNothingGiven)),
                         NothingGivenName());

INSTANTIATE_TEST_SUITE_P(Basin, TypedSequenceSave,
                         ::testing::Combine(::testing::ValuesIn(kBasinSequences),
                                            ::testing::ValuesIn(kTypingPaces)),
                         TypedSequenceName());

// The capacity with zeros typed before it, which the field drops as it is left, and a digit too
// many refused: the field's own rewrite as the save leaves it is no act, and every way of saving
// tells the refused digit (with a paste of nothing between it and the next one).
const TypedSequenceCase kBasinRewrittenOnLeaving[] = {
    {"CapacityWithZerosBeforeItThenADigitTooMany",
     storeDrainedBasin,
     {"TB_POSTOBACIA", "QCONTN", 156},
     openDrainedBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     TypedSequenceCase::AtStart,
     QStringLiteral("0000000000000022"),
     true,
     true,
     QStringLiteral("156"),
     TypedSequenceCase::SelectAll,
     QString(),
     QString()},
};

INSTANTIATE_TEST_SUITE_P(Basin, RefusedEntryGivenNothing,
                         ::testing::Combine(::testing::ValuesIn(kBasinRewrittenOnLeaving),
                                            ::testing::Values(GivesNothing::PasteOfNothing),
                                            ::testing::ValuesIn(kEverySaveInSight)),
                         RefusedEntryGivenNothingName());

// The lining is stored as its word; "Outros" stores the text typed for it, and a stored text
// that is none of the words is shown as "Outros" with it.
const CodedListCase kBasinLists[] = {
    {"Lining",
     storeBasin,
     openBasin,
     [] { return basin().cmbIREVST; },
     "TB_POSTOBACIA",
     "IREVST",
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     {{QStringLiteral("Concreto"), QStringLiteral("Concreto")},
      {QStringLiteral("Manta"), QStringLiteral("Manta")},
      {QStringLiteral("Solo Natural"), QStringLiteral("Solo Natural")},
      {QStringLiteral("Outros"), QStringLiteral("Outros")}},
     nullptr,
     QStringLiteral("BORRACHA"),
     "Outros",
     [](const QVariant& code) -> QVariant {
         if (code.toString() != QLatin1String("Outros"))
             return code;
         emptyField(basin().txtIREVST);
         type(basin().txtIREVST, QStringLiteral("MANTA ASFALTICA"));
         // Leaving the text runs no change test: leaving the capacity does.
         focus(basin().txtQCONTN);
         leaveTo(basin().txtIREVST);
         return QStringLiteral("MANTA ASFALTICA");
     }},
};

INSTANTIATE_TEST_SUITE_P(Basins, CodedListSave, ::testing::ValuesIn(kBasinLists), ListCaseName());
INSTANTIATE_TEST_SUITE_P(Basins, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kBasinLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// A second protected tank, monitoring item or basin.
const OpenedRowCase kOpenedRows[] = {
    {"Protection", storeProtection, "TB_POSTOTANQU", "NTANQU", 8, listOf<frmVurezProtcCatdcSubtr>,
     openProtection, "DPROTC"},
    {"Monitoring", storeMonitoring, "TB_POSTOMONTRAMBNT", "NEQUPM", 1, listOf<frmVurezMontrAmbnt>,
     openMonitoring, "DMONTR"},
    {"Basin", storeBasin, "TB_POSTOBACIA", "NBACIA", 6, listOf<frmBaciaContn>, openBasin, "QCONTN"},
};

INSTANTIATE_TEST_SUITE_P(Protection, OpenedRowSave,
                         ::testing::Combine(::testing::ValuesIn(kOpenedRows), ::testing::Bool()),
                         OpenedRowName());

// The basin's capacity emptied: the save's check refuses it.
const std::vector<CheckedLeaveCase> kBasinCheckedSaves = {
    {"BasinCapacityEmptied",
     storeBasin,
     {},
     openBasin,
     []() -> QWidget* { return basin().txtQCONTN; },
     "SELECT * FROM TB_POSTOBACIA",
     "QCONTN",
     QStringLiteral("\b-"),
     "",
     "Preenchimento Obrigatório da Capacidade de Contenção da Bacia",
     QStringLiteral("35"),
     QStringLiteral("35")},
};

INSTANTIATE_TEST_SUITE_P(Basin, RefusedEntryAtACheckedSave,
                         ::testing::ValuesIn(everySaveOf(kBasinCheckedSaves)),
                         RefusedEntryAtACheckedSaveName());

// The protection's description emptied, then a letter refused in its last maintenance date: the
// entry is told before the description's check, whichever way the save came, and the check leaves
// the keyboard in the description.
const std::vector<FormCheckCase> kProtectionChecks = {
    {"DescriptionEmptiedThenALetterInTheDate",
     storeProtection,
     openProtection,
     []() -> QWidget* { return protection().txtDPROTC; },
     {},
     "Preenchimento Obrigatório da Descrição da Proteção.",
     QStringLiteral("FITA"),
     kTankRows,
     "DPROTC",
     QStringLiteral("FITA"),
     []() -> QWidget* { return protection().mskAMANTNULTMA; },
     QStringLiteral("05082019x")},
    // A day the month has not: the date's own check, run again by the save, names it.
    {"LastDateOfNoDay", storeProtection, openProtection,
     []() -> QWidget* { return protection().mskAMANTNULTMA; }, QStringLiteral("31022019"),
     "Preenchimento Incorreto da Última Data.", QStringLiteral("\b\b\b\b\b\b\b\b05082019"),
     kTankRows, "AMANTNULTMA", QStringLiteral("2019-08-05")},
};

INSTANTIATE_TEST_SUITE_P(Protection, FormCheckSave,
                         ::testing::ValuesIn(everySaveOf(kProtectionChecks)), FormCheckName());

} // namespace

} // namespace veq::test
