#include "forms/Validation.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/KeyboardAfterBox.h"

#include <QWidget>

namespace veq::forms {

void focusField(QWidget* field) {
    if (!field)
        return;
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

void leadTo(QWidget* next) {
    if (ui::mayLeadTo(next))
        focusField(next);
}

void fieldError(const QString& message, QWidget* field, int icon, const QString& title) {
    // The box is the field's form's: over it, and once it closes the field named has the
    // keyboard with its form in front, whichever window the box closed onto; a save under way
    // leaves it there.
    ui::MsgBoxNaming(field, message, ui::OkOnly + icon, title);
}

void tellLeadingTo(const QString& message, QWidget* next, int icon, const QString& title) {
    // Left as a box of a check gives another field the keyboard, the check leads the operator:
    // what these rules tell, the save's own checks tell, naming the field.
    if (ui::KeyboardAfterBox::naming())
        return;
    // Pressing a save, the save is refused with the words: the same words once, never again by
    // the save's own check.
    if (ui::mayLeadTo(next) || ui::leftToSave()) {
        fieldError(message, next, icon, title);
        return;
    }
    // Over a click elsewhere, the keyboard goes back where the operator clicked.
    ui::MsgBox(message, ui::OkOnly + icon, title);
}

bool runChecks(std::initializer_list<Check> checks) {
    for (const Check& check : checks) {
        if (check.fails && check.fails()) {
            fieldError(check.message, check.field, check.icon);
            return false;
        }
    }
    return true;
}

} // namespace veq::forms
