#pragma once

// A form shows values written into the database as an import or an older installation writes
// them (a decimal more than it shows, digits beyond its mask, a sign, a text longer than its box,
// a fraction in a whole field, a code it has no entry for, Null); the operator changes another
// field with real keys and presses Ok. Every column then holds what it held, byte for byte (the
// changed one aside), or the save is refused with words, the field marked, and nothing changes.
//
// One table of cases per form, each in its own file:
//
//     const HeldCase kMyFormCases[] = {
//         {"AreaWithAThirdDecimal", storeMyRows, {"TB_VUREZ", "QAREACONST", 12.345}, openMyForm,
//          []() -> QWidget* { return ui::instance<MyForm>().txtQAREACONST; },
//          "SELECT * FROM TB_VUREZ", "QAREATERRN", HeldOutcome::Refused, "2 casas decimais"},
//     };
//     INSTANTIATE_TEST_SUITE_P(MyForm, HeldValueSave,
//                              ::testing::Combine(::testing::ValuesIn(kMyFormCases),
//                                                 ::testing::ValuesIn(test::kEveryPress)),
//                              test::CaseAndPressName());

#include "FormsFixture.h"
#include "Gui.h"

#include "common/SharedState.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QVariant>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QWidget;

namespace veq::ui {
class FlexGrid;
class Form;
class MaskEdBox;
} // namespace veq::ui

namespace veq::test {

// Said by a save while a number's refused entry is pending.
inline const QString kToldAtTheSave =
    QStringLiteral("o que foi digitado não foi aceito, e o campo ficou");

// What Ok does with a held value.
enum class HeldOutcome {
    Kept,    // saved, every column but the changed one as it was stored
    Refused, // refused with words, the field marked and given the focus, nothing stored
    Checked  // refused with words by the form's own check of what it shows, nothing stored
};

// A form opened on its stored rows and put in editing, ready for the change to another field.
struct HeldScene {
    QAbstractButton* ok = nullptr;
    // The field the operator changes: a text typed over what it showed, key by key, or a check
    // box or option turned with the space bar (`typed` empty).
    QWidget* other = nullptr;
    QString typed;
    QString success;  // the box a save that passed shows ("" for none)
    QString question; // a Yes/No question Ok asks before it saves, answered Yes ("" for none)
};

class HeldFixture;
// The ways of saving a form (below).
enum class SaveWay;

// A value written over one column of the rows a case stores.
struct StoredValue {
    const char* table = nullptr; // nullptr: none
    const char* column = nullptr;
    QVariant value;
};

struct HeldCase {
    const char* name;
    // Writes the rows the form shows.
    void (*store)(HeldFixture&);
    // Then the held value, written over one of their columns (in the test's statement's rows).
    StoredValue held;
    // Opens the form and begins the alteration.
    HeldScene (*open)(HeldFixture&);
    // The field that shows the held value.
    QWidget* (*field)();
    // The rows compared before and after Ok, in a fixed order.
    const char* rows;
    // The column the changed field fills: the one column that may change ("" when the change
    // adds or takes a row `rows` leaves out).
    const char* changedColumn;
    HeldOutcome outcome;
    // Refused, Checked: words the refusal carries.
    const char* words = "";
    // Refused: what the operator then types over the held value, key by key, and what Ok stores
    // for it in `column` ("" when the case does not go on).
    QString corrected = {};
    const char* column = "";
    QVariant correctedStored = {};
};
inline void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows as read: the columns' names and their values as the engine holds them.
struct StoredRows {
    QStringList columns;
    std::vector<std::vector<QVariant>> values;
};
// What the column holds in the first row, as text.
QString storedText(const StoredRows& rows, const char* column);

class HeldFixture : public FormsFixture {
public:
    // Writes `value` into the column of the test's statement's rows of `table`.
    void set(const QString& table, const QString& column, const QVariant& value);
    // Runs a statement with the test's statement's key as its two first parameters.
    void exec(const QString& sql, const QVariantList& more = {});
    StoredRows read(const QString& sql, const db::Params& params = {});
    // A case's rows: written by `store`, `over` written on them where it names a column, then
    // read by `rows`.
    StoredRows storeAndRead(void (*store)(HeldFixture&), const StoredValue& over, const char* rows);
    // Opens the register's own connection, for the forms of the statement register.
    void openRegisterConnection();
    // The operator's change to the scene's other field, which is then left with Tab.
    void changeOther(const HeldScene& scene);
    // Ok pressed as `how` says from the focused field, for a save that passes: the scene's
    // question answered Yes and its success shown, nothing else.
    void saveScene(const HeldScene& scene, Press how);
    // Saves the form `way` says (the question answered Sim first where the way asks it), which
    // says `words` in its one box: nothing of `rows` changed from `before`, and the keyboard in
    // `field`, its value selected (unless `selected` is false: the caret where it was).
    void saveRefused(SaveWay way, const HeldScene& scene, QMenuBar* menus, QLineEdit* field,
                     const QString& words, const StoredRows& before, const char* rows,
                     bool selected = true);
    // Every column of `after` holds what it held in `before`, byte for byte, but `changed`;
    // true when `changed` holds another value.
    bool expectKeptBut(const StoredRows& before, const StoredRows& after, const QString& changed);
    // The same, every column of `changed` let change.
    bool expectKeptBut(const StoredRows& before, const StoredRows& after,
                       const QStringList& changed);

