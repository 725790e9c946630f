#include "HeldFixture.h"

#include "forms/leaks/frmVurezContrEstq.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/ui/Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

using forms::leaks::frmVurezContrEstq;
using forms::leaks::frmVurezHistrVazmnAereo;
using forms::leaks::frmVurezHistrVazmnAereoM;
using forms::leaks::frmVurezHistrVazmnSubtr;
using forms::leaks::frmVurezHistrVazmnSubtrM;

// A leak at other equipment: its free text is the field the operator changes.
void storeLeak(HeldFixture& f, const char* kind) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOVAZMN (NMUNCP, NSEQNC, AINFRM, ITANQU, AVAZMN, "
                          "ILOCAL, NTANQU, NCOMPR, NBOMBA, DLOCAL, NCOMBS, DACAO, DACAOSITCA) "
                          "VALUES (?, ?, '2026-03-15', ?, '2025-03-01', 'O', 0, 0, 0, 'CAIXA', "
                          "101, 'Reparo', 'Finalizada')"),
           {QString::fromLatin1(kind)});
}

void storeUndergroundLeak(HeldFixture& f) {
    storeLeak(f, "S");
}

frmVurezHistrVazmnSubtrM& underground() {
    return ui::instance<frmVurezHistrVazmnSubtrM>();
}
frmVurezHistrVazmnAereoM& aboveground() {
    return ui::instance<frmVurezHistrVazmnAereoM>();
}

HeldScene openUnderground(HeldFixture& f) {
    click(f.show<frmVurezHistrVazmnSubtr>().cmdAlterar);
    return {underground().cmdOk, underground().txtDLOCAL, QStringLiteral("TUBO"),
            QStringLiteral("Alterado com Sucesso")};
}
HeldScene openAboveground(HeldFixture& f) {
    click(f.show<frmVurezHistrVazmnAereo>().cmdAlterar);
    return {aboveground().cmdOk, aboveground().txtDLOCAL, QStringLiteral("TUBO"),
            QStringLiteral("Alterado com Sucesso")};
}

const char* const kLeakRows = "SELECT * FROM TB_POSTOVAZMN";

const HeldCase kLeakCases[] = {
    {"AbovegroundWithoutActionOrSituation",
     [](HeldFixture& f) {
         storeLeak(f, "A");
         f.exec(QStringLiteral("UPDATE TB_POSTOVAZMN SET DACAO = NULL, DACAOSITCA = NULL WHERE "
                               "NMUNCP = ? AND NSEQNC = ?"));
     },
     {},
     openAboveground,
     []() -> QWidget* { return aboveground().cmbDACAOSITCA; },
     kLeakRows,
     "DLOCAL",
     HeldOutcome::Kept},
    {"ActionNull",
     storeUndergroundLeak,
     {"TB_POSTOVAZMN", "DACAO", QVariant()},
     openUnderground,
     []() -> QWidget* { return underground().cmbDOBSRV; },
     kLeakRows,
     "DLOCAL",
     HeldOutcome::Checked,
     "Ação Decorrente"},
};

