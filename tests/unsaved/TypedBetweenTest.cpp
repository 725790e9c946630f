#include "ParamNames.h"
#include "ShellFixture.h"

#include "app/Wiring.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

namespace veq::test {
namespace {

// A change the operator types into a record, on the screens that edit one: how he opens it, the
// field he types over, what he types (and a key the field refuses after it), the buttons that
// follow a change, the box of the save and the value stored.
struct Typing {
    const char* what;
    std::function<ui::Form*()> open;
    std::function<QLineEdit*(ui::Form*)> field;
    const char* typed;
    const char* refused; // typed after it and refused by the field ("" for none)
    // Ok, and the button that leaves the record unchanged (none where there is no such button).
    std::function<QPushButton*(ui::Form*)> ok;
    std::function<QPushButton*(ui::Form*)> leave;
    const char* saved; // the box the save shows ("" for the establishment's question)
    const char* stored;
    const char* expected;
};

// What comes between the typing and the operator's coming back to the form.
enum class Between { MenuArquivo, OtherForm, StatementList, Box };

struct Case {
    Typing typing;
    Between between;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.typing.what << " / " << static_cast<int>(c.between);
}

using forms::protection::frmBaciaContn;
using forms::protection::frmBaciaContnM;
using forms::station::frmVurezRespnContt;

ui::Form* openBasin() {
    click(ShellFixture::shownOnPostoA<frmBaciaContn>().cmdAlterar);
    return &ui::instance<frmBaciaContnM>();
}

QLineEdit* basinCapacity(ui::Form* f) {
    return static_cast<frmBaciaContnM*>(f)->txtQCONTN;
}

const Typing kBasin{"basin capacity",
                    openBasin,
                    basinCapacity,
                    "42",
                    "",
                    [](ui::Form* f) { return static_cast<frmBaciaContnM*>(f)->cmdOk; },
                    [](ui::Form* f) { return static_cast<frmBaciaContnM*>(f)->cmdFechar; },
                    "Alterado com Sucesso",
                    "SELECT QCONTN FROM TB_POSTOBACIA",
                    "42"};

const Typing kTypings[] = {
    kBasin,
    {"basin capacity with a refused key", openBasin, basinCapacity, "42,5", ",", kBasin.ok,
     kBasin.leave, kBasin.saved, kBasin.stored, "42.5"},
    {"responsible name",
     [] {
         auto& form = ShellFixture::shownOnPostoA<frmVurezRespnContt>();
         click(form.cmdAlterar);
         return static_cast<ui::Form*>(&form);
     },
     [](ui::Form* f) { return static_cast<frmVurezRespnContt*>(f)->txtDRESPN; }, "MARIA", "",
     [](ui::Form* f) { return static_cast<frmVurezRespnContt*>(f)->cmdOk; },
     [](ui::Form*) { return static_cast<QPushButton*>(nullptr); },
     "Responsável Alterado com Sucesso", "SELECT DRESPN FROM TB_POSTORESPN", "MARIA"},
    {"establishment trade name",
     [] {
         ShellFixture::openFrame();
         click(ui::instance<reg::frmVEQ>().cmdAlterar);
         return static_cast<ui::Form*>(&ui::instance<reg::frmVEQCadast>());
     },
     [](ui::Form* f) { return static_cast<reg::frmVEQCadast*>(f)->txtDFANTS; }, "AUTO POSTO", "",
     [](ui::Form* f) { return static_cast<reg::frmVEQCadast*>(f)->cmkOk; },
     [](ui::Form* f) { return static_cast<reg::frmVEQCadast*>(f)->cmdFechar; }, "",
     "SELECT DFANTS FROM EMPRS", "AUTO POSTO"},
};

// The main screen and its hooks, statement 100/5 with its establishment, a basin and a responsible
// person.
class TypedInAForm : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        auto db = folder.open();
        storePostoA(*db);
        db->execute(QStringLiteral(
            "INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, QCONTN, IREVST, SDRENG) "
            "VALUES (100, 5, '2002-03-05', 1, 45.5, 'Manta', 0)"));
        db->execute(QStringLiteral(
            "INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, DLOGRD, NLOGRD, CCEP, "
            "NMUNCPRESPN, DMUNCPRESPN, NDDD, NTELFN) VALUES (100, 5, '2002-03-05', 'ANA', "
            "'RUA DOIS', 10, 13465000, 101, 'AMERICANA', 19, 34567890)"));
    }