    using FormsFixture::db;
    using FormsFixture::kMuncp;
    using FormsFixture::show;
    using FormsFixture::showHanded;
};

class HeldValueSave : public HeldFixture,
                      public ::testing::WithParamInterface<std::tuple<HeldCase, Press>> {};

// A coded list of a form (forms/CodedList.h): each entry it offers, chosen with the mouse and
// the keys and saved with Ok, stores its code, and the form opened again shows that entry; a
// stored code no entry has is shown as itself and kept through a save of another field. One
// table of cases per form, beside its held cases:
//
//     const CodedListCase kMyListCases[] = {
//         {"Situation", storeTank, openTank, [] { return tank().cmbISITCA; }, "TB_POSTOTANQU",
//          "ISITCA", "SELECT * FROM TB_POSTOTANQU", "NIDENT",
//          {{u"Em Uso"_s, u"A"_s}, {u"Desativado"_s, u"D"_s}}, nullptr, u"Z"_s},
//     };
//     INSTANTIATE_TEST_SUITE_P(MyForm, CodedListSave, ::testing::ValuesIn(kMyListCases),
//                              ListCaseName());
//     INSTANTIATE_TEST_SUITE_P(MyForm, CodedListKept,
//                              ::testing::Combine(::testing::ValuesIn(kMyListCases),
//                                                 ::testing::ValuesIn(kEveryPress)),
//                              CaseAndPressName());
using Entries = std::vector<std::pair<QString, QVariant>>;

struct CodedListCase {
    const char* name;
    // Writes the rows the form shows.
    void (*store)(HeldFixture&);
    // Opens the form and begins the alteration; its `other` field is the one changed beside
    // the list (a text typed, an option turned, or the entry `typed` of another list).
    HeldScene (*open)(HeldFixture&);
    QComboBox* (*list)();
    // The column that holds the list's code, in the test's statement's rows of `table`.
    const char* table;
    const char* column;
    // The rows compared before and after a save of the other field, in a fixed order, and the
    // column that field fills ("" when the save changes none of them).
    const char* rows;
    const char* changedColumn;
    // What the list offers, each word with its code; when empty, `offered` gives them: a query of
    // the code and the word of each entry. Neither, for a list that is the row's key and cannot
    // be chosen on an alteration.
    Entries entries;
    const char* offered;
    // A stored code no entry has, and the word it shows ("" for the code itself).
    QVariant unknown;
    const char* shownAs = "";
    // Fills what choosing the entry of `code` asks for besides (a date, a description) and
    // gives what `column` then holds (the typed description of "Outros"); none: the code.
    QVariant (*complete)(const QVariant& code) = nullptr;
};
inline void PrintTo(const CodedListCase& c, std::ostream* os) {
    *os << c.name;
}
struct ListCaseName {
    template <class Info> std::string operator()(const Info& info) const { return info.param.name; }
};

class CodedListSave : public HeldFixture, public ::testing::WithParamInterface<CodedListCase> {};
class CodedListKept : public HeldFixture,
                      public ::testing::WithParamInterface<std::tuple<CodedListCase, Press>> {};

// A refused key never lets the next one change what is stored: in a form opened on its stored
// rows, another field changed, the operator selects in the field (or not), types a key it refuses,
// then a digit, and presses Ok. The record saves with every column as it was stored but the
// other field's.
struct RefusedKeyCase {
    const char* name;
    void (*store)(HeldFixture&);
    // A value written over one column of the stored rows first (the field's own value).
    StoredValue value;
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* changedColumn; // the other field's
    const char* key;           // refused by the field
};
inline void PrintTo(const RefusedKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedKeySave : public HeldFixture,
                       public ::testing::WithParamInterface<std::tuple<RefusedKeyCase, Selection>> {
};

// A telephone, fax, mobile or pager box of a form opened on its stored rows, another field
// changed: the number stored with 8 digits, then with 9, the operator types "0" then a digit with
// the caret before each place of the box and with a selection starting at each place, each made
// by keys and by mouse. A 0 that would become the number's first digit is refused with words, and
// the digit typed after it with it; a 0 elsewhere is a digit as any other (the operator
// undoes it); a digit with no place left is refused with words that name why. Ok then tells the
// last refused entry once, and the next Ok stores the number unchanged.
struct TelephoneBoxCase {
    const char* name;
    void (*store)(HeldFixture&);
    // The column the box shows, written with the number of 8 or 9 digits.
    const char* table;
    const char* column;
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* changedColumn; // the other field's
};
inline void PrintTo(const TelephoneBoxCase& c, std::ostream* os) {
    *os << c.name;
}

// The case's box in its form opened on the number stored, another field changed (so that Ok
// saves), the box given the focus; no box when the case has no row, form or box.
struct OpenedTelephone {
    StoredRows before;
    HeldScene scene;
    ui::MaskEdBox* box = nullptr;
    QLineEdit* other = nullptr;
};

class TelephoneZeroSave : public HeldFixture,
                          public ::testing::WithParamInterface<std::tuple<TelephoneBoxCase, int>> {
protected:
    OpenedTelephone openOn(qlonglong number);
};
// The case's name, then the digits stored.
struct TelephoneCaseName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "Of" +
               std::to_string(std::get<1>(info.param)) + "Digits";
    }
};
// The digits a telephone is stored with, to cross the boxes with.
inline constexpr int kTelephoneLengths[] = {8, 9};

