#pragma once

// What a number field holds is judged on its whole text, never on the key that typed it. Typing
// (Alt+letter included), input-method commits (a dead key then a digit), paste and drop all
// change the text through the field's validator, which takes the new text whole or refuses it
// whole: a refused edit leaves the field as it was and the operator is told why, in words shown
// beside the field (Refusals.h tellRefused). Nothing is cut or dropped in silence, so what the
// field shows is what the operator typed. The limits are the column's: a field's QLineEdit maximum
// length is lifted, since Qt would cut a longer paste without a word.
//
// Masked boxes (dates, times, postal codes, telephones; MaskEdBox.h) have their mask as their
// rule; a character the mask cannot take anywhere (a letter) is refused with the same words,
// while a literal of the mask ("/" in a date) typed over its place passes quietly.
//
// Key handlers (FieldEvents.h onKeyPress) of a field with a rule see only Backspace and Enter:
// the characters go to the rule.

#include "platform/ui/Refusals.h" // the words its rules refuse with, and how they are told

#include <QString>

class QLineEdit;
class QWidget;

namespace veq::ui {

// Numbers are read by the one reader (platform/win/NumberReader.h) with the regional marks: a
// thousands separator only between groups of three digits, never after a first group that begins
// with a zero ("4.500" is 4500; "0.506" is refused as a decimal typed with the wrong mark). A
// group not yet whole is let stand while typed key by key ("4.5" on its way to "4.500") and
// refused with words saying the decimals come after the comma when the field is left or given
// whole; whole, a number longer than the field is refused as too many digits, at the key that
// makes it so ("1.234" in a field of three digits, as "1234" is). On leaving, a number typed with
// thousands separators is shown as its plain digits, which the form reads; that re-write is an
// edit of its own, which Ctrl+Z undoes.

// A number is its value: zeros typed before its first digit do not count against its digits
// ("00123" fits three), and are taken off when it is left if they would not fit. A number kept
// as text (applyDigitsKeptAsTextRule) is its digits: every zero counts and stays, and a digit
// beyond its places is refused with words. A sign is refused asking for the number anew
// (kNoSignMessage): the value is selected, so that a deletion takes it whole before the number
// is typed again.

// A whole number of at most `digits` digits.
void applyDigitsRule(QLineEdit* field, int digits);
// At most `digits` digits kept as text, where zeros count ("00012345" is eight digits and is
// kept as typed).
void applyDigitsKeptAsTextRule(QLineEdit* field, int digits);
// A number of up to `integerDigits` digits, then (when `decimals` > 0) the regional decimal mark
// and up to `decimals` digits; with no decimals allowed, a decimal mark is refused saying so.
void applyQuantityRule(QLineEdit* field, int integerDigits, int decimals);

// The digits of a document number (CNPJ, CPF), at most `digits`: the punctuation it is written
// with (". / -" and blanks) is taken out quietly, as it changes nothing; a letter is refused.
void applyDocumentNumberRule(QLineEdit* field, int digits);

// The verdict of the field's number rule on the text it shows now: the words why the rule refuses
// it, "" when it is within the rule (or the field has no number rule). A value the program put in
// beyond the rule (a stored one, which an import can bring) is shown whole and marked as needing
// correction, and the saves refuse it with these words.
QString ruleRefusal(const QLineEdit* field);

} // namespace veq::ui
