#pragma once

// Field helpers the equipment maintenance forms (tanks, pumps, gas items) share: captions,
// chosen-only lists, the coded columns' words and the dates of their masked boxes with their
// checks.

#include <QDate>
#include <QStringList>
#include <span>

class QComboBox;
class QLabel;
class QVariant;
class QWidget;

namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms {

// A caption at (left, top) in twips, set a little lower to line up with the box beside it.
QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width);

// A list whose entries are chosen, never typed; nothing chosen at first.
QComboBox* choiceList(QWidget* parent, const QStringList& entries = {});

// The word a coded column's code is shown as.
struct CodedWord {
    const char* code;
    const char* word;
};
using CodedWords = std::span<const CodedWord>;
CodedWords situacaoWords();     // ISITCA: A, D
CodedWords proprietarioWords(); // IPROPR: P, D, O
CodedWords posicaoWords();      // IPOSCA: H, V
CodedWords testeWords();        // ITESTEESTNQ: R, NR, ND
CodedWords linhaWords();        // ILINHA: S, P

// The word of a stored code; a code outside the list shows as stored.
QString wordOf(const QString& code, CodedWords words);
QString situacaoWord(const QString& code);
QString proprietarioWord(const QString& code);
QString posicaoWord(const QString& code);

// A chosen-only list of a coded column: each entry shows its word and carries its code as item
// data, so what is stored never depends on how an entry is worded.
QComboBox* codedList(QWidget* parent, CodedWords words);
// The code of the entry chosen; empty when none is.
QString chosenCode(const QComboBox* combo);
// Chooses the entry of that code; an empty or unknown code chooses nothing.
void selectCode(QComboBox* combo, const QString& code);

// Chooses the entry whose data is the stored code; a null code chooses nothing.
void selectByData(QComboBox* combo, const QVariant& code);

// The date typed in a dd/MM/yyyy box; invalid when incomplete or not a real day.
QDate dateOf(const ui::MaskEdBox* box);

// What is wrong with the installation date, in the words its checks use ("" when nothing):
// empty (`required`: leaving the box and Ok word it differently), not a real day, after today.
QString installDateError(const ui::MaskEdBox* installed, const QString& required);
// The same for the date of the last integrity report, which is also refused before the
// installation.
QString reportDateError(const ui::MaskEdBox* report, const ui::MaskEdBox* installed,
                        const QString& required);

} // namespace veq::forms