// A masked box of a form opened on its stored rows, another field changed so that Ok saves: a
// telephone, fax, mobile or pager number, a CEP, a date or a time. A character counted as a digit
// that is none of 0 to 9 ("¹", "²", "³", a fullwidth "３", an Arabic-Indic "٣") typed at a caret
// or over a selection, committed by an input method, pasted or dropped is refused with words, the
// box as it was. A value given whole as the field writes it ("1:30", "7/8/2005", "3456-7891")
// pasted at the box's start, at a caret or over a selection, or dropped, is read by the field's
// rule and shown so, or refused with words that quote it. Ok then stores the digits the box
// shows, and every other column as it was but the other field's.
struct MaskedBoxCase {
    const char* name;
    void (*store)(HeldFixture&);
    StoredValue value; // the box's own value, written over its column first (none: as stored)
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* changedColumn; // the other field's
    // The columns the box's value is stored in, the first read back ("ACADST,AINICIATIVD").
    const char* columns;
};
inline void PrintTo(const MaskedBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class MaskedBoxSave : public HeldFixture, public ::testing::WithParamInterface<MaskedBoxCase> {
protected:
    // The case's box in its form opened on its stored rows, another field changed, the box
    // focused; null when the case has no form or box, or the box takes no edit.
    ui::MaskEdBox* openBox(StoredRows& before, HeldScene& scene);
    // Ok (told once first of a refused entry pending): every column as `before` but the box's
    // and the other field's, and the box's column holding the digits it shows.
    void saveAndExpectShownStored(const StoredRows& before, const HeldScene& scene,
                                  const ui::MaskEdBox* box);
};

// A natural sequence typed into a field of a form opened on its stored rows (another field
// changed, so that Ok saves), at each pace an operator types (a key every 0.05 s to every 3 s):
// the record stores what the operator meant, or the field's old value with words on the screen,
// never a merge of the old value and the new. Saved at once (Tab, Ok), a number whose entry was
// refused keeps its words on the screen and the save tells it once; saved again, the field keeps
// what it took. Continued as the words say (an act, then the number typed again at the same
// pace), the new number is stored whole.
struct TypedSequenceCase {
    const char* name;
    void (*store)(HeldFixture&);
    StoredValue value; // written over the field's column first (none: as stored)
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* column; // the field's
    // Where the operator types: over the whole value (Ctrl+A), before it (Home) or after it (End).
    enum Start { OverAll, AtStart, AtEnd } start;
    QString typed;
    bool refused; // a key of it is refused, told with words as it is typed
    bool pending; // a number's entry refused: its words stay, and the save tells it once
    QString kept; // what the column holds when saved at once, as text
    // What the words ask before typing anew: a deletion (Backspace), the number selected
    // (Ctrl+A), a click where the caret is; None when nothing was refused in a number.
    enum Act { None, Delete, SelectAll, Click } act;
    QString then;   // typed after the act, at the same pace
    QString stored; // what the column then holds, as text
    // Pasted with Ctrl+V where the operator starts, before the keys ("" for none).
    QString pasted = {};
};
inline void PrintTo(const TypedSequenceCase& c, std::ostream* os) {
    *os << c.name;
}
// The caret put where the case's typing starts in `field`, by the operator's keys.
inline void placeCaret(QLineEdit* field, TypedSequenceCase::Start start) {
    switch (start) {
    case TypedSequenceCase::OverAll:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case TypedSequenceCase::AtStart:
        QTest::keyClick(field, Qt::Key_Home);
        break;
    case TypedSequenceCase::AtEnd:
        QTest::keyClick(field, Qt::Key_End);
        break;
    }
}

// The paces of typing, in milliseconds a key.
inline constexpr qint64 kTypingPaces[] = {50, 300, 1200, 3000};

class TypedSequenceSave
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedSequenceCase, qint64>> {};
// The case's name, then the pace.
struct TypedSequenceName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "Every" +
               std::to_string(std::get<1>(info.param)) + "ms";
    }
};

// What comes between the refused key of a sequence (TypedSequenceCase) and the keys typed after
// it that is no act of the operator's in the field, one of each kind of event Qt delivers to a
// field and its windows: the keyboard and the activation going away and back (the form's window
// left for another program's and activated again; the program's window minimised and restored,
// with what else the window system sends a window: the pointer moving over the field, resting on
// it and going away, the wheel turned over it, the frame moved and resized, the desktop's look,
// font, locale and language changing, the windows blocked by a box and unblocked, repainted; the
// form's window minimised and restored in the frame by its title bar's buttons; a box of the
// program opened over the form and closed with Enter; a menu of the frame's menu bar opened with
// the mouse and closed with Esc; another form of the program opened, a number typed and saved
// there, or a refused entry of its own told by its save, then the form clicked again by its title
// bar); the mouse (a click on the form's background, on its title bar, on the field's caption or
// on the refusal's words; a drag passing over the field without a drop; a right-click in the
// field and its menu closed without a choice, by Esc or by a click away); and the keys (the
// refused one held down, its repeats coming; every key pressed in the field that neither edits
// its text nor moves its caret or selection: the arrows that move nothing there, Page Up and Page
// Down, F1 to F12, Insert, Ctrl+C, the Menu key and its menu closed by Esc, Pause, Print Screen,
// Scroll Lock and System Request, the media keys). (A title bar the window system draws, around a
// window of its own, cannot be clicked offscreen; the window sees such a click as its activation,
// which the window switch covers. Enter and Esc press Ok and Cancelar in these forms: ui's own
// tests give them a form where they press nothing.)
struct Between {
    enum Kind {
        WindowSwitch,
        ProgramMinimised,
        FormMinimised,
        Box,
        Menu,
        AnotherFormSaved,
        AnotherFormsRefusal,
        Background,
        TitleBar,
        Caption,
        Words,
        Drag,
        KeyHeld,
        // Keys and clicks in the field (`idle`).
        InTheField
    } kind;
    Idle idle = Idle::Arrows;
};
// Every kind, and every key and click in the field that neither edits nor moves (Gui.h Idle).
std::vector<Between> everyBetween();
std::string betweenName(const Between& what);
inline void PrintTo(const Between& what, std::ostream* os) {
    *os << betweenName(what);
}
// The paces the sequences are typed at with something between: a key every 0.05 s and every
// 1.2 s.
inline constexpr qint64 kBetweenPaces[] = {50, 1200};

