#include "platform/ui/MaskEdBox.h"
#include "Gui.h"
#include "ParamNames.h"
#include "ScriptedDialogs.h"
#include "platform/ui/ValueRules.h"
#include "platform/ui/FieldEvents.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using veq::ui::MaskEdBox;

namespace {

struct MaskCase {
    const char* mask;
    const char* input; // typed, pasted or set
    const char* text;  // masked text afterwards
    const char* digits;
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << "mask " << c.mask << ", input \"" << c.input << "\"";
}

// Typing and pasting give the same result: only digits fill the "#" places, in order.
const MaskCase kCases[] = {
    {"#####-###", "", "_____-___", ""},
    {"#####-###", "29000", "29000-___", "29000"},
    {"#####-###", "29000123", "29000-123", "29000123"},
    {"####-####", "3333", "3333-____", "3333"},
    {"####-####", "33334444", "3333-4444", "33334444"},
    {"##/##/####", "1205", "12/05/____", "1205"},
    {"##/##/####", "12052020", "12/05/2020", "12052020"},
    {"##:##", "0830", "08:30", "0830"},
    {"##:##", "8", "8_:__", "8"},
    {"(##) #.#", "1234", "(12) 3.4", "1234"},
};

class MaskEdBoxTest : public ::testing::TestWithParam<MaskCase> {
protected:
    void SetUp() override {
        window.resize(300, 100);
        box = new MaskEdBox(QString::fromUtf8(GetParam().mask), &window);
        window.show();
    }
    QWidget window;
    MaskEdBox* box = nullptr;
};

TEST_P(MaskEdBoxTest, TypedDigitsFillThePlacesAndTheTextKeepsLiteralsAndPrompts) {
    const MaskCase& c = GetParam();
    veq::test::type(box, QString::fromUtf8(c.input));
    EXPECT_EQ(box->Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(box->ClipText(), QString::fromUtf8(c.digits));
}

TEST_P(MaskEdBoxTest, PastedTextFillsThePlacesLikeTyping) {
    const MaskCase& c = GetParam();
    veq::test::focus(box);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.input));
    box->paste();
    EXPECT_EQ(box->Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(box->ClipText(), QString::fromUtf8(c.digits));
}

TEST_P(MaskEdBoxTest, SettingTheTextPutsAStoredValueBackAsTypedInput) {
    const MaskCase& c = GetParam();
    box->setText(QString::fromUtf8(c.input));
    EXPECT_EQ(box->Text(), QString::fromUtf8(c.text));
    // The masked text read back goes in again unchanged.
    box->setText(box->Text());
    EXPECT_EQ(box->Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(box->ClipText(), QString::fromUtf8(c.digits));
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskEdBoxTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return veq::test::nameFromWords(std::string(info.param.mask) + " " + info.param.input) + "_" +
           std::to_string(info.index);
});

TEST(MaskEdBox, LettersAreRefusedAloudAndLiteralsAreSkipped) {
    veq::test::DialogScript dialogs;
    QWidget window;
    auto* box = new MaskEdBox(QStringLiteral("##/##/####"), &window);
    window.show();
    // The letters cost the operator nothing typed, but they are not passed over in silence; he
    // goes on where he typed.
    veq::test::type(box, QStringLiteral("1a"));
    EXPECT_EQ(veq::test::refusalShown(), veq::test::refusedKeyWords(veq::ui::kDigitsOnlyMessage));
    veq::test::clickAtCaret(box);
    QTest::keyClicks(box, QStringLiteral("2/0x"));
    veq::test::clickAtCaret(box);
    QTest::keyClicks(box, QStringLiteral("5"));
    EXPECT_EQ(box->Text(), QStringLiteral("12/05/____"));
    EXPECT_EQ(box->ClipText(), QStringLiteral("1205"));
    EXPECT_FALSE(box->isComplete());
}

TEST(MaskEdBox, BackspaceFreesThePlaceAgain) {
    QWidget window;
    auto* box = new MaskEdBox(QStringLiteral("#####-###"), &window);
    window.show();
    veq::test::type(box, QStringLiteral("290001"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), QStringLiteral("29000-___"));
}

// A telephone of eight digits or fewer shows in the last places of its nine; one of nine fills
// them all: a stored number is never cut.
TEST(MaskEdBox, ANumberShownRightAlignedKeepsEveryDigit) {
    MaskEdBox box(QStringLiteral("#####-####"));
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    const struct {
        const char* digits;
        const char* shown;
    } cases[] = {{"987654321", "98765-4321"},
                 {"33334444", "_3333-4444"},
                 {"3334444", "__333-4444"},
                 {"", "_____-____"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        box.showRightAligned(QString::fromLatin1(c.digits));
        EXPECT_EQ(box.Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(box.ClipText(), QString::fromLatin1(c.digits));
    }
    EXPECT_EQ(changes.count(), 4);
}

// Entered by Tab, the box's value is selected, as a plain box's is: a number typed then replaces it
// (a shorter one never keeps the old one's last digits). Home puts the caret before the first
// place, and a digit typed there takes that place alone.
TEST(MaskEdBox, EnteredByTabANumberTypedReplacesTheOneShown) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* box = new MaskEdBox(QStringLiteral("#####-####"), &window);
    box->move(0, 40);
    window.show();
    for (const char* stored : {"904567891", "30567891"}) {
        SCOPED_TRACE(stored);
        box->showRightAligned(QString::fromLatin1(stored));
        const QString shown = box->Text();
        veq::test::focus(before);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectionStart(), 0);
        EXPECT_EQ(box->selectionLength(), shown.size());
        QTest::keyClicks(box, QStringLiteral("34567890"));
        EXPECT_EQ(box->Text(), QStringLiteral("34567-890_"));
        EXPECT_EQ(box->ClipText(), QStringLiteral("34567890"));

        box->showRightAligned(QString::fromLatin1(stored));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, QStringLiteral("2"));
        EXPECT_EQ(box->Text(), u'2' + shown.mid(1));
    }
}

