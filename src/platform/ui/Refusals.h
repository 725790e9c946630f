#pragma once

// Refusals: what every rule of a field needs to refuse an edit, beneath the rules themselves
// (ValueRules.h, TextRules.h, MaskEdBox.h) and the field events (FieldEvents.h), which all tell
// their refusals through it: the words, told beside the field (tellRefused); the mark of a value
// the program put in that its rule refuses (markNeedsCorrection); whether a rule of its own judges
// a field's value; and the caption the messages name a field by (captionOnScreen).

#include <QPointer>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace veq::ui {

// The words of the refusals: what was not taken, and how to go on.
inline const QString kDigitsOnlyMessage = QStringLiteral(
    "Este campo aceita apenas números. O caractere não foi aceito: use só algarismos.");
inline const QString kNumberOnlyMessage =
    QStringLiteral("Este campo aceita apenas números e a vírgula decimal. O caractere não foi "
                   "aceito: use só algarismos.");
inline const QString kNoDecimalsMessage =
    QStringLiteral("Este campo não aceita casas decimais: digite apenas o número inteiro.");
inline const QString kOneDecimalMarkMessage =
    QStringLiteral("O número já tem a vírgula decimal: digite apenas uma.");
// A sign typed into a number that takes none: the number is asked for anew. The words name the
// act that lets the operator type it (a deletion: the value is selected, so Backspace takes it
// whole), never a selection, which a caret moved since is no longer.
inline const QString kNoSignMessage =
    QStringLiteral("Este campo não aceita sinal (+ ou -). O número não foi aceito: apague o valor "
                   "e digite o número sem o sinal.");
// The words of a refusal of several characters given at once (a paste, a drop, a commit): "Os
// caracteres não foram aceitos." where one typed character is told "O caractere não foi aceito."
QString forWholeText(const QString& refusal);
// "Este campo aceita no máximo 3 algarismos." / "... antes da vírgula."
QString tooManyDigitsMessage(int digits, bool beforeDecimalMark);
// A digit typed into a masked box with no place left after the caret, while places before it
// are blank: the box is not full. `whole`: digits given at once (a paste, a drop).
QString noPlaceAfterCaretMessage(bool whole = false);
// The refusal of a decimal part longer than `decimals`.
QString tooManyDecimalsMessage(int decimals);
// The refusal of a thousands separator elsewhere than between groups of three digits, in a
// quantity ("4.5" where the comma is the decimal mark); a whole-number field says
// kNoDecimalsMessage.
QString misplacedThousandsMessage();
// How the words name a character the operator gave: between quotes ("x", "²"); one that shows
// nothing of its own (a format character such as a zero-width space or a soft hyphen, a control
// character), a space of another width or a mark without its letter, by its code and what it is
// ("U+200B (que não aparece na tela)", "U+000A (uma quebra de linha)", "U+0009 (uma tabulação)").
QString characterNamed(const QString& character);
// The refusal of a character the field does not take ("¬" in a text, "x" where a key filter
// takes digits only).
QString refusedCharacterMessage(const QString& character);
// The refusal of a character that is no digit in a field of digits (a number, a masked box): the
// plain words (kDigitsOnlyMessage, kNumberOnlyMessage with `decimalMark`) for a character of the
// plain keyboard; one beyond it, which may look like a digit or a mark or show nothing, named.
// `whole`: it came in a text given at once (a paste, a drop, a commit).
QString notADigitMessage(const QString& character, bool decimalMark = false, bool whole = false);
// The refusal of a character counted as a digit that is none of 0 to 9 ("²", a fullwidth "３",
// another script's digit), which a field of digits cannot hold as it shows.
QString otherDigitMessage(const QString& character);
// The refusal of a value given whole that a field cannot read as one of its values: `given`, and
// how the field's values are written (`shape`: "uma data no formato dia/mês/ano, por exemplo
// 07/08/2005").
QString unreadValueMessage(const QString& given, const QString& shape);
// The refusal of a text longer than a field of `characters` characters.
QString tooLongMessage(int characters);