class RefusedEntryBetween
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedSequenceCase, Between, qint64>> {};
// The case's name, what comes between, then the pace.
struct RefusedEntryBetweenName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "Then" +
               betweenName(std::get<1>(info.param)) + "Every" +
               std::to_string(std::get<2>(info.param)) + "ms";
    }
};
// A refused entry still pending in a form the operator does not see as he saves it: the form's
// window minimised in the frame, or behind another form holding a refused entry of its own. Each
// way of saving (Ok clicked, Alt+O,
// Enter, the window's close button then Sim, Ctrl+F4 then Sim, the frame's Sair then Sim) tells
// it once, stores nothing and shows the form with the field, its words and the focus, the value
// the field kept selected: the number typed next replaces it, and the next Ok stores that. A form
// behind another is saved there by Sair alone: the other ways bring it in front first (a click on
// it, or its title bar for the keys), and it is then a form in sight.
enum class Unseen { Minimised, Behind };
// The frame's Sair from a form behind the statement list or minimised, and the main screen's Sair
// and its key R (the main screen active), close the frame as its Sair does.
enum class SaveWay {
    OkClicked,
    AltO,
    Enter,
    CloseButton,
    CtrlF4,
    Sair,
    KeypadEnter,
    Continuar,
    SairBehindTheList,
    SairMinimised,
    MainScreenSair,
    MainScreenR
};
struct UnseenSave {
    Unseen unseen;
    SaveWay way;
};
inline constexpr UnseenSave kEveryUnseenSave[] = {
    {Unseen::Minimised, SaveWay::OkClicked}, {Unseen::Minimised, SaveWay::AltO},
    {Unseen::Minimised, SaveWay::Enter},     {Unseen::Minimised, SaveWay::CloseButton},
    {Unseen::Minimised, SaveWay::CtrlF4},    {Unseen::Minimised, SaveWay::Sair},
    {Unseen::Behind, SaveWay::Sair}};
const char* unseenName(Unseen how);
const char* saveWayName(SaveWay how);
inline void PrintTo(const UnseenSave& save, std::ostream* os) {
    *os << unseenName(save.unseen) << saveWayName(save.way);
}

class RefusedEntryUnseen
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedSequenceCase, UnseenSave>> {};
// The case's name, how the form is unseen, then the way of saving.
struct RefusedEntryUnseenName {
    template <class Info> std::string operator()(const Info& info) const {
        const UnseenSave& save = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + unseenName(save.unseen) +
               saveWayName(save.way);
    }
};

// The form's window in the frame clicked on a button of its title bar (minimise, restore, close),
// the pointer moved onto it first, as the operator's is; or, `pointerMoves` false, clicked again
// where the pointer stands already (on the button, since the click before).
void clickTitleBarButton(QWidget* form, QStyle::SubControl button, bool pointerMoves = true);
// The frame's menu bar as the program's frame has it: Arquivo, a menu, and Sair, which closes
// the forms shown in the frame as the frame's Sair does (each asks about what it holds unsaved).
QMenuBar* frameMenus(QMainWindow* frame, QMdiArea* area);
// Clicks the entry of the menu bar with that caption.
void clickMenuBar(QMenuBar* bar, const QString& caption);
// Saves the form in sight the way `way` says: Ok clicked, or pressed by Alt+O or Enter from where
// the keys are; the window's close button, Ctrl+F4 or the frame's Sair (`menus`), each of which
// asks first whether to save (asksFirst), the test answering. The ways that leave from elsewhere
// put the form there first: behind the statement list (statementListIn), minimised, or the main
// screen (mainScreenBeside) made the active window and its Sair clicked or its R typed.
void saveBy(SaveWay way, QWidget* form, QAbstractButton* ok, QMenuBar* menus);
// The statement list as the frame shows it beside the forms: a window of the frame's area with a
// grid that takes the keys (Down, Enter), which the frame's Sair leaves open.
QMdiSubWindow* statementListIn(QMdiArea* area);
// The main screen beside the frame: a window of the program's own, with the keyboard in it once it
// is active, whose Sair (its button, or the key R typed anywhere in it) closes the frame's forms
// as the frame's Sair does, each asking about what it holds unsaved.
QWidget* mainScreenBeside(QMdiArea* area);
// Every way of saving a form whose check names a field: the form's own, the frame's and the main
// screen's.
inline constexpr SaveWay kEveryWayToACheck[] = {
    SaveWay::OkClicked,         SaveWay::AltO,          SaveWay::Enter,
    SaveWay::CloseButton,       SaveWay::CtrlF4,        SaveWay::Sair,
    SaveWay::SairBehindTheList, SaveWay::SairMinimised, SaveWay::MainScreenSair,
    SaveWay::MainScreenR};
