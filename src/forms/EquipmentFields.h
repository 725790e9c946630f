#pragma once

// Field helpers the equipment maintenance forms (tanks, pumps, gas items) share: captions, the
// coded columns' entries and the dates of their masked boxes with their checks.

#include "forms/CodedList.h"

#include <QDate>
#include <QString>

class QLabel;
class QWidget;

namespace veq::db {
class Field;
}
namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms {

// A caption at (left, top) in twips, set a little lower to line up with the box beside it.
QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width);

// The entries of the coded columns.
const CodedEntries& situacaoWords();     // ISITCA: A, D
const CodedEntries& proprietarioWords(); // IPROPR: P, D, O
const CodedEntries& posicaoWords();      // IPOSCA: H, V
const CodedEntries& testeWords();        // ITESTEESTNQ: R, NR, ND
const CodedEntries& linhaWords();        // ILINHA: S, P

// Shows a stored situation as showCode does; one never stored reads "Desativado".
void showSituation(QComboBox* list, const db::Field& stored);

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
