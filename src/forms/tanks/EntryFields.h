#pragma once

// Field helpers the tank and pump maintenance forms share: captions, chosen-only lists and the
// dates of their masked boxes with their checks.

#include <QDate>
#include <QStringList>

class QComboBox;
class QLabel;
class QVariant;
class QWidget;

namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms::tanks {

// A caption at (left, top) in twips, set a little lower to line up with the box beside it.
QLabel* label(QWidget* parent, const QString& caption, double left, double top, double width);

// A list whose entries are chosen, never typed; nothing chosen at first.
QComboBox* choiceList(QWidget* parent, const QStringList& entries = {});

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

} // namespace veq::forms::tanks