bool asksFirst(SaveWay way);

// A refused entry in a number, then what looks like an act in the field but puts nothing in it
// (Gui.h GivesNothing: a paste of nothing or of a text it refuses, a drop of such a text, a
// middle-click), then the rest of the number typed: the rest is refused with the entry, and each
// way of saving (Ok clicked, Alt+O, Enter, keypad Enter, the close button then Sim) tells the
// entry once and stores nothing; saved again, what the field kept. Never the keys joined.
class RefusedEntryGivenNothing
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedSequenceCase, GivesNothing, SaveWay>> {};
inline constexpr SaveWay kEverySaveInSight[] = {SaveWay::OkClicked, SaveWay::AltO, SaveWay::Enter,
                                                SaveWay::KeypadEnter, SaveWay::CloseButton};
struct RefusedEntryGivenNothingName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "Then" +
               givesNothingName(std::get<1>(info.param)) + saveWayName(std::get<2>(info.param));
    }
};

// A number of a form opened on its stored rows, another field changed, its last digit taken off
// by the operator, then its whole value selected and given nothing (GivesNothing: Ctrl+V or
// Shift+Insert with the clipboard empty, a middle-click with nothing to paste, an empty text
// dropped on it) or a lone blank (pasted, dropped): the field shows its value, still selected, a
// blank refused with words unless the field takes blanks out of what it is given (a CNPJ, a CPF);
// Ctrl+Z gives back the digit taken off, and Ok stores every column as it was but the other
// field's.
struct NothingGivenCase {
    const char* name;
    void (*store)(HeldFixture&);
    StoredValue value; // the field's own, written over its column first
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* changedColumn; // the other field's
    bool blankTakenOut = false; // a document number: a blank given is nothing, untold
};
inline void PrintTo(const NothingGivenCase& c, std::ostream* os) {
    *os << c.name;
}
inline constexpr GivesNothing kEveryNothingGiven[] = {
    GivesNothing::PasteOfNothing, GivesNothing::ShiftInsertOfNothing,
    GivesNothing::MiddleClick,    GivesNothing::DropOfNothing,
    GivesNothing::PasteOfABlank,  GivesNothing::ShiftInsertOfABlank,
    GivesNothing::DropOfABlank};
class NothingGivenSave
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<NothingGivenCase, GivesNothing>> {};
struct NothingGivenName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) +
               givesNothingName(std::get<1>(info.param));
    }
};

// A whole number typed with thousands separators ("1.234") over the whole value of a field of a
// form opened on its stored rows, the form then saved every way (SaveWay) without the field being
// left first: every check of the form and the row it writes read the number as the number reader
// does, and the column holds it.
struct TypedNumberCase {
    const char* name;
    void (*store)(HeldFixture&);
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* column; // the field's
    QString typed;      // key by key, over the whole value
    QString stored;     // what the column then holds, as text
};
inline void PrintTo(const TypedNumberCase& c, std::ostream* os) {
    *os << c.name;
}
class TypedNumberSave : public HeldFixture,
                        public ::testing::WithParamInterface<std::tuple<TypedNumberCase, SaveWay>> {
};
// The case's name, then the way of saving.
// The name of a case of a table run by a way of saving: the case's name, then the way's.
struct CaseAndSaveWayName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + saveWayName(std::get<1>(info.param));
    }
};
using TypedNumberName = CaseAndSaveWayName;

// A refused entry in a number, the field then left by Tab (a leave that passes) and come back to by
// Shift+Tab, or not come back to (the keys in the next field): what the field's own handlers do to
// its text as it is left and as it gets the focus (a coordinate shown in degrees and back in
// digits, a CNPJ's mask put on and taken off) is no act of the operator's. The words stay, and
// each way of saving tells the entry once and stores nothing, the field given the focus with its
// value selected, its own re-write as it gets the focus included: the number typed at once
// replaces it, and is stored.
enum class ComesBack { ByShiftTab, Not };
class RefusedEntryLeftAndBack
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedSequenceCase, SaveWay, ComesBack>> {};
inline constexpr ComesBack kEveryComingBack[] = {ComesBack::ByShiftTab, ComesBack::Not};
struct RefusedEntryLeftAndBackName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) +
               (std::get<2>(info.param) == ComesBack::Not ? "LeftThen" : "") +
               saveWayName(std::get<1>(info.param));
    }
};

// A field whose value a check refuses, with a box that gives it the focus back: its own check as
// it is left (a leave check, or a LostFocus that takes the focus back), or the form's own at the
// save. A key refused in the field, as `typed` ends, and then the digits typed are refused with the
// entry, the held words said, never joined to what the field kept, whatever check gives the focus
// back; every way of saving tells the entry once, before any check of the save speaks, and stores
// nothing, the value the field kept selected; saved again, the check says what is wrong with it and
// gives the focus back with the value still selected, so that the correction typed then replaces
// it, and is stored.
struct CheckedLeaveCase {
    const char* name;
    void (*store)(HeldFixture&);
    StoredValue value; // written over the field's column first (none: as stored)
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* column; // the field's
    QString typed; // typed over the whole value (a Backspace empties it): its last key is refused
    const char* check;  // the words of the check's box as the field is left ("" when the leave
                        // passes, and only the form's check at the save refuses)
    const char* saved;  // what a save says of the value the field kept
    QString corrected;  // then typed over the value selected
    QString stored;     // what the column then holds, as text
};
inline void PrintTo(const CheckedLeaveCase& c, std::ostream* os) {
    *os << c.name;
}
// How the operator tries to leave the field for another one: Tab, Shift+Tab, a click on another
// field (the scene's other). (Leaving it by a way of saving is a save: RefusedEntryAtACheckedSave.)
enum class LeaveTried { ByTab, ByShiftTab, ByAClickOnAField };
inline constexpr LeaveTried kEveryLeaveTried[] = {LeaveTried::ByTab, LeaveTried::ByShiftTab,
                                                  LeaveTried::ByAClickOnAField};
