#include "forms/Validation.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/HeldValues.h"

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

void fieldError(const QString& message, QWidget* field, int icon) {
    {
        // The box is the field's form's: over it, and the form in front once it closes.
        const ui::BoxesFor speaking(field);
        ui::MsgBox(message, ui::OkOnly + icon, QStringLiteral("VEQ"));
    }
    // The field named has the keyboard, whichever window the box closed onto; a save under way
    // leaves it there.
    ui::nameRefusedField(field);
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
