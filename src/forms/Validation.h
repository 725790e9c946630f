#pragma once

// Validation of the data-entry forms: checks in a fixed order, the first failure wins.
//
// A form's validation is its table of checks, written as the text lists them:
//
//     bool frmX::Consistir_X() {
//         return forms::runChecks({
//             {[&] { return txtDRESPN->text().trimmed().isEmpty(); },
//              u"Preenchimento Obrigatório do Nome do Responsável."_s, txtDRESPN},
//             {[&] { return !txtNRG->text().isEmpty() && txtDRGORGAO->text().trimmed().isEmpty();
//             },
//              u"Ao Preencher o Campo RG, ..."_s, txtDRGORGAO},
//         });
//     }
//
// The first check whose condition holds shows its message in a critical box titled "VEQ",
// enables its field and gives it the focus, and runChecks returns false; conditions after it are
// not evaluated (a check may query the database). A check without a field only shows its box.
//
// Field checks on leaving a field use fieldError() for the same box, enable and focus.

#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace veq::forms {

struct Check {
    std::function<bool()> fails;
    QString message;
    QWidget* field = nullptr;
    int icon = 16; // ui::Critical; 0 for a box without icon, where the field's own check has none
};

bool runChecks(std::initializer_list<Check> checks);

// Critical box titled "VEQ" with the message, then the field (when given) is enabled and focused.
void fieldError(const QString& message, QWidget* field);

// Enables the widget and gives it the focus (its window's focus widget even while the window is
// not active, so the focus is where the user will type next).
void focusField(QWidget* field);

} // namespace veq::forms