const char* leaveTriedName(LeaveTried how);
// Each case whose leave the check refuses, left every way and saved by Ok, and left by Tab and
// saved every other way.
std::vector<std::tuple<CheckedLeaveCase, LeaveTried, SaveWay>>
everyLeaveAndSave(const std::vector<CheckedLeaveCase>& cases);
class CheckedLeaveSave
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<CheckedLeaveCase, LeaveTried, SaveWay>> {};
struct CheckedLeaveName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "Left" +
               leaveTriedName(std::get<1>(info.param)) + "Then" +
               saveWayName(std::get<2>(info.param));
    }
};
// Each case saved at once, with its refused entry pending, every way of saving.
std::vector<std::tuple<CheckedLeaveCase, SaveWay>>
everySaveOf(const std::vector<CheckedLeaveCase>& cases);
class RefusedEntryAtACheckedSave
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<CheckedLeaveCase, SaveWay>> {};
using RefusedEntryAtACheckedSaveName = CaseAndSaveWayName;

// A drop-down list a name is typed into (a municipality: forms/CodedList.h typedNameList), in a
// form opened on its stored rows or on a new record typed whole: a name no entry of the list has
// typed over the one it shows, the list then left by Tab, by a click on another field, or by a
// press on a button that checks nothing (Fechar, Cancelar) dragged off it and let go elsewhere.
// Each way of saving (SaveWay) then refuses the name with words and stores nothing; the list
// keeps the name, with the focus.
enum class ListLeft { ByTab, ByClick, ByAPressDraggedOff };
struct TypedListCase {
    const char* name;
    void (*store)(HeldFixture&);
    // Opens the form and begins the record; `other` is a text field, clicked to leave the list.
    HeldScene (*open)(HeldFixture&);
    QComboBox* (*list)();
    // The button that checks nothing pressed and dragged off: one that is on as the list is left.
    QAbstractButton* (*givingUp)();
    // The rows compared before and after, in a fixed order.
    const char* rows;
};
inline void PrintTo(const TypedListCase& c, std::ostream* os) {
    *os << c.name;
}
class TypedListSave
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedListCase, ListLeft, SaveWay>> {};
const char* listLeftName(ListLeft how);
inline constexpr ListLeft kEveryListLeft[] = {ListLeft::ByTab, ListLeft::ByClick,
                                              ListLeft::ByAPressDraggedOff};
inline constexpr SaveWay kEverySaveWay[] = {SaveWay::OkClicked,   SaveWay::AltO,   SaveWay::Enter,
                                            SaveWay::CloseButton, SaveWay::CtrlF4, SaveWay::Sair};
// The case's name, how the list is left, then the way of saving.
struct TypedListName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "Left" +
               listLeftName(std::get<1>(info.param)) + "Then" +
               saveWayName(std::get<2>(info.param));
    }
};

// A record left in a field whose check on leaving would speak (a municipality named over the
// chosen one, another town than its CEP's; a monitoring item of a type and tank already stored),
// then given up: by its button that checks nothing (Cancelar, or Fechar where Cancelar is off),
// by Esc, or by the window's close answered Não. No check speaks, nothing is stored, and the form
// gives up as asked: it closes, or (a single-record form's Cancelar and Esc) ends the edit.
enum class GivingUp { ByItsButton, ByEsc, ByTheClose };
struct GivingUpCase {
    const char* name;
    void (*store)(HeldFixture&);
    // Opens the form, begins the record and puts what the check would refuse into the field,
    // which keeps the focus.
    ui::Form& (*enter)(HeldFixture&);
    // The button that gives the record up, on now.
    QAbstractButton* (*button)();
    // Whether the form stays as its edit ends, its Ok shut (a single-record form's Cancelar).
    bool staysOnCancelar;
    // The rows compared before and after, in a fixed order.
    const char* rows;
};
inline void PrintTo(const GivingUpCase& c, std::ostream* os) {
    *os << c.name;
}
const char* givingUpName(GivingUp how);
inline constexpr GivingUp kEveryGivingUp[] = {GivingUp::ByItsButton, GivingUp::ByEsc,
                                              GivingUp::ByTheClose};
class GivingUpSilently : public HeldFixture,
                         public ::testing::WithParamInterface<std::tuple<GivingUpCase, GivingUp>> {
};
// The case's name, then how it is given up.
struct GivingUpName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "GivenUp" +
               givingUpName(std::get<1>(info.param));
    }
};

