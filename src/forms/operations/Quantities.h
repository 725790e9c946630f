#pragma once

// Quantities typed with a decimal comma, as the fuel movement and water use forms take them.

#include "platform/db/Param.h"

#include <QString>

class QLineEdit;

namespace veq::db {
class Field;
}

namespace veq::forms::operations {

// KeyPress of a quantity field: "." is typed as ","; a second separator is refused; digits and
// backspace pass; a comma leaves room for two decimals (the field's maximum length becomes its
// length plus 3), and a third decimal is refused with kThousandsSeparatorMessage (what a
// thousands separator typed as "12.500" comes to); deleting the comma gives the field back its
// `plainLength`, never cutting what is left; every other key is refused.
void quantityKeyPress(QLineEdit* field, int plainLength, int& keyAscii);
inline const QString kThousandsSeparatorMessage = QStringLiteral(
    "Digitar apenas 2 casas decimais. Não use separador de milhar: o ponto e a vírgula marcam o "
    "início das casas decimais.");

// Puts a stored quantity's text into a field, raising the field's limit so that it fits whole.
void putQuantity(QLineEdit* field, const QString& text, int plainLength);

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

} // namespace veq::forms::operations
