#include "StatementsFixture.h"

#include <QDir>
#include <QTemporaryDir>

namespace veq::test {
namespace {

constexpr int kStatements = 40;
const common::StatementKey kFirst{100, 10};

// What was stored while the list stood behind the Responsável form.
enum class Change { Nothing, SavedInTheForm, ByAnotherConnection };

struct DoubleClickCase {
    Change change;
    int msBetweenClicks;
    int statements = kStatements;
};

std::string caseName(const DoubleClickCase& c) {
    const char* change = c.change == Change::Nothing          ? "NothingStored"
                         : c.change == Change::SavedInTheForm ? "SavedInTheForm"
                                                              : "ByAnotherConnection";
    return std::string(change) + "Then" + std::to_string(c.msBetweenClicks) + "msBetweenClicksOf" +
           std::to_string(c.statements);
}

void PrintTo(const DoubleClickCase& c, std::ostream* os) {
    *os << caseName(c);
}

// Forty statements listed by name; the operator continues into the first, so that its Responsável
// form stands beside the list.
class ListShowsWhatIsStored : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        std::vector<Stored> statements;
        for (int i = 0; i < kStatements; ++i) {
            names.push_back(QStringLiteral("POSTO %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
            statements.push_back({100, 10 + i, names.back().constData(), 1310100});
        }
        store(statements);
        common::state().OrdemRazao = true;
    }

    // The row of the statement in the list; 0 when it is not listed.
    static int rowOf(reg::frmVEQ& list, const common::StatementKey& key) {
        for (int row = 1; row < list.fgrVEQ->Rows(); ++row)
            if (list.chaveDaLinha(row) == key)
                return row;
        return 0;
    }

    std::vector<QByteArray> names;
};

class DoubleClickAfterAStoredChange : public ListShowsWhatIsStored,
                                      public ::testing::WithParamInterface<DoubleClickCase> {
protected:
    // A longer list, that reads itself again more slowly, where the case asks for one.
    void SetUp() override {
        ListShowsWhatIsStored::SetUp();
        std::vector<Stored> more;
        for (int i = kStatements; i < GetParam().statements; ++i) {
            names.push_back(QStringLiteral("POSTO %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8());
            more.push_back({100, 10 + i, names.back().constData(), 1310100});
        }
        store(more);
    }
};

// The list stands inactive beside the Responsável form after something was stored (or nothing).
// The operator double-clicks a row of it: the first press brings the list to the front, and the
// double click opens the record of the statement that showed under the pointer.
TEST_P(DoubleClickAfterAStoredChange, OpensTheRecordOfTheRowUnderThePointer) {
    const DoubleClickCase c = GetParam();
    auto& form = continueInto(kFirst.NMUNCP, kFirst.NSEQNC);
    auto& list = listByMenu();
    // The form's window beside the list's, so that the list's rows show to be double-clicked.
    frame().resize(1600, 900);
    form.subWindow()->move(list.subWindow()->geometry().right() + 1, 0);
    clickTitleBar(&form);
    ASSERT_TRUE(form.isActiveForm());

    if (c.change == Change::SavedInTheForm) {
        click(form.cmdAlterar);
        typeOver(form.txtDRESPN, QStringLiteral("MARIA"));
        dialogs->expectMessage(QStringLiteral("Responsável Alterado com Sucesso"));
        click(form.cmdOk);
        dialogs->verifyDone();
        ASSERT_EQ(stored(QStringLiteral("SELECT DRESPN FROM TB_POSTORESPN WHERE NSEQNC = ?"),
                         {kFirst.NSEQNC}),
                  QStringLiteral("MARIA"));
    } else if (c.change == Change::ByAnotherConnection) {
        folder.open()->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 1 WHERE NSEQNC = 30"));
    }
    ASSERT_TRUE(form.isActiveForm());

    // The fifth row shown, as the operator sees it before pressing.
    QWidget* rows = list.fgrVEQ->viewport();
    const int pressedRow = list.fgrVEQ->rowAt(0) + 1 + 4;
    const QPoint spot =
        list.fgrVEQ->visualRect(list.fgrVEQ->model()->index(pressedRow - 1, 1)).center();
    const common::StatementKey pressed = list.chaveDaLinha(pressedRow).value();
    const QString name = list.fgrVEQ->TextMatrix(pressedRow, 1);
    ASSERT_NE(pressed, kFirst);

    doubleClickAtPace(rows, spot, c.msBetweenClicks);

    auto& record = ui::instance<reg::frmVEQCadast>();
    ASSERT_TRUE(record.isLoaded()) << "the double click opened nothing";
    EXPECT_TRUE(record.isActiveForm());
    EXPECT_EQ(record.declaracao().key(), pressed);
    EXPECT_EQ(record.txtDRAZAOSOCIL->text(), name);
    dialogs->answerEveryMessage();
}

INSTANTIATE_TEST_SUITE_P(BothWays, DoubleClickAfterAStoredChange,
                         ::testing::Values(DoubleClickCase{Change::Nothing, 250},
                                           DoubleClickCase{Change::SavedInTheForm, 110},
                                           DoubleClickCase{Change::SavedInTheForm, 250},
                                           DoubleClickCase{Change::ByAnotherConnection, 110},
                                           DoubleClickCase{Change::ByAnotherConnection, 250},
                                           DoubleClickCase{Change::SavedInTheForm, 110, 300},
                                           DoubleClickCase{Change::ByAnotherConnection, 250, 300}),
                         [](const auto& info) { return caseName(info.param); });

// What brings the frame back: a click or a double click on a row of the list, the frame given the
// focus by the window manager this long before the press reaches it.
enum class BackBy { Click, DoubleClick };

struct PressBackCase {
    BackBy press;
    int msAfterTheFocus;
};

void PrintTo(const PressBackCase& c, std::ostream* os) {
    *os << (c.press == BackBy::Click ? "Click" : "DoubleClick") << c.msAfterTheFocus
        << "msAfterTheFocus";
}

class PressBringsTheFrameBack : public ListShowsWhatIsStored,
                                public ::testing::WithParamInterface<PressBackCase> {};

// The list is the frame's active form while the operator works in the main screen, and another
// program stores a statement that sorts between the rows shown: every row below it now stands one
// lower. The
// operator clicks (or double-clicks) a row of the list: the window manager gives the frame the
// focus first and passes the press on a few milliseconds later. The press chooses (or opens) the
// statement that showed under the pointer, and the list shows the new statement once the click is
// over.
TEST_P(PressBringsTheFrameBack, ActsOnTheStatementShownUnderThePointer) {
    const PressBackCase c = GetParam();
    auto& list = listByMenu();
    QWidget* rows = list.fgrVEQ->viewport();
    const int pressedRow = list.fgrVEQ->rowAt(0) + 1 + 4;
    const QPoint spot =
        list.fgrVEQ->visualRect(list.fgrVEQ->model()->index(pressedRow - 1, 1)).center();
    const common::StatementKey pressed = list.chaveDaLinha(pressedRow).value();
    const QString name = list.fgrVEQ->TextMatrix(pressedRow, 1);
    ASSERT_NE(pressed, kFirst);

    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    ASSERT_FALSE(frame().isActiveWindow());
    // The pointer comes over the row from the one above (the frame is told, inactive as it is).
    movePointerTo(rows, spot - QPoint(0, list.fgrVEQ->rowHeight(0)));
    movePointerTo(rows, spot);
    const QString stored = list.fgrVEQ->TextMatrix(pressedRow - 3, 1) + QStringLiteral(" NOVO");
    names.push_back(stored.toUtf8());
    store(Stored{100, 99, names.back().constData(), 1310100});

    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::qWait(c.msAfterTheFocus);
    if (c.press == BackBy::Click) {
        clickAtPace(rows, spot);
        EXPECT_EQ(list.escolhida().key(), pressed);
        EXPECT_EQ(list.chaveDaLinha(list.fgrVEQ->Row()), pressed);
    } else {
        doubleClickAtPace(rows, spot, 150);
        auto& record = ui::instance<reg::frmVEQCadast>();
        ASSERT_TRUE(record.isLoaded()) << "the double click opened nothing";
        EXPECT_EQ(record.declaracao().key(), pressed);
        EXPECT_EQ(record.txtDRAZAOSOCIL->text(), name);
        dialogs->answerEveryMessage();
        return;
    }
    // Read again once the click is over: the new statement listed above it, the one pressed still
    // chosen, under the pointer.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list.fgrVEQ->TextMatrix(pressedRow - 2, 1) == stored; }, 3000));
    EXPECT_EQ(list.escolhida().key(), pressed);
    EXPECT_EQ(list.chaveDaLinha(list.fgrVEQ->rowAt(spot.y()) + 1), pressed);
}

INSTANTIATE_TEST_SUITE_P(
    TheWindowManagersWay, PressBringsTheFrameBack,
    ::testing::Values(PressBackCase{BackBy::Click, 6}, PressBackCase{BackBy::Click, 50},
                      PressBackCase{BackBy::Click, 102}, PressBackCase{BackBy::DoubleClick, 6},
                      PressBackCase{BackBy::DoubleClick, 102}),
    [](const auto& info) {
        return std::string(info.param.press == BackBy::Click ? "Click" : "DoubleClick") +
               std::to_string(info.param.msAfterTheFocus) + "msAfterTheFocus";
    });

// How the operator comes back to the frame from the main screen.
enum class Back { ClickOnTheRow, Arquivo };

void PrintTo(Back back, std::ostream* os) {
    *os << (back == Back::Arquivo ? "Arquivo" : "ClickOnTheRow");
}

class ListAfterTheMainScreensExport : public ListShowsWhatIsStored,
                                      public ::testing::WithParamInterface<Back> {};

// The list is the frame's active form as the operator goes to the main screen and exports a
// statement there: back in the frame, the list shows the statement exported.
TEST_P(ListAfterTheMainScreensExport, ShowsTheNewStatus) {
    const common::StatementKey exported{100, 12};
    folder.open()->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 1 WHERE NSEQNC = ?"),
                           {exported.NSEQNC});
    auto& list = listByMenu();
    ASSERT_EQ(list.fgrVEQ->TextMatrix(rowOf(list, exported), 4), QStringLiteral("OK"));

    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    clickLabel(screen->lblGerco);
    int row = -1;
    for (int r = 0; r < screen->fgrVEQ->rowCount(); ++r)
        if (common::rowKey(screen->fgrVEQ, r) == exported)
            row = r;
    ASSERT_GE(row, 0);
    chooseRow(screen->fgrVEQ, row);
    click(screen->Command2);
    QTemporaryDir target;
    dialogs->expectFolder(target.path());
    click(screen->cmdPasta);
    dialogs->expectMessageContaining(QStringLiteral("Exportação Concluída"), ui::No);
    click(screen->cmdExportar);
    dialogs->verifyDone();
    ASSERT_EQ(stored(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NSEQNC = ?"), {exported.NSEQNC}),
              QStringLiteral("2"));

    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    if (GetParam() == Back::ClickOnTheRow)
        clickRowOf(list, exported.NMUNCP, exported.NSEQNC);
    else
        listByMenu();
    EXPECT_TRUE(list.isActiveForm());
    // A click on the rows is left to end first (it may be the first of a double click).
    const auto status = [&] { return list.fgrVEQ->TextMatrix(rowOf(list, exported), 4); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == QStringLiteral("EXPORTADO"); }, 3000))
        << status().toStdString();
    EXPECT_EQ(list.escolhida().key(), GetParam() == Back::ClickOnTheRow ? exported : kFirst);
}

INSTANTIATE_TEST_SUITE_P(BothWays, ListAfterTheMainScreensExport,
                         ::testing::Values(Back::ClickOnTheRow, Back::Arquivo),
                         [](const auto& info) {
                             return info.param == Back::Arquivo ? "Arquivo" : "ClickOnTheRow";
                         });

} // namespace
} // namespace veq::test
