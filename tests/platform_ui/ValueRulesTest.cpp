#include "platform/ui/ValueRules.h"
#include "Gui.h"
#include "ScriptedDialogs.h"
#include "common/FieldHelpers.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextRules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace ui = veq::ui;
using veq::test::enter;
using veq::test::Entry;
using veq::test::kEveryEntry;
using veq::test::kEveryWholeEntry;

namespace {

enum class Kind {
    Digits3,
    Quantity3And2,
    WholeQuantity3,
    Date,
    FilteredDigits,
    Document5,
    Digits6,
    Quantity6And2,
    Telephone,
    Cep,
    Text15,
    Coordinate6,
    TextList,
};

// A form with one field of each kind and a shut Ok, whose accelerator does nothing in them.
class RulesForm : public ui::Form {
public:
    QLineEdit* digits = nullptr;
    QLineEdit* quantity = nullptr;
    QLineEdit* wholeQuantity = nullptr;
    ui::MaskEdBox* date = nullptr;
    QLineEdit* filtered = nullptr;
    QLineEdit* document = nullptr;
    QLineEdit* digits6 = nullptr;
    QLineEdit* quantity6 = nullptr;
    ui::MaskEdBox* telephone = nullptr;
    ui::MaskEdBox* cep = nullptr;
    QLineEdit* text15 = nullptr;
    ui::MaskEdBox* coordinate = nullptr;
    QComboBox* list = nullptr;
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
        case Kind::Digits6:
            return digits6;
        case Kind::Quantity6And2:
            return quantity6;
        case Kind::Telephone:
            return telephone;
        case Kind::Cep:
            return cep;
        case Kind::Text15:
            return text15;
        case Kind::Coordinate6:
            return coordinate;
        case Kind::TextList:
            return list->lineEdit();
        }
        return nullptr;
    }

protected:
    void createControls() override {
        digits = new QLineEdit(this);
        ui::applyDigitsRule(digits, 3);
        quantity = new QLineEdit(this);
        ui::applyQuantityRule(quantity, 3, 2);
        wholeQuantity = new QLineEdit(this);
        ui::applyQuantityRule(wholeQuantity, 3, 0);
        date = new ui::MaskEdBox(QStringLiteral("##/##/####"), this);
        // A field whose only rule is a key handler, as the texts and odd fields have.
        filtered = new QLineEdit(this);
        ui::onKeyPress(filtered, [](int& key) {
            if (key != 8 && key != 13 && (key < '0' || key > '9'))
                key = 0;
        });
        document = new QLineEdit(this);
        ui::applyDocumentNumberRule(document, 5);
        digits6 = new QLineEdit(this);
        ui::applyDigitsRule(digits6, 6);
        quantity6 = new QLineEdit(this);
        ui::applyQuantityRule(quantity6, 6, 2);
        telephone = new ui::MaskEdBox(veq::common::kTelefoneMask, this);
        cep = new ui::MaskEdBox(QStringLiteral("#####-###"), this);
        // A text of the statement, and a box without a mask edited as six digits (a coordinate).
        text15 = new QLineEdit(this);
        text15->setMaxLength(15);
        ui::applyFileTextRule(text15);
        coordinate = new ui::MaskEdBox(QString(), this);
        coordinate->setMaxLength(6);
        ui::applyFileTextRule(coordinate);
        // A list a text is typed into, of the statement.
        list = new QComboBox(this);
        list->setEditable(true);
        list->addItems({QStringLiteral("ALVENARIA"), QStringLiteral("CONCRETO")});
        ui::applyFileTextRule(list->lineEdit());
        cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
        cmdOk->setEnabled(false);
        int y = 0;
        for (QWidget* w : {static_cast<QWidget*>(digits), static_cast<QWidget*>(quantity),
                           static_cast<QWidget*>(wholeQuantity), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(filtered), static_cast<QWidget*>(document),
                           static_cast<QWidget*>(digits6), static_cast<QWidget*>(quantity6),
                           static_cast<QWidget*>(telephone), static_cast<QWidget*>(cep),
                           static_cast<QWidget*>(text15), static_cast<QWidget*>(coordinate),
                           static_cast<QWidget*>(list), static_cast<QWidget*>(cmdOk)}) {
            w->setGeometry(10, y, 160, 24);
            y += 30;
        }
        setClientSizeTwips(4000, 6700);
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
    {"DigitsRefuseALetter", Kind::Digits3, "1", "x", "1", ui::kDigitsOnlyMessage},
    {"DigitsRefuseADecimalComma", Kind::Digits3, "4", ",", "4", ui::kNoDecimalsMessage},
    // A point after a leading zero separates no thousands: a decimal typed with the wrong mark.
    {"DigitsRefuseAPointAfterAZero", Kind::Digits3, "0", ".", "0", ui::kNoDecimalsMessage},
    // One after other digits may begin a group of thousands: it waits for its group, and a group
    // that makes the number longer than the field is refused as too many digits, as "1234" is.
    {"DigitsLetAPointWaitForItsGroup", Kind::Digits3, "300", ".", "300.", {}},
    {"DigitsRefuseAGroupOfThousandsTooMany", Kind::Digits3, "1.23", "4", "1.23",
     ui::tooManyDigitsMessage(3, false)},
    // The digits after a refused mark are its decimals: never run into the number.
    {"DigitsRefuseTheDecimalsOfARefusedComma", Kind::Digits3, "4", ",5", "4",
     ui::kNoDecimalsMessage},
    {"DigitsRefuseOneTooMany", Kind::Digits3, "123", "4", "123",
     ui::tooManyDigitsMessage(3, false)},
    // The point separates thousands, never decimals: the comma after a group not whole is
    // refused saying where the decimals go.
    {"QuantityRefusesAPointAfterAZero", Kind::Quantity3And2, "0", ".", "0",
     ui::misplacedThousandsMessage()},
    {"QuantityRefusesACommaAfterAPointForItsDecimals", Kind::Quantity3And2, "12.5", ",", "12.5",
     ui::misplacedThousandsMessage()},
    {"QuantityRefusesAGroupOfThousandsTooMany", Kind::Quantity3And2, "999.99", "9", "999.99",
     ui::tooManyDigitsMessage(3, true)},
    {"QuantityTakesTheComma", Kind::Quantity3And2, "120", ",", "120,", {}},
    {"QuantityTakesADecimal", Kind::Quantity3And2, "12,5", "0", "12,50", {}},
    {"QuantityRefusesAThirdDecimal", Kind::Quantity3And2, "12,50", "0", "12,50",
     ui::tooManyDecimalsMessage(2)},
    {"QuantityRefusesASecondMark", Kind::Quantity3And2, "1,2", ",", "1,2",
     ui::kOneDecimalMarkMessage},
    {"QuantityRefusesALongInteger", Kind::Quantity3And2, "999", "9", "999",
     ui::tooManyDigitsMessage(3, true)},
    {"QuantityRefusesALetter", Kind::Quantity3And2, "9", "x", "9", ui::kNumberOnlyMessage},
    // A point that can separate no thousands is refused as a decimal mark.
    {"WholeQuantityTakesADigit", Kind::WholeQuantity3, "4", "5", "45", {}},
    {"WholeQuantityRefusesAPoint", Kind::WholeQuantity3, "0", ".", "0", ui::kNoDecimalsMessage},
    {"WholeQuantityRefusesTheDecimalsOfARefusedPoint", Kind::WholeQuantity3, "0", ".5", "0",
     ui::kNoDecimalsMessage},
    {"WholeQuantityRefusesTheDecimalsOfARefusedComma", Kind::WholeQuantity3, "4", ",5", "4",
     ui::kNoDecimalsMessage},
    {"DateTakesADigit", Kind::Date, "15", "0", "15/0_/____", {}},
    {"DateRefusesALetter", Kind::Date, "15", "x", "15/__/____", ui::kDigitsOnlyMessage},
    {"DocumentTakesADigit", Kind::Document5, "12", "3", "123", {}},
    {"DocumentTakesItsPunctuationOutQuietly", Kind::Document5, "12", "/", "12", {}},
    {"DocumentRefusesALetter", Kind::Document5, "12", "x", "12", ui::kDigitsOnlyMessage},
    {"DocumentTakesItsDigitsAfterItsPunctuation", Kind::Document5, "1.2", "-3", "123", {}},
    {"DocumentRefusesOneTooMany", Kind::Document5, "12345", "6", "12345",
     ui::tooManyDigitsMessage(5, false)},
    {"TelephoneTakesANinthDigit", Kind::Telephone, "98765432", "1", "98765-4321", {}},
    {"TelephoneRefusesATenthDigit", Kind::Telephone, "987654321", "0", "98765-4321",
     ui::tooManyDigitsMessage(9, false)},
    {"TelephoneRefusesALetter", Kind::Telephone, "3333", "X", "3333_-____", ui::kDigitsOnlyMessage},
    {"CepRefusesANinthDigit", Kind::Cep, "01310100", "1", "01310-100",
     ui::tooManyDigitsMessage(8, false)},
    {"TextTakesAFifteenthCharacter", Kind::Text15, "ABCDEFGHIJKLMN", "Z", "ABCDEFGHIJKLMNZ", {}},
    {"TextRefusesASixteenthCharacter", Kind::Text15, "ABCDEFGHIJKLMNO", "P", "ABCDEFGHIJKLMNO",
     ui::tooLongMessage(15)},
    {"CoordinateRefusesASeventhDigit", Kind::Coordinate6, "123456", "7", "123456",
     ui::tooLongMessage(6)},
    {"FilterTakesADigit", Kind::FilteredDigits, "1", "2", "12", {}},
    {"FilterRefusesALetter", Kind::FilteredDigits, "1", "x", "1",
     ui::refusedCharacterMessage(QStringLiteral("x"))},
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
    // A key refused in a number (typed, or one character committed into a field with a rule)
    // holds the keys typed on after it, which are refused with it and said to be; its words say
    // how to type again. A text refuses the one character.
    const QString given = QString::fromUtf8(c.given);
    const bool typed = how == Entry::Typed || how == Entry::AltLetters;
    const bool oneKey = ui::hasValueRule(field)
                            ? typed || (how == Entry::InputMethod && given.size() == 1)
                            : typed && c.kind == Kind::FilteredDigits;
    const bool keysHeld = (how == Entry::Typed || how == Entry::AltLetters) && given.size() > 1;
    if (!c.refusal.isEmpty()) {
        const QString words = oneKey ? veq::test::refusedKeyWords(c.refusal) : c.refusal;
        EXPECT_EQ(veq::test::refusalShown(), keysHeld ? words + u' ' + ui::kHeldKeysWords : words);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ValueRulesTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kEveryEntry)),
                         veq::test::CaseAndEntryName());

