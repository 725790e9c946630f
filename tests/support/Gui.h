#pragma once

#include <QKeyCombination>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>

class QPoint;
class QWidget;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QTableWidget;

namespace veq::test {

// Small helpers for driving real widgets in tests.

// Gives the widget the focus, as a user's click or Tab would, and processes events.
void focus(QWidget* widget);
// Focuses a field and types the text key by key (each key passes the field's key filters).
void type(QWidget* field, const QString& text);
// Focuses a field, puts the caret after its text with End as the operator does to go on typing
// there (a field left shows its text from the start, its caret there), and types the text.
void typeAtEnd(QWidget* field, const QString& text);
// Types the text key by key where the keys go now (the focus widget of the active window), as the
// operator does after a click: the test names no field, so a focus gone elsewhere shows.
void typeWhereTheKeysGo(const QString& text);
// Clicks the field with the mouse where its caret is, as the operator does to go on typing there
// after a refused key (the keys typed after a refusal in a number are refused as the rest of the
// number refused until he acts in the field, as its words say).
void clickAtCaret(QLineEdit* field);
// How the operator selects in a field before typing over it: all of it with End and Shift+Home,
// with Ctrl+A or with the mouse dragged over it; its first three places with Home and
// Shift+Right or with the mouse; or nothing, the caret at its start.
enum class Selection { AllByKeys, AllByCtrlA, AllByMouse, PartByKeys, PartByMouse, NoneAtStart };
inline constexpr Selection kEverySelection[] = {Selection::AllByKeys,   Selection::AllByCtrlA,
                                                Selection::AllByMouse,  Selection::PartByKeys,
                                                Selection::PartByMouse, Selection::NoneAtStart};
// Focuses the field and selects in it as `how` says.
void select(QLineEdit* field, Selection how);
// Clicks the field with the mouse where the caret before `position` shows.
void clickAt(QLineEdit* field, int position);
// Drags the mouse over the field from where the caret before `from` shows to `to`'s.
void dragOver(QLineEdit* field, int from, int to);
// "AllSelectedByKeys", ...: for readable test names.
const char* selectionName(Selection how);
// Whether the selection covers the whole field.
inline bool selectsAll(Selection how) {
    return how == Selection::AllByKeys || how == Selection::AllByCtrlA ||
           how == Selection::AllByMouse;
}
// Leaves the focused field by moving the focus to `next` (runs leave checks).
void leaveTo(QWidget* next);
// Clicks a button with the mouse and processes events.
void click(QAbstractButton* button);
// Chooses the entry with exactly that text from a drop-down list as the operator does: a click
// opens the list (the list takes the focus), the arrow keys move to the entry and Enter takes it.
// Fails the test when the list has no such entry or does not open (a closed list).
void choose(QComboBox* combo, const QString& text);
// Turns the mouse wheel over the widget by `notches` (positive: away from the operator, up a
// list), as the operator does without clicking, and processes events.
void wheel(QWidget* widget, int notches);
// Empties a field as a user would: its whole text selected and deleted (Ctrl+A, Delete), an act
// in the field that ends a refused entry pending there; a masked box goes back to its literals and
// prompts. A field that takes no keys (shut, read-only) is emptied by the program.
void emptyField(QLineEdit* field);
// The text a field shows: a masked box's text with its literals and prompts.
QString shownText(const QLineEdit* field);
// The ways an operator presses a button: its accelerator (Alt+letter) or Enter (as the form's
// default button) typed in the focused field, or a mouse click on it.
enum class Press { Accelerator, Enter, Mouse };
// Presses the button as `how` says, from the field that has the focus, and processes events.
void press(QAbstractButton* button, QWidget* focused, Press how);
// "ByAccelerator", "ByEnter", "ByMouse": for readable test names.
const char* pressName(Press how);
// Every way of pressing, to cross a table of cases with.
inline constexpr Press kEveryPress[] = {Press::Accelerator, Press::Enter, Press::Mouse};
// Names a (case, press) test of such a cross: the case's `name`, then the press.
struct CaseAndPressName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + pressName(std::get<1>(info.param));
    }
};

