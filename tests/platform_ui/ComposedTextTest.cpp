#include "Gui.h"
#include "ScriptedDialogs.h"
#include "common/FieldHelpers.h"
#include "common/ui/FieldWidgets.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/ValueRules.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

// Texts compared as UTF-8, readable in the failure messages.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ((actual).toStdString(), (expected).toStdString())
#define ASSERT_TEXT(actual, expected) ASSERT_EQ((actual).toStdString(), (expected).toStdString())

namespace ui = veq::ui;
using veq::test::enter;
using veq::test::Entry;

namespace {

// Texts of the statement 17 characters long, as the establishment's Complemento: one upper-cased
// when left with the apostrophe filter of the forms' texts, one as it is; the boxes of dates,
// times, telephones and CEPs; a CNPJ; a place to leave to; a text of several lines.
class TextsForm : public ui::Form {
public:
    QLineEdit* upper = nullptr;
    QLineEdit* plain = nullptr;
    QLineEdit* next = nullptr;
    ui::MaskEdBox* date = nullptr;
    ui::MaskEdBox* time = nullptr;
    ui::MaskEdBox* telephone = nullptr;
    ui::MaskEdBox* cep = nullptr;
    QLineEdit* cnpj = nullptr;
    QPlainTextEdit* lines = nullptr;

protected:
    void createControls() override {
        upper = new QLineEdit(this);
        upper->setMaxLength(17);
        ui::onKeyPress(upper, &veq::common::Trocar_Apostrofo);
        ui::onLostFocus(upper, [this] { veq::common::Converter_Maiusculas(upper); });
        plain = new QLineEdit(this);
        plain->setMaxLength(17);
        next = new QLineEdit(this);
        next->setMaxLength(17);
        date = veq::common::maskedBox(veq::common::kDateMask, this);
        time = veq::common::maskedBox(veq::common::kTimeMask, this);
        telephone = veq::common::telephoneBox(this);
        cep = veq::common::maskedBox(QStringLiteral("#####-###"), this);
        cnpj = new QLineEdit(this);
        ui::applyDocumentNumberRule(cnpj, 14);
        lines = new QPlainTextEdit(this);
        ui::applyFileTextRule(this);
        int y = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{upper, plain, next, date, time, telephone,
                                                          cep, cnpj}) {
            w->setGeometry(10, y, 200, 24);
            y += 30;
        }
        lines->setGeometry(10, y, 200, 60);
        setClientSizeTwips(4000, 5400);
    }
};

QString decomposed(const QString& text) {
    return text.normalized(QString::NormalizationForm_D);
}

// How the text is written: composed (as a keyboard types it), decomposed (a letter, then its
// accent, as text copied from a PDF or a web page often comes), or half of each.
enum class Form { Composed, Decomposed, Mixed };

QString written(const QString& text, Form form) {
    switch (form) {
    case Form::Composed:
        return text;
    case Form::Decomposed:
        return decomposed(text);
    case Form::Mixed:
        return decomposed(text.left(text.size() / 2)) + text.mid(text.size() / 2);
    }
    return text;
}

const char* formName(Form form) {
    switch (form) {
    case Form::Composed:
        return "Composed";
    case Form::Decomposed:
        return "Decomposed";
    case Form::Mixed:
        return "Mixed";
    }
    return "";
}

struct TextCase {
    const char* name;
    const char* text; // composed, as the box shows it
    bool fits;        // within the field's 17 characters
};

const TextCase kTexts[] = {
    {"Under", "São João", true},
    {"AtTheLength", "Conceição São Joã", true},
    {"OverTheLength", "Conceição São João", false},
    {"Marks", "Ação & Cia. nº 5º", true},
};

class ComposedTextTest : public ::testing::TestWithParam<std::tuple<TextCase, Form, Entry, bool>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    TextsForm form;
    veq::test::DialogScript dialogs;
};