// A box that holds numbers of 7 digits or more (a telephone): such a number pasted, dropped or
// middle-clicked at its first place is its new number, whatever it showed; fewer digits there would
// leave the old number's last digits behind and are refused with words, the box as it was (into a
// blank box they fill its first places); a number given past the first place fills the places it
// is given, as typing over single digits does.
TEST(MaskEdBox, AWholeNumberGivenAtTheFirstPlaceReplacesTheOneShown) {
    QWidget window;
    auto* box = new MaskEdBox(QStringLiteral("#####-####"), &window);
    box->takeWholeNumbersFrom(7);
    box->readWrittenValues({}, QStringLiteral("um telefone de 7 a 9 algarismos"));
    window.show();
    const struct {
        const char* stored;
        int at;
        const char* given;
        const char* shown;
        bool refused;
    } cases[] = {{"904567890", 0, "34567890", "34567-890_", false},
                 {"30567890", 0, "34567890", "34567-890_", false},
                 {"904567890", 0, "345678901", "34567-8901", false},
                 {"904567890", 0, "3456789", "34567-89__", false},
                 {"904567890", 0, "1234", "90456-7890", true},
                 {"", 0, "1234", "1234_-____", false},
                 {"904567890", 1, "34567890", "93456-7890", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " given " + c.given);
        for (const veq::test::Entry how :
             {veq::test::Entry::Paste, veq::test::Entry::ShiftInsert, veq::test::Entry::Drop}) {
            SCOPED_TRACE(veq::test::entryName(how));
            box->showRightAligned(QString::fromLatin1(c.stored));
            veq::test::focus(box);
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < c.at; ++i)
                QTest::keyClick(box, Qt::Key_Right);
            veq::test::enter(box, QString::fromLatin1(c.given), how);
            EXPECT_EQ(box->Text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(veq::test::refusalShown().contains(QStringLiteral("não é um valor inteiro")),
                      c.refused)
                << veq::test::refusalShown().toStdString();
            // A click ends what was refused, for the next case.
            veq::test::clickAt(box, 0);
        }
    }
}