// A check a field's rules tell as the field is left (a total of no staff, a CEP not of the
// municipality chosen), the form saved from that field, each way of saving: the check is told in
// one box, never again by the save's own check, nothing is stored, and the keyboard is in the field
// it names; the correction typed there (over its whole value) is stored by Ok.
struct LeftToSaveCase {
    const char* name;
    void (*store)(HeldFixture&);
    HeldScene (*open)(HeldFixture&);
    // What the operator types, field by field, each over its whole value; the last keeps the
    // keyboard as the save is pressed.
    std::vector<std::pair<QWidget* (*)(), QString>> typed;
    const char* words;
    QWidget* (*named)();
    QString corrected;
    const char* rows;
    const char* column; // the field named's
    QString stored;     // what the column then holds, as text
};
inline void PrintTo(const LeftToSaveCase& c, std::ostream* os) {
    *os << c.name;
}
class CheckLeftToSave : public HeldFixture,
                        public ::testing::WithParamInterface<std::tuple<LeftToSaveCase, SaveWay>> {
};
using CheckLeftToSaveName = CaseAndSaveWayName;

// After a box of a form, the operator goes to another window of the program within the second a
// window system may take to activate one after the box (KeysAfterABoxTest.cpp): his act stands.
struct BoxThenElsewhereCase {
    const char* name;
    void (*store)(HeldFixture&);
    HeldScene (*open)(HeldFixture&);
    // A field the form's check refuses empty (emptied, then Alt+O), and the check's words.
    QWidget* (*named)();
    const char* words;
    const char* rows;
    // The column the scene's other field fills, and whether a save that passes shows a box.
    const char* changedColumn;
    bool successBox;
};
inline void PrintTo(const BoxThenElsewhereCase& c, std::ostream* os) {
    *os << c.name;
}
// The box: a check's refusal, or the success of a save (the scene's other field changed).
enum class AfterTheBox { Check, Success };
// The operator's act within the second: the main screen activated from outside the program, the
// main screen clicked (activated by the window system, then the click), the frame minimised by its
// own button (the window system then activates the main screen).
enum class OperatorGoes { MainScreenActivated, MainScreenClicked, FrameMinimised };
class KeysAfterABox : public HeldFixture,
                      public ::testing::WithParamInterface<
                          std::tuple<BoxThenElsewhereCase, AfterTheBox, OperatorGoes>> {};
// Each case after each box it shows, with each act.
std::vector<std::tuple<BoxThenElsewhereCase, AfterTheBox, OperatorGoes>>
everyBoxThenElsewhere(const std::vector<BoxThenElsewhereCase>& cases);
std::string boxThenElsewhereName(const BoxThenElsewhereCase& c, AfterTheBox box, OperatorGoes act);
struct KeysAfterABoxName {
    template <class Info> std::string operator()(const Info& info) const {
        return boxThenElsewhereName(std::get<0>(info.param), std::get<1>(info.param),
                                    std::get<2>(info.param));
    }
};

// A box that keeps the form, closed as the operator closes it, the pointer left where it was (on
// the form's close button, which brought the box): the question over unsaved typing answered with
// Esc, or the refusal of the save that its Sim ran, closed with Enter. The first click on the close
// button then asks again (KeysAfterABoxTest.cpp).
enum class BoxKeepingTheForm { QuestionByEsc, RefusalByEnter };
class FirstClickAfterABox
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<BoxThenElsewhereCase, BoxKeepingTheForm>> {};
struct FirstClickAfterABoxName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == BoxKeepingTheForm::QuestionByEsc ? "QuestionByEsc"
                                                                            : "RefusalByEnter");
    }
};
inline constexpr BoxKeepingTheForm kEveryBoxKeepingTheForm[] = {BoxKeepingTheForm::QuestionByEsc,
                                                                BoxKeepingTheForm::RefusalByEnter};

// The case of `cases` named `name`, to cross with what comes between.
template <size_t N>
const TypedSequenceCase& sequenceNamed(const TypedSequenceCase (&cases)[N], const char* name) {
    for (const TypedSequenceCase& c : cases)
        if (std::string(c.name) == name)
            return c;
    throw std::invalid_argument(name);
}

// Every case with every selection, but a decimal mark typed over the whole number (a first mark,
// which a quantity takes).
std::vector<std::tuple<RefusedKeyCase, Selection>>
everySelectionOf(const std::vector<RefusedKeyCase>& cases);
// The case's name, then the selection.
struct RefusedKeyName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + selectionName(std::get<1>(info.param));
    }
};

// A save changes the row the operator opened and no other. The statement holds two rows whose keys
// differ only in their last column (a second sequence, a second item): the second is opened from
// its list, another field changed with real keys and Ok pressed. That row takes the change and the
// first stays byte for byte; with the first row absent the change is stored just the same, and a
// save is never told a success while it stored nothing. One table of cases per form file, beside
// its held cases:
//
//     const OpenedRowCase kMyOpenedRows[] = {
//         {"Tank", storeTank, "TB_POSTOTANQU", "NTANQU", 2, listOf<frmTanqu>, openTank, "NIDENT"},
//     };
//     INSTANTIATE_TEST_SUITE_P(MyForm, OpenedRowSave,
//                              ::testing::Combine(::testing::ValuesIn(kMyOpenedRows),
//                                                 ::testing::Bool()),
//                              OpenedRowName());
struct OpenedRowCase {
    const char* name;
    // Writes one row of `table` in the test's statement (the first), with what it needs.
    void (*store)(HeldFixture&);
    const char* table;
    // The last column of the row's primary key, and its value in the second row (a copy of the
    // first but for it), listed after the first.
    const char* lastKey;
    QVariant second;
    // Shows the list and gives the grid whose row the operator clicks before `open`.
    ui::FlexGrid* (*list)(HeldFixture&);
    // Opens the list's chosen row and begins the alteration; `other` is the field changed.
    HeldScene (*open)(HeldFixture&);
    // The column that field fills.
    const char* changedColumn;
};
// The list grid of the list form F, shown.
template <class F> ui::FlexGrid* listOf(HeldFixture& f) {
    return f.show<F>().fgrList;
}
inline void PrintTo(const OpenedRowCase& c, std::ostream* os) {
    *os << c.name;
}
// The case's name, then whether the first row is there.
struct OpenedRowName {
    template <class Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "BesideTheFirst" : "Alone");
    }
};

