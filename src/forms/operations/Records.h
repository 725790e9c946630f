#pragma once

// The rows that only the system writes in the fuel movement and water use tables, and the
// numbering of new rows. Each runs on the given connection inside the caller's transaction, for
// the current statement.

#include <QString>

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

// Whether the current statement already holds a row of the product.
bool productDeclared(db::Database& db, int ncombs);

// Rewrites the subtotal row of the product's group: deleted, then written again with the sum
// of the group's rows of the statement when the group still has rows. A product of no group
// rewrites nothing.
void Gravar_Subtotal(db::Database& db, int ncombs);

// ---- water use (TB_POSTOBALNCHIDRC) ----

// The code of the statement's total row.
inline const QString kTotalAgua = QStringLiteral("5T");

// The identification number of a new source of the code: one past the highest of any
// statement, 1 for the first.
int nextFonteNumber(db::Database& db, const QString& code);

// The total row: deleted, then written again with the sums of the statement's source rows
// (NULL for a column none of them fills); when no source row is left it is only deleted.
void Gravar_TotalAgua(db::Database& db);

} // namespace veq::forms::operations
