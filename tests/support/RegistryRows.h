#pragma once

#include "core/TableRegistry.h"
#include "platform/db/Param.h"

#include <functional>

namespace veq::db {
class Database;
}

namespace veq::test {

// The value a test gives one column (its place in file order is `index`).
using ColumnValue = std::function<db::Param(const core::Column& column, int index)>;

// Inserts one row of `table` with a value for every column of the registry, in file order.
// Fixtures that build whole statements keep their own values and share the statement.
void insertTableRow(db::Database& db, const core::Table& table, const ColumnValue& valueOf);

} // namespace veq::test