// How the operator goes on after a refused key.
enum class GoOn {
    // As the field is: a text (no rule of its own judges its value) goes on with Typing, a
    // number (a number rule, a mask) AfterActing.
    AsTheField,
    // The refused character alone is not taken: the keys typed after it are (a text).
    Typing,
    // The keys typed after the refused one, however slowly, are the rest of the number refused
    // (the digits after a refused sign or mark) and are refused with the same words, until an
    // event of the list below ends the refused entry. The words end saying so (kTypeAnewWords).
    AfterActing,
    // As AfterActing, and the words ask for the number anew (one that would begin with a 0 a
    // telephone cannot keep, or a sign) and name the act themselves: the field's value is
    // selected, so that a deletion takes it whole and the number typed next is never merged
    // into it.
    Anew,
};

// What ends a field's refused entry (AfterActing, Anew), the one list that its owner (the entry the
// field holds, which keeps its words and holds its keys) follows:
//   - a key that edits the field's text or moves its caret or selection, judged by what it did
//     (Backspace with nothing before the caret, an arrow at the box's end, an undo with nothing
//     to undo did nothing), and the acts the words name whatever they do: a selection of the
//     whole value (Ctrl+A) and a paste;
//   - a click in the field with the left button (it puts the caret), a choice of its menu that
//     acts on it (Colar, Selecionar tudo...);
//   - a paste (Ctrl+V, Shift+Insert, the middle button) or a drop that puts a text in; one that
//     puts nothing in (nothing to paste, a text the field refuses) is no act, and the caret and
//     selection it moved are given back;
//   - the save that tells it, once (pendingRefusal, forgetPendingRefusal), or the form's edit
//     given up or ended (endRefusedEntriesIn).
// Nothing else ends it, and the keys typed into the field stay held until it ends: a key that
// types a character (the rest of the number, refused with it), arrows that move nothing, Page Up
// and Page Down, Enter and Esc that press nothing, F1 to F12, Insert, Ctrl+C, the Menu key, a
// right-click and its menu closed without a choice (Esc, a click away), Pause, Scroll Lock, Print
// Screen, media keys, whatever else the keyboard or the mouse sends that neither edits the text
// nor moves its caret or selection; the field left for another control and come back to, a check
// (the field's own or the form's at a save) that refuses and gives the focus back; a text the
// program puts in (the field showing its value anew as it gets the focus or is left, a check
// emptying it); and what is no act in the field at all (tellRefused).

// Said after the words of a key refused in a number: how to type again.
inline const QString kTypeAnewWords = QStringLiteral(
    "Para digitar de novo, apague ou selecione o número, ou clique onde quer digitar.");

// What a key brings into the field it is pressed in, the one answer every rule of a field, the
// hold on the keys of a refused entry, the masked box and the key handlers ask: the key's text
// as Qt would type it, whatever kind of character (a letter, a digit of another script, a
// fraction, a combining mark, a space of another width, a format character such as a zero-width
// space or a soft hyphen, one beyond the first 65,536 as its two halves); nothing for a key that
// types none: one whose text is empty or a control character (Enter, Tab, Backspace, Esc,
// Delete), a command with Ctrl or Meta (Ctrl+V pastes), and Alt with a character (a button's
// accelerator, which no field takes). A format character is typed with any modifier, as Qt types
// it.
QString textOfKey(const QKeyEvent* key);
// Whether the key brings a text (textOfKey is not empty).
bool typesCharacter(const QKeyEvent* key);
// A text as a field holds it: composed (Unicode NFC), a letter and the accents written after it
// one character, as the box shows them. Text copied from a PDF or a web page often comes
// decomposed; every rule judges, counts and filters the text composed.
QString composedText(const QString& text);
// One character as a text, whatever it is (QString::fromUcs4 takes a U+FEFF first for a byte
// order mark and drops it: the words refusing one would name nothing).
QString characterText(char32_t code);