INSTANTIATE_TEST_SUITE_P(Leaks, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kLeakCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// The same leak, its action the field to change (a location of no entry opens no other field).
HeldScene openUndergroundAction(HeldFixture& f) {
    HeldScene scene = openUnderground(f);
    scene.other = underground().cmbDOBSRV;
    scene.typed = QStringLiteral("Substituição");
    return scene;
}

// The action and its situation are stored as their words.
const CodedListCase kLeakLists[] = {
    {"Action",
     storeUndergroundLeak,
     openUnderground,
     [] { return underground().cmbDOBSRV; },
     "TB_POSTOVAZMN",
     "DACAO",
     kLeakRows,
     "DLOCAL",
     {{QStringLiteral("Substituição"), QStringLiteral("Substituição")},
      {QStringLiteral("Desativação"), QStringLiteral("Desativação")},
      {QStringLiteral("Impermeabilização"), QStringLiteral("Impermeabilização")},
      {QStringLiteral("Reparo"), QStringLiteral("Reparo")},
      {QStringLiteral("Nenhuma"), QStringLiteral("Nenhuma")}},
     nullptr,
     QStringLiteral("Limpeza do Solo")},
    {"Situation",
     storeUndergroundLeak,
     openUnderground,
     [] { return underground().cmbDACAOSITCA; },
     "TB_POSTOVAZMN",
     "DACAOSITCA",
     kLeakRows,
     "DLOCAL",
     {{QStringLiteral("Finalizada"), QStringLiteral("Finalizada")},
      {QStringLiteral("Em Andamento"), QStringLiteral("Em Andamento")},
      {QStringLiteral("Suspensa"), QStringLiteral("Suspensa")},
      {QStringLiteral("Abandonada"), QStringLiteral("Abandonada")}},
     nullptr,
     QStringLiteral("Aguardando Laudo")},
    // Other equipment may have leaked any product.
    {"Product",
     storeUndergroundLeak,
     openUnderground,
     [] { return underground().cmbNCOMBS; },
     "TB_POSTOVAZMN",
     "NCOMBS",
     kLeakRows,
     "DLOCAL",
     {},
     "SELECT NCOMBS, DCOMBS FROM DICNRCOMBS WHERE NCOMBS >= 100 AND NCOMBS NOT IN (109, 119, 129, "
     "132) ORDER BY NCOMBS",
     555},
};

INSTANTIATE_TEST_SUITE_P(Leaks, CodedListSave, ::testing::ValuesIn(kLeakLists), ListCaseName());
INSTANTIATE_TEST_SUITE_P(Leaks, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kLeakLists),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

const CodedListCase kLeakKeys[] = {
    // The location is the event's key: shown, never changed by an alteration.
    {"Location",
     storeUndergroundLeak,
     openUndergroundAction,
     [] { return underground().cmbILOCAL; },
     "TB_POSTOVAZMN",
     "ILOCAL",
     kLeakRows,
     "DACAO",
     {},
     nullptr,
     QStringLiteral("Z")},
};

INSTANTIATE_TEST_SUITE_P(LeakKeys, CodedListKept,
                         ::testing::Combine(::testing::ValuesIn(kLeakKeys),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// ---- the stock control: "Outros" ticked, its description the field to change ----

frmVurezContrEstq& stockControl() {
    return ui::instance<frmVurezContrEstq>();
}

void storeStockControl(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOCONTRESTQU (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                          "ICONTRESTQUREGUA, ICONTRESTQUOUTRO, DCONTRESTQU, SLMC, SATULZ) VALUES "
                          "(?, ?, '2026-03-15', 'S', 'R', 'O', 'TELEMETRIA', -1, -1)"));
}

HeldScene openStockControl(HeldFixture& f) {
    auto& form = stockControl();
    form.Tipo = QStringLiteral("S");
    f.showHanded(form);
    click(form.cmdAlterar);
    // The description opens as "Outros" is ticked again: untick it, then tick it.
    click(form.Check[3]);
    click(form.Check[3]);
    return {form.cmdOk, form.txtDCONTRESTQU, QStringLiteral("SONDA"),
            QStringLiteral("Dados alterados com Sucesso.")};
}

const HeldCase kStockControlCases[] = {
    {"MethodStoredWithAnotherMark",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "ICONTRESTQUREGUA", QStringLiteral("X")},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[0]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"BookStoredAsOne",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "SLMC", 1},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[4]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"UpdatedNull",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "SATULZ", QVariant()},
     openStockControl,
     []() -> QWidget* { return stockControl().optSATULZ[1]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"HydraulicStoredWithAnotherMark",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "ICONTRESTQUHIDRL", QStringLiteral("X")},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[1]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"ElectronicStoredWithAnotherMark",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "ICONTRESTQUELETR", QStringLiteral("X")},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[2]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"OthersStoredWithAnotherMark",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "ICONTRESTQUOUTRO", QStringLiteral("X")},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[3]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"PneumaticStoredWithAnotherMark",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "ICONTRESTQUPNEMT", QStringLiteral("X")},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[5]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"MagneticStoredWithAnotherMark",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "ICONTRESTQUMAGNT", QStringLiteral("X")},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[6]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
    {"RuleNull",
     storeStockControl,
     {"TB_POSTOCONTRESTQU", "ICONTRESTQUREGUA", QVariant()},
     openStockControl,
     []() -> QWidget* { return stockControl().Check[0]; },
     "SELECT * FROM TB_POSTOCONTRESTQU",
     "DCONTRESTQU",
     HeldOutcome::Kept},
};

INSTANTIATE_TEST_SUITE_P(StockControl, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kStockControlCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

// A leak at other equipment beside the pump a second leak names.
void storeLeakBesidePump(HeldFixture& f) {
    f.exec(QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, "
                          "NIDENT) VALUES (?, ?, '2026-03-15', 'S', 1, 'B1')"));
    storeUndergroundLeak(f);
}

// A second leak that differs from the first by its pump alone.
const OpenedRowCase kOpenedRows[] = {
    {"UndergroundLeak", storeLeakBesidePump, "TB_POSTOVAZMN", "NBOMBA", 1,
     common::ChainStep::HistrVazmnSubtr, openUnderground, "DLOCAL"},
};

INSTANTIATE_TEST_SUITE_P(Leaks, OpenedRowSave,
                         ::testing::Combine(::testing::ValuesIn(kOpenedRows), ::testing::Bool()),
                         OpenedRowName());

} // namespace

} // namespace veq::test