    QString stored(const char* query) {
        auto db = folder.open();
        return db->scalar(QString::fromLatin1(query)).toString();
    }
};

class TypedBetween : public TypedInAForm, public ::testing::WithParamInterface<Case> {
protected:
    QString stored() { return TypedInAForm::stored(GetParam().typing.stored); }

    void comeBetween(ui::Form* form) {
        switch (GetParam().between) {
        case Between::MenuArquivo:
            listByMenu();
            break;
        case Between::OtherForm: {
            // The statement list's Incluir opens the establishment record, Fechar closes it. Over
            // an establishment being typed, the list asks first: Cancelar keeps it.
            auto& list = listByMenu();
            auto& record = ui::instance<reg::frmVEQCadast>();
            if (form == &record)
                dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
            click(list.cmdIncluir);
            dialogs->verifyDone();
            if (form != &record) {
                ASSERT_TRUE(record.isActiveForm());
                click(record.cmdFechar);
                EXPECT_TRUE(list.isActiveForm());
            }
            break;
        }
        case Between::StatementList: {
            auto& list = ui::instance<reg::frmVEQ>();
            if (!list.isLoaded())
                listByMenu();
            clickTitleBar(form);
            clickTitleBar(&list);
            EXPECT_TRUE(list.isActiveForm());
            break;
        }
        case Between::Box:
            // Sair asks over the record typed; Enter takes the default answer, Cancelar.
            dialogs->expectRealMessageClosedByEnter(ui::kLeaveUnsavedQuestion);
            QTest::mouseClick(
                shell::mdiFrame().menuBar(), Qt::LeftButton, {},
                shell::mdiFrame().menuBar()->actionGeometry(shell::mdiFrame().zMenuSair).center());
            settle();
            dialogs->verifyDone();
            EXPECT_TRUE(shell::mdiFrame().isLoaded());
            // The window system gives the frame back its activation once the box is gone.
            shell::mdiFrame().activateWindow();
            QApplication::setActiveWindow(&shell::mdiFrame());
            settle();
            return;
        }
        clickTitleBar(form);
        EXPECT_TRUE(form->isActiveForm());
    }
};

// What the operator typed is still there when he comes back, Ok saves it, and closing the window
// asks first: the form compares with what it was loaded with, not with what it showed when the
// other window came between.
TEST_P(TypedBetween, ComingBackTheChangeIsStillUnsaved) {
    const Typing& t = GetParam().typing;
    const QString before = stored();
    ui::Form* form = t.open();
    ASSERT_TRUE(form->isLoaded());
    ASSERT_TRUE(form->isActiveForm());
    QLineEdit* field = t.field(form);
    typeOver(field, QString::fromLatin1(t.typed));
    const QString refused = QString::fromLatin1(t.refused);
    if (!refused.isEmpty()) {
        QTest::keyClicks(field, refused);
        ASSERT_FALSE(refusalShown().isEmpty()) << "the key was taken";
    }
    settle();
    const QString typed = field->text();

    comeBetween(form);
    ASSERT_TRUE(form->isLoaded());
    EXPECT_EQ(field->text(), typed);
    ASSERT_EQ(QApplication::focusWidget(), field) << "the focus is back where it was";

    // Leaving the field shows the change, as before the other window came between.
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    QPushButton* ok = t.ok(form);
    EXPECT_TRUE(ok->isEnabled()) << "Ok";
    if (QPushButton* leave = t.leave(form)) {
        EXPECT_FALSE(leave->isEnabled()) << leave->text().toStdString();
    }

    // The window's close asks first; Cancelar keeps what was typed.
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
    form->subWindow()->close();
    settle();
    dialogs->verifyDone();
    ASSERT_TRUE(form->isLoaded());
    EXPECT_EQ(field->text(), typed);
    EXPECT_EQ(stored(), before);

    // Ok saves it (after saying once what the field did not take).
    if (!refused.isEmpty()) {
        dialogs->expectMessageContaining(QStringLiteral("não"));
        click(ok);
        dialogs->verifyDone();
        ASSERT_TRUE(form->isLoaded());
    }
    if (*t.saved)
        dialogs->expectMessage(QString::fromUtf8(t.saved));
    else
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    click(ok);
    dialogs->verifyDone();
    EXPECT_EQ(stored(), QString::fromLatin1(t.expected));
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const Typing& t : kTypings)
        for (Between b :
             {Between::MenuArquivo, Between::OtherForm, Between::StatementList, Between::Box})
            cases.push_back({t, b});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const ways[] = {"MenuArquivo", "OtherForm", "StatementList", "Box"};
    return nameFromWords(info.param.typing.what) + "Then" +
           ways[static_cast<int>(info.param.between)];
}