// A key with Alt types no character (a button's accelerator): the box takes nothing, as the
// refusals and the key handlers take it.
TEST(MaskEdBox, AKeyWithAltTypesNothing) {
    QWidget window;
    auto* box = new MaskEdBox(QStringLiteral("#####-####"), &window);
    window.show();
    box->showRightAligned(QStringLiteral("34567890"));
    veq::test::focus(box);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("_3456-7890"));
    EXPECT_EQ(box->cursorPosition(), 0);
}

TEST(MaskEdBox, SettingTheTextRaisesOneChange) {
    MaskEdBox box(QStringLiteral("##/##/####"));
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    box.setText(QStringLiteral("12052020"));
    EXPECT_EQ(changes.count(), 1);
    box.setText(QStringLiteral("12/05/2020"));
    EXPECT_EQ(changes.count(), 1);
    box.setText(QString());
    EXPECT_EQ(changes.count(), 2);
}

// Ctrl+Z and Ctrl+Y walk back and forth through the operator's edits, one at a time; a value the
// program puts in (a record loaded) is where the walk starts, never a step of it.
TEST(MaskEdBox, UndoAndRedoWalkTheOperatorsEditsButNeverUndoALoad) {
    QWidget window;
    auto* box = new MaskEdBox(QStringLiteral("####-####"), &window);
    window.show();
    veq::test::type(box, QStringLiteral("123"));
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_Z, "12__-____"},
                 {Qt::Key_Z, "1___-____"},
                 {Qt::Key_Y, "12__-____"},
                 {Qt::Key_Y, "123_-____"},
                 {Qt::Key_Y, "123_-____"}};
    for (const auto& step : steps) {
        QTest::keyClick(box, step.key, Qt::ControlModifier);
        EXPECT_EQ(box->Text(), QString::fromLatin1(step.shown));
    }
    box->setText(QStringLiteral("55556666"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("5555-6666"));
    box->showRightAligned(QStringLiteral("3334444"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("_333-4444"));
}

TEST(MaskEdBox, TypeInFillsFromTheFirstUnfilledPlace) {
    MaskEdBox box(QStringLiteral("##/##/####"));
    box.setText(QStringLiteral("12"));
    box.typeIn(QStringLiteral("052020"));
    EXPECT_EQ(box.Text(), QStringLiteral("12/05/2020"));
    EXPECT_TRUE(box.isComplete());
}

TEST(MaskEdBox, ANewMaskEmptiesTheBoxAndNoMaskMakesAPlainTextBox) {
    MaskEdBox box(QStringLiteral("####-####"));
    box.setText(QStringLiteral("12345678"));
    box.setMask(QStringLiteral("#####-###"));
    EXPECT_EQ(box.Text(), QStringLiteral("_____-___"));
    EXPECT_TRUE(box.isBlank());
    box.setMask(QString());
    box.setText(QStringLiteral("abc-1"));
    EXPECT_EQ(box.Text(), QStringLiteral("abc-1"));
    EXPECT_EQ(box.ClipText(), QStringLiteral("abc-1"));
}

// The mask judges the characters however they come; a key handler of the box sees the keys
// that type none (Backspace, Enter), so it cannot let a character past the mask nor drop a digit.
TEST(MaskEdBox, TheMaskIsTheRuleAndKeyHandlersSeeOnlyBackspaceAndEnter) {
    QWidget window;
    auto* box = new MaskEdBox(QStringLiteral("####-####"), &window);
    window.show();
    std::vector<int> seen;
    veq::ui::onKeyPress(box, [&](int& key) { seen.push_back(key); });
    veq::test::type(box, QStringLiteral("123"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<int>{8, 13}));
    EXPECT_EQ(box->Text(), QStringLiteral("1245-____"));
}

} // namespace

