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

class QLineEdit;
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
// "Este campo aceita no máximo 3 algarismos." / "... antes da vírgula."
QString tooManyDigitsMessage(int digits, bool beforeDecimalMark);
// The refusal of a decimal part longer than `decimals`.
QString tooManyDecimalsMessage(int decimals);

// Digits only, at most `digits` of them.
void holdDigits(QLineEdit* field, int digits);
// A number of up to `integerDigits` digits, then (when `decimals` > 0) the decimal comma and up
// to `decimals` digits. A "." is taken as the comma, as the operator of a numeric keypad types
// it; with no decimals allowed, either mark is refused saying so.
void holdQuantity(QLineEdit* field, int integerDigits, int decimals);

// The digits of a document number (CNPJ, CPF), at most `digits`: the punctuation it is written
// with (". / -" and blanks) is taken out quietly, as it changes nothing; a letter is refused.
void holdDocumentNumber(QLineEdit* field, int digits);

// Whether the field's characters are judged by a rule (a number rule or a mask).
bool hasValueRule(const QWidget* field);
// Marks a masked box whose mask is its rule, or (false) a box without a mask any more
// (MaskEdBox does it itself).
void holdMask(QLineEdit* field, bool held = true);

// Tells the operator why an edit of the field was refused: the words show at once inside the
// field's form, beside it where they cover no other control, and the bell rings. They take no
// focus (typing goes on in the field) and no click (a click on them reaches what is under them,
// so the next field is still one click away); they go when the field's text changes (it was
// corrected) or the field is left.
void tellRefused(QWidget* field, const QString& message);
// The words of the refusal shown now, empty when none is.
QString shownRefusal();

} // namespace veq::ui