// Whichever way a text comes, the field holds it composed, as it shows it: no accent is removed
// (no "foram retirados" box), the length rule counts what the box shows, and upper-casing keeps
// every character. A text longer than the field is refused with the words of its length.
TEST_P(ComposedTextTest, TheFieldHoldsTheTextAsItShowsIt) {
    const auto& [c, how, entry, upperCased] = GetParam();
    QLineEdit* field = upperCased ? form.upper : form.plain;
    const QString text = QString::fromUtf8(c.text);
    enter(field, written(text, how), entry);
    const bool typed = entry == Entry::Typed;
    if (c.fits) {
        EXPECT_TEXT(field->text(), text);
        EXPECT_TEXT(veq::test::refusalShown(), QString());
    } else {
        // Key by key, the keys fill the field and the one beyond is refused; given at once, the
        // text is refused whole.
        EXPECT_TEXT(field->text(), typed ? text.left(17) : QString());
        EXPECT_TEXT(veq::test::refusalShown(), ui::tooLongMessage(17));
    }
    const QString shown = field->text();
    veq::test::leaveTo(form.next);
    veq::test::settle();
    EXPECT_TEXT(field->text(), upperCased ? shown.toUpper() : shown);
    EXPECT_TRUE(dialogs->allShown());
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, ComposedTextTest,
    ::testing::Combine(::testing::ValuesIn(kTexts),
                       ::testing::Values(Form::Composed, Form::Decomposed, Form::Mixed),
                       ::testing::ValuesIn(veq::test::kEveryEntry), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + formName(std::get<1>(info.param)) +
               veq::test::entryName(std::get<2>(info.param)) +
               (std::get<3>(info.param) ? "UpperCased" : "AsTyped");
    });

// Upper-casing a field as it is left keeps every character: one whose upper case is longer ("ß")
// or one the declaration cannot carry ("µ" is a Greek capital) stays as typed, last in a full
// field as in the middle; "ÿ" has "Ÿ". A character the declaration cannot carry at all is refused
// as it is typed, naming it, and the rest is kept; the words go with the keys taken after it.
TEST(UpperCasingTest, KeepsEveryCharacterTyped) {
    struct Case {
        const char* typed;
        const char* left;
        const char* refused; // the character refused as typed, if any
    };
    const Case cases[] = {
        {"Conceição São Joß", "CONCEIÇÃO SÃO JOß", nullptr},
        {"Conceição São Joµ", "CONCEIÇÃO SÃO JOµ", nullptr},
        {"Conceição São Joÿ", "CONCEIÇÃO SÃO JOŸ", nullptr},
        {"Sáµo", "SÁµO", nullptr},
        {"Joßé", "JOßÉ", nullptr},
        {"Cß", "Cß", nullptr},
        {"Conceição São Jﬁ", "CONCEIÇÃO SÃO J", "ﬁ"},
        {"Joŉo", "JOO", "ŉ"},
        {"Jǰo", "JO", "ǰ"},
    };
    TextsForm form;
    veq::test::DialogScript dialogs;
    form.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        veq::test::pauseTyping();
        form.upper->clear();
        const QString typed = QString::fromUtf8(c.typed);
        if (c.refused) {
            // Told as it is typed; the keys typed on are taken, and the words go with them.
            const QString refused = QString::fromUtf8(c.refused);
            const qsizetype after = typed.indexOf(refused) + refused.size();
            enter(form.upper, typed.left(after), Entry::Typed);
            EXPECT_TEXT(veq::test::refusalShown(), ui::refusedCharacterMessage(refused));
            enter(form.upper, typed.mid(after), Entry::Typed);
            if (after < typed.size())
                EXPECT_TEXT(veq::test::refusalShown(), QString());
        } else {
            enter(form.upper, typed, Entry::Typed);
        }
        veq::test::leaveTo(form.next);
        veq::test::settle();
        EXPECT_TEXT(form.upper->text(), QString::fromUtf8(c.left));
    }
    EXPECT_TRUE(dialogs->allShown());
    form.Unload();
}

