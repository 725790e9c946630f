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
// Fixtures that build whole statements keep their own values and share this insertion.
void insertTableRow(db::Database& db, const core::Table& table, const ColumnValue& valueOf);

// A value of the column's kind that the export writes and the import reads back unchanged, for
// a statement numbered `nmuncp`, `nseqnc`. Every other whole number (Int32) is `whole`, so that
// rows given the same number find each other across tables (a child row its master).
struct RoundTripRow {
    int nmuncp = 123;
    int nseqnc = 45;
    int whole = 7;
};
db::Param roundTripValue(const core::Column& column, const RoundTripRow& row = {});

// A value at one end of what a column admits, which the export writes and the import reads back
// unchanged: whole numbers at the ends of their range, decimals at full width (negative at the
// lowest end), texts of one character or at full width (letters of the code page, inner blanks,
// quotes), times with seconds, dates at the ends of the calendar; the statement key and the CNPJ
// as roundTripValue gives them. Every column of a kind gets the same value, so that child rows
// find their masters.
enum class Limit { Lowest, Highest };
db::Param limitValue(const core::Column& column, Limit limit, const RoundTripRow& row = {});

} // namespace veq::test
