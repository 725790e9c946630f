#pragma once

// What a number field holds is judged on its whole text, never on the key that typed it. Typing
// (Alt+letter included), input-method commits (a dead key then a digit), paste and drop all
// change the text through the field's validator, which takes the new text whole or refuses it
// whole: a refused edit leaves the field as it was and the operator is told why, in words shown
// beside the field (tellRefused). Nothing is cut or dropped in silence, so what the field shows is
// what the operator typed. The limits are the column's: a field's QLineEdit maximum length is
// lifted, since Qt would cut a longer paste without a word.
//
// Masked boxes (dates, times, postal codes, telephones) have their mask as their rule; a
// character the mask cannot take anywhere (a letter) is refused with the same words, while
// a literal of the mask ("/" in a date) typed over its place passes quietly.
//
// Key handlers (FieldEvents.h onKeyPress) of a field with a rule see only Backspace and Enter:
// the characters go to the rule.

#include <QString>

class QPoint;

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace veq::ui {

inline const QString kDigitsOnlyMessage =
    QStringLiteral("Este campo aceita apenas números. O caractere não foi aceito.");
inline const QString kNumberOnlyMessage = QStringLiteral(
    "Este campo aceita apenas números e a vírgula decimal. O caractere não foi aceito.");
inline const QString kNoDecimalsMessage = QStringLiteral(
    "Este campo não aceita casas decimais: digite apenas o número inteiro.");
inline const QString kOneDecimalMarkMessage =
    QStringLiteral("O número já tem a vírgula decimal: digite apenas uma.");
// The words of a refusal of several characters given at once (a paste, a drop, a commit): "Os
// caracteres não foram aceitos." where one typed character is told "O caractere não foi aceito."
QString forWholeText(const QString& refusal);
// "Este campo aceita no máximo 3 algarismos." / "... antes da vírgula."
QString tooManyDigitsMessage(int digits, bool beforeDecimalMark);
// The refusal of a decimal part longer than `decimals`.
QString tooManyDecimalsMessage(int decimals);
// The refusal of a thousands separator elsewhere than between groups of three digits, in a
// quantity ("4.5" where the comma is the decimal mark); a whole-number field says
// kNoDecimalsMessage.
QString misplacedThousandsMessage();

// Numbers are read by the one reader (platform/win/NumberReader.h) with the regional marks: a
// thousands separator only between groups of three digits ("4.500" is 4500). A group not yet
// whole is held while typed key by key ("4.5" on its way to "4.500") and refused with words when
// the field is left or given whole; on leaving, a number typed with thousands separators is
// shown as its plain digits, which the form reads.

// A whole number of at most `digits` digits.
void holdDigits(QLineEdit* field, int digits);
// A number of up to `integerDigits` digits, then (when `decimals` > 0) the regional decimal mark
// and up to `decimals` digits; with no decimals allowed, a decimal mark is refused saying so.
void holdQuantity(QLineEdit* field, int integerDigits, int decimals);

// The digits of a document number (CNPJ, CPF), at most `digits`: the punctuation it is written
// with (". / -" and blanks) is taken out quietly, as it changes nothing; a letter is refused.
void holdDocumentNumber(QLineEdit* field, int digits);

// Whether the field's characters are judged by a rule (a number rule or a mask).
bool hasValueRule(const QWidget* field);
// Marks a masked box whose mask is its rule, or (false) a box without a mask any more
// (MaskEdBox does it itself).
void holdMask(QLineEdit* field, bool held = true);

// The refusal of a character the field does not take ("¬" in a text, "x" where a key filter
// takes digits only).
QString refusedCharacterMessage(const QString& character);
// The refusal of a text longer than a field of `characters` characters.
QString tooLongMessage(int characters);

// Whether the field's value rule (a number rule) refuses the text it holds now: a value the
// program put in (a stored value beyond the rule, which an import can bring) is shown whole and
// marked as needing correction; the words say why ("" when it is within the rule).
QString heldValueRefusal(const QLineEdit* field);

// A value the program put in that the field's rule refuses stays shown whole, marked: a pale
// red ground, and the words why when the pointer rests on it; unmarking gives the field back its
// colours and tooltip.
void markNeedsCorrection(QWidget* field, const QString& refusal);
void unmarkNeedsCorrection(QWidget* field);

// A plain text field of a limited length (its maximum length) takes a typed, pasted, dropped or
// committed text only whole: one that would run past the limit is refused with words, the field
// unchanged (Qt would cut it without a word). Context-menu Colar pastes as Ctrl+V does.
void holdLength(QLineEdit* field);

// Whether `offered`, put into the field where its selection is (`replacing`) or added to its
// text, would run a plain text field past its maximum length: then the operator is told why
// (tellRefused) and true is returned, for the caller to leave the field as it was.
bool refusedAsTooLong(QLineEdit* field, const QString& offered, bool replacing = true);

// Shows the field's context menu with its Colar doing what Ctrl+V does in the field, so that
// every way of pasting meets the same rule and the same words.
void showContextMenuPastingAsKeys(QLineEdit* field, const QPoint& globalPos);
// The Colar ("&Paste") entry of a text field's standard context menu, or null.
QAction* pasteActionOf(const QMenu* menu);

// Tells the operator why an edit of the field was refused: the words show at once inside the
// field's form where they cover no other control (beside the field, else the form's free place
// nearest it, else a line at the form's foot that the form grows to hold), and the bell rings. They
// take no focus (typing goes on in the field) and no click (a click on them reaches what is under
// them, so the next field is still one click away); they go when the field's text changes (it was
// corrected) or the field is left. A refused key never lets the next one change the value: the
// keys typed right after it are refused with the same words until the operator moves the caret,
// selects, deletes, pastes or leaves the field (the digits after a refused sign or decimal mark
// are the rest of the number refused; a key over the selection the refusal left would replace
// it). A refusal of a field's leave holds nothing: typing there goes on.
void tellRefused(QWidget* field, const QString& message);
// Starts following what is typed, so that a refusal knows whether it refuses a key and holds the
// keys that follow it. Every field rule calls it when it is set up.
void watchTyping();
// The words of the refusal shown now, empty when none is.
QString shownRefusal();

} // namespace veq::ui
