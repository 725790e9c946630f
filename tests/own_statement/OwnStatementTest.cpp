#include "ParamNames.h"
#include "TwoStatements.h"

#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "forms/station/frmVurez.h"
#include "forms/station/frmVurezRespnContt.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {
namespace {

using namespace Qt::StringLiterals;

using forms::protection::frmBaciaContn;
using forms::protection::frmBaciaContnM;
using forms::protection::frmVurezProtcCatdcSubtr;
using forms::protection::frmVurezProtcCatdcSubtrM;
using forms::station::frmVurez;
using forms::station::frmVurezRespnContt;
using forms::station::frmVurezUSOOCUPCSOLO;

// A change on a form of statement A: how the operator opens the form and makes the change, the
// box its save shows, and A's rows it changes, before and after.
struct Change {
    const char* what;
    // Opens the form on statement A (its frame open on A). A list's maintenance form opened only
    // after the other statement came between is opened by `late`.
    std::function<ui::Form*()> open;
    std::function<void(ui::Form*)> change;
    const char* saved;
    const char* stored; // a query of A's rows
    const char* before;
    const char* after;
    // Whether the form has Continuar and Voltar (a maintenance form has neither).
    bool steps;
    // Opens the maintenance form from the list `open` showed, once the operator is back at it.
    std::function<ui::Form*(ui::Form*)> late = {};
};

QAbstractButton* okOf(ui::Form* form) {
    if (auto* m = dynamic_cast<forms::MaintenanceForm*>(form))
        return m->cmdOk;
    return dynamic_cast<forms::SingleRecordForm*>(form)->cmdOk;
}

void spaceOn(QWidget* box) {
    focus(box);
    QTest::keyClick(box, Qt::Key_Space);
    settle();
}

ui::Form* alterFirstBasin(ui::Form* list) {
    click(static_cast<frmBaciaContn*>(list)->cmdAlterar);
    return &ui::instance<frmBaciaContnM>();
}

const Change kChanges[] = {
    {"basin capacity", [] { return alterFirstBasin(&shownOnA<frmBaciaContn>()); },
     [](ui::Form* f) {
         MainScreenFixture::typeOver(static_cast<frmBaciaContnM*>(f)->txtQCONTN, u"42"_s);
     },
     "Alterado com Sucesso",
     "SELECT QCONTN FROM TB_POSTOBACIA WHERE NMUNCP = 100 AND NSEQNC = 5 AND NBACIA = 1", "45.5",
     "42", false},
    // The list is left open while the other statement comes between: the form it opens then is
    // of the list's statement.
    {"basin capacity from a list left open",
     [] { return static_cast<ui::Form*>(&shownOnA<frmBaciaContn>()); },
     [](ui::Form* f) {
         MainScreenFixture::typeOver(static_cast<frmBaciaContnM*>(f)->txtQCONTN, u"42"_s);
     },
     "Alterado com Sucesso",
     "SELECT QCONTN FROM TB_POSTOBACIA WHERE NMUNCP = 100 AND NSEQNC = 5 AND NBACIA = 1", "45.5",
     "42", false, alterFirstBasin},
    {"responsible name",
     [] {
         auto& form = shownOnA<frmVurezRespnContt>();
         click(form.cmdAlterar);
         return static_cast<ui::Form*>(&form);
     },
     [](ui::Form* f) {
         MainScreenFixture::typeOver(static_cast<frmVurezRespnContt*>(f)->txtDRESPN, u"MARIA"_s);
     },
     "Responsável Alterado com Sucesso",
     "SELECT DRESPN FROM TB_POSTORESPN WHERE NMUNCP = 100 AND NSEQNC = 5", "JOÃO DA SILVA", "MARIA",
     true},
    {"land use box",
     [] {
         auto& form = shownOnA<frmVurezUSOOCUPCSOLO>();
         click(form.cmdAlterar);
         return static_cast<ui::Form*>(&form);
     },
     [](ui::Form* f) { spaceOn(static_cast<frmVurezUSOOCUPCSOLO*>(f)->Check[5]); },
     "Dados alterados com Sucesso.",
     "SELECT group_concat(NUSOOCUPCSOLO) FROM (SELECT NUSOOCUPCSOLO FROM TB_POSTOUSOOCUPCSOLO "
     "WHERE NMUNCP = 100 AND NSEQNC = 5 AND NUSOOCUPCSOLO BETWEEN 4 AND 6 ORDER BY 1)",
     "4,5,6", "4,6", true},
    {"service box",
     [] {
         auto& form = shownOnA<frmVurez>();
         click(form.cmdAlterar);
         return static_cast<ui::Form*>(&form);
     },
     [](ui::Form* f) { spaceOn(static_cast<frmVurez*>(f)->Check1[3]); },
     "Dados Alterados com Sucesso.",
     "SELECT group_concat(NCOMRCSERVC) FROM (SELECT NCOMRCSERVC FROM TB_POSTOCOMRCSERVC WHERE "
     "NMUNCP = 100 AND NSEQNC = 5 AND NCOMRCSERVC BETWEEN 2 AND 4 ORDER BY 1)",
     "2,3,4", "2,4", true},
    {"cathodic protection",
     [] {
         auto& list = shownOnA<frmVurezProtcCatdcSubtr>();
         click(list.cmdAlterar);
         return static_cast<ui::Form*>(&ui::instance<frmVurezProtcCatdcSubtrM>());
     },
     [](ui::Form* f) { click(static_cast<frmVurezProtcCatdcSubtrM*>(f)->optSSISTMPROTC[1]); },
     "Alterado com Sucesso",
     "SELECT SSISTMPROTC || '|' || ifnull(IPROTC, '~') FROM TB_POSTOTANQU WHERE NMUNCP = 100 AND "
     "NSEQNC = 5 AND ITANQU = 'S' AND NTANQU = 1",
     "S|A", "N|~", false},
};

// How statement B (or C) becomes current while A's form holds the change.
enum class Between {
    Selected,       // the statement list, B's row clicked
    RecordOpen,     // the list's Alterar of B, its record left open
    RecordSaved,    // the list's Alterar of B, its record altered and saved
    RecordIncluded, // the list's Incluir, the new record given up with Fechar
    ThirdDeleted,   // the list's Excluir of C
};
constexpr Between kEveryBetween[] = {Between::Selected, Between::RecordOpen, Between::RecordSaved,
                                     Between::RecordIncluded, Between::ThirdDeleted};

// How the operator saves A's form once back at it.
enum class Save { Ok, AltO, Enter, CloseButton, CtrlF4, Sair, Continuar, Voltar };

struct Case {
    Change change;
    Between between;
    Save save;
};

const char* betweenName(Between b) {
    static const char* const names[] = {"Selected", "RecordOpen", "RecordSaved", "RecordIncluded",
                                        "ThirdDeleted"};
    return names[static_cast<int>(b)];
}

const char* saveName(Save s) {
    static const char* const names[] = {"Ok",     "AltO", "Enter",     "CloseButton",
                                        "CtrlF4", "Sair", "Continuar", "Voltar"};
    return names[static_cast<int>(s)];
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.change.what << " / " << betweenName(c.between) << " / " << saveName(c.save);
}

class OwnStatementSave : public TwoStatements, public ::testing::WithParamInterface<Case> {
protected:
    void comeBetween(Between between) {
        auto& record = ui::instance<reg::frmVEQCadast>();
        switch (between) {
        case Between::Selected:
            listOn(kRowB);
            break;
        case Between::RecordOpen:
            click(listOn(kRowB).cmdAlterar);
            ASSERT_TRUE(record.isActiveForm());
            break;
        case Between::RecordSaved:
            click(listOn(kRowB).cmdAlterar);
            ASSERT_TRUE(record.isActiveForm());
            typeOver(record.txtDFANTS, u"POSTO B NOVO"_s);
            QTest::keyClick(record.txtDFANTS, Qt::Key_Tab);
            dialogs->expectMessage(u"Confirma Alterações?"_s, ui::Yes);
            click(record.cmkOk);
            dialogs->verifyDone();
            ASSERT_EQ(stored("SELECT DFANTS FROM EMPRS WHERE NSEQNC = 6"), u"POSTO B NOVO"_s);
            break;
        case Between::RecordIncluded:
            click(listOn(kRowB).cmdIncluir);
            ASSERT_TRUE(record.isActiveForm());
            click(record.cmdFechar);
            break;
        case Between::ThirdDeleted:
            dialogs->expectMessageContaining(u"Confirma a Exclusão ?\n\nVEQ "_s, ui::Yes);
            click(listOn(kRowC).cmdExcluir);
            dialogs->verifyDone();
            ASSERT_EQ(stored("SELECT count(*) FROM EMPRS WHERE NSEQNC = 7"), u"0"_s);
            break;
        }
    }