INSTANTIATE_TEST_SUITE_P(Screens, TypedBetween, ::testing::ValuesIn(everyCase()), caseName);

// Each form writes the statement it shows, whatever the statement list chose meanwhile: the basin
// of statement 100/5 typed, the establishment of 100/6 altered from the list, both saved.
TEST_F(TypedInAForm, EachFormWritesTheStatementItShows) {
    {
        auto db = folder.open();
        db->execute(QStringLiteral(
            "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, NLOGRD, CCEP, NDDD, NTELFN, "
            "CCGC, ACADST, CSITU) SELECT NMUNCP, 6, 'POSTO B', DLOGRD, NLOGRD, CCEP, NDDD, NTELFN, "
            "CCGC, ACADST, CSITU FROM EMPRS"));
        db->execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, DBANDR, "
                                   "ALEVNT) SELECT NMUNCP, 6, AINFRM, IESTBL, DBANDR, ALEVNT FROM "
                                   "TB_VUREZ"));
        db->execute(QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, "
                                   "QCONTN, IREVST, SDRENG) SELECT NMUNCP, 6, AINFRM, NBACIA, "
                                   "QCONTN, IREVST, SDRENG FROM TB_POSTOBACIA"));
    }
    ui::Form* basin = openBasin();
    typeOver(basinCapacity(basin), QStringLiteral("42"));

    auto& list = listByMenu();
    clickGrid(list.fgrVEQ, 2);
    ASSERT_EQ(list.fgrVEQ->TextMatrix(2, 1), QStringLiteral("POSTO B"));
    click(list.cmdAlterar);
    auto& record = ui::instance<reg::frmVEQCadast>();
    ASSERT_TRUE(record.isActiveForm());
    ASSERT_EQ(record.txtnSeqnc->text(), QStringLiteral("6"));
    typeOver(record.txtDFANTS, QStringLiteral("POSTO B NOVO"));

    clickTitleBar(basin);
    dialogs->expectMessage(QStringLiteral("Alterado com Sucesso"));
    click(static_cast<frmBaciaContnM*>(basin)->cmdOk);
    dialogs->verifyDone();
    EXPECT_EQ(stored("SELECT group_concat(NSEQNC || ':' || QCONTN, ' ') FROM TB_POSTOBACIA"),
              QStringLiteral("5:42.0 6:45.5"));

    clickTitleBar(&record);
    QTest::keyClick(record.txtDFANTS, Qt::Key_Tab);
    dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
    click(record.cmkOk);
    dialogs->verifyDone();
    EXPECT_EQ(stored("SELECT group_concat(NSEQNC || ':' || ifnull(DFANTS, '-'), ' ') FROM EMPRS"),
              QStringLiteral("5:- 6:POSTO B NOVO"));
}

// The statement list's Continuar enters the chain afresh: a form still open with what was typed
// asks first; Cancelar stays in it, Não closes it and the chain opens.
TEST_F(TypedInAForm, EnteringTheChainClosesTheFormsStillOpenAskingFirst) {
    ui::Form* basin = openBasin();
    QLineEdit* capacity = basinCapacity(basin);
    typeOver(capacity, QStringLiteral("42"));

    auto& list = listByMenu();
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
    click(list.cmdContinuar);
    dialogs->verifyDone();
    ASSERT_TRUE(basin->isLoaded());
    EXPECT_EQ(capacity->text(), QStringLiteral("42"));
    EXPECT_FALSE(ui::isInstanceLoaded<frmVurezRespnContt>());

    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
    click(list.cmdContinuar);
    dialogs->verifyDone();
    EXPECT_FALSE(basin->isLoaded());
    EXPECT_TRUE(ui::instance<frmVurezRespnContt>().isActiveForm());
    EXPECT_EQ(stored("SELECT QCONTN FROM TB_POSTOBACIA"), QStringLiteral("45.5"));
}

} // namespace
} // namespace veq::test
