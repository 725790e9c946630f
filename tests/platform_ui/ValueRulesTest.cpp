#include "platform/ui/ValueRules.h"
#include "Gui.h"
#include "ScriptedDialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ui = veq::ui;
using veq::test::enter;
using veq::test::Entry;
using veq::test::kEveryEntry;

namespace {

enum class Kind { Digits3, Quantity3And2, WholeQuantity3, Date, FilteredDigits, Document5 };

// A form with one field of each kind and a button with an accelerator that types nothing.
class RulesForm : public ui::Form {
public:
    QLineEdit* digits = nullptr;
    QLineEdit* quantity = nullptr;
    QLineEdit* wholeQuantity = nullptr;
    ui::MaskEdBox* date = nullptr;
    QLineEdit* filtered = nullptr;
    QLineEdit* document = nullptr;
    QPushButton* cmdOk = nullptr;

    QLineEdit* field(Kind kind) const {
        switch (kind) {
        case Kind::Digits3:
            return digits;
        case Kind::Quantity3And2:
            return quantity;
        case Kind::WholeQuantity3:
            return wholeQuantity;
        case Kind::Date:
            return date;
        case Kind::FilteredDigits:
            return filtered;
        case Kind::Document5:
            return document;
        }
        return nullptr;
    }

protected:
    void createControls() override {
        digits = new QLineEdit(this);
        ui::holdDigits(digits, 3);
        quantity = new QLineEdit(this);
        ui::holdQuantity(quantity, 3, 2);
        wholeQuantity = new QLineEdit(this);
        ui::holdQuantity(wholeQuantity, 3, 0);
        date = new ui::MaskEdBox(QStringLiteral("##/##/####"), this);
        // A field whose only rule is a key handler, as the texts and odd fields have.
        filtered = new QLineEdit(this);
        ui::onKeyPress(filtered, [](int& key) {
            if (key != 8 && key != 13 && (key < '0' || key > '9'))
                key = 0;
        });
        document = new QLineEdit(this);
        ui::holdDocumentNumber(document, 5);
        cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
        cmdOk->setEnabled(false);
        int y = 0;
        for (QWidget* w : {static_cast<QWidget*>(digits), static_cast<QWidget*>(quantity),
                           static_cast<QWidget*>(wholeQuantity), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(filtered), static_cast<QWidget*>(document),
                           static_cast<QWidget*>(cmdOk)}) {
            w->setGeometry(10, y, 160, 24);
            y += 30;
        }
        setClientSizeTwips(4000, 3600);
    }
};

struct Case {
    const char* name;
    Kind kind;
    const char* before; // typed first, key by key
    const char* given;  // then given the way under test
    const char* shown;  // what the field holds afterwards
    QString refusal;    // the box that tells why, if any
};

const Case kCases[] = {
    {"DigitsTakeADigit", Kind::Digits3, "12", "3", "123", {}},
    {"DigitsRefuseALetter", Kind::Digits3, "1", "o", "1", ui::kDigitsOnlyMessage},
    {"DigitsRefuseADecimalComma", Kind::Digits3, "4", ",", "4", ui::kNoDecimalsMessage},
    {"DigitsRefuseADecimalPoint", Kind::Digits3, "300", ".", "300", ui::kNoDecimalsMessage},
    // The digits after a refused mark are its decimals: never run into the number.
    {"DigitsRefuseTheDecimalsOfARefusedComma", Kind::Digits3, "4", ",5", "4",
     ui::kNoDecimalsMessage},
    {"DigitsRefuseOneTooMany", Kind::Digits3, "123", "4", "123",
     ui::tooManyDigitsMessage(3, false)},
    {"QuantityTakesThePointAsTheComma", Kind::Quantity3And2, "120", ".", "120,", {}},
    {"QuantityTakesADecimal", Kind::Quantity3And2, "12,5", "0", "12,50", {}},
    {"QuantityRefusesAThirdDecimal", Kind::Quantity3And2, "12,50", "0", "12,50",
     ui::tooManyDecimalsMessage(2)},
    {"QuantityRefusesASecondMark", Kind::Quantity3And2, "1,2", ",", "1,2",
     ui::kOneDecimalMarkMessage},
    {"QuantityRefusesALongInteger", Kind::Quantity3And2, "999", "9", "999",
     ui::tooManyDigitsMessage(3, true)},
    {"QuantityRefusesALetter", Kind::Quantity3And2, "9", "x", "9", ui::kNumberOnlyMessage},
    // A quantity's point is its decimal mark even where no decimals are allowed: "4.5" is 4,5.
    {"WholeQuantityTakesADigit", Kind::WholeQuantity3, "4", "5", "45", {}},
    {"WholeQuantityRefusesAPoint", Kind::WholeQuantity3, "4", ".", "4", ui::kNoDecimalsMessage},
    {"WholeQuantityRefusesTheDecimalsOfARefusedPoint", Kind::WholeQuantity3, "4", ".5", "4",
     ui::kNoDecimalsMessage},
    {"WholeQuantityRefusesTheDecimalsOfARefusedComma", Kind::WholeQuantity3, "4", ",5", "4",
     ui::kNoDecimalsMessage},
    {"DateTakesADigit", Kind::Date, "15", "0", "15/0_/____", {}},
    {"DateRefusesALetter", Kind::Date, "15", "o", "15/__/____", ui::kDigitsOnlyMessage},
    {"DocumentTakesADigit", Kind::Document5, "12", "3", "123", {}},
    {"DocumentTakesItsPunctuationOutQuietly", Kind::Document5, "12", "/", "12", {}},
    {"DocumentRefusesALetter", Kind::Document5, "12", "x", "12", ui::kDigitsOnlyMessage},
    {"DocumentRefusesOneTooMany", Kind::Document5, "12345", "6", "12345",
     ui::tooManyDigitsMessage(5, false)},
    {"FilterTakesADigit", Kind::FilteredDigits, "1", "2", "12", {}},
    {"FilterRefusesALetter", Kind::FilteredDigits, "1", "o", "1",
     QStringLiteral("Este campo não aceita o caractere \"o\". O caractere não foi aceito.")},
};

class ValueRulesTest : public ::testing::TestWithParam<std::tuple<Case, Entry>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(ValueRulesTest, TheFieldHoldsWhatItsRuleTakesOrSaysWhyNot) {
    const auto& [c, how] = GetParam();
    QLineEdit* field = form.field(c.kind);
    veq::test::type(field, QString::fromUtf8(c.before));
    enter(field, QString::fromUtf8(c.given), how);
    EXPECT_EQ(field->displayText(), QString::fromUtf8(c.shown));
    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(veq::test::refusalShown(), c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ValueRulesTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kEveryEntry)),
                         veq::test::CaseAndEntryName());