namespace {

// A value given whole as the box writes it, with the mask's literals between its digits, is read
// group by group wherever it is given (its caret before the third place here): each group of the
// digits its rule takes, the number written without its leading zeros where a group takes fewer
// than its places, a literal at the mask's ends left out or not. What the rule cannot read is
// refused with words that quote it and say how a value is written, the box as it was. Bare digits
// fill the places from the caret, as before.
TEST(MaskEdBox, AValueWrittenWholeIsReadGroupByGroup) {
    const struct {
        const char* mask;
        std::vector<int> fewest;
        const char* shown;
        const char* given;
        const char* after; // "" refused
        const char* words;
    } cases[] = {
        {"##:##", {1, 2}, "06:00", "1:30", "01:30", ""},
        {"##:##", {1, 2}, "06:00", "01:30", "01:30", ""},
        {"##:##", {1, 2}, "06:00", "1:3", "", "\"1:3\" não foi aceito: este campo recebe a forma"},
        {"##:##", {1, 2}, "06:00", "1:30:00", "", "\"1:30:00\""},
        {"##:##", {1, 2}, "06:00", ":30", "", "\":30\""},
        {"##:##", {1, 2}, "06:00", "13", "06:13", ""},
        {"##/##/####", {1, 1, 4}, "05/03/2002", "7/8/2005", "07/08/2005", ""},
        {"##/##/####", {1, 1, 4}, "05/03/2002", "7/8/05", "", "\"7/8/05\""},
        {"#####-###",
         {},
         "13465-001",
         "1346-5001",
         "",
         "\"1346-5001\" não foi aceito: este campo recebe o valor inteiro, no formato 00000-000"},
        {"#####-###", {}, "13465-001", "29000-123", "29000-123", ""},
        {"(##) #.#", {}, "(12) 3.4", "56) 7.8", "(56) 7.8", ""},
        {"(##) #.#", {}, "(12) 3.4", "(5) 7.8", "", "\"(5) 7.8\""},
    };
    QWidget window;
    auto* other = new QLineEdit(&window);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " given " + c.given);
        auto* box = new MaskEdBox(QString::fromUtf8(c.mask), &window);
        box->move(0, 40);
        if (!c.fewest.empty())
            box->readWrittenValues(c.fewest, QStringLiteral("a forma"));
        box->show();
        box->setText(QString::fromUtf8(c.shown));
        for (const veq::test::Entry how : {veq::test::Entry::Paste, veq::test::Entry::Drop}) {
            SCOPED_TRACE(veq::test::entryName(how));
            box->setText(QString::fromUtf8(c.shown));
            veq::test::focus(other);
            veq::test::focus(box);
            QTest::keyClick(box, Qt::Key_Home);
            QTest::keyClick(box, Qt::Key_Right);
            QTest::keyClick(box, Qt::Key_Right);
            veq::test::enter(box, QString::fromUtf8(c.given), how);
            EXPECT_EQ(box->Text().toStdString(), std::string(*c.after ? c.after : c.shown));
            if (*c.after) {
                EXPECT_EQ(veq::test::refusalShown().toStdString(), "");
            } else {
                EXPECT_TRUE(veq::test::refusalShown().contains(QString::fromUtf8(c.words)))
                    << veq::test::refusalShown().toStdString();
            }
        }
        box->hide(); // its words with it
        delete box;
    }
}

// A character counted as a digit that is none of 0 to 9 is refused with words naming it, however
// it comes, a character beyond the first 65,536 included (a mathematical bold three, given as two
// halves): the box shows and gives the digits it held.
TEST(MaskEdBox, ADigitOtherThan0To9IsRefusedHoweverItComes) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* box = new MaskEdBox(QStringLiteral("#####-####"), &window);
    box->move(0, 40);
    window.show();
    box->showRightAligned(QStringLiteral("934567890"));
    for (const QString& digit : {QStringLiteral("²"), QStringLiteral("７"), QStringLiteral("৩"),
                                 QString::fromUcs4(U"\U0001D7D1")}) {
        for (const veq::test::Entry how : veq::test::kEveryEntry) {
            SCOPED_TRACE(digit.toStdString() + " " + veq::test::entryName(how));
            veq::test::focus(other);
            veq::test::focus(box);
            QTest::keyClick(box, Qt::Key_Home);
            QTest::keyClick(box, Qt::Key_Right);
            QTest::keyClick(box, Qt::Key_Right);
            veq::test::enter(box, digit, how);
            EXPECT_EQ(box->Text(), QStringLiteral("93456-7890"));
            EXPECT_EQ(box->ClipText(), QStringLiteral("934567890"));
            EXPECT_TRUE(veq::test::refusalShown().contains(u'"' + digit + u'"'))
                << veq::test::refusalShown().toStdString();
        }
    }
}

} // namespace