// An accent typed as a key of its own after its letter (a keyboard that sends it apart) makes the
// accented letter, in a full field too.
TEST(ComposedKeysTest, AnAccentTypedAfterItsLetterMakesTheAccentedLetter) {
    TextsForm form;
    veq::test::DialogScript dialogs;
    form.Show();
    enter(form.plain, QStringLiteral("Conceição São Joa"), Entry::Typed);
    veq::test::typeKey(form.plain, QString(QChar(0x0303)));
    EXPECT_TEXT(form.plain->text(), QStringLiteral("Conceição São Joã"));
    EXPECT_TEXT(veq::test::refusalShown(), QString());
    // The composed letter is undone as the key's edit.
    QTest::keyClick(form.plain, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TEXT(form.plain->text(), QStringLiteral("Conceição São Joa"));
    EXPECT_TRUE(dialogs->allShown());
    form.Unload();
}

// An accent given first, after the letter it belongs to ("Ja", then U+0303 and "o"), however it
// comes: the box holds what it shows, the accent composed with its letter once ("Jão"), with no
// words and nothing cut, in a box with room and in one a character short of its length (where
// the text given is a character longer than what it adds). A lone accent gives its letter, in a
// full box too.
struct AccentCase {
    const char* name;
    const char* before; // typed first
    const char* given;  // then given, accent first
    const char* shown;  // what the box holds
};

const AccentCase kAccents[] = {
    {"TildeWithRoom", "São Ja", "\u0303o", "São Jão"},
    {"TildeOneShort", "Conceição São Ja", "\u0303o", "Conceição São Jão"},
    {"AcuteWithRoom", "Cafe", "\u0301s", "Cafés"},
    {"AcuteOneShort", "Padaria dos Cafe", "\u0301s", "Padaria dos Cafés"},
    {"CedillaWithRoom", "Esperanc", "\u0327a", "Esperança"},
    {"CedillaOneShort", "Jardins Esperanc", "\u0327a", "Jardins Esperança"},
    {"LoneAcute", "Cafe", "\u0301", "Café"},
    {"LoneTildeInAFullBox", "Conceição São Joa", "\u0303", "Conceição São Joã"},
};

// The boxes of a text: a line with a key handler (upper-cased when left), a plain line, and a
// box of several lines.
enum class TextBox { LineWithKeyHandler, PlainLine, Lines };

const char* textBoxName(TextBox box) {
    switch (box) {
    case TextBox::LineWithKeyHandler:
        return "LineWithKeyHandler";
    case TextBox::PlainLine:
        return "PlainLine";
    case TextBox::Lines:
        return "Lines";
    }
    return "";
}

// A case of `Case`, given every way into every box of a text.
template <class Case>
class TextBoxTest : public ::testing::TestWithParam<std::tuple<Case, Entry, TextBox>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    QWidget* box(TextBox which) const {
        switch (which) {
        case TextBox::LineWithKeyHandler:
            return form.upper;
        case TextBox::PlainLine:
            return form.plain;
        case TextBox::Lines:
            return form.lines;
        }
        return nullptr;
    }
    static QString held(const QWidget* field) {
        if (const auto* lines = qobject_cast<const QPlainTextEdit*>(field))
            return lines->toPlainText();
        return static_cast<const QLineEdit*>(field)->text();
    }
    TextsForm form;
    veq::test::DialogScript dialogs;
};

template <class Cases> auto everyWayIntoEveryBox(const Cases& cases) {
    return ::testing::Combine(
        ::testing::ValuesIn(cases), ::testing::ValuesIn(veq::test::kEveryEntry),
        ::testing::Values(TextBox::LineWithKeyHandler, TextBox::PlainLine, TextBox::Lines));
}

struct CaseEntryAndBoxName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) +
               veq::test::entryName(std::get<1>(info.param)) + textBoxName(std::get<2>(info.param));
    }
};

using AccentFirstTest = TextBoxTest<AccentCase>;

TEST_P(AccentFirstTest, ComposesWithItsLetterAndNothingIsCut) {
    const auto& [c, how, which] = GetParam();
    QWidget* field = box(which);
    const QString before = QString::fromUtf8(c.before);
    const QString shown = QString::fromUtf8(c.shown);
    enter(field, before, Entry::Typed);
    enter(field, QString::fromUtf8(c.given), how);
    EXPECT_TEXT(held(field), shown);
    EXPECT_TEXT(veq::test::refusalShown(), QString());
    // Given at once, it is one edit: Ctrl+Z gives back what was typed before it.
    if (how != Entry::Typed) {
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TEXT(held(field), before);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TEXT(held(field), shown);
    }
    veq::test::leaveTo(form.next);
    veq::test::settle();
    EXPECT_TEXT(held(field), which == TextBox::LineWithKeyHandler ? shown.toUpper() : shown);
    EXPECT_TRUE(dialogs->allShown());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, AccentFirstTest, everyWayIntoEveryBox(kAccents),
                         CaseEntryAndBoxName());

// A lone accent after a letter it makes no character of that the declaration carries ("ẽ") is
// refused, however it comes, naming the character as the box would show it; the box keeps what
// it held.
struct LoneAccentCase {
    const char* name;
    const char* before;
    const char* accent;
    const char* named; // the character it would make
};

