#include "StatementsFixture.h"

#include <QScrollBar>

namespace veq::test {
namespace {

// Where the list stands when the operator turns the wheel over it and presses a row: behind the
// Responsável form (and, while it stood there, the statement shown above the row pressed was
// renamed elsewhere so that it now sorts first), or active itself.
enum class List { BesideTheActiveForm, BesideTheFormAfterARename, Active };
// What the press is: a click, a double click, or a click and then Excluir answered Sim.
enum class Press { Click, DoubleClick, ClickThenExcluir };

struct Case {
    List list;
    Press press;
};

std::string caseName(const Case& c) {
    const char* list = c.list == List::Active                ? "ActiveList"
                       : c.list == List::BesideTheActiveForm ? "ListBesideTheForm"
                                                             : "ListBesideTheFormAfterARename";
    const char* press = c.press == Press::Click         ? "Click"
                        : c.press == Press::DoubleClick ? "DoubleClick"
                                                        : "ClickThenExcluir";
    return std::string(list) + press;
}

constexpr int kStatements = 40;
const common::StatementKey kFirst{100, 10};

// Forty statements, listed by name. The operator continues into the first (its Responsável form
// opens) and brings the list back beside it, the first statement chosen.
class LongListBesideAForm : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        for (int i = 0; i < kStatements; ++i)
            names.push_back(QStringLiteral("POSTO %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
        std::vector<Stored> statements;
        for (int i = 0; i < kStatements; ++i)
            statements.push_back({100, 10 + i, names[size_t(i)].constData(), 1310100});
        store(statements);
        common::state().OrdemRazao = true;
    }

    // The statement whose row shows under `point` of the list's viewport now.
    static common::StatementKey shownAt(reg::frmVEQ& list, const QPoint& point) {
        const int row = list.fgrVEQ->rowAt(point.y()) + 1;
        const auto key = list.chaveDaLinha(row);
        EXPECT_TRUE(key.has_value());
        return key.value_or(common::StatementKey{});
    }

    static bool inView(reg::frmVEQ& list, const common::StatementKey& key) {
        for (int row = 1; row < list.fgrVEQ->Rows(); ++row)
            if (list.chaveDaLinha(row) == key) {
                const QRect shown =
                    list.fgrVEQ->visualRect(list.fgrVEQ->model()->index(row - 1, 0));
                return list.fgrVEQ->viewport()->rect().contains(shown.center());
            }
        return false;
    }

    // Every statement's rows, by its sequence.
    std::map<int, QString> everyStatement() {
        std::map<int, QString> all;
        const auto db = folder.open();
        for (int i = 0; i < kStatements; ++i)
            all[10 + i] = rowsOf(*db, 100, 10 + i);
        return all;
    }

    void expectStored(const std::map<int, QString>& rows) {
        const auto db = folder.open();
        for (const auto& [nseqnc, stored] : rows)
            EXPECT_EQ(rowsOf(*db, 100, nseqnc), stored) << "statement 100/" << nseqnc;
    }

    std::vector<QByteArray> names;
};

// The operator turns the wheel over the list so that the statement it has chosen leaves the view,
// and presses a row far below: the press chooses, opens or deletes the statement that was shown
// under the pointer, whatever the list does as it comes to the front.
class PressUnderThePointer : public LongListBesideAForm,
                             public ::testing::WithParamInterface<Case> {};

TEST_P(PressUnderThePointer, ActsOnTheStatementShownWhereItWasPressed) {
    const Case c = GetParam();
    auto& form = continueInto(kFirst.NMUNCP, kFirst.NSEQNC);
    auto& list = listByMenu();
    ASSERT_EQ(list.chaveDaLinha(list.fgrVEQ->Row()), kFirst);
    if (c.list != List::Active) {
        clickTitleBar(&form);
        ASSERT_TRUE(form.isActiveForm());
    }

    // The wheel over the list scrolls it: the chosen first row leaves the view.
    QWidget* rows = list.fgrVEQ->viewport();
    wheel(rows, -8);
    ASSERT_FALSE(inView(list, kFirst)) << "the chosen row is still in view";
    ASSERT_EQ(form.isActiveForm(), c.list != List::Active);
    // The row near the bottom of the view, as shown before the press.
    const QPoint spot(rows->width() / 3, rows->height() - list.fgrVEQ->rowHeight(0));
    const common::StatementKey pressed = shownAt(list, spot);
    if (c.list == List::BesideTheFormAfterARename) {
        // The statement shown just above it now sorts first: every row below it moves up.
        const common::StatementKey above =
            shownAt(list, spot - QPoint(0, list.fgrVEQ->rowHeight(0)));
        ASSERT_NE(above, pressed);
        folder.open()->execute(
            QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'AAA POSTO' WHERE NSEQNC = ?"),
            {above.NSEQNC});
    }
    std::map<int, QString> before = everyStatement();
    const QString name = list.fgrVEQ->TextMatrix(list.fgrVEQ->rowAt(spot.y()) + 1, 1);
    ASSERT_NE(pressed, kFirst);

    QTest::mouseClick(rows, Qt::LeftButton, {}, spot);
    settle();
    ASSERT_TRUE(list.isActiveForm());
    EXPECT_EQ(list.chaveDaLinha(list.fgrVEQ->Row()), pressed)
        << "chosen: " << list.fgrVEQ->TextMatrix(list.fgrVEQ->Row(), 1).toStdString()
        << ", pressed: " << name.toStdString();
    EXPECT_EQ(list.escolhida().key(), pressed);
    if (c.list == List::BesideTheFormAfterARename) {
        // Read again once the click is over (no second click made it a double click): the
        // renamed statement sorts first, and the one pressed is still chosen under the pointer.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return list.fgrVEQ->TextMatrix(1, 1) == QStringLiteral("AAA POSTO"); }, 3000));
        EXPECT_EQ(list.escolhida().key(), pressed);
        EXPECT_EQ(shownAt(list, spot), pressed);
    }

    switch (c.press) {
    case Press::Click:
        expectStored(before);
        break;
    case Press::DoubleClick: {
        // The second click of a double click: a press, the double click, the release.
        QTest::mousePress(rows, Qt::LeftButton, {}, spot);
        QTest::mouseDClick(rows, Qt::LeftButton, {}, spot);
        QTest::mouseRelease(rows, Qt::LeftButton, {}, spot);
        settle();
        auto& record = ui::instance<reg::frmVEQCadast>();
        ASSERT_TRUE(record.isActiveForm());
        EXPECT_EQ(record.declaracao().key(), pressed);
        EXPECT_EQ(record.txtDRAZAOSOCIL->text(), name);
        break;
    }
    case Press::ClickThenExcluir:
        dialogs->expectMessage(QStringLiteral("Confirma a Exclusão ?\n\nVEQ %1%2 - %3")
                                   .arg(pressed.NMUNCP, 3, 10, QLatin1Char('0'))
                                   .arg(pressed.NSEQNC, 4, 10, QLatin1Char('0'))
                                   .arg(name),
                               ui::Yes, ui::YesNo + ui::Question + ui::DefaultButton2,
                               QStringLiteral("VEQ"));
        click(list.cmdExcluir);
        dialogs->verifyDone();
        // The statement pressed is gone, every other one whole.
        before[pressed.NSEQNC] = QString();
        expectStored(before);
        break;
    }
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (List list : {List::BesideTheActiveForm, List::BesideTheFormAfterARename, List::Active})
        for (Press press : {Press::Click, Press::DoubleClick, Press::ClickThenExcluir})
            cases.push_back({list, press});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WheelThenPress, PressUnderThePointer, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) { return caseName(info.param); });

// Brought to the front by its title bar, the list moves nothing the operator scrolled: the chosen
// statement stays chosen out of view. Excluir then shows the statement its question names, and
// Não leaves every statement as it was.
TEST_F(LongListBesideAForm, AnActShowsTheChosenRowTheFrontLeftOutOfView) {
    auto& form = continueInto(kFirst.NMUNCP, kFirst.NSEQNC);
    auto& list = listByMenu();
    clickTitleBar(&form);
    wheel(list.fgrVEQ->viewport(), -8);
    const int scrolled = list.fgrVEQ->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    clickTitleBar(&list);
    ASSERT_TRUE(list.isActiveForm());
    EXPECT_EQ(list.fgrVEQ->verticalScrollBar()->value(), scrolled);
    EXPECT_FALSE(inView(list, kFirst));
    EXPECT_EQ(list.escolhida().key(), kFirst);

    const std::map<int, QString> before = everyStatement();
    dialogs
        ->expectMessage(QStringLiteral("Confirma a Exclusão ?\n\nVEQ 1000010 - POSTO 00"), ui::No)
        .whileShown([&] { EXPECT_TRUE(inView(list, kFirst)) << "asked about a row out of view"; });
    click(list.cmdExcluir);
    dialogs->verifyDone();
    expectStored(before);
}

} // namespace
} // namespace veq::test