class ValueRulesFieldTest : public ::testing::Test {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

// A dead key then a digit arrives as one commit: it is refused whole, never half taken.
TEST_F(ValueRulesFieldTest, ADeadKeyCommitIsRefusedWhole) {
    for (QLineEdit* field : {form.digits, form.filtered}) {
        enter(field, QStringLiteral("´2"), Entry::InputMethod);
        EXPECT_EQ(field->text(), QString());
        EXPECT_TRUE(veq::test::refusalShown().contains(QStringLiteral("não")));
    }
}

// "4,5" typed into a whole-number field holds 4, told why; erasing or leaving ends the refused
// decimals, and the digits typed then are the operator's number again.
TEST_F(ValueRulesFieldTest, TheDecimalsOfARefusedMarkAreRefusedUntilTheOperatorGoesOn) {
    veq::test::type(form.digits, QStringLiteral("4,5"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("4"));
    EXPECT_EQ(veq::test::refusalShown(), ui::kNoDecimalsMessage);
    QTest::keyClick(form.digits, Qt::Key_Backspace);
    veq::test::type(form.digits, QStringLiteral("45"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("45"));

    // A point in a plain digits field is its thousands separator: refused alone.
    form.digits->clear();
    veq::test::type(form.digits, QStringLiteral("1.23"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("123"));

    // In a quantity without decimals the point is the decimal mark: its decimals are refused
    // with it, until the caret is moved.
    veq::test::type(form.wholeQuantity, QStringLiteral("4.5"));
    EXPECT_EQ(form.wholeQuantity->text(), QStringLiteral("4"));
    EXPECT_EQ(veq::test::refusalShown(), ui::kNoDecimalsMessage);
    QTest::keyClick(form.wholeQuantity, Qt::Key_Home);
    veq::test::type(form.wholeQuantity, QStringLiteral("1"));
    EXPECT_EQ(form.wholeQuantity->text(), QStringLiteral("14"));

    form.digits->clear();
    veq::test::type(form.digits, QStringLiteral("3,"));
    veq::test::leaveTo(form.quantity);
    veq::test::type(form.digits, QStringLiteral("2"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("32"));
}

// A paste longer than the field is refused, not cut to what fits.
TEST_F(ValueRulesFieldTest, ATooLongPasteIsRefusedNotCut) {
    enter(form.digits, QStringLiteral("123456789012"), Entry::Paste);
    EXPECT_EQ(form.digits->text(), QString());
    EXPECT_EQ(veq::test::refusalShown(), ui::tooManyDigitsMessage(3, false));
}

// The program's own values are not the operator's edits: no box for them.
TEST_F(ValueRulesFieldTest, TextsSetByTheProgramRaiseNoBox) {
    form.digits->setText(QStringLiteral("15"));
    form.quantity->setText(QStringLiteral("1,5"));
    veq::test::settle();
    EXPECT_EQ(form.digits->text(), QStringLiteral("15"));
    EXPECT_EQ(form.quantity->text(), QStringLiteral("1,5"));
}

// A document number the program shows with its punctuation keeps it; one the operator pastes
// written with it is taken as its digits.
TEST_F(ValueRulesFieldTest, ADocumentNumberIsTakenAsItsDigits) {
    veq::test::focus(form.digits);
    form.document->setText(QStringLiteral("12.345"));
    EXPECT_EQ(form.document->text(), QStringLiteral("12.345"));
    form.document->clear();
    enter(form.document, QStringLiteral("1.2-3/4 5"), Entry::Paste);
    EXPECT_EQ(form.document->text(), QStringLiteral("12345"));
}

// A click anywhere into a blank date starts the typing at its first place.
TEST_F(ValueRulesFieldTest, AClickIntoABlankDateStartsAtItsFirstPlace) {
    veq::test::focus(form.digits);
    QTest::mouseClick(form.date, Qt::LeftButton, {},
                      QPoint(form.date->width() - 4, form.date->height() / 2));
    QTest::keyClicks(form.date, QStringLiteral("15"));
    EXPECT_EQ(form.date->displayText(), QStringLiteral("15/__/____"));
}

} // namespace
