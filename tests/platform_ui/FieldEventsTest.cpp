#include "platform/ui/FieldEvents.h"
#include "Gui.h"
#include "ScriptedDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ValueRules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ui = veq::ui;
using veq::test::focus;
using veq::test::type;

namespace {

// A form with three fields and a button, as the maintenance forms lay them out.
class FieldsForm : public ui::Form {
public:
    QLineEdit* txtA = nullptr;
    QLineEdit* txtB = nullptr;
    QLineEdit* txtC = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;
    int okClicks = 0;

protected:
    void createControls() override {
        txtA = new QLineEdit(this);
        txtB = new QLineEdit(this);
        txtC = new QLineEdit(this);
        cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
        cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        int y = 0;
        for (QWidget* w :
             {static_cast<QWidget*>(txtA), static_cast<QWidget*>(txtB), static_cast<QWidget*>(txtC),
              static_cast<QWidget*>(cmdOk), static_cast<QWidget*>(cmdCancelar)}) {
            w->setGeometry(10, y, 120, 24);
            y += 30;
        }
        connect(cmdOk, &QPushButton::clicked, this, [this] { ++okClicks; });
        setClientSizeTwips(3000, 3000);
    }
};

class FieldEventsTest : public ::testing::Test {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    FieldsForm form;
};

QString refusal(char c) {
    return ui::refusedCharacterMessage(QString(QLatin1Char(c)));
}

// A filter as the forms write them: digits, backspace and Enter only.
void digitsOnly(int& key) {
    if (key != 8 && key != 13 && (key < '0' || key > '9'))
        key = 0;
}

TEST_F(FieldEventsTest, AKeyPressFilterChangesOrRefusesTypedCharacters) {
    veq::test::DialogScript dialogs;
    ui::onKeyPress(form.txtA, [](int& key) {
        if (key == '\'')
            key = '`';
    });
    ui::onKeyPress(form.txtB, digitsOnly);
    type(form.txtA, QStringLiteral("D'AVILA"));
    // A refused character is not dropped in silence: the field says so.
    type(form.txtB, QStringLiteral("12."));
    EXPECT_EQ(veq::test::refusalShown(), veq::test::refusedKeyWords(refusal('.')));
    // The field takes digits alone, a number: the digits typed after a refused mark are its
    // decimals, refused with it (and said to be) until the operator acts in the field, however
    // slowly they come.
    veq::test::typeAtPace(form.txtB, QStringLiteral("5"), 3000);
    EXPECT_EQ(form.txtB->text(), QStringLiteral("12"));
    EXPECT_EQ(veq::test::refusalShown(),
              veq::test::refusedKeyWords(refusal('.')) + u' ' + ui::kHeldKeysWords);
    // An act in the field (the caret moved) ends it; a key that moves nothing (End at the end)
    // does not.
    QTest::keyClick(form.txtB, Qt::Key_End);
    QTest::keyClicks(form.txtB, QStringLiteral("3"));
    EXPECT_EQ(form.txtB->text(), QStringLiteral("12"));
    QTest::keyClick(form.txtB, Qt::Key_Home);
    QTest::keyClicks(form.txtB, QStringLiteral("a"));
    EXPECT_EQ(veq::test::refusalShown(), veq::test::refusedKeyWords(refusal('a')));
    QTest::keyClick(form.txtB, Qt::Key_End);
    QTest::keyClicks(form.txtB, QStringLiteral("3"));
    EXPECT_EQ(form.txtA->text(), QStringLiteral("D`AVILA"));
    EXPECT_EQ(form.txtB->text(), QStringLiteral("123"));
    // A sign asks for the number anew: the value is selected, the keys after it are held
    // however slowly they come, and a deletion (as the words say) lets the number be typed.
    veq::test::typeAtPace(form.txtB, QStringLiteral("-7"), 3000);
    EXPECT_EQ(form.txtB->text(), QStringLiteral("123"));
    EXPECT_EQ(veq::test::refusalShown(), ui::kNoSignMessage + u' ' + ui::kHeldKeysWords);
    QTest::keyClick(form.txtB, Qt::Key_Backspace);
    QTest::keyClicks(form.txtB, QStringLiteral("7"));
    EXPECT_EQ(form.txtB->text(), QStringLiteral("7"));
    EXPECT_TRUE(dialogs->allShown());
}

TEST_F(FieldEventsTest, KeysThatTypeNoCharacterDoNotReachTheFilter) {
    std::vector<int> seen;
    ui::onKeyPress(form.txtA, [&](int& key) { seen.push_back(key); });
    type(form.txtA, QStringLiteral("ab"));
    QTest::keyClick(form.txtA, Qt::Key_Left);
    QTest::keyClick(form.txtA, Qt::Key_F1);
    QTest::keyClick(form.txtA, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.txtA, Qt::Key_Backspace);
    QTest::keyClick(form.txtA, Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<int>{'a', 'b', 8, 13}));
}