const LoneAccentCase kLoneAccents[] = {
    {"TildeOnE", "Se", "\u0303", "ẽ"},
    {"AcuteOnX", "Fox", "\u0301", "x\u0301"},
    {"CedillaOnB", "Ab", "\u0327", "b\u0327"},
};

using LoneAccentTest = TextBoxTest<LoneAccentCase>;

TEST_P(LoneAccentTest, IsRefusedNamingTheCharacterItWouldMake) {
    const auto& [c, how, which] = GetParam();
    QWidget* field = box(which);
    const QString before = QString::fromUtf8(c.before);
    enter(field, before, Entry::Typed);
    enter(field, QString::fromUtf8(c.accent), how);
    EXPECT_TEXT(held(field), before);
    EXPECT_TEXT(veq::test::refusalShown(), ui::refusedCharacterMessage(QString::fromUtf8(c.named)));
    EXPECT_TRUE(dialogs->allShown());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LoneAccentTest, everyWayIntoEveryBox(kLoneAccents),
                         CaseEntryAndBoxName());

// A decomposed text pasted or dropped is undone by Ctrl+Z as one edit, what was typed before it
// kept; the key typed after it is an edit of its own.
TEST(ComposedKeysTest, ADecomposedPasteIsUndoneAsOneEdit) {
    TextsForm form;
    veq::test::DialogScript dialogs;
    form.Show();
    for (QLineEdit* field : {form.plain, form.upper}) {
        for (const Entry how : {Entry::Paste, Entry::MenuPaste, Entry::Drop}) {
            SCOPED_TRACE(veq::test::entryName(how));
            veq::test::pauseTyping();
            field->clear();
            enter(field, QStringLiteral("Rua "), Entry::Typed);
            enter(field, decomposed(QStringLiteral("São João")), how);
            enter(field, QStringLiteral("!"), Entry::Typed);
            EXPECT_TEXT(field->text(), QStringLiteral("Rua São João!"));
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TEXT(field->text(), QStringLiteral("Rua São João"));
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TEXT(field->text(), QStringLiteral("Rua "));
        }
    }
    EXPECT_TRUE(dialogs->allShown());
    form.Unload();
}

// The program never empties what Ctrl+Z undoes. A key whose character the box holds composed
// (U+212B, the angstrom sign, held as "Å") is undone as an edit of its own, what was typed before
// it still undone after, in every box of a text; a box emptied, then given a text by Ctrl+V,
// undoes the paste, then the emptying, one at a time, in every kind of box.
struct UndoBox {
    const char* name;
    QWidget* (*of)(const TextsForm&);
};
const UndoBox kTextBoxes[] = {
    {"LineWithKeyHandler", [](const TextsForm& f) -> QWidget* { return f.upper; }},
    {"PlainLine", [](const TextsForm& f) -> QWidget* { return f.plain; }},
    {"Lines", [](const TextsForm& f) -> QWidget* { return f.lines; }},
};
void PrintTo(const UndoBox& box, std::ostream* os) {
    *os << box.name;
}

// What the box holds as the operator sees it (a masked box's blank places included).
QString heldIn(const QWidget* field) {
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(field))
        return lines->toPlainText();
    return veq::test::shownText(static_cast<const QLineEdit*>(field));
}

class UndoTest : public ::testing::TestWithParam<UndoBox> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    QWidget* box() const { return GetParam().of(form); }
    QString held() const { return heldIn(box()); }
    void undo() { QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier); }
    TextsForm form;
    veq::test::DialogScript dialogs;
};

using ComposedKeyUndoTest = UndoTest;

