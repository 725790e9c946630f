#pragma once

// The check every bad-value table makes of a form's Ok.

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "platform/ui/Dialogs.h"

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace veq::test {

// Types a bad value into its emptied field, presses Ok from that field as `how` says, and checks
// the refusal the operator sees: the one message (titled "VEQ", with `style`), then the focus on
// `refusedAt`, the field itself unless given. What was stored is the caller's to check.
void typeAndExpectRefusal(DialogScript& dialogs, QAbstractButton* ok, QLineEdit* field,
                          const QString& typed, const QString& message, Press how,
                          int style = ui::OkOnly + ui::Critical, QWidget* refusedAt = nullptr);

} // namespace veq::test