TEST_F(FieldEventsTest, APasteMeetsTheFilterWholeOrIsRefusedWhole) {
    veq::test::DialogScript dialogs;
    ui::onKeyPress(form.txtA, digitsOnly);
    ui::onKeyPress(form.txtB, [](int& key) {
        if (key == '\'')
            key = '`';
    });
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678000195"));
    focus(form.txtA);
    QTest::keyClick(form.txtA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.txtA->text(), QStringLiteral("12345678000195"));

    // Taking the digits alone would change the value ("300.5" is not 3005): none is taken.
    form.txtA->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("300.5"));
    QTest::keyClick(form.txtA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.txtA->text(), QString());
    EXPECT_EQ(veq::test::refusalShown(), ui::forWholeText(refusal('.')));

    QGuiApplication::clipboard()->setText(QStringLiteral("O'Hara's"));
    focus(form.txtB);
    QTest::keyClick(form.txtB, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(form.txtB->text(), QStringLiteral("O`Hara`s"));
    EXPECT_TRUE(dialogs->allShown());
}

TEST_F(FieldEventsTest, AComboThatTakesNoTypingKeepsItsEntry) {
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("Posto"), QStringLiteral("Outros")});
    combo->show();
    ui::onKeyPress(combo, [](int& key) { key = 0; });
    type(combo, QStringLiteral("O"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Posto"));
}

TEST_F(FieldEventsTest, ARefusedLeaveKeepsTheFocusInTheField) {
    int checks = 0;
    bool gotB = false;
    ui::onValidate(form.txtA, [&](bool& cancel) {
        ++checks;
        cancel = form.txtA->text().isEmpty();
    });
    ui::onGotFocus(form.txtB, [&] { gotB = true; });
    focus(form.txtA);
    QTest::keyClick(form.txtA, Qt::Key_Tab);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.txtA);
    EXPECT_FALSE(gotB);

    type(form.txtA, QStringLiteral("x"));
    QTest::keyClick(form.txtA, Qt::Key_Tab);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(QApplication::focusWidget(), form.txtB);
    EXPECT_TRUE(gotB);
}

TEST_F(FieldEventsTest, TwoRefusingFieldsDoNotBounceTheFocus) {
    int checksA = 0;
    int checksB = 0;
    // Each refuses and, as the forms do, puts the focus back on itself.
    ui::onValidate(form.txtA, [&](bool& cancel) {
        ++checksA;
        form.txtA->setFocus();
        cancel = true;
    });
    ui::onValidate(form.txtB, [&](bool& cancel) {
        ++checksB;
        form.txtB->setFocus();
        cancel = true;
    });
    focus(form.txtA);
    form.txtB->setFocus(Qt::MouseFocusReason);
    veq::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), form.txtA);
    EXPECT_EQ(checksA, 1);
    EXPECT_EQ(checksB, 0);
}

