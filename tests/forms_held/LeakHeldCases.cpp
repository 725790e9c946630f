#include "HeldFixture.h"

#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

namespace {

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

#define LEAK(kind, column, value)                                                                  \
    [](HeldFixture& f) {                                                                           \
        storeLeak(f, kind);                                                                        \
        f.set(QStringLiteral("TB_POSTOVAZMN"), QStringLiteral(column), value);                     \
    }

const HeldCase kLeakCases[] = {
    {"ActionTheListDoesNotOffer", LEAK("S", "DACAO", QStringLiteral("Limpeza do Solo")),
     openUnderground, []() -> QWidget* { return underground().cmbDOBSRV; }, kLeakRows, "DLOCAL",
     HeldOutcome::Kept},
    {"ProductNotInTheDictionary", LEAK("S", "NCOMBS", 555), openUnderground,
     []() -> QWidget* { return underground().cmbNCOMBS; }, kLeakRows, "DLOCAL", HeldOutcome::Kept},
    {"AbovegroundWithoutActionOrSituation",
     [](HeldFixture& f) {
         storeLeak(f, "A");
         f.exec(QStringLiteral("UPDATE TB_POSTOVAZMN SET DACAO = NULL, DACAOSITCA = NULL WHERE "
                               "NMUNCP = ? AND NSEQNC = ?"));
     },
     openAboveground, []() -> QWidget* { return aboveground().cmbDACAOSITCA; }, kLeakRows, "DLOCAL",
     HeldOutcome::Kept},
};

#undef LEAK

INSTANTIATE_TEST_SUITE_P(Leaks, HeldValueSave,
                         ::testing::Combine(::testing::ValuesIn(kLeakCases),
                                            ::testing::ValuesIn(kEveryPress)),
                         CaseAndPressName());

} // namespace

} // namespace veq::test
