#pragma once

// Quantities typed with the regional decimal mark, as the fuel movement and water use forms take
// them.

#include "platform/db/Param.h"
#include "platform/ui/ValueRules.h"

#include <QString>
#include <optional>
#include <vector>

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

// The whole number a box shows, read as the operator types it (common::typedWhole: "1.234" is
// 1234), whatever way the form is saved; 0 when it shows none, as an empty box always read.
long long wholeNumberIn(const QLineEdit* box);

// A stored number as the program shows it: the regional decimal separator, no thousands
// separator; empty for NULL.
QString quantityText(const db::Field& value);
QString quantityText(double value);

// A sum of stored numbers as a decimal: each number taken as the shortest decimal that reads back
// as it (as the files carry it), the sum exact, then rounded half away from zero at `decimals`.
// 1500,55 + 2300,15 + 100,1 is 3900,8, where adding the doubles gives 3900,7999999999997.
struct DecimalSum {
    double value = 0;      // the rounded sum as the nearest double: what is stored
    QString text;          // the same with "." as its decimal mark ("3900.8", "-0.3")
    int integerDigits = 0; // the digits before the decimal mark, leading zeros left out
};
// Nothing when there is no number to add.
std::optional<DecimalSum> exactSum(const std::vector<double>& values, int decimals);

} // namespace veq::forms
