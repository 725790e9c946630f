#pragma once

// The rows that only the system writes in the fuel movement and water use tables, and the
// numbering of new rows. Each runs on the given connection inside the caller's transaction, for
// the statement of the form that saves.

#include "forms/ShownStatement.h"

#include <QString>
#include <functional>

namespace veq::db {
class Database;
}

namespace veq::forms::operations {

// ---- fuel movement (TB_POSTOMOVMN) ----

// The product "Outros", declared any number of times, each with its own number.
inline constexpr int kOutros = 199;

// The subtotal code of a product's group (109, 119 or 129), 0 for a product of no group.
int subtotalCode(int ncombs);
bool isSubtotalCode(int ncombs);

// The number of a new row of "Outros": one past the highest of any statement, 1 for the first.
int nextOutrosNumber(db::Database& db);

// Whether the statement already holds a row of the product.
bool productDeclared(db::Database& db, const ShownStatement& statement, int ncombs);

// Runs `change` (the statements that write or delete the product's row) and rewrites the
// subtotal row of the product's group: deleted, then written again with the sum of the group's
// rows of the statement when the group still has rows. A product of no group rewrites nothing.
//
// A subtotal beyond its column (more digits before the comma than it keeps) refuses the change
// (common::SaveRefused, in words) when the change makes it so or raises one already beyond; a
// change that leaves such a subtotal no higher is taken, so that the operator can correct it row
// by row, and the words returned say that it is still beyond and which rows to correct (empty
// when the subtotal fits).
QString Gravar_Subtotal(db::Database& db, const ShownStatement& statement, int ncombs,
                        const std::function<void()>& change);

// ---- water use (TB_POSTOBALNCHIDRC) ----

// The code of the statement's total row.
inline const QString kTotalAgua = QStringLiteral("5T");

// The identification number of a new source of the code: one past the highest of any
// statement, 1 for the first.
int nextFonteNumber(db::Database& db, const QString& code);

// Runs `change` (the statements that write or delete a source row), then the total row: deleted,
// then written again with the sums of the statement's source rows (NULL for a column none of
// them fills); when no source row is left it is only deleted. A total beyond its column is
// refused or taken with words as Gravar_Subtotal does.
QString Gravar_TotalAgua(db::Database& db, const ShownStatement& statement,
                         const std::function<void()>& change);

} // namespace veq::forms::operations