TEST_P(ComposedKeyUndoTest, IsAnEditOfItsOwn) {
    enter(box(), QStringLiteral("Sala "), Entry::Typed);
    veq::test::typeKey(box(), QString(QChar(0x212B)));
    EXPECT_TEXT(held(), QStringLiteral("Sala Å"));
    undo();
    EXPECT_TEXT(held(), QStringLiteral("Sala "));
    undo();
    EXPECT_TEXT(held(), QString());
    EXPECT_TEXT(veq::test::refusalShown(), QString());
    EXPECT_TRUE(dialogs->shown().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryTextBox, ComposedKeyUndoTest, ::testing::ValuesIn(kTextBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

struct EmptiedBox {
    UndoBox box;
    const char* value;  // typed first, key by key
    const char* pasted; // pasted once the box is emptied
};
const EmptiedBox kEmptiedBoxes[] = {
    {kTextBoxes[0], "RUA A", "RUA B"},
    {kTextBoxes[1], "RUA A", "RUA B"},
    {kTextBoxes[2], "RUA A", "RUA B"},
    {{"Document", [](const TextsForm& f) -> QWidget* { return f.cnpj; }},
     "11222333000181",
     "11.444.777/0001-61"},
    {{"Date", [](const TextsForm& f) -> QWidget* { return f.date; }}, "07082005", "01/02/2003"},
    {{"Telephone", [](const TextsForm& f) -> QWidget* { return f.telephone; }},
     "34567890",
     "2345-6789"},
};

void PrintTo(const EmptiedBox& c, std::ostream* os) {
    *os << c.box.name;
}

class EmptiedThenPastedTest : public ::testing::TestWithParam<EmptiedBox> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    TextsForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(EmptiedThenPastedTest, UndoesThePasteThenTheEmptying) {
    const EmptiedBox& c = GetParam();
    QWidget* field = c.box.of(form);
    const auto held = [field] { return heldIn(field); };
    enter(field, QString::fromUtf8(c.value), Entry::Typed);
    const QString typed = held();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    const QString emptied = held();
    ASSERT_NE(emptied, typed);
    enter(field, QString::fromUtf8(c.pasted), Entry::Paste);
    const QString pasted = held();
    ASSERT_NE(pasted, emptied);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TEXT(held(), emptied);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TEXT(held(), typed);
    EXPECT_TRUE(dialogs->shown().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfBox, EmptiedThenPastedTest, ::testing::ValuesIn(kEmptiedBoxes),
                         [](const auto& info) { return std::string(info.param.box.name); });

// Each refusal names its real cause.
struct WrongCauseCase {
    const char* name;
    ui::MaskEdBox* TextsForm::*box;
    const char* before;   // typed first
    int caret;            // then the caret put before this place (-1: left where it is)
    const char* given;    // then given at once
    const char* expected; // what the box shows after
    QString words;
};

const QString kDateShape =
    QStringLiteral("uma data no formato dia/mês/ano, por exemplo 07/08/2005");
const QString kTimeShape = QStringLiteral("uma hora no formato hh:mm, por exemplo 08:45");

const WrongCauseCase kWrongCauses[] = {
    // A whole value given at a caret within a full box: there is no room after the caret, not
    // "too many digits" for a value that fits the box.
    {"TelephoneFullAtMiddleCaret", &TextsForm::telephone, "987654321", 3, "3456789", "98765-4321",
     ui::noPlaceAfterCaretMessage(true)},
    {"CepFullAtMiddleCaret", &TextsForm::cep, "01310100", 4, "2900012", "01310-100",
     ui::noPlaceAfterCaretMessage(true)},
    {"TimeFullAtMiddleCaret", &TextsForm::time, "0600", 3, "730", "06:00",
     ui::noPlaceAfterCaretMessage(true)},
    // A value written in a way the box does not read: named, with the way it takes.
    {"DateWrittenByYear", &TextsForm::date, "", -1, "2005-08-07", "__/__/____",
     ui::unreadValueMessage(QStringLiteral("2005-08-07"), kDateShape)},
    {"TimeWrittenWithH", &TextsForm::time, "", -1, "13h30", "__:__",
     ui::unreadValueMessage(QStringLiteral("13h30"), kTimeShape)},
    // A character that shows nothing inside a number is named.
    {"InvisibleInTelephone", &TextsForm::telephone, "", -1,
     "3456\xEF\xBB\xBF"
     "7890",
     "_____-____", ui::notADigitMessage(QString(QChar(0xFEFF)), false, true)},
    {"InvisibleInCep", &TextsForm::cep, "", -1,
     "29000\xEF\xBB\xBF"
     "123",
     "_____-___", ui::notADigitMessage(QString(QChar(0xFEFF)), false, true)},
};

class WrongCauseTest : public ::testing::TestWithParam<std::tuple<WrongCauseCase, Entry>> {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override { form.Unload(); }
    TextsForm form;
    veq::test::DialogScript dialogs;
};

TEST_P(WrongCauseTest, TheWordsNameTheRealCause) {
    const auto& [c, how] = GetParam();
    ui::MaskEdBox* box = form.*c.box;
    veq::test::type(box, QString::fromUtf8(c.before));
    veq::test::pauseTyping();
    if (c.caret >= 0)
        veq::test::clickAt(box, c.caret);
    enter(box, QString::fromUtf8(c.given), how);
    EXPECT_TEXT(box->displayText(), QString::fromUtf8(c.expected));
    EXPECT_TEXT(veq::test::refusalShown(), c.words);
}

INSTANTIATE_TEST_SUITE_P(EveryWholeWay, WrongCauseTest,
                         ::testing::Combine(::testing::ValuesIn(kWrongCauses),
                                            ::testing::Values(Entry::Paste, Entry::ShiftInsert,
                                                              Entry::MenuPaste, Entry::Drop)),
                         veq::test::CaseAndEntryName());

// The field's own menu, opened by a right-click as the operator does.
QMenu* openMenu(QLineEdit* field) {
    const QPoint inside(field->width() / 2, field->height() / 2);
    QContextMenuEvent opening(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &opening);
    veq::test::settle();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* menuEntry(const QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return action;
    return nullptr;
}

// Chooses the entry of the field's menu with the mouse; false (the menu closed) when the menu
// does not offer it.
bool chooseFromMenu(QLineEdit* field, const QString& caption) {
    QMenu* menu = openMenu(field);
    if (!menu)
        return false;
    QAction* action = menuEntry(menu, caption);
    if (!action || !action->isEnabled()) {
        menu->close();
        veq::test::settle();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    veq::test::settle();
    return true;
}

// A CNPJ given with its marks, however it comes, is taken as its digits in one edit, undone like
// any edit, by Ctrl+Z and by Desfazer of the field's menu.
TEST(DocumentNumberPasteTest, IsOneEditUndoneByCtrlZAndByDesfazer) {
    TextsForm form;
    veq::test::DialogScript dialogs;
    form.Show();
    for (const Entry how : {Entry::Paste, Entry::ShiftInsert, Entry::MenuPaste, Entry::Drop}) {
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(std::string(veq::test::entryName(how)) +
                         (byMenu ? " then Desfazer" : " then Ctrl+Z"));
            form.cnpj->clear();
            enter(form.cnpj, QStringLiteral("11.222.333/0001-81"), how);
            ASSERT_TEXT(form.cnpj->text(), QStringLiteral("11222333000181"));
            if (byMenu)
                ASSERT_TRUE(chooseFromMenu(form.cnpj, QLineEdit::tr("&Undo")));
            else
                QTest::keyClick(form.cnpj, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TEXT(form.cnpj->text(), QString());
        }
    }
    EXPECT_TRUE(dialogs->allShown());
    form.Unload();
}

// A masked box's menu offers Desfazer and Refazer as the box can do them (it keeps its own undo
// of the operator's edits): Refazer while an edit undone can be redone, and it redoes it.
TEST(MaskedBoxMenuTest, OffersDesfazerAndRefazerAsTheBoxCanDoThem) {
    TextsForm form;
    veq::test::DialogScript dialogs;
    form.Show();
    form.date->setText(QStringLiteral("01/02/2003"));
    struct Offered {
        bool undo;
        bool redo;
    };
    const auto offered = [&form]() -> std::optional<Offered> {
        QMenu* menu = openMenu(form.date);
        if (!menu)
            return std::nullopt;
        QAction* undo = menuEntry(menu, QLineEdit::tr("&Undo"));
        QAction* redo = menuEntry(menu, QLineEdit::tr("&Redo"));
        const Offered seen{undo && undo->isEnabled(), redo && redo->isEnabled()};
        menu->close();
        veq::test::settle();
        return seen;
    };
    // The program's value is none of the operator's edits.
    veq::test::focus(form.date);
    auto seen = offered();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->undo);
    EXPECT_FALSE(seen->redo);
    QTest::keyClick(form.date, Qt::Key_Home);
    QTest::keyClicks(form.date, QStringLiteral("07082005"));
    ASSERT_TEXT(form.date->Text(), QStringLiteral("07/08/2005"));
    seen = offered();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->undo);
    EXPECT_FALSE(seen->redo);
    QTest::keyClick(form.date, Qt::Key_Z, Qt::ControlModifier);
    const QString undone = form.date->Text();
    ASSERT_NE(undone, QStringLiteral("07/08/2005"));
    seen = offered();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->redo);
    // Refazer redoes the edit undone.
    ASSERT_TRUE(chooseFromMenu(form.date, QLineEdit::tr("&Redo")));
    EXPECT_TEXT(form.date->Text(), QStringLiteral("07/08/2005"));
    seen = offered();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->redo);
    EXPECT_TRUE(dialogs->allShown());
    form.Unload();
}

} // namespace
