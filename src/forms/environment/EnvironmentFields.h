#pragma once

// Field rules shared by the environmental forms: the decimal quantity box of the effluent and
// waste forms, pick-list combos and the code tables of their lists (each entry carries its code).

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class QComboBox;
class QLineEdit;

namespace veq::db {
class Field;
}

namespace veq::forms::environment {

// A code and the text shown for it.
struct CodeText {
    QString code;
    QString text;
};
using CodeTable = std::vector<CodeText>;

// The text of a code; `otherwise` when the code is not in the table.
QString textOf(const CodeTable& table, const QString& code, const QString& otherwise = QString());
// An SQL CASE expression giving the text of `column`'s code, `otherwise` for any other code.
// Numeric codes are written bare, text codes quoted.
QString caseExpression(const QString& column, const CodeTable& table, const QString& otherwise,
                       bool numericCodes = false);
// Fills a combo with the table's texts, each with its code as item data.
void fillCombo(QComboBox* combo, const CodeTable& table);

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

// The decimal quantity box, already limited to its column (holdColumn), whose rule refuses a
// third decimal with words: leaving reformats the text (a stored value beyond the rule stays as
// shown), and a quantity of zero is refused with its message and keeps the focus.
void wireQuantity(QLineEdit* box);

// A combo that is a pick list: every typed key is discarded.
void pickListOnly(QComboBox* combo);

} // namespace veq::forms::environment
