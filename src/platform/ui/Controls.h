#pragma once

// Option buttons and check boxes that behave as the old ones did.
//
// Setting the value from code runs the Click handling, as a click would; the forms rely on it
// when they show a stored choice. Connect the handler to Click (not to QAbstractButton's
// clicked/toggled):
//
//     optSim = new ui::OptionButton(u"Sim"_s, fraX);
//     connect(optSim, &ui::OptionButton::Click, this, &frmX::optSim_Click);
//     optSim->setValue(true);             // selects it and runs optSim_Click
//
//   OptionButton: a user click, setValue(true) (even when it is selected already), receiving
//     the focus from the keyboard (Tab, Shift+Tab, its accelerator) and SetFocus() from code
//     select it and raise Click. (Qt's own setFocus() does not select: Qt also uses it when a
//     window is re-activated.)
//     setValue(false) clears it without Click. Option buttons with the same parent are
//     exclusive (Qt's auto-exclusive radio buttons); index() tells the members of a control
//     array apart.
//   CheckBox: value 0 unchecked, 1 checked; a user click and setValue() with a different value
//     raise Click.
//   setComboText(combo, text): the old way of setting a combo's Text: the entry with that text
//     becomes the selected one; an editable combo without such an entry shows the text with no
//     entry selected; a fixed list without it selects nothing. The combo's change signals run
//     as for a user's choice.

#include <QCheckBox>
#include <QRadioButton>

class QComboBox;

namespace veq::ui {

// Unchecks a button, an exclusive one of a group too, raising no Click.
void uncheck(QAbstractButton* button);

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    OptionButton(const QString& caption, QWidget* parent = nullptr, int index = 0);

    bool value() const { return isChecked(); }
    void setValue(bool selected);
    // Gives it the focus and selects it, as the old SetFocus on an option button did.
    void SetFocus();
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

signals:
    void Click();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void wire();
    // The option of the same group that is chosen, if another one is.
    OptionButton* checkedSibling() const;
    int index_ = 0;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    // 0 unchecked, 1 checked.
    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int value);

signals:
    void Click();

private:
    void wire();
};

void setComboText(QComboBox* combo, const QString& text);
// The entry a name typed into a list stands for: the same letters, case and accents aside
// ("sao paulo" for "SÃO PAULO"); -1 when there is none.
int comboEntryNamed(const QComboBox* combo, const QString& name);

} // namespace veq::ui