// A number typed, pasted or dropped, then the field left: what the field holds for the form to
// read, or the refusal's words, which name the true cause. A thousands separator stands only
// between groups of three digits, never after a first group that begins with a zero; anywhere
// else the text is refused as a decimal typed with the wrong mark, given whole at once, typed key
// by key as soon as it can be nothing else or when the field is left; nothing after a refused mark
// is ever run into the number ("4.5" is never 45, "0.506" never 506). A number in thousands too
// large for its field is refused as too many digits, as the same number typed without them.
struct NumberCase {
    const char* name;
    Kind kind;
    const char* given;
    const char* read; // what the field holds once left, nullptr when refused
    QString refusal;
};

const NumberCase kNumbers[] = {
    {"WholeThousands", Kind::Digits6, "4.500", "4500", {}},
    {"WholeTwoThousandsGroups", Kind::Digits6, "123.456", "123456", {}},
    {"WholePlain", Kind::Digits6, "4500", "4500", {}},
    {"WholePointDecimals", Kind::Digits6, "4.5", nullptr, ui::kNoDecimalsMessage},
    {"WholeTrailingPoint", Kind::Digits6, "45.", nullptr, ui::kNoDecimalsMessage},
    {"WholeLeadingPoint", Kind::Digits6, ".5", nullptr, ui::kNoDecimalsMessage},
    {"WholeShortGroup", Kind::Digits6, "1.23.4", nullptr, ui::kNoDecimalsMessage},
    {"WholeLongFirstGroup", Kind::Digits6, "1234.567", nullptr, ui::kNoDecimalsMessage},
    {"WholeComma", Kind::Digits6, "4,5", nullptr, ui::kNoDecimalsMessage},
    {"QuantityThousands", Kind::Quantity6And2, "4.500", "4500", {}},
    {"QuantityThousandsAndDecimals", Kind::Quantity6And2, "1.234,5", "1234,5", {}},
    {"QuantityTwoGroups", Kind::Quantity6And2, "123.456,78", "123456,78", {}},
    {"QuantityComma", Kind::Quantity6And2, "4,5", "4,5", {}},
    {"QuantityPointDecimals", Kind::Quantity6And2, "4.5", nullptr, ui::misplacedThousandsMessage()},
    {"QuantityTrailingPoint", Kind::Quantity6And2, "45.", nullptr, ui::misplacedThousandsMessage()},
    {"QuantityLeadingPoint", Kind::Quantity6And2, ".5", nullptr, ui::misplacedThousandsMessage()},
    {"QuantityShortGroup", Kind::Quantity6And2, "1.23.4", nullptr, ui::misplacedThousandsMessage()},
    {"QuantityPointAfterTheComma", Kind::Quantity6And2, "1,23.4", nullptr,
     ui::misplacedThousandsMessage()},
    {"QuantityTooManyDigits", Kind::Quantity6And2, "1.234.567", nullptr,
     ui::tooManyDigitsMessage(6, true)},
    {"QuantityPointAfterAZero", Kind::Quantity6And2, "0.506", nullptr,
     ui::misplacedThousandsMessage()},
    {"QuantityPointAfterAZeroBeforeZeros", Kind::Quantity6And2, "0.004", nullptr,
     ui::misplacedThousandsMessage()},
    {"QuantityPointAfterZeros", Kind::Quantity6And2, "00.123", nullptr,
     ui::misplacedThousandsMessage()},
    {"QuantityGroupOfTwo", Kind::Quantity6And2, "1.22", nullptr, ui::misplacedThousandsMessage()},
    {"QuantityOneThousand", Kind::Quantity6And2, "1.234", "1234", {}},
    {"QuantityTwelveThousand", Kind::Quantity6And2, "12.345", "12345", {}},
    {"WholePointAfterAZero", Kind::Digits6, "0.506", nullptr, ui::kNoDecimalsMessage},
    {"WholeZerosBefore", Kind::Digits6, "007", "007", {}},
    // Zeros before the number that its digits cannot hold are taken off as it is left.
    {"WholeZerosBeyondItsDigits", Kind::Digits3, "00128", "128", {}},
    // In a field of three digits: a thousand is too many digits, a point for decimals is told
    // where the decimals go.
    {"SmallWholeThousand", Kind::Digits3, "1.234", nullptr, ui::tooManyDigitsMessage(3, false)},
    {"SmallWholeQuantityThousand", Kind::WholeQuantity3, "1.234", nullptr,
     ui::tooManyDigitsMessage(3, false)},
    {"SmallQuantityThousand", Kind::Quantity3And2, "1.234", nullptr,
     ui::tooManyDigitsMessage(3, true)},
    {"SmallQuantityThousandsAndDecimals", Kind::Quantity3And2, "999.999,99", nullptr,
     ui::tooManyDigitsMessage(3, true)},
    {"SmallWholePointDecimals", Kind::Digits3, "45.5", nullptr, ui::kNoDecimalsMessage},
    {"SmallQuantityPointDecimals", Kind::Quantity3And2, "45.5", nullptr,
     ui::misplacedThousandsMessage()},
    {"SmallQuantityPointAfterAZero", Kind::Quantity3And2, "0.5", nullptr,
     ui::misplacedThousandsMessage()},
};

class NumbersTest : public ::testing::TestWithParam<std::tuple<NumberCase, Entry>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