    // Saves the form by `how`: its question answered Sim where closing or stepping asks.
    void saveBy(ui::Form* form, const Change& change, Save how) {
        const QString saved = QString::fromUtf8(change.saved);
        if (how >= Save::CloseButton)
            dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
        dialogs->expectMessage(saved);
        QAbstractButton* ok = okOf(form);
        switch (how) {
        case Save::Ok:
            click(ok);
            break;
        case Save::AltO:
            press(ok, QApplication::focusWidget(), Press::Accelerator);
            break;
        case Save::Enter:
            press(ok, QApplication::focusWidget(), Press::Enter);
            break;
        case Save::CloseButton:
            closeForm(form, Close::CloseButton);
            break;
        case Save::CtrlF4:
            closeForm(form, Close::CtrlF4);
            break;
        case Save::Sair:
            closeForm(form, Close::Sair);
            break;
        case Save::Continuar:
            click(static_cast<forms::ChainForm*>(form)->cmdContinuar);
            break;
        case Save::Voltar:
            click(static_cast<forms::ChainForm*>(form)->cmdVoltar);
            break;
        }
        dialogs->verifyDone();
    }
};

// A's form changed, another statement chosen or opened in one of the program's ways, the operator
// back at A's form by its title bar: whichever way he saves, A's rows take the change and no row
// of the other statements changes.
TEST_P(OwnStatementSave, WritesOnlyTheFormsOwnStatement) {
    const Case& c = GetParam();
    ASSERT_EQ(stored(c.change.stored), QString::fromUtf8(c.change.before));
    ui::Form* form = c.change.open();
    ASSERT_TRUE(form->isActiveForm());
    if (!c.change.late)
        c.change.change(form);

    comeBetween(c.between);
    const QStringList otherB = rowsOf(6);
    const QStringList otherC = rowsOf(7);
    ASSERT_FALSE(otherB.isEmpty());

    clickTitleBar(form);
    ASSERT_TRUE(form->isActiveForm());
    if (c.change.late) {
        form = c.change.late(form);
        ASSERT_TRUE(form->isActiveForm());
        c.change.change(form);
    }
    saveBy(form, c.change, c.save);

    EXPECT_EQ(stored(c.change.stored), QString::fromUtf8(c.change.after));
    EXPECT_EQ(rowsOf(6), otherB);
    EXPECT_EQ(rowsOf(7), otherC);
}

// Every change is saved in every way, and every way of coming between comes before each change.
std::vector<Case> everyCase() {
    std::vector<Case> cases;
    size_t next = 0;
    for (const Change& change : kChanges) {
        std::vector<Save> ways{Save::Ok,          Save::AltO,   Save::Enter,
                               Save::CloseButton, Save::CtrlF4, Save::Sair};
        if (change.steps) {
            ways.push_back(Save::Continuar);
            ways.push_back(Save::Voltar);
        }
        for (Save way : ways)
            cases.push_back({change, kEveryBetween[next++ % std::size(kEveryBetween)], way});
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return nameFromWords(info.param.change.what) + betweenName(info.param.between) + "Then" +
           saveName(info.param.save);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, OwnStatementSave, ::testing::ValuesIn(everyCase()), caseName);

} // namespace
} // namespace veq::test
