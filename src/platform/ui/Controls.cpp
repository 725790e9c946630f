#include "platform/ui/Controls.h"

#include <QComboBox>
#include <QFocusEvent>

namespace veq::ui {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    wire();
}

OptionButton::OptionButton(const QString& caption, QWidget* parent, int index)
    : QRadioButton(caption, parent), index_(index) {
    wire();
}

void OptionButton::wire() {
    connect(this, &QAbstractButton::clicked, this, &OptionButton::Click);
}

void uncheck(QAbstractButton* button) {
    if (!button->isChecked())
        return;
    // An exclusive button cannot be unchecked directly: lift the exclusivity for the change.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

void OptionButton::setValue(bool selected) {
    if (!selected) {
        uncheck(this);
        return;
    }
    setChecked(true);
    emit Click();
}

void OptionButton::SetFocus() {
    setFocus(Qt::OtherFocusReason);
    setValue(true);
}

void OptionButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        // Tabbing through a group answers nothing: the focus goes to the answer it holds.
        if (!isChecked()) {
            if (OptionButton* chosen = checkedSibling())
                chosen->setFocus(event->reason());
        }
        break;
    case Qt::ShortcutFocusReason: // Alt+letter of the option is the operator's choice
        if (!isChecked())
            setValue(true);
        break;
    default: // a mouse click raises Click itself; re-activation of the window changes nothing
        break;
    }
}

OptionButton* OptionButton::checkedSibling() const {
    if (!autoExclusive() || !parentWidget())
        return nullptr;
    const auto siblings =
        parentWidget()->findChildren<OptionButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (OptionButton* sibling : siblings) {
        if (sibling != this && sibling->isChecked())
            return sibling;
    }
    return nullptr;
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    wire();
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    wire();
}

void CheckBox::wire() {
    connect(this, &QAbstractButton::clicked, this, &CheckBox::Click);
}

void CheckBox::setValue(int value) {
    const bool checked = value != 0;
    if (checked == isChecked())
        return;
    setChecked(checked);
    emit Click();
}

namespace {

// The letters of a name without case or accents.
QString bareLetters(const QString& name) {
    QString bare;
    for (const QChar ch : name.trimmed().normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing)
            bare += ch.toUpper();
    return bare;
}

} // namespace

int comboEntryNamed(const QComboBox* combo, const QString& name) {
    const QString wanted = bareLetters(name);
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (bareLetters(combo->itemText(i)) == wanted)
            return i;
    return -1;
}

void setComboText(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        if (combo->isEditable())
            combo->setEditText(text);
        return;
    }
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace veq::ui
