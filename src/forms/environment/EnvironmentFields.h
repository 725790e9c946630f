#pragma once

// Field rules shared by the environmental forms: the decimal quantity box of the effluent and
// waste forms. Their lists are forms/CodedList.h's.

#include "forms/CodedList.h"

#include <QString>

class QLineEdit;

namespace veq::db {
class Field;
}

namespace veq::forms::environment {

// A quantity as the lists show it ("###########0.00"): two decimals, the Windows decimal
// separator, no grouping.
QString formatQuantity(double value);
// Shows a stored quantity as the form shows it (two decimals; `bareWhole`: a whole one without
// them) and holds it (StoredValues.h). A quantity with more decimals than that, or a sign, is
// shown whole, for the field's rule to mark and the save to refuse.
void showQuantity(QLineEdit* box, const db::Field& stored, bool bareWhole = false);
// A typed quantity ("1234,5") reformatted the same way; an empty text stays empty.
QString reformatQuantity(const QString& typed);
// A typed quantity as a number for the database.
double quantityValue(const QString& typed);
// A quantity typed as zero ("0", "0,00"); an empty text is no quantity and not zero.
bool quantityIsZero(const QString& typed);
inline const QString kQuantityAboveZero =
    QStringLiteral("O valor da Quantidade deve ser Maior do que Zero");

// The decimal quantity box, already limited to its column (applyColumnRule), whose rule refuses a
// third decimal with words: leaving reformats the text (a stored value beyond the rule stays as
// shown), and a quantity of zero is refused with its message and keeps the focus.
void wireQuantity(QLineEdit* box);

} // namespace veq::forms::environment
