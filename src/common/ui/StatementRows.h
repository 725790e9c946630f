#pragma once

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

} // namespace veq::common