// Tells the operator why an edit of the field was refused: the words show at once inside the
// field's form where they cover no other control (beside the field, else the form's free place
// nearest it, else a line at the form's foot that the form grows to hold), and the bell rings. They
// take no focus (typing goes on in the field) and no click (a click on them reaches what is under
// them, so the next field is still one click away); they go when the field's text changes (it was
// corrected) or the field is left, but those of a text's one character refused (or of a text the
// box changed as it took it) go with the operator's next edit the field takes, the value they spoke
// of gone, and those of a refused entry still pending (below) stay when the field is left.
// Each field has words of its own: a refusal in another field or another form leaves them;
// hidden with the field (its window minimised), they show again with it. A refused key refuses
// its own entry only (`how`): in a text the one character, in a number the keys that belong to
// it, which no pace of typing ends: only the list above (GoOn) ends it. Nothing that comes between
// two keys without acting in the field ends it: another window or program activated and left
// again, the program's window or the form's window in the frame minimised and restored, a box, a
// menu or another form of the program opened and closed over the form (another form's own refusal
// included), a drag passing over the field without a drop, a click outside every field (the form,
// its frame, a label, the words), the field left and come back to, what the field or its form's
// checks do to its text and focus (FieldShowingItsOwn). A key held down is one key: its repeats
// are refused with it, whatever it was.
//
// A key refused in a number leaves its entry pending: the field keeps what it held before the
// key, and the keys typed since were not taken. It stays pending, however the field is left,
// until the list above ends it; the save tells it once (pendingRefusal), before any other check
// of the save speaks.
void tellRefused(QWidget* field, const QString& message, GoOn how = GoOn::AsTheField);
// While the field's own handlers re-write it as it gets the focus or is left (FieldEvents.h: its
// GotFocus, its leave checks and LostFocus: a mask taken off or put on, a coordinate shown in
// degrees and back in digits, "12," shown as "12,00"), a text they put into it is the field showing
// what it holds, no act of the operator's: the words of a refusal of its stay. What the operator's
// last key did to the field is judged as they begin, so that their re-write is never taken for it.
class FieldShowingItsOwn {
public:
    explicit FieldShowingItsOwn(QWidget* field);
    ~FieldShowingItsOwn();
    FieldShowingItsOwn(const FieldShowingItsOwn&) = delete;
    FieldShowingItsOwn& operator=(const FieldShowingItsOwn&) = delete;

private:
    QPointer<QWidget> field_;
    QPointer<QWidget> previous_;
};

// Tells, as tellRefused does, why the field's leave was refused: that refusal holds nothing, and
// typing there goes on; a refused entry still pending stays, its keys held, its words said after.
void tellLeaveRefused(QWidget* field, const QString& message);
// Starts following what is typed, so that a refusal knows whether it refuses a key and holds the
// keys of its entry. Every field rule calls it when it is set up.
void watchTyping();
// The words of the refusal shown now beside `field`; without a field, the words shown last that
// are still shown. Empty when none are.
QString shownRefusal(const QWidget* field = nullptr);
// Said, after the words, of the keys refused with a refused key as the rest of its number.
inline const QString kHeldKeysWords =
    QStringLiteral("O que foi digitado em seguida também não foi aceito.");

// The words of the field's refused entry still pending, empty when none is; ending it is the
// save's, once it has told it (FieldEvents.h tellPendingRefusals).
QString pendingRefusal(const QWidget* field);
void forgetPendingRefusal(QWidget* field);
// The form gave its edit up or ended it (a single-record form's Cancelar, its save done): the
// refused entries of its fields end, and their words go.
void endRefusedEntriesIn(QWidget* form);

// A value the program put in that the field's rule refuses stays shown whole, marked: a pale
// red ground, and the words why when the pointer rests on it; unmarking gives the field back its
// colours and tooltip.
void markNeedsCorrection(QWidget* field, const QString& refusal);
void unmarkNeedsCorrection(QWidget* field);

// The caption the operator reads for a field on the screen, as the messages about it name it:
// its accessible name, a box's or an option's own caption, or the text of the label just before
// it on its row, else just above it, else just after it on its row; a box alone in a picture box
// is captioned in the frame around it ("" when there is none). (common/FieldCaptions.h names the
// field that holds a table's column, for messages that know only the column.)
QString captionOnScreen(const QWidget* field);
// How a box's message about a field begins: "Campo \"Número\": ", by its caption on the screen
// ("" when it has none).
QString aboutField(const QWidget* field);

// The box a field's text is typed into: the field itself, or an editable list's own box; null
// for a field that holds no typed text.
QLineEdit* textBoxOf(const QWidget* field);

// Puts the box's caret at `caret` with `selectionLength` characters from `selectionStart` selected
// (none: the caret alone), the caret at the end of the selection it stood at: a box's place given
// back as it was.
void placeCaret(QLineEdit* box, int caret, int selectionStart, int selectionLength);

// Whether a rule of its own judges the field's characters (a number rule, ValueRules.h, or a
// mask, MaskEdBox.h): the other guards of a text and the key handlers leave them to it.
bool hasValueRule(const QWidget* field);
// Marks the field as judged by a rule of its own, or (false) as no longer judged by one.
void setHasValueRule(QWidget* field, bool ruled);

} // namespace veq::ui
