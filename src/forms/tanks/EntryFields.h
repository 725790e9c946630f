#pragma once

// Field helpers the tank and pump maintenance forms share: captions, chosen-only lists and the
// dates of their masked boxes.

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

} // namespace veq::forms::tanks