// A text given at once (pasted, dropped, committed) goes in whole or, with a character the field
// cannot take or longer than the field, is refused whole with the field's words: never filtered
// nor cut to what fits.
const Case kWholeCases[] = {
    {"TelephoneTakesNineDigits", Kind::Telephone, "", "987654321", "98765-4321", {}},
    {"TelephoneTakesAWrittenNumber", Kind::Telephone, "", "98765-4321", "98765-4321", {}},
    // A value written with a character the box does not read: named, with the way it is written.
    {"TelephoneRefusesALetterWhole", Kind::Telephone, "", "3333-44O4", "_____-____",
     ui::unreadValueMessage(QStringLiteral("3333-44O4"),
                            QStringLiteral("o valor inteiro, no formato 00000-0000"))},
    {"TelephoneRefusesTwelveDigits", Kind::Telephone, "", "123456789012", "_____-____",
     ui::tooManyDigitsMessage(9, false)},
    // Its blank places are before the caret: said as a typed digit's refusal is.
    {"TelephoneRefusesWhatRunsPastItsEnd", Kind::Telephone, "3333", "444455", "3333_-____",
     ui::noPlaceAfterCaretMessage(true)},
    {"CepTakesAWrittenCode", Kind::Cep, "", "01310-100", "01310-100", {}},
    {"CepRefusesTwelveDigits", Kind::Cep, "", "013101001234", "_____-___",
     ui::tooManyDigitsMessage(8, false)},
    {"CepRefusesAForeignMark", Kind::Cep, "", "01.310-100", "_____-___",
     ui::unreadValueMessage(QStringLiteral("01.310-100"),
                            QStringLiteral("o valor inteiro, no formato 00000-000"))},
    // Several characters given at once are spoken of as several.
    {"DocumentRefusesALetterWhole", Kind::Document5, "", "12a45", "",
     ui::forWholeText(ui::kDigitsOnlyMessage)},
    {"DigitsRefuseALetterWhole", Kind::Digits3, "", "1a", "",
     ui::forWholeText(ui::kDigitsOnlyMessage)},
    {"TextTakesWhatFits", Kind::Text15, "ABC", "DEFGHIJKLMNO", "ABCDEFGHIJKLMNO", {}},
    {"TextRefusesSixtySevenCharacters", Kind::Text15, "",
     "POSTO DE SERVICOS E COMERCIO DE COMBUSTIVEIS AUTOMOTIVOS LTDA MATRIZ", "",
     ui::tooLongMessage(15)},
    {"TextRefusesWhatRunsPastItsEnd", Kind::Text15, "ABC", "DEFGHIJKLMNOP", "ABC",
     ui::tooLongMessage(15)},
    {"CoordinateTakesSixDigits", Kind::Coordinate6, "", "233015", "233015", {}},
    {"CoordinateRefusesTwelveDigits", Kind::Coordinate6, "", "233015463015", "",
     ui::tooLongMessage(6)},
    {"DigitsRefuseFourDigits", Kind::Digits3, "", "1234", "", ui::tooManyDigitsMessage(3, false)},
};

class WholeTextTest : public ::testing::TestWithParam<std::tuple<Case, Entry>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(NumbersTest, AreReadOneWayOrRefusedWithWords) {
    const auto& [c, how] = GetParam();
    QLineEdit* field = form.field(c.kind);
    const QString given = QString::fromUtf8(c.given);
    enter(field, given, how);
    const QString wordsAtEntry = veq::test::refusalShown();
    veq::test::leaveTo(form.filtered);
    if (c.read) {
        EXPECT_EQ(wordsAtEntry.toStdString(), "");
        EXPECT_EQ(field->text(), QString::fromUtf8(c.read));
        EXPECT_TRUE(form.filtered->hasFocus());
        return;
    }
    if (wordsAtEntry.isEmpty()) {
        // Let stand as it came, refused at the leave: the field keeps the focus and the text to
        // mend.
        EXPECT_TRUE(field->hasFocus());
        EXPECT_TRUE(veq::test::refusalShown().startsWith(c.refusal))
            << veq::test::refusalShown().toStdString();
        EXPECT_EQ(field->text(), given);
        return;
    }
    // Refused at once: it holds at most what came before the refused character, nothing after it
    // (shown without its thousands separators once left). (The words may add that the keys typed
    // right after the refused one were not taken.)
    EXPECT_TRUE(wordsAtEntry.startsWith(c.refusal)) << wordsAtEntry.toStdString();
    const QString plain = QString(given).remove(QLatin1Char('.'));
    EXPECT_TRUE((given.startsWith(field->text()) || plain.startsWith(field->text())) &&
                field->text() != given && field->text() != plain)
        << field->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWay, NumbersTest,
                         ::testing::Combine(::testing::ValuesIn(kNumbers),
                                            ::testing::ValuesIn(kEveryEntry)),
                         veq::test::CaseAndEntryName());

TEST_P(WholeTextTest, ATextGivenAtOnceGoesInWholeOrIsRefusedWithWords) {
    const auto& [c, how] = GetParam();
    QLineEdit* field = form.field(c.kind);
    veq::test::type(field, QString::fromUtf8(c.before));
    enter(field, QString::fromUtf8(c.given), how);
    EXPECT_EQ(field->displayText(), QString::fromUtf8(c.shown));
    if (c.refusal.isEmpty()) {
        EXPECT_EQ(veq::test::refusalShown(), QString());
    } else {
        EXPECT_EQ(veq::test::refusalShown(), c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WholeTextTest,
                         ::testing::Combine(::testing::ValuesIn(kWholeCases),
                                            ::testing::ValuesIn(kEveryWholeEntry)),
                         veq::test::CaseAndEntryName());

// A refused key never changes the field, wherever it is typed: into an empty field, after what
// the field holds, or over a selection (which stays selected). The digits typed right after a
// refused mark are the decimals it began and are refused with it, never put in its place.
enum class Where { Empty, AtEnd, OverSelection };

struct RefusedKeyCase {
    const char* name;
    Kind kind;
    const char* held; // the value the field shows (put in by the program), when not Empty
    const char* keys;
    QString refusal;
};

const RefusedKeyCase kRefusedKeys[] = {
    {"WholeComma", Kind::Digits3, "120", ",5", ui::kNoDecimalsMessage},
    {"WholeLetter", Kind::Digits3, "120", "o", ui::kDigitsOnlyMessage},
    {"WholeQuantityPoint", Kind::WholeQuantity3, "0", ".5", ui::kNoDecimalsMessage},
    {"DecimalPoint", Kind::Quantity3And2, ",5", ".5", ui::misplacedThousandsMessage()},
    {"DecimalLetter", Kind::Quantity3And2, "12,5", "x", ui::kNumberOnlyMessage},
    {"DateLetter", Kind::Date, "15/05/2020", "o", ui::kDigitsOnlyMessage},
    {"TelephoneLetter", Kind::Telephone, "3333-4444", "O", ui::kDigitsOnlyMessage},
};

class RefusedKeyTest : public ::testing::TestWithParam<std::tuple<RefusedKeyCase, Where>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(RefusedKeyTest, LeavesTheFieldAndItsSelectionAsTheyWere) {
    const auto& [c, where] = GetParam();
    QLineEdit* field = form.field(c.kind);
    if (where != Where::Empty) {
        if (auto* masked = qobject_cast<ui::MaskEdBox*>(field))
            masked->setText(QString::fromUtf8(c.held));
        else
            field->setText(QString::fromUtf8(c.held));
    }
    veq::test::focus(field);
    if (where == Where::OverSelection) {
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    } else {
        QTest::keyClick(field, Qt::Key_End);
    }
    const QString shown = field->displayText();
    const QString selected = field->selectedText();

    QTest::keyClicks(field, QString::fromUtf8(c.keys));
    veq::test::settle();

    EXPECT_EQ(field->displayText(), shown);
    EXPECT_EQ(field->selectedText(), selected);
    const bool keysHeld = QString::fromUtf8(c.keys).size() > 1;
    const QString words = veq::test::refusedKeyWords(c.refusal);
    EXPECT_EQ(veq::test::refusalShown(), keysHeld ? words + u' ' + ui::kHeldKeysWords : words);
}

std::string
refusedKeyName(const ::testing::TestParamInfo<std::tuple<RefusedKeyCase, Where>>& info) {
    const char* const places[] = {"IntoAnEmptyField", "AtTheEnd", "OverASelection"};
    return std::string(std::get<0>(info.param).name) +
           places[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, RefusedKeyTest,
                         ::testing::Combine(::testing::ValuesIn(kRefusedKeys),
                                            ::testing::Values(Where::Empty, Where::AtEnd,
                                                              Where::OverSelection)),
                         refusedKeyName);

// A refused key refuses its own entry only. The field stays as it was; in a number the keys
// typed right after the refused one (the digits after a refused sign or mark, the rest of a
// number whose first 0 is refused) are refused with it, said to be, whatever the selection and
// however it was made; in a text the next character is taken. A refusal that asks for the number
// anew (a sign, a telephone's first 0) selects the whole value, so that the number typed once the
// words are read replaces it; the others keep the selection and caret where they were. Undo then
// finds nothing broken to go back to.
using veq::test::Selection;

struct RefusedEntryCase {
    const char* name;
    Kind kind;
    const char* held; // put in by the program
    const char* key;  // refused
    bool anew;        // the words ask for the number anew
};

const QString kLeadingZeroWords = QStringLiteral("Nenhum número começa com 0.");
const QString kLeadingZeroAtSave = QStringLiteral("Apague o zero antes de gravar.");

const RefusedEntryCase kRefusedEntries[] = {
    {"TelephoneLeadingZero", Kind::Telephone, "34567890", "0", true},
    {"TelephoneSign", Kind::Telephone, "34567890", "+", true},
    {"TelephoneLetter", Kind::Telephone, "34567890", "o", false},
    {"CepSign", Kind::Cep, "13465000", "+", true},
    {"CepLetter", Kind::Cep, "13465000", "x", false},
    {"WholeSign", Kind::Digits3, "350", "-", true},
    {"WholeDecimalMark", Kind::Digits3, "350", ",", false},
    {"WholeLetter", Kind::Digits3, "350", "x", false},
    {"DecimalSecondMark", Kind::Quantity6And2, "350,25", ",", false},
    {"DecimalSign", Kind::Quantity6And2, "350,25", "-", true},
    {"DecimalLetter", Kind::Quantity6And2, "350,25", "x", false},
    {"TextRefusedCharacter", Kind::Text15, "LOJA 2", "¬", false},
};

class RefusedEntryTest : public ::testing::TestWithParam<std::tuple<RefusedEntryCase, Selection>> {
protected:
    void SetUp() override {
        form.Show();
        form.telephone->refuseLeadingZero(kLeadingZeroWords, kLeadingZeroAtSave);
    }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(RefusedEntryTest, RefusesItsEntryOnly) {
    const auto& [c, how] = GetParam();
    QLineEdit* field = form.field(c.kind);
    if (auto* masked = qobject_cast<ui::MaskEdBox*>(field))
        masked->showRightAligned(QString::fromUtf8(c.held));
    else
        field->setText(QString::fromUtf8(c.held));
    veq::test::select(field, how);
    const QString shown = field->displayText();
    const QString selected = field->selectedText();
    const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const int end = field->hasSelectedText() ? field->selectionEnd() : field->cursorPosition();
    const int caret = field->cursorPosition();
    ASSERT_EQ(selected.isEmpty(), how == Selection::NoneAtStart);

    QTest::keyClicks(field, QString::fromUtf8(c.key));
    veq::test::settle();
    const QString words = veq::test::refusalShown();
    EXPECT_FALSE(words.isEmpty()) << "the key was refused without a word";
    EXPECT_EQ(field->displayText(), shown);
    if (c.anew) {
        EXPECT_EQ(field->selectionStart(), 0);
        EXPECT_EQ(field->selectionLength(), shown.size());
    } else {
        EXPECT_EQ(field->selectedText(), selected);
        EXPECT_EQ(field->cursorPosition(), caret);
    }

    QTest::keyClicks(field, QStringLiteral("5"));
    veq::test::settle();
    if (c.kind == Kind::Text15) {
        // The one character refused: the next one is typed where the operator typed.
        EXPECT_EQ(field->displayText(), shown.left(start) + u'5' + shown.mid(end));
    } else {
        EXPECT_EQ(field->displayText(), shown);
        EXPECT_EQ(veq::test::refusalShown(), words + u' ' + ui::kHeldKeysWords);
    }

    // Undo has no half edit of the refusal to go back to.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->displayText(), shown);
}

std::string
refusedEntryName(const ::testing::TestParamInfo<std::tuple<RefusedEntryCase, Selection>>& info) {
    const char* const selections[] = {"AllSelectedByKeys",   "AllSelectedByCtrlA",
                                      "AllSelectedByMouse",  "PartSelectedByKeys",
                                      "PartSelectedByMouse", "NothingSelected"};
    return std::string(std::get<0>(info.param).name) +
           selections[static_cast<int>(std::get<1>(info.param))];
}

// Every case with every selection, but a decimal mark typed over the whole number: that is a
// first mark, taken (",5" is a number below one).
std::vector<std::tuple<RefusedEntryCase, Selection>> everyRefusedEntry() {
    std::vector<std::tuple<RefusedEntryCase, Selection>> all;
    for (const RefusedEntryCase& c : kRefusedEntries)
        for (const Selection how : veq::test::kEverySelection) {
            if (c.kind == Kind::Quantity6And2 && QString::fromUtf8(c.key) == u"," &&
                veq::test::selectsAll(how))
                continue;
            all.emplace_back(c, how);
        }
    return all;
}

INSTANTIATE_TEST_SUITE_P(EverySelection, RefusedEntryTest, ::testing::ValuesIn(everyRefusedEntry()),
                         refusedEntryName);

// A form whose controls leave no free place: the words of a refusal go to a line at its foot,
// which the form makes room for while they show, and gives back once the field is corrected.
class CrammedForm : public ui::Form {
public:
    QList<QLineEdit*> boxes;
    QLineEdit* field = nullptr;

protected:
    void createControls() override {
        boxes.clear();
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 4; ++column) {
                auto* box = new QLineEdit(this);
                box->setGeometry(column * 100, row * 24, 100, 24);
                boxes.append(box);
            }
        field = boxes.at(21);
        ui::applyDigitsRule(field, 3);
        setClientSizeTwips(400 * 15, 240 * 15);
    }
};

// Shown as a window of its own and as a window of the frame.
class RefusalWords : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!GetParam())
            return;
        area = new QMdiArea;
        frame.setCentralWidget(area);
        frame.resize(800, 600);
        ui::setMdiAreaProvider([this] {
            if (!frame.isVisible())
                frame.show();
            return area;
        });
    }
    void TearDown() override { ui::setMdiAreaProvider(nullptr); }
    veq::test::DialogScript dialogs;
    QMainWindow frame;
    QMdiArea* area = nullptr;
};