TEST_F(FieldEventsTest, ARefusedLeaveDropsTheClickOnTheButtonThatTookTheFocus) {
    ui::onValidate(form.txtA, [&](bool& cancel) { cancel = form.txtA->text().isEmpty(); });
    focus(form.txtA);
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    veq::test::settle();
    EXPECT_EQ(form.okClicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), form.txtA);

    type(form.txtA, QStringLiteral("x"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    veq::test::settle();
    EXPECT_EQ(form.okClicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.cmdOk);
}

TEST_F(FieldEventsTest, AControlThatCausesNoValidationIsReachedWithoutTheCheck) {
    int checks = 0;
    ui::onValidate(form.txtA, [&](bool& cancel) {
        ++checks;
        cancel = true;
    });
    ui::setCausesValidation(form.cmdCancelar, false);
    focus(form.txtA);
    form.cmdCancelar->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(QApplication::focusWidget(), form.cmdCancelar);
}

TEST_F(FieldEventsTest, LostFocusRunsAfterAnAcceptedLeaveOnly) {
    QStringList events;
    ui::onValidate(form.txtA, [&](bool& cancel) {
        events << QStringLiteral("validate");
        cancel = form.txtA->text().isEmpty();
    });
    ui::onLostFocus(form.txtA, [&] { events << QStringLiteral("lost"); });
    focus(form.txtA);
    form.txtB->setFocus(Qt::TabFocusReason);
    type(form.txtA, QStringLiteral("x"));
    form.txtB->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(events, (QStringList{QStringLiteral("validate"), QStringLiteral("validate"),
                                   QStringLiteral("lost")}));
}

// A field whose check passes re-writing it ("ab" shown as "[ab]"), and finds then that nothing
// changed: Ok shuts, as a form's change test shuts it. The keyboard going to Ok by a press (its
// accelerator, Enter, a click) stays in the field, which shows what it showed, its caret where it
// was: no re-write while it keeps the keyboard, no LostFocus, no click. A Tab onto Ok goes on to
// where it lands now, the field left and re-written.
TEST_F(FieldEventsTest, ALeaveForAButtonThatShutsLeavesTheFieldAsItShowed) {
    int lost = 0;
    const auto rewrite = [](QLineEdit* field) {
        return [field](bool&) {
            field->setText(u'[' + field->text() + u']');
            field->window()->findChild<QPushButton*>()->setEnabled(false);
        };
    };
    ui::onValidate(form.txtA, rewrite(form.txtA));
    ui::onLostFocus(form.txtA, [&] { ++lost; });
    ui::onValidate(form.txtC, rewrite(form.txtC));
    form.cmdOk->setDefault(true);
    for (const veq::test::Press how : veq::test::kEveryPress) {
        SCOPED_TRACE(veq::test::pressName(how));
        form.cmdOk->setEnabled(true);
        type(form.txtA, QStringLiteral("ab"));
        QTest::keyClick(form.txtA, Qt::Key_Left);
        veq::test::press(form.cmdOk, form.txtA, how);
        EXPECT_EQ(QApplication::focusWidget(), form.txtA);
        EXPECT_EQ(form.txtA->text(), QStringLiteral("ab"));
        EXPECT_EQ(form.txtA->cursorPosition(), 1);
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(form.okClicks, 0);
        form.txtA->clear();
    }

    form.cmdOk->setEnabled(true);
    type(form.txtC, QStringLiteral("cd"));
    QTest::keyClick(form.txtC, Qt::Key_Tab);
    veq::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), form.cmdCancelar);
    EXPECT_EQ(form.txtC->text(), QStringLiteral("[cd]"));
}

TEST_F(FieldEventsTest, ALostFocusThatReturnsTheFocusToItsFieldKeepsItThere) {
    int lostB = 0;
    ui::onLostFocus(form.txtA, [&] { form.txtA->setFocus(); });
    ui::onLostFocus(form.txtB, [&] { ++lostB; });
    focus(form.txtA);
    form.txtB->setFocus(Qt::TabFocusReason);
    veq::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), form.txtA);
    EXPECT_EQ(lostB, 0);
}

TEST_F(FieldEventsTest, ARealMessageBoxInTheCheckLeavesTheFocusInTheRefusedField) {
    int checksA = 0;
    int checksB = 0;
    ui::onValidate(form.txtA, [&](bool& cancel) {
        ++checksA;
        veq::test::acceptBoxWhenShown();
        ui::QtDialogs().msgBox(QStringLiteral("Preenchimento Obrigatório"), ui::Critical,
                               QStringLiteral("VEQ"));
        cancel = true;
    });
    ui::onValidate(form.txtB, [&](bool& cancel) {
        ++checksB;
        cancel = true;
    });
    focus(form.txtA);
    QTest::keyClick(form.txtA, Qt::Key_Tab);
    // The window comes back to the front once the box is gone.
    QApplication::setActiveWindow(&form);
    veq::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), form.txtA);
    EXPECT_EQ(checksA, 1);
    EXPECT_EQ(checksB, 0);
}

// ---- long texts show from their start while the operator is not in them ----

const QString kLongText =
    QStringLiteral("AVENIDA PROFESSOR DOUTOR ANTÔNIO CARLOS DE MAGALHÃES NÚMERO 15");

// Clicks the box near its right edge, where the end of a long text shows once typed.
void clickNearTheEnd(QLineEdit* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
    veq::test::settle();
}

