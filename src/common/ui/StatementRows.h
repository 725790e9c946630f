#pragma once

#include "common/ChosenStatement.h"
#include "common/StatementKey.h"

#include <optional>

class QTableWidget;

namespace veq::common {

// A statement's key is carried as the row data of a selection grid, so that the row's display
// texts are never parsed back into a key.

// Puts the key on a grid row (the row data of its first cell, which must exist).
void setRowKey(QTableWidget* grid, int row, const StatementKey& key);
// The key of a grid row, or nothing when the row carries none.
std::optional<StatementKey> rowKey(const QTableWidget* grid, int row);

// The statement a grid row shows, as it was read: its key and what the row shows of it. The row
// carries its key too (rowKey).
void setRowStatement(QTableWidget* grid, int row, const ChosenStatement& statement);
// The statement of a grid row; nothing when the row carries none.
std::optional<ChosenStatement> rowStatement(const QTableWidget* grid, int row);
// Marks, in the column that shows the company name, every row whose statement is no longer the one
// stored since the grid was read, after the name and in grey, with what happened to it first:
// " (excluído)" or " (substituído pela importação)". The row stays, so that nothing moves under
// the operator; acting on it is refused with words.
void markGoneRows(QTableWidget* grid, int nameColumn);

} // namespace veq::common
