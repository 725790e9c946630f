#pragma once

// Quantities typed with a decimal comma, as the fuel movement and water use forms take them.

#include "platform/db/Param.h"
#include "platform/ui/ValueRules.h"

#include <QString>

class QLineEdit;

namespace veq::db {
class Field;
}

namespace veq::forms {

// A quantity field: up to `integerDigits` digits, then the decimal comma ("." is taken as it)
// and up to two decimals, however they arrive; a third decimal is refused with
// kThousandsSeparatorMessage (what a thousands separator typed as "12.500" comes to).
void holdQuantityField(QLineEdit* field, int integerDigits);
inline const QString kThousandsSeparatorMessage = ui::tooManyDecimalsMessage(2);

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
