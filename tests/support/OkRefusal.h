#pragma once

// The checks every bad-value and stored-value table makes of a form's fields and its Ok.

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "platform/ui/Dialogs.h"

#include <QString>
#include <QVariant>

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

// Types `before` key by key into the emptied field, then gives it a letter the way `how` says,
// which must be refused with words and leave the field as it was (never a 0 held from it), then
// `completion` the same way, which the field takes.
void enterAfterARefusedLetter(QLineEdit* field, const QString& before, const QString& completion,
                              Entry how);

// The value a column holds is the one expected: a date, a number with decimals or a whole number
// as `expected` is one.
void expectStored(const QVariant& stored, const QVariant& expected);

} // namespace veq::test
