#pragma once

// A typed field's limits are its column's, as the table registry holds them
// (core/TableRegistry.h): a text field takes at most the column's length, a whole-number field
// its digits (numberField), a decimal field its digits before and after the comma. The form
// states which column a field fills and nothing more, so a width is written in one place only.

#include <QStringView>

class QLineEdit;
class QWidget;

namespace veq::core {
struct Column;
}

namespace veq::forms {

// The property naming the column a field fills, "TABLE.COLUMN".
inline constexpr char kColumnProperty[] = "veqColumn";

// The keys of a whole-number field: filtered as numberField does (Enter dropped), or left to a
// key filter of the form's own (one that lets Enter press the form's default button).
enum class NumberKeys { Filtered, FormsOwn };

// Limits the field to the column of the table; throws std::out_of_range for an unknown table or
// column and std::logic_error for a number column without its digits.
void applyColumnRule(QLineEdit* field, QStringView table, QStringView column,
                     NumberKeys keys = NumberKeys::Filtered);
// As applyColumnRule, for a whole-number column holding a document number (CPF, CNPJ, RG): the
// punctuation it is written with is taken out quietly (ui::applyDocumentNumberRule).
void applyDocumentColumnRule(QLineEdit* field, QStringView table, QStringView column,
                             NumberKeys keys = NumberKeys::Filtered);

// The column the field was limited to by applyColumnRule, or nullptr.
const core::Column* columnOf(const QWidget* field);

} // namespace veq::forms
