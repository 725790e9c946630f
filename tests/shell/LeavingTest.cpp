#include "ParamNames.h"
#include "ShellFixture.h"

#include "forms/AddressBlock.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"
#include "app/Wiring.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace veq::test {
namespace {

const QString kLeaveQuestion = ui::kLeaveUnsavedQuestion;

// A record being typed, on one of the screens that type records: how the operator opens it and
// where he types.
struct Typing {
    const char* what;
    std::function<ui::Form*()> open;
    std::function<QLineEdit*(ui::Form*)> field;
    // What is stored, to see that leaving stored nothing.
    const char* stored;
};

// How the operator leaves: the frame (Alt+S, Sair, its close button) or the form's own window.
enum class Leave { AltS, SairClicked, CloseButton, WindowCloseButton };

struct LeaveCase {
    Typing typing;
    Leave leave;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.typing.what << " / " << static_cast<int>(c.leave);
}

class LeavingTest : public MainScreenFixture, public ::testing::WithParamInterface<LeaveCase> {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        addStatement(100, 5, QStringLiteral("POSTO A"));
        auto db = folder.open();
        db->execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL) VALUES "
                                   "(100, 5, '2002-03-05', 'R')"));
        db->execute(QStringLiteral(
            "INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, DRAZAOSOCIL, "
            "IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, NDDD, NTELFN) VALUES "
            "(100, 5, '2002-03-05', 7, 'DISTRIBUIDORA A', 'D', 'JOSE', 'RUA UM', 10, 13465000, "
            "101, 19, 34567890)"));
    }

    QString stored() {
        auto db = folder.open();
        const db::Recordset rows = db->query(QString::fromLatin1(GetParam().typing.stored));
        QStringList values;
        for (int r = 0; r < rows.recordCount(); ++r)
            for (int c = 0; c < static_cast<int>(rows.columnNames().size()); ++c)
                values << rows.at(r, c).toString();
        return values.join(QLatin1Char('|'));
    }

    static bool leavesTheFrame() { return GetParam().leave != Leave::WindowCloseButton; }

    void leave(ui::Form* form, QWidget* focused) {
        shell::MDIForm1& frame = shell::mdiFrame();
        switch (GetParam().leave) {
        case Leave::AltS:
            focus(focused);
            QTest::keyClick(focused, Qt::Key_S, Qt::AltModifier);
            break;
        case Leave::SairClicked:
            QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {},
                              frame.menuBar()->actionGeometry(frame.zMenuSair).center());
            break;
        case Leave::CloseButton:
            frame.close();
            break;
        case Leave::WindowCloseButton:
            form->subWindow()->close();
            break;
        }
        settle();
    }
};

forms::station::frmVurezDistrConsl& distributors() {
    return ShellFixture::shownOnPostoA<forms::station::frmVurezDistrConsl>();
}

const Typing kTypings[] = {
    {"new distributor",
     [] {
         click(distributors().cmdIncluir);
         return static_cast<ui::Form*>(&ui::instance<forms::station::frmVurezDistr>());
     },
     [](ui::Form* f) { return static_cast<forms::station::frmVurezDistr*>(f)->block->txtDCONTT; },
     "SELECT NIDENT, DRAZAOSOCIL, DCONTT FROM TB_POSTODISTRFORNC"},
    {"altered distributor",
     [] {
         auto& list = distributors();
         list.fgrForn->setRow(1);
         click(list.cmdAlterar);
         return static_cast<ui::Form*>(&ui::instance<forms::station::frmVurezDistr>());
     },
     [](ui::Form* f) { return static_cast<forms::station::frmVurezDistr*>(f)->block->txtDCONTT; },
     "SELECT NIDENT, DRAZAOSOCIL, DCONTT FROM TB_POSTODISTRFORNC"},
    {"new accident prevention",
     [] {
         auto& form = ShellFixture::shownOnPostoA<forms::environment::frmVurezPrevnAcidn>();
         click(form.cmdIncluir);
         return static_cast<ui::Form*>(&form);
     },
     [](ui::Form* f) {
         return static_cast<forms::environment::frmVurezPrevnAcidn*>(f)->txtNAUTOVISTR;
     },
     "SELECT * FROM TB_POSTOPREVNACIDN"},
    {"altered establishment",
     [] {
         ShellFixture::openFrame();
         auto& list = ui::instance<reg::frmVEQ>();
         click(list.cmdAlterar);
         return static_cast<ui::Form*>(&ui::instance<reg::frmVEQCadast>());
     },
     [](ui::Form* f) { return static_cast<reg::frmVEQCadast*>(f)->txtDFANTS; },
     "SELECT DRAZAOSOCIL, DFANTS FROM EMPRS"},
};