TEST_P(RefusalWords, GoToALineAtTheFootOfAFormWithNoFreePlace) {
    CrammedForm form;
    form.setMdiChild(GetParam());
    form.Show();
    const int designedHeight = form.height();
    const int windowHeight = form.subWindow() ? form.subWindow()->height() : form.height();
    veq::test::type(form.field, QStringLiteral("1x"));
    ASSERT_EQ(veq::test::refusalShown(), veq::test::refusedKeyWords(ui::kDigitsOnlyMessage));
    const auto* note = form.findChild<QLabel*>(QStringLiteral("veqRefusalNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->geometry().top(), designedHeight);
    EXPECT_LE(note->geometry().bottom(), form.height() - 1);
    if (form.subWindow()) {
        EXPECT_GT(form.subWindow()->height(), windowHeight);
    }
    for (QLineEdit* box : form.boxes)
        EXPECT_FALSE(box->geometry().intersects(note->geometry()));

    veq::test::clickAtCaret(form.field);
    veq::test::type(form.field, QStringLiteral("2"));
    EXPECT_EQ(veq::test::refusalShown(), QString());
    EXPECT_EQ(form.height(), designedHeight);
    if (form.subWindow()) {
        EXPECT_EQ(form.subWindow()->height(), windowHeight);
    }
    form.Unload();
}

INSTANTIATE_TEST_SUITE_P(AsItsOwnWindowAndInTheFrame, RefusalWords, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "InTheFrame" : "OwnWindow");
                         });