TEST_F(FieldEventsTest, ATextTheProgramPutsInShowsFromItsStart) {
    focus(form.txtA);
    form.txtB->setText(kLongText);
    veq::test::settle();
    ASSERT_GT(form.txtB->fontMetrics().horizontalAdvance(kLongText), form.txtB->width());
    EXPECT_EQ(form.txtB->cursorPosition(), 0);
    EXPECT_TRUE(veq::test::showsTextFromStart(form.txtB));
    // The box the operator is in keeps Qt's caret, where typing goes on.
    form.txtA->setText(QStringLiteral("ABC"));
    QTest::keyClicks(form.txtA, QStringLiteral("D"));
    EXPECT_EQ(form.txtA->text(), QStringLiteral("ABCD"));
}

enum class Leave { Tab, ClickOnAnotherField, ClickOnAButton };

class LeavingALongTextTest : public FieldEventsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingALongTextTest, ShowsItsStartAgainAndEnteringIsQts) {
    form.txtB->setText(kLongText);
    focus(form.txtA);
    clickNearTheEnd(form.txtB);
    QTest::keyClick(form.txtB, Qt::Key_End);
    QTest::keyClicks(form.txtB, QStringLiteral("0"));
    ASSERT_EQ(form.txtB->text(), kLongText + QStringLiteral("0"));
    switch (GetParam()) {
    case Leave::Tab:
        QTest::keyClick(form.txtB, Qt::Key_Tab);
        break;
    case Leave::ClickOnAnotherField:
        QTest::mouseClick(form.txtC, Qt::LeftButton);
        break;
    case Leave::ClickOnAButton:
        QTest::mouseClick(form.cmdOk, Qt::LeftButton);
        break;
    }
    veq::test::settle();
    ASSERT_NE(QApplication::focusWidget(), form.txtB);
    EXPECT_EQ(form.txtB->cursorPosition(), 0);
    EXPECT_TRUE(veq::test::showsTextFromStart(form.txtB));

    // Back by Shift+Tab: the whole text is selected, as Qt does.
    form.txtC->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.txtC, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), form.txtB);
    EXPECT_EQ(form.txtB->selectedText(), form.txtB->text());
    // Back by a click: the caret goes where it was clicked and typing goes in there.
    QTest::keyClick(form.txtB, Qt::Key_Tab);
    clickNearTheEnd(form.txtB);
    const int clicked =
        form.txtB->cursorPositionAt(QPoint(form.txtB->width() - 8, form.txtB->height() / 2));
    EXPECT_GT(clicked, 0);
    EXPECT_EQ(form.txtB->cursorPosition(), clicked);
    QTest::keyClicks(form.txtB, QStringLiteral("X"));
    EXPECT_EQ(form.txtB->text().indexOf(QLatin1Char('X')), clicked);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeavingALongTextTest,
                         ::testing::Values(Leave::Tab, Leave::ClickOnAnotherField,
                                           Leave::ClickOnAButton));

// A leave refused by the check or by a LostFocus that takes the focus back, or a message box
// over the field: the operator is still in the box and typing goes on where it stopped.
TEST_F(FieldEventsTest, ARefusedLeaveOrAMessageBoxKeepsTheCaretWhereTypingGoesOn) {
    ui::onValidate(form.txtB,
                   [&](bool& cancel) { cancel = form.txtB->text().endsWith(QLatin1Char('1')); });
    ui::onLostFocus(form.txtB, [&] {
        if (form.txtB->text().endsWith(QLatin1Char('2')))
            form.txtB->setFocus();
    });
    form.txtB->setText(kLongText);
    focus(form.txtA);
    clickNearTheEnd(form.txtB);
    QTest::keyClick(form.txtB, Qt::Key_End);
    QTest::keyClicks(form.txtB, QStringLiteral("1"));
    QTest::keyClick(form.txtB, Qt::Key_Tab);
    veq::test::settle();
    ASSERT_EQ(QApplication::focusWidget(), form.txtB);
    QTest::keyClicks(form.txtB, QStringLiteral("2"));
    QTest::keyClick(form.txtB, Qt::Key_Tab);
    veq::test::settle();
    ASSERT_EQ(QApplication::focusWidget(), form.txtB);
    QTest::keyClicks(form.txtB, QStringLiteral("3"));
    EXPECT_EQ(form.txtB->text(), kLongText + QStringLiteral("123"));

    veq::test::acceptBoxWhenShown();
    ui::QtDialogs().msgBox(QStringLiteral("Aviso"), ui::Information, QStringLiteral("VEQ"));
    QApplication::setActiveWindow(&form);
    veq::test::settle();
    ASSERT_EQ(QApplication::focusWidget(), form.txtB);
    QTest::keyClicks(form.txtB, QStringLiteral("4"));
    EXPECT_EQ(form.txtB->text(), kLongText + QStringLiteral("1234"));
}

} // namespace