TEST_P(LeavingTest, LeavingTheFrameOverATypedRecordAsksFirst) {
    const Typing& t = GetParam().typing;
    shell::MDIForm1& frame = shell::mdiFrame();
    const QString before = stored();

    // Nothing typed: the frame closes at once.
    ui::Form* form = t.open();
    ASSERT_TRUE(form->isLoaded());
    leave(form, t.field(form));
    EXPECT_NE(frame.isLoaded(), leavesTheFrame());
    EXPECT_FALSE(form->isLoaded());
    dialogs->verifyDone();

    // Typed, and Cancelar: the form stays with everything typed.
    form = t.open();
    ASSERT_TRUE(form->isLoaded());
    QLineEdit* field = t.field(form);
    type(field, QStringLiteral("123"));
    const QString typed = field->text();
    dialogs->expectMessage(kLeaveQuestion, ui::Cancel,
                           ui::YesNoCancel + ui::Question + ui::DefaultButton3,
                           QStringLiteral("VEQ"));
    leave(form, field);
    dialogs->verifyDone();
    ASSERT_TRUE(form->isLoaded());
    EXPECT_TRUE(frame.isLoaded());
    EXPECT_EQ(t.field(form)->text(), typed);

    // Não: it leaves without saving.
    dialogs->expectMessage(kLeaveQuestion, ui::No);
    leave(form, t.field(form));
    dialogs->verifyDone();
    EXPECT_FALSE(form->isLoaded());
    EXPECT_NE(frame.isLoaded(), leavesTheFrame());
    EXPECT_EQ(stored(), before);
}

// A number given a refused key that leaves it holding the value stored ("10,5" typed over 10: the
// comma refused with words, the 5 held): leaving the frame or the window asks as over any change,
// and Sim tells the entry; the form stays, nothing stored.
class LeavingOverARefusedEntry : public LeavingTest {};

TEST_P(LeavingOverARefusedEntry, KeepingTheStoredValueAsksAndTellsIt) {
    shell::MDIForm1& frame = shell::mdiFrame();
    const QString before = stored();
    ui::Form* form = GetParam().typing.open();
    ASSERT_TRUE(form->isLoaded());
    QLineEdit* number = static_cast<forms::station::frmVurezDistr*>(form)->block->txtNLOGRD;
    focus(number);
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    type(number, QStringLiteral("10,5"));
    ASSERT_EQ(number->text().toStdString(), "10");
    ASSERT_FALSE(refusalShown().isEmpty());

    dialogs->expectMessage(kLeaveQuestion, ui::Yes);
    dialogs->expectMessageContaining(
        QStringLiteral("o que foi digitado não foi aceito, e o campo ficou com \"10\"."));
    leave(form, number);
    dialogs->verifyDone();
    ASSERT_TRUE(form->isLoaded());
    EXPECT_TRUE(frame.isLoaded());
    EXPECT_EQ(QApplication::focusWidget(), number);
    EXPECT_EQ(stored(), before);
}

std::vector<LeaveCase> everyCase() {
    std::vector<LeaveCase> cases;
    for (const Typing& t : kTypings)
        for (Leave l :
             {Leave::AltS, Leave::SairClicked, Leave::CloseButton, Leave::WindowCloseButton})
            cases.push_back({t, l});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<LeaveCase>& info) {
    static const char* const ways[] = {"ByAltS", "BySairClicked", "ByCloseButton",
                                       "ByWindowCloseButton"};
    return nameFromWords(info.param.typing.what) + ways[static_cast<int>(info.param.leave)];
}

INSTANTIATE_TEST_SUITE_P(Screens, LeavingTest, ::testing::ValuesIn(everyCase()), caseName);

// The distributor's alteration (its number stored as 10), every way of leaving.
std::vector<LeaveCase> everyLeaveOfTheDistributor() {
    std::vector<LeaveCase> cases;
    for (const LeaveCase& c : everyCase())
        if (std::string(c.typing.what) == "altered distributor")
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Distributor, LeavingOverARefusedEntry,
                         ::testing::ValuesIn(everyLeaveOfTheDistributor()), caseName);

} // namespace
} // namespace veq::test
