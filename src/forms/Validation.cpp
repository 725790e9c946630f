#include "forms/Validation.h"

#include "platform/ui/Dialogs.h"

#include <QWidget>

namespace veq::forms {

void focusField(QWidget* field) {
    if (!field)
        return;
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

void fieldError(const QString& message, QWidget* field) {
    ui::MsgBox(message, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    focusField(field);
}

bool runChecks(std::initializer_list<Check> checks) {
    for (const Check& check : checks) {
        if (check.fails && check.fails()) {
            ui::MsgBox(check.message, ui::OkOnly + check.icon, QStringLiteral("VEQ"));
            focusField(check.field);
            return false;
        }
    }
    return true;
}

} // namespace veq::forms
