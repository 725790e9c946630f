#pragma once

// Quantities typed with the regional decimal mark, as the fuel movement and water use forms take
// them.

#include "platform/db/Param.h"
#include "platform/ui/ValueRules.h"

#include <QString>

class QLineEdit;

namespace veq::db {
class Field;
}

namespace veq::forms {

// Whether a typed quantity is something the save cannot store: a text that is no number (a lone
// comma). The forms refuse it at Ok with their field's message rather than let the engine fail.
bool quantityMalformed(const QString& text);

// A typed quantity as a bound value: NULL when empty. A text that is no number (a lone comma)
// is refused as the engine refuses a malformed number.
db::Param quantityParam(const QString& text);

// A quantity typed with the regional separators as a number; false when it is none.
bool quantityValue(const QString& text, double& value);

// A stored number as the program shows it: the regional decimal separator, no thousands
// separator; empty for NULL.
QString quantityText(const db::Field& value);
QString quantityText(double value);

} // namespace veq::forms