class OpenedRowSave : public HeldFixture,
                      public ::testing::WithParamInterface<std::tuple<OpenedRowCase, bool>> {};

// A form opened on its stored rows, a field emptied or typed over so that one of the form's
// checks at the save refuses it, and, in some cases, a key refused in a number first (its entry
// pending). Each way of saving (SaveWay) tells the refused entry first, storing nothing; then the
// check speaks, storing nothing, and leaves the keyboard in the field it names: the text typed at
// once goes into that field, and Ok stores it.
struct FormCheckCase {
    const char* name;
    void (*store)(HeldFixture&);
    HeldScene (*open)(HeldFixture&);
    // The field the check names, and what is typed over its whole value ("" empties it).
    QWidget* (*named)();
    QString namedTyped;
    const char* words; // the check's box
    QString corrected; // typed at once after the box, into the field named, at its caret
    const char* rows;
    const char* column; // the field named's
    QString stored;     // what the column then holds, as text
    // A number given a refused entry after the field named was changed (none: no entry), and
    // what is typed over its whole value: its last key is refused.
    QWidget* (*entry)() = nullptr;
    QString entryTyped = {};
};
inline void PrintTo(const FormCheckCase& c, std::ostream* os) {
    *os << c.name;
}
class FormCheckSave : public HeldFixture,
                      public ::testing::WithParamInterface<std::tuple<FormCheckCase, SaveWay>> {};
// Each case with every way of saving (Continuar too, where `withContinuar`: a step of the chain).
std::vector<std::tuple<FormCheckCase, SaveWay>> everySaveOf(const std::vector<FormCheckCase>& cases,
                                                            bool withContinuar = false);
using FormCheckName = CaseAndSaveWayName;

// A number of a form opened on its stored rows, nothing else changed, given a key it refuses that
// leaves it holding the value stored (250, typed "250,5" over it: the comma refused with words, the
// 5 held): the record is not as the operator typed it, so each way of saving (SaveWay) tells the
// entry, the ways that close asking first as over any change not saved; the form stays, nothing
// is stored, and the field has the keyboard, its value selected.
class RefusedEntryAsStored
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedSequenceCase, SaveWay>> {};
// Each case with every way of saving (Continuar too, where `withContinuar`).
std::vector<std::tuple<TypedSequenceCase, SaveWay>>
everySaveOf(const std::vector<TypedSequenceCase>& cases, bool withContinuar = false);
// Such a case: the field's `column` of `table` holds 250 stored, and "250,5" is typed over it.
inline TypedSequenceCase keptAsStored(const char* name, void (*store)(HeldFixture&),
                                      const char* table, HeldScene (*open)(HeldFixture&),
                                      QWidget* (*field)(), const char* rows, const char* column) {
    return {name,
            store,
            {table, column, 250},
            open,
            field,
            rows,
            column,
            TypedSequenceCase::OverAll,
            QStringLiteral("250,5"),
            true,
            true,
            QStringLiteral("250"),
            TypedSequenceCase::None,
            {},
            QStringLiteral("250")};
}
// The same numbers, changed and left (Ok opens), then given their value again and Ok pressed from
// them (clicked, Alt+O, Enter, keypad Enter): nothing to save; the keyboard stays in the number.
class ChangeUndoneAtAPress
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<TypedSequenceCase, SaveWay>> {};
inline constexpr SaveWay kEveryPressOfOk[] = {SaveWay::OkClicked, SaveWay::AltO, SaveWay::Enter,
                                              SaveWay::KeypadEnter};
using RefusedEntryAsStoredName = CaseAndSaveWayName;

// A field that re-writes what it holds as it is left (upper case), in a form opened on its stored
// rows: the operator gives it a lower-case text the way `entry` says, the keyboard still in it, and
// saves the form every way (SaveWay), or first drops a text onto another field of the form from
// another program, which the form tells with a box and leaves the keyboard in that field. The same
// typing is stored one way, however the save was asked for: as the field shows it once left.
struct LeftFieldCase {
    const char* name;
    void (*store)(HeldFixture&);
    HeldScene (*open)(HeldFixture&);
    QWidget* (*field)();
    const char* rows;
    const char* column;      // the field's
    QString given;           // lower case, over the whole value
    Entry entry;             // typed, pasted or dropped
    QString stored;          // what the column then holds, as text
    const char* otherColumn; // the column of the scene's other field
};
inline void PrintTo(const LeftFieldCase& c, std::ostream* os) {
    *os << c.name;
}
class LeftFieldSave : public HeldFixture,
                      public ::testing::WithParamInterface<std::tuple<LeftFieldCase, SaveWay>> {};
class LeftFieldAfterADrop
    : public HeldFixture,
      public ::testing::WithParamInterface<std::tuple<LeftFieldCase, SaveWay>> {};
using LeftFieldName = CaseAndSaveWayName;

} // namespace veq::test
