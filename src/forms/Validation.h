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
// The first check whose condition holds shows its message in a box titled "VEQ" (critical
// unless the check names another icon), enables its field and gives it the focus, and runChecks
// returns false; conditions after it are not evaluated (a check may query the database). A check
// without a field only shows its box.
//
// Field checks on leaving a field use fieldError() for the same box, enable and focus.

#include "platform/ui/Dialogs.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace veq::forms {

struct Check {
    std::function<bool()> fails;
    QString message;
    QWidget* field = nullptr;
    // The box's icon: 0 for none, where the field's own check shows none.
    int icon = ui::Critical;
};

bool runChecks(std::initializer_list<Check> checks);

// The one way a check names a field, whatever check it is (the form's at the save, a field's own as
// it is left, a leave check run again by the save): a box titled "VEQ" (or `title`) with the
// message (critical unless `icon` says otherwise; 0 a plain box), the field's form's own (shown
// over it), then the field (when given) is enabled and has the keyboard with its form in front
// (Dialogs.h MsgBoxNaming), whichever window the box closed onto.
void fieldError(const QString& message, QWidget* field, int icon = ui::Critical,
                const QString& title = QStringLiteral("VEQ"));

// What a field's rules tell as it is left or chosen, leading the operator on to `next` (a total
// of no staff to the staff, a CEP not of the municipality chosen to the CEP): a box as fieldError
// shows it, after which `next` has the keyboard where the rules may lead him (leadTo); over a click
// on another control the keyboard goes back where he clicked. As the field is left to save (a
// press of Ok), the box names `next` and the save stops there: told once, never again by the
// save's own check; left as a check's box gives another field the keyboard, it tells nothing (the
// save's own checks tell it, naming the field).
void tellLeadingTo(const QString& message, QWidget* next, int icon = ui::Critical,
                   const QString& title = QStringLiteral("VEQ"));

// Enables the widget and gives it the focus (its window's focus widget even while the window is
// not active, so the focus is where the user will type next): where a form leads the operator on,
// never after a box (a check naming a field goes through fieldError).
void focusField(QWidget* field);

// Leads the operator on to `next` (enabled and focused), as a field's rules do when an entry is
// chosen or the field is left: not while he leaves the field by a click on another control, which
// is where he goes (ui::mayLeadTo).
void leadTo(QWidget* next);

} // namespace veq::forms