class ValueRulesFieldTest : public ::testing::Test {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

// The number shown anew as its field is left ("00128" as "128", "1.234,5" as "1234,5") is an edit
// of its own: Ctrl+Z gives back what was typed, then the edits before it, one at a time; Ctrl+Y
// gives them again.
TEST_F(ValueRulesFieldTest, TheNumberShownAnewAsItIsLeftIsAnEditOfItsOwn) {
    const struct {
        QLineEdit* field;
        const char* given;
        const char* shown;
    } cases[] = {{form.digits, "00128", "128"}, {form.quantity6, "1.234,5", "1234,5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        veq::test::type(c.field, QStringLiteral("5"));
        QTest::keyClick(c.field, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.given));
        QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(c.field->text(), QString::fromUtf8(c.given));
        veq::test::leaveTo(form.filtered);
        ASSERT_EQ(c.field->text(), QString::fromUtf8(c.shown));

        veq::test::focus(c.field);
        QTest::keyClick(c.field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.given));
        QTest::keyClick(c.field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.field->text(), QStringLiteral("5"));
        QTest::keyClick(c.field, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(c.field, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(veq::test::refusalShown(), QString());
    }
}

// A text pasted or dropped into a one-line text of the statement leaves its blanks, tabs and line
// breaks at both ends behind, and the box says so (and what else it lost inside).
TEST_F(ValueRulesFieldTest, APastedTextLeavesTheBlanksAtItsEndsBehind) {
    struct Paste {
        const char* given;
        QString said;
    };
    const Paste pastes[] = {
        {"  BOMBA UM  ", ui::kTrimmedPasteMessage},
        {"BOMBA\tUM\n",
         ui::kDroppedCharactersMessage + QStringLiteral("\r\n") + ui::kTrimmedPasteMessage},
    };
    for (const Paste& paste : pastes)
        for (const Entry how : {Entry::Paste, Entry::ShiftInsert, Entry::MenuPaste, Entry::Drop}) {
            SCOPED_TRACE(veq::test::entryName(how));
            form.text15->clear();
            dialogs->expectMessage(paste.said, ui::Ok, ui::OkOnly + ui::Exclamation,
                                   QStringLiteral("VEQ"));
            enter(form.text15, QString::fromUtf8(paste.given), how);
            veq::test::settle();
            EXPECT_EQ(form.text15->text(), QStringLiteral("BOMBA UM"));
            EXPECT_TRUE(dialogs->allShown());
        }
}

// A text given at once over a selection meets the rule it meets in an empty field: a thousands
// group not whole is refused at once, never let stand as a number typed key by key is.
TEST_F(ValueRulesFieldTest, ATextGivenOverASelectionIsJudgedWhole) {
    for (const Entry how : kEveryWholeEntry) {
        SCOPED_TRACE(veq::test::entryName(how));
        form.quantity6->setText(QStringLiteral("1234"));
        veq::test::focus(form.quantity6);
        QTest::keyClick(form.quantity6, Qt::Key_A, Qt::ControlModifier);
        enter(form.quantity6, QStringLiteral("4.5"), how);
        EXPECT_EQ(form.quantity6->text(), QStringLiteral("1234"));
        EXPECT_EQ(veq::test::refusalShown(), ui::misplacedThousandsMessage());
    }
}

// A telephone is kept as a number: a first digit 0 would be lost, so it is refused with words
// however it comes, and the box stays as it was; the digits typed right after the refused 0 are
// the rest of that number, refused with it. A 0 further on is a digit as any other.
TEST_F(ValueRulesFieldTest, ATelephoneRefusesALeadingZero) {
    const QString words = QStringLiteral("Nenhum número começa com 0.");
    form.telephone->refuseLeadingZero(words, kLeadingZeroAtSave);
    for (const Entry how : kEveryEntry) {
        SCOPED_TRACE(veq::test::entryName(how));
        form.telephone->setText(QString());
        enter(form.telephone, QStringLiteral("012345678"), how);
        EXPECT_EQ(form.telephone->displayText(), QStringLiteral("_____-____"));
        EXPECT_EQ(veq::test::refusalShown(),
                  how == Entry::Typed ? words + u' ' + ui::kHeldKeysWords : words);
        QTest::keyClick(form.telephone, Qt::Key_Home);
    }
    form.telephone->showRightAligned(QStringLiteral("12345678"));
    veq::test::focus(form.telephone);
    QTest::keyClick(form.telephone, Qt::Key_Home);
    QTest::keyClick(form.telephone, Qt::Key_0);
    EXPECT_EQ(form.telephone->displayText(), QStringLiteral("_1234-5678"));
    EXPECT_EQ(veq::test::refusalShown(), words);

    form.telephone->setText(QString());
    QTest::keyClick(form.telephone, Qt::Key_Home);
    veq::test::type(form.telephone, QStringLiteral("30"));
    EXPECT_EQ(form.telephone->displayText(), QStringLiteral("30___-____"));

    // Nor is a 0 left first by deleting the digit before it: the number is asked for anew.
    form.telephone->showRightAligned(QStringLiteral("30567890"));
    veq::test::focus(form.telephone);
    QTest::keyClick(form.telephone, Qt::Key_Home);
    QTest::keyClick(form.telephone, Qt::Key_Right);
    QTest::keyClick(form.telephone, Qt::Key_Delete);
    veq::test::settle();
    EXPECT_EQ(form.telephone->displayText(), QStringLiteral("_3056-7890"));
    EXPECT_EQ(veq::test::refusalShown(), words);
    EXPECT_EQ(form.telephone->selectionLength(), form.telephone->displayText().size());
}

// Alt+O while Ok is shut was meant for Ok, and Alt with a letter no button uses was meant for
// a button too: neither types its letter into the field ("SSP" never becomes "SSPzg") nor tells
// why it would refuse one; once Ok is open, Alt+O presses Ok.
TEST_F(ValueRulesFieldTest, AltWithALetterNoOpenButtonUsesDoesNothingInTheField) {
    for (const Kind kind : {Kind::Digits3, Kind::Quantity3And2, Kind::Date, Kind::Telephone,
                            Kind::FilteredDigits, Kind::Text15}) {
        QLineEdit* field = form.field(kind);
        SCOPED_TRACE(static_cast<int>(kind));
        veq::test::focus(field);
        const QString shown = field->displayText();
        QTest::keyClick(field, Qt::Key_O, Qt::AltModifier);
        enter(field, QStringLiteral("zg5"), Entry::AltLetters);
        QTest::keyClick(field, Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
        veq::test::settle();
        if (kind == Kind::Text15 || kind == Kind::FilteredDigits) {
            // The digit was typed without Alt.
            EXPECT_EQ(field->displayText(), shown + u'5');
        } else if (kind == Kind::Date || kind == Kind::Telephone) {
            EXPECT_TRUE(field->displayText().startsWith(u'5'))
                << field->displayText().toStdString();
        } else {
            EXPECT_EQ(field->displayText(), QStringLiteral("5"));
        }
        EXPECT_EQ(veq::test::refusalShown(), QString());
    }
    form.cmdOk->setEnabled(true);
    QSignalSpy pressed(form.cmdOk, &QPushButton::clicked);
    veq::test::focus(form.digits);
    QTest::keyClick(form.digits, Qt::Key_O, Qt::AltModifier);
    veq::test::settle();
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_EQ(form.digits->text(), QStringLiteral("5"));
}

// A sign asks for the number anew, the value selected; the keys after it are held however slowly
// they come. Home is an act on the words: the caret there, the words speak of no selection, and
// the digit typed next is the operator's.
TEST_F(ValueRulesFieldTest, AfterASignAndHomeTheWordsSpeakOfNoSelection) {
    form.digits->setText(QStringLiteral("35"));
    veq::test::focus(form.digits);
    QTest::keyClick(form.digits, Qt::Key_End);
    veq::test::typeAtPace(form.digits, QStringLiteral("-1"), 3000);
    EXPECT_EQ(form.digits->text(), QStringLiteral("35"));
    EXPECT_EQ(form.digits->selectedText(), QStringLiteral("35"));
    QTest::keyClick(form.digits, Qt::Key_Home);
    EXPECT_FALSE(form.digits->hasSelectedText());
    EXPECT_FALSE(veq::test::refusalShown().contains(QStringLiteral("selecionad")))
        << veq::test::refusalShown().toStdString();
    veq::test::typeAtPace(form.digits, QStringLiteral("1"), 3000);
    EXPECT_EQ(form.digits->text(), QStringLiteral("135"));
}

// A dead key then a digit arrives as one commit: it is refused whole, never half taken.
TEST_F(ValueRulesFieldTest, ADeadKeyCommitIsRefusedWhole) {
    for (QLineEdit* field : {form.digits, form.filtered}) {
        enter(field, QStringLiteral("´2"), Entry::InputMethod);
        EXPECT_EQ(field->text(), QString());
        EXPECT_TRUE(veq::test::refusalShown().contains(QStringLiteral("não")));
    }
}

// "4,5" typed into a whole-number field holds 4, told why; erasing ends the refused decimals
// (leaving the field does not), and the digits typed then are the operator's number again.
TEST_F(ValueRulesFieldTest, TheDecimalsOfARefusedMarkAreRefusedUntilTheOperatorGoesOn) {
    const QString held =
        veq::test::refusedKeyWords(ui::kNoDecimalsMessage) + u' ' + ui::kHeldKeysWords;
    veq::test::type(form.digits, QStringLiteral("4,5"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("4"));
    EXPECT_EQ(veq::test::refusalShown(), held);
    QTest::keyClick(form.digits, Qt::Key_Backspace);
    veq::test::type(form.digits, QStringLiteral("45"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("45"));

    // A point that separates no thousands (after a zero): its digits are refused with it, never
    // run into the number.
    form.digits->clear();
    veq::test::type(form.digits, QStringLiteral("0.23"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("0"));
    EXPECT_EQ(veq::test::refusalShown(), held);
    // However slowly he types on, the digits are refused with it; once he acts as the words
    // say (a click where he types), they are his number's again.
    veq::test::typeAtPace(form.digits, QStringLiteral("23"), 3000);
    EXPECT_EQ(form.digits->text(), QStringLiteral("0"));
    EXPECT_EQ(veq::test::refusalShown(), held);
    veq::test::clickAtCaret(form.digits);
    veq::test::type(form.digits, QStringLiteral("23"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("023"));

    // So in a quantity without decimals, until the caret is moved.
    veq::test::type(form.wholeQuantity, QStringLiteral("0.5"));
    EXPECT_EQ(form.wholeQuantity->text(), QStringLiteral("0"));
    EXPECT_EQ(veq::test::refusalShown(), held);
    QTest::keyClick(form.wholeQuantity, Qt::Key_Home);
    veq::test::type(form.wholeQuantity, QStringLiteral("1"));
    EXPECT_EQ(form.wholeQuantity->text(), QStringLiteral("10"));

    // Leaving the field and coming back is no act in it: the digits typed there are still refused
    // with the entry, until the operator acts as the words say.
    form.digits->clear();
    veq::test::type(form.digits, QStringLiteral("3,"));
    veq::test::leaveTo(form.quantity);
    veq::test::typeAtEnd(form.digits, QStringLiteral("2"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("3"));
    EXPECT_EQ(veq::test::refusalShown(), held);
    veq::test::clickAtCaret(form.digits);
    veq::test::type(form.digits, QStringLiteral("2"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("32"));
}

// A paste longer than the field is refused, not cut to what fits.
TEST_F(ValueRulesFieldTest, ATooLongPasteIsRefusedNotCut) {
    enter(form.digits, QStringLiteral("123456789012"), Entry::Paste);
    EXPECT_EQ(form.digits->text(), QString());
    EXPECT_EQ(veq::test::refusalShown(), ui::tooManyDigitsMessage(3, false));
}

// A value the program puts in beyond the field's rule (a stored capacity of 1234 in a 3-digit
// field, which an import can bring) shows whole, marked; the rule still holds for every edit, and
// the save-time check refuses it with words until it is within the rule.
TEST_F(ValueRulesFieldTest, AStoredValueBeyondTheRuleShowsWholeAndIsStillRuled) {
    const QPalette plain = form.digits->palette();
    veq::test::focus(form.digits);
    form.digits->setText(QStringLiteral("1234"));
    EXPECT_EQ(form.digits->text(), QStringLiteral("1234"));
    EXPECT_NE(form.digits->palette().color(QPalette::Base), plain.color(QPalette::Base));
    EXPECT_EQ(form.digits->toolTip(), ui::tooManyDigitsMessage(3, false));

    for (const Entry how : kEveryEntry) {
        SCOPED_TRACE(veq::test::entryName(how));
        // A click at its end, where the entry begins (an act in the field: the one refused
        // before is over).
        veq::test::clickAt(form.digits, static_cast<int>(form.digits->text().size()));
        enter(form.digits, QStringLiteral("ab"), how);
        EXPECT_EQ(form.digits->text(), QStringLiteral("1234"));
        const bool keyByKey = how == Entry::Typed;
        EXPECT_EQ(veq::test::refusalShown(),
                  keyByKey ? veq::test::refusedKeyWords(ui::kDigitsOnlyMessage) + u' ' +
                                 ui::kHeldKeysWords
                           : ui::forWholeText(ui::kDigitsOnlyMessage));
        enter(form.digits, QStringLiteral("5"), how);
        EXPECT_EQ(form.digits->text(), QStringLiteral("1234"));
    }

    dialogs->expectMessage(ui::tooManyDigitsMessage(3, false) +
                               QStringLiteral("\r\nO valor \"1234\" precisa de correção antes de "
                                              "gravar."),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    veq::test::focus(form.quantity);
    EXPECT_FALSE(ui::recheckFields(&form));
    EXPECT_EQ(form.focusWidget(), form.digits);

    // Brought within the rule, it is an ordinary value again.
    QTest::keyClick(form.digits, Qt::Key_End);
    QTest::keyClick(form.digits, Qt::Key_Backspace);
    EXPECT_EQ(form.digits->text(), QStringLiteral("123"));
    EXPECT_EQ(form.digits->palette().color(QPalette::Base), plain.color(QPalette::Base));
    EXPECT_TRUE(form.digits->toolTip().isEmpty());
    EXPECT_TRUE(ui::recheckFields(&form));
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

// However a telephone's text would change, a 0 it would leave first is refused with the same
// words, the box as it was: keys with a modifier, Recortar and Excluir of the context menu; undo
// and redo never bring one back.
TEST_F(ValueRulesFieldTest, ATelephoneRefusesAZeroLeftFirstByAnyEdit) {
    form.telephone->refuseLeadingZero(kLeadingZeroWords, kLeadingZeroAtSave);
    auto* box = form.telephone;
    const QString shown = QStringLiteral("90456-7890");
    const auto selectFirst = [box] {
        veq::test::focus(box);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    };
    const auto fromMenu = [box](const QString& caption) {
        const QPoint inside(box->width() / 2, box->height() / 2);
        QContextMenuEvent opening(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
        QApplication::sendEvent(box, &opening);
        veq::test::settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == caption) {
                ASSERT_TRUE(action->isEnabled());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        ADD_FAILURE() << "no " << caption.toStdString() << " in the menu";
        menu->close();
    };
    struct Way {
        const char* name;
        std::function<void()> edit;
    };
    const Way ways[] = {
        {"CtrlX", [&] { QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier); }},
        {"ShiftDelete", [&] { QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier); }},
        {"CtrlBackspace", [&] { QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier); }},
        {"Recortar", [&] { fromMenu(QLineEdit::tr("Cu&t")); }},
        {"Excluir", [&] { fromMenu(QLineEdit::tr("Delete")); }},
    };
    const QString clipboardBefore = QStringLiteral("nada");
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QGuiApplication::clipboard()->setText(clipboardBefore);
        box->showRightAligned(QStringLiteral("904567890"));
        selectFirst();
        way.edit();
        veq::test::settle();
        EXPECT_EQ(box->displayText(), shown);
        EXPECT_EQ(veq::test::refusalShown(), kLeadingZeroWords);
        // A refused cut takes nothing to the clipboard either.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboardBefore);
        veq::test::pauseTyping();
    }

    // Ctrl+Delete takes the caret's word whole: no 0 is left first, and it is taken.
    box->showRightAligned(QStringLiteral("904567890"));
    selectFirst();
    QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(box->displayText(), QStringLiteral("_____-7890"));

    // The same keys where no 0 comes first are taken: the box is the operator's.
    box->showRightAligned(QStringLiteral("934567890"));
    selectFirst();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->displayText(), QStringLiteral("_3456-7890"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9"));
    // Undone, and redone: never to a 0 first.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->displayText(), QStringLiteral("93456-7890"));
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->displayText(), QStringLiteral("_3456-7890"));
}

// A telephone the program shows with a 0 first (nothing the operator does leaves one) is refused
// at the save with words, never stored without its zero.
TEST_F(ValueRulesFieldTest, ATelephoneShownWithAZeroFirstIsRefusedAtTheSave) {
    form.telephone->refuseLeadingZero(kLeadingZeroWords, kLeadingZeroAtSave);
    form.telephone->setText(QStringLiteral("04567890"));
    EXPECT_EQ(form.telephone->displayText(), QStringLiteral("04567-890_"));
    dialogs->expectMessage(kLeadingZeroAtSave + QStringLiteral("\r\nO valor \"04567-890_\" precisa "
                                                               "de correção antes de gravar."),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    veq::test::focus(form.quantity);
    EXPECT_FALSE(ui::recheckFields(&form));
    EXPECT_EQ(form.focusWidget(), form.telephone);
    // Typed over without it, the number is saved.
    QTest::keyClick(form.telephone, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.telephone, QStringLiteral("4567890"));
    EXPECT_EQ(form.telephone->ClipText(), QStringLiteral("4567890"));
    EXPECT_TRUE(ui::recheckFields(&form));
}

// A telephone's 0 over a selection made with Ctrl+A (the caret at the end) is refused for what it
// is, a leading zero, not as a digit with no place left; so is the digit typed next.
TEST_F(ValueRulesFieldTest, ALeadingZeroOverCtrlAIsToldAsSuch) {
    form.telephone->refuseLeadingZero(kLeadingZeroWords, kLeadingZeroAtSave);
    form.telephone->showRightAligned(QStringLiteral("34567890"));
    veq::test::focus(form.telephone);
    QTest::keyClick(form.telephone, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.telephone, QStringLiteral("05"));
    EXPECT_EQ(veq::test::refusalShown(), kLeadingZeroWords + u' ' + ui::kHeldKeysWords);
    EXPECT_EQ(form.telephone->displayText(), QStringLiteral("_3456-7890"));
    // Typed over the selection once the operator goes on, a digit replaces it as usual.
    QTest::keyClick(form.telephone, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.telephone, QStringLiteral("5"));
    EXPECT_EQ(form.telephone->displayText(), QStringLiteral("5____-____"));
}

// A refused entry in a number, and a key or click in the field that neither edits its text nor
// moves its caret or selection (RulesForm presses nothing by Enter or Esc): the entry stays, its
// words and its caret with it, and the digit typed next is refused as the rest of it. An act in
// the field ends it: the digit typed next is taken.
struct HeldEntryCase {
    const char* name;
    Kind kind;
    const char* before;  // typed first
    const char* refused; // then this key, refused
};
const HeldEntryCase kHeldEntries[] = {
    {"AMarkInAWholeNumber", Kind::Digits6, "12", ","},
    {"ASecondMark", Kind::Quantity6And2, "1,2", ","},
    {"ASign", Kind::Digits6, "12", "-"},
    {"ATelephonesZero", Kind::Telephone, "", "0"},
    {"ADigitBeyondThePlaces", Kind::Cep, "01310100", "1"},
};

// Besides the keys and clicks that act on nothing there (Gui.h Idle): Enter and Esc pressing
// nothing, Shift and Caps Lock; the field left for another and given the focus back by the program,
// or left for a button whose click gives it back (a check refusing a save); and the acts in the
// field.
// A paste, a drop or a middle-click that puts nothing in (GivesNothing) is no act either.
struct Between {
    enum Kind {
        Enter,
        Esc,
        Shift,
        LeftAndGivenBack,
        GivenBackByAButton,
        InTheField,
        NothingGiven,
        CaretMoved,
        Deletion,
        SelectAll,
        Click
    } kind;
    veq::test::Idle idle = veq::test::Idle::Arrows;
    veq::test::GivesNothing given = veq::test::GivesNothing::PasteOfNothing;
};

std::vector<Between> everyKeyBetween() {
    std::vector<Between> every = {{Between::Enter},
                                  {Between::Esc},
                                  {Between::Shift},
                                  {Between::LeftAndGivenBack},
                                  {Between::GivenBackByAButton}};
    for (const veq::test::Idle idle : veq::test::kEveryIdle)
        every.push_back({Between::InTheField, idle});
    for (const veq::test::GivesNothing given : veq::test::kEveryGivingNothing)
        every.push_back({Between::NothingGiven, veq::test::Idle::Arrows, given});
    for (const auto act :
         {Between::CaretMoved, Between::Deletion, Between::SelectAll, Between::Click})
        every.push_back({act});
    return every;
}

std::string betweenName(const Between& what) {
    switch (what.kind) {
    case Between::Enter:
        return "EnterPressingNothing";
    case Between::Esc:
        return "EscPressingNothing";
    case Between::Shift:
        return "ShiftAndCapsLock";
    case Between::LeftAndGivenBack:
        return "LeftAndGivenBack";
    case Between::GivenBackByAButton:
        return "GivenBackByAButton";
    case Between::InTheField:
        return veq::test::idleName(what.idle);
    case Between::NothingGiven:
        return veq::test::givesNothingName(what.given);
    case Between::CaretMoved:
        return "TheCaretMoved";
    case Between::Deletion:
        return "ADeletion";
    case Between::SelectAll:
        return "CtrlA";
    case Between::Click:
        return "AClickInTheField";
    }
    return "";
}

void PrintTo(const Between& what, std::ostream* os) {
    *os << betweenName(what);
}

bool isAct(const Between& what) {
    return what.kind >= Between::CaretMoved;
}

class HeldEntryTest : public ::testing::TestWithParam<std::tuple<HeldEntryCase, Between>> {
protected:
    void SetUp() override {
        form.Show();
        form.telephone->refuseLeadingZero(QStringLiteral("Nenhum telefone começa com 0."),
                                          QStringLiteral("Um telefone não começa com 0."));
    }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(HeldEntryTest, OnlyAnActInTheFieldEndsIt) {
    const auto& [c, between] = GetParam();
    QLineEdit* field = form.field(c.kind);
    if (between.kind == Between::NothingGiven)
        veq::test::readyToGiveNothing(between.given, QStringLiteral("x"));
    veq::test::type(field, QString::fromUtf8(c.before));
    veq::test::typeAtEnd(field, QString::fromUtf8(c.refused));
    const QString words = veq::test::refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "nothing was refused";
    const QString shown = field->displayText();
    const int caret = field->cursorPosition();
    const QString selected = field->selectedText();

    using veq::test::pressEach;
    switch (between.kind) {
    case Between::Enter:
        pressEach(field, {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)});
        break;
    case Between::Esc:
        pressEach(field, {QKeyCombination(Qt::Key_Escape)});
        break;
    case Between::Shift:
        pressEach(field, {QKeyCombination(Qt::Key_Shift), QKeyCombination(Qt::Key_CapsLock)});
        break;
    case Between::LeftAndGivenBack:
        veq::test::leaveTo(form.text15);
        veq::test::focus(field);
        break;
    case Between::GivenBackByAButton: {
        const QMetaObject::Connection check =
            QObject::connect(form.cmdOk, &QPushButton::clicked, field,
                             [field] { field->setFocus(Qt::OtherFocusReason); });
        form.cmdOk->setEnabled(true);
        QTest::mouseClick(form.cmdOk, Qt::LeftButton);
        veq::test::settle();
        form.cmdOk->setEnabled(false);
        QObject::disconnect(check);
        break;
    }
    case Between::InTheField:
        veq::test::doIdle(field, between.idle);
        break;
    case Between::NothingGiven:
        veq::test::giveNothing(field, between.given, QStringLiteral("x"));
        break;
    case Between::CaretMoved:
        pressEach(field, {QKeyCombination(caret == 0 && !field->hasSelectedText() ? Qt::Key_End
                                                                                  : Qt::Key_Home)});
        break;
    case Between::Deletion:
        pressEach(field, {QKeyCombination(Qt::Key_Backspace)});
        break;
    case Between::SelectAll:
        pressEach(field, {QKeyCombination(Qt::ControlModifier, Qt::Key_A)});
        break;
    case Between::Click:
        veq::test::clickAt(field, caret);
        break;
    }

    // After an act the digit typed next is judged by itself: taken, or refused for a cause of its
    // own, never as the rest of the entry refused.
    if (isAct(between)) {
        QTest::keyClicks(field, QStringLiteral("5"));
        EXPECT_FALSE(ui::shownRefusal(field).endsWith(ui::kHeldKeysWords))
            << ui::shownRefusal(field).toStdString();
        return;
    }
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->displayText(), shown);
    EXPECT_EQ(field->cursorPosition(), caret);
    EXPECT_EQ(field->selectedText(), selected);
    // A text refused is said to be, before the entry's words.
    EXPECT_TRUE(ui::shownRefusal(field).endsWith(words)) << ui::shownRefusal(field).toStdString();
    QTest::keyClicks(field, QStringLiteral("5"));
    EXPECT_EQ(field->displayText(), shown);
    EXPECT_EQ(ui::shownRefusal(field), words + u' ' + ui::kHeldKeysWords);
    EXPECT_EQ(ui::pendingRefusal(field), words + u' ' + ui::kHeldKeysWords);
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HeldEntryTest,
                         ::testing::Combine(::testing::ValuesIn(kHeldEntries),
                                            ::testing::ValuesIn(everyKeyBetween())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Then" +
                                    betweenName(std::get<1>(info.param));
                         });

// What brings nothing (Ctrl+V or Shift+Insert with the clipboard empty, a middle-click with
// nothing to paste, an empty text dropped on the selection) and a lone blank pasted or dropped,
// over a part of the value selected, in every kind of box: the box keeps its value and the
// selection, with no refused entry pending as with one, and Ctrl+Z then undoes what it undid
// before. A blank is nothing to a box that takes it out of what it is given (a document number, a
// masked box); the others refuse it with words.
struct NothingGivenCase {
    const char* name;
    Kind kind;
    const char* value; // typed first, key by key
    bool blankRefused; // a blank given is refused with words
};
const NothingGivenCase kNothingGiven[] = {
    {"Digits", Kind::Digits6, "2507", true},
    {"Quantity", Kind::Quantity6And2, "1250,75", true},
    {"WholeQuantity", Kind::WholeQuantity3, "125", true},
    {"KeyHandledDigits", Kind::FilteredDigits, "2507", true},
    {"DocumentNumber", Kind::Document5, "12345", false},
    {"Date", Kind::Date, "07082005", false},
    {"Telephone", Kind::Telephone, "34567890", false},
    {"Text", Kind::Text15, "RUA DAS FLORES", true},
    {"BoxWithoutAMask", Kind::Coordinate6, "224531", true},
    {"TextList", Kind::TextList, "TIJOLO", true},
};
const veq::test::GivesNothing kEveryNothingGiven[] = {
    veq::test::GivesNothing::PasteOfNothing, veq::test::GivesNothing::ShiftInsertOfNothing,
    veq::test::GivesNothing::MiddleClick,    veq::test::GivesNothing::DropOfNothing,
    veq::test::GivesNothing::PasteOfABlank,  veq::test::GivesNothing::ShiftInsertOfABlank,
    veq::test::GivesNothing::DropOfABlank};

class NothingGivenTest
    : public ::testing::TestWithParam<std::tuple<NothingGivenCase, veq::test::GivesNothing>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(NothingGivenTest, LeavesTheValueItsSelectionAndItsUndo) {
    const auto& [c, given] = GetParam();
    QLineEdit* field = form.field(c.kind);
    veq::test::readyToGiveNothing(given, QString());
    veq::test::type(field, QString::fromUtf8(c.value));
    const QString shown = field->displayText();
    // What Ctrl+Z undoes of the typing, done again.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    const QString undone = field->displayText();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(field->displayText(), shown);
    // Two places selected from the second, by keys.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    const QString selected = field->selectedText();
    ASSERT_FALSE(selected.isEmpty());

    veq::test::giveNothing(field, given, QString());
    EXPECT_EQ(field->displayText(), shown);
    EXPECT_EQ(field->selectedText(), selected);
    EXPECT_EQ(field->selectionStart(), 1);
    EXPECT_EQ(veq::test::refusalShown().isEmpty(),
              !(c.blankRefused && veq::test::givesABlank(given)))
        << veq::test::refusalShown().toStdString();
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(ui::pendingRefusal(field), QString());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->displayText(), undone);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NothingGivenTest,
                         ::testing::Combine(::testing::ValuesIn(kNothingGiven),
                                            ::testing::ValuesIn(kEveryNothingGiven)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    veq::test::givesNothingName(std::get<1>(info.param));
                         });

// A character by its kind, typed (a key bringing it), committed by an input method or pasted, at
// a caret or over a selection, into a masked box's digit place, a number or a text of the
// statement: judged before the box changes. Refused, the words name it and the box, its value and
// its selection are as they were, and an undo then a redo bring back nothing the refusal kept out;
// taken (a text that holds it), it is in the box whole, as the box shows it.
struct CharacterCase {
    const char* name;
    QString character;
    bool textHolds; // a text of the statement holds it (Windows-1252, shown)
};
const CharacterCase kCharacters[] = {
    {"ZeroWidthSpace", QStringLiteral("\u200B"), false},
    // Named too, though a decoder would take it for a byte order mark.
    {"ZeroWidthNoBreakSpace", QStringLiteral("\uFEFF"), false},
    {"SoftHyphen", QStringLiteral("\u00AD"), false},
    {"LeftToRightMark", QStringLiteral("\u200E"), false},
    {"ZeroWidthNonJoiner", QStringLiteral("\u200C"), false},
    {"CombiningAcute", QStringLiteral("\u0301"), false},
    {"NoBreakSpace", QStringLiteral("\u00A0"), true},
    {"EmSpace", QStringLiteral("\u2003"), false},
    {"MathematicalBoldThree", QString::fromUcs4(U"\U0001D7D1"), false},
    {"OsmanyaTwo", QString::fromUcs4(U"\U000104A2"), false},
    {"OneHalf", QStringLiteral("\u00BD"), true},
    {"SuperscriptOne", QStringLiteral("\u00B9"), true},
    {"CopyrightSign", QStringLiteral("\u00A9"), true},
    {"MinusSign", QStringLiteral("\u2212"), false},
    {"ArabicDecimalSeparator", QStringLiteral("\u066B"), false},
    {"FullwidthComma", QStringLiteral("\uFF0C"), false},
};

enum class BoxKind { MaskedPlace, Number, Quantity, Document, Text };
const BoxKind kEveryBoxKind[] = {BoxKind::MaskedPlace, BoxKind::Number, BoxKind::Quantity,
                                 BoxKind::Document, BoxKind::Text};
enum class Given {
    TypedAtCaret,
    TypedOverSelection,
    CommittedAtCaret,
    CommittedOverSelection,
    PastedAtCaret,
    PastedOverSelection
};
const Given kEveryGiven[] = {Given::TypedAtCaret,     Given::TypedOverSelection,
                             Given::CommittedAtCaret, Given::CommittedOverSelection,
                             Given::PastedAtCaret,    Given::PastedOverSelection};

std::string boxKindName(BoxKind kind) {
    switch (kind) {
    case BoxKind::MaskedPlace:
        return "Telephone";
    case BoxKind::Number:
        return "Number";
    case BoxKind::Quantity:
        return "Quantity";
    case BoxKind::Document:
        return "Document";
    case BoxKind::Text:
        return "Text";
    }
    return "";
}

std::string givenName(Given given) {
    switch (given) {
    case Given::TypedAtCaret:
        return "TypedAtACaret";
    case Given::TypedOverSelection:
        return "TypedOverASelection";
    case Given::CommittedAtCaret:
        return "CommittedAtACaret";
    case Given::CommittedOverSelection:
        return "CommittedOverASelection";
    case Given::PastedAtCaret:
        return "PastedAtACaret";
    case Given::PastedOverSelection:
        return "PastedOverASelection";
    }
    return "";
}

class CharacterTest : public ::testing::TestWithParam<std::tuple<CharacterCase, BoxKind, Given>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    QLineEdit* box(BoxKind kind) const {
        switch (kind) {
        case BoxKind::MaskedPlace:
            return form.telephone;
        case BoxKind::Number:
            return form.digits6;
        case BoxKind::Quantity:
            return form.quantity6;
        case BoxKind::Document:
            return form.document;
        case BoxKind::Text:
            return form.text15;
        }
        return nullptr;
    }
    RulesForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(CharacterTest, IsJudgedBeforeTheBoxChanges) {
    const auto& [c, kind, given] = GetParam();
    QLineEdit* field = box(kind);
    const QString value = kind == BoxKind::MaskedPlace ? QStringLiteral("934567890")
                          : kind == BoxKind::Text      ? QStringLiteral("RUA A")
                                                       : QStringLiteral("250");
    if (auto* masked = qobject_cast<ui::MaskEdBox*>(field))
        masked->showRightAligned(value);
    else
        field->setText(value);
    veq::test::focus(field);
    // Over the second and third characters, or the caret after them.
    const bool overSelection = given == Given::TypedOverSelection ||
                               given == Given::CommittedOverSelection ||
                               given == Given::PastedOverSelection;
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Right);
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(field, Qt::Key_Right, overSelection ? Qt::ShiftModifier : Qt::NoModifier);
    const QString shown = field->displayText();
    const QString selected = field->selectedText();
    switch (given) {
    case Given::TypedAtCaret:
    case Given::TypedOverSelection:
        veq::test::typeKey(field, c.character);
        break;
    case Given::CommittedAtCaret:
    case Given::CommittedOverSelection:
        enter(field, c.character, Entry::InputMethod);
        break;
    case Given::PastedAtCaret:
    case Given::PastedOverSelection:
        enter(field, c.character, Entry::Paste);
        break;
    }
    veq::test::settle();
    const bool pasted = given == Given::PastedAtCaret || given == Given::PastedOverSelection;
    // A blank pasted alone into a text is left behind as the blanks at a pasted text's ends are.
    const bool blank = QChar::category(c.character.toUcs4().value(0)) == QChar::Separator_Space;
    if (kind == BoxKind::Text && pasted && blank) {
        EXPECT_EQ(field->displayText(), shown);
        EXPECT_EQ(field->selectedText(), selected);
        EXPECT_EQ(ui::shownRefusal(field), ui::kOnlyBlanksPastedMessage);
        return;
    }
    // An accent given after its letter, however it comes, makes the accented letter as the box
    // shows it: "RUÁ A", which a text holds; over "UA" it stands on the "R" and makes "Ŕ", which a
    // text cannot hold, named as it shows.
    const bool accent = c.character == QStringLiteral("\u0301");
    if (kind == BoxKind::Text && accent && !overSelection) {
        EXPECT_EQ(field->text(), QStringLiteral("RUÁ A"));
        EXPECT_EQ(veq::test::refusalShown(), QString());
        return;
    }
    if (kind == BoxKind::Text && c.textHolds) {
        const QString expected = shown.left(overSelection ? 1 : 3) + c.character + shown.mid(3);
        EXPECT_EQ(field->text(), expected);
        EXPECT_EQ(veq::test::refusalShown(), QString());
        return;
    }
    EXPECT_EQ(field->displayText(), shown);
    EXPECT_EQ(field->selectedText(), selected);
    const QString words = ui::shownRefusal(field);
    const QString named = kind == BoxKind::Text && accent ? QStringLiteral("Ŕ") : c.character;
    EXPECT_TRUE(words.contains(ui::characterNamed(named))) << words.toStdString();
    // Neither an undo nor the redo after it brings back what the refusal kept out.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->displayText(), shown);
    EXPECT_FALSE(field->text().contains(c.character));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CharacterTest,
                         ::testing::Combine(::testing::ValuesIn(kCharacters),
                                            ::testing::ValuesIn(kEveryBoxKind),
                                            ::testing::ValuesIn(kEveryGiven)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Into" +
                                    boxKindName(std::get<1>(info.param)) +
                                    givenName(std::get<2>(info.param));
                         });

} // namespace