// Types one character into the field as the key of a keyboard layout that has it does: its key and
// its text ("²" as AltGr+2 of the Brazilian keyboard sends it, a fullwidth "３").
void typeKey(QWidget* field, const QString& character);
// The ways a text reaches a field: typed key by key; committed whole by an input method (a dead
// key and a letter); pasted whole with Ctrl+V, with Shift+Insert, or with Colar of the field's
// context menu (opened and clicked with the mouse); dropped whole where the caret is (refused as
// a real drag would be when the field takes no drops). AltLetters types the letters with Alt
// held (what a missed accelerator would type): no way in, since a form takes no such letter.
enum class Entry { Typed, AltLetters, InputMethod, Paste, ShiftInsert, MenuPaste, Drop };
// Puts the text into the field (focused first; a line box or a multi-line box) the way `how`
// says and processes events.
void enter(QWidget* field, const QString& text, Entry how);
const char* entryName(Entry how);
inline constexpr Entry kEveryEntry[] = {Entry::Typed,       Entry::InputMethod, Entry::Paste,
                                        Entry::ShiftInsert, Entry::MenuPaste,   Entry::Drop};
// The ways a text arrives whole (all but key by key).
inline constexpr Entry kEveryWholeEntry[] = {Entry::InputMethod, Entry::Paste, Entry::ShiftInsert,
                                             Entry::MenuPaste, Entry::Drop};
// Names a (case, entry) test of such a cross: the case's `name`, then the way.
struct CaseAndEntryName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + entryName(std::get<1>(info.param));
    }
};

// Double-clicks a grid with the mouse where the operator would: on data row `row` (1 and
// above, the old grid's numbering), on the title row (0), or below the last row (-1).
void doubleClickGrid(QTableWidget* grid, int row);
// Clicks a grid once with the mouse, on the same places as doubleClickGrid.
void clickGrid(QTableWidget* grid, int row);
// Double-clicks the widget at `pos` as the operator's mouse does, through its window as the system
// delivers the presses: each button held `msHeld`, the second press `msBetweenPresses` after the
// first, the program running between them. Qt itself makes the second press a double click (the
// widget sees a press, a release, the double click and a release).
void doubleClickAtPace(QWidget* widget, const QPoint& pos, int msBetweenPresses, int msHeld = 40);
// Clicks the widget at `pos` the same way, the button held `msHeld`.
void clickAtPace(QWidget* widget, const QPoint& pos, int msHeld = 40);
// Moves the pointer over the widget at `pos` through its window, as the system tells a window the
// pointer passing over it (active or not).
void movePointerTo(QWidget* widget, const QPoint& pos);

// What the operator does in a field that neither edits its text nor moves its caret or selection:
// the arrows that move nothing there (up and down; with the caret at an end and nothing selected,
// the arrow and the key towards that end), Page Up and Page Down, F1 to F12, Insert, Ctrl+C,
// Pause with Print Screen, Scroll Lock and System Request, the media keys; the field's own menu
// opened by the Menu key and closed by Esc, or by a right-click and closed by Esc or by a click on
// its form away from it.
enum class Idle {
    Arrows,
    PageKeys,
    FunctionKeys,
    Insert,
    Copy,
    SystemKeys,
    MediaKeys,
    MenuKeyThenEsc,
    RightClickThenEsc,
    RightClickThenAClickAway
};
inline constexpr Idle kEveryIdle[] = {Idle::Arrows,
                                      Idle::PageKeys,
                                      Idle::FunctionKeys,
                                      Idle::Insert,
                                      Idle::Copy,
                                      Idle::SystemKeys,
                                      Idle::MediaKeys,
                                      Idle::MenuKeyThenEsc,
                                      Idle::RightClickThenEsc,
                                      Idle::RightClickThenAClickAway};
const char* idleName(Idle what);
// Does it in the field, which has the focus, and processes events.
void doIdle(QLineEdit* field, Idle what);
// What looks like an act in a field but puts nothing in it: Ctrl+V and Shift+Insert with the
// clipboard empty, or holding a text the field refuses; Colar of the field's menu with such a
// text; such a text dragged into the field and dropped away from its caret; a middle-click away
// from the caret with nothing to paste (offscreen there is no selection to paste); an empty text
// dragged into the field and dropped on its selection (away from the caret when none); a lone
// blank pasted by Ctrl+V or Shift+Insert, or dropped as the empty text is, which a box of numbers
// takes as nothing or refuses. NothingBetween: no act at all, to see a sequence's refused entry
// alone through what comes after it.
enum class GivesNothing {
    NothingBetween,
    PasteOfNothing,
    ShiftInsertOfNothing,
    PasteRefused,
    ShiftInsertRefused,
    MenuPasteRefused,
    DropRefused,
    MiddleClick,
    DropOfNothing,
    PasteOfABlank,
    ShiftInsertOfABlank,
    DropOfABlank
};
inline constexpr GivesNothing kEveryGivingNothing[] = {
    GivesNothing::PasteOfNothing,   GivesNothing::ShiftInsertOfNothing,
    GivesNothing::PasteRefused,     GivesNothing::ShiftInsertRefused,
    GivesNothing::MenuPasteRefused, GivesNothing::DropRefused,
    GivesNothing::MiddleClick,      GivesNothing::DropOfNothing};
// Whether it gives a blank (which a box of numbers may refuse with words).
inline bool givesABlank(GivesNothing how) {
    return how == GivesNothing::PasteOfABlank || how == GivesNothing::ShiftInsertOfABlank ||
           how == GivesNothing::DropOfABlank;
}
const char* givesNothingName(GivesNothing how);
// Puts on the clipboard what it gives (nothing, or `refused`, a text the field refuses), before
// the refusal: a clipboard changed takes the selection out of a box.
void readyToGiveNothing(GivesNothing how, const QString& refused);
// Then does it in the field, which has the focus; processes events.
void giveNothing(QLineEdit* field, GivesNothing how, const QString& refused);

// Presses each key in the field and lets it go, as the keyboard sends it; processes events.
void pressEach(QWidget* field, std::initializer_list<QKeyCombination> keys);

// Clicks the mouse where the widget shows, near its left edge, as the operator does: the click
// goes to whatever lies on top at that spot (words shown over the widget would take it).
void clickWhereShown(QWidget* widget);

// Whether a text box shows its text from the start, as the operator sees it: its caret is at the
// start and it looks as a box holding the same text with nothing scrolled out at its left.
bool showsTextFromStart(QLineEdit* field);

// The words of the refusal the operator sees now (Refusals.h tellRefused), empty when none.
QString refusalShown();
// Where the operator reads the words of the field's own refusal: the label showing them in its
// form (each field's words are its own), or null when none shows.
QLabel* refusalWordsBeside(QWidget* field);
// The words shown for a key refused in a number (one whose entry holds the keys typed after it):
// the refusal, then how to type again. A sign's and a telephone's 0 name the act themselves.
QString refusedKeyWords(const QString& refusal);

// The typing clock (FieldEvents.h typingClock) the tests drive: every test program sets it going
// (driveTypingClock), and it stands still but when a test lets the operator pause, so that no
// test depends on the machine's pace. Each test begins after a pause, so that no run of keys a
// test left (the keys typed on after a box closed) reaches the next one, whatever their order.
void driveTypingClock();
// The operator pauses before the next key, longer than a run of typing lasts: he waits after a
// box closed.
void pauseTyping();
// Types the text key by key into the focused field, the typing clock moved on by `msPerKey`
// before each key: an operator typing at that pace.
void typeAtPace(QWidget* field, const QString& text, qint64 msPerKey);

// A key held down: pressKeyAtPace presses the key that types `key` in the field (focused), the
// typing clock moved on by `msPerKey` first; repeatKey sends `count` repeats of a key held down
// to it, as the keyboard sends them (an autorepeated release and press each); releaseKey lets the
// key go.
void pressKeyAtPace(QWidget* field, QChar key, qint64 msPerKey);
void repeatKey(QWidget* field, int key, const QString& text, int count);
void releaseKey(QWidget* field, QChar key);

// Runs `act` on the next message box once it shows, however long the machine takes to show it (to
// answer a real box a test opens next and waits for); `act` closes it.
void onNextBoxShown(std::function<void(QMessageBox*)> act);
// Accepts the next message box once it shows.
void acceptBoxWhenShown();

// Text of one cell of a table widget ("" for an empty cell).
QString cell(const QTableWidget* grid, int row, int column);
// Runs the event loop until nothing is pending.
void settle();

} // namespace veq::test
