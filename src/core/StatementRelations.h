#pragma once

// What the relations of the table registry (Reference, TableRegistry.h) mean for a statement's
// rows: the rows that go with an item when it is deleted, the deletion itself, and the check that
// no row names an absent item.
//
//     // in the transaction of the deletion:
//     core::deleteItem(db, u"TB_POSTOTANQU", {nmuncp, nseqnc, u"S"_s, 3});
//
// An item is a row of a table that other rows name (a tank, a compartment, a pump, a basin, a
// gas battery, compressor or dispenser), given by the values of its primary key in key order.

#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <optional>
#include <vector>

namespace veq::db {
class Database;
}

namespace veq::core {

struct Table;

// How many rows of one table go with an item.
struct DependantRows {
    const Table* table = nullptr;
    int count = 0;
};

// The rows that name the item, and the rows that name those, per table in deletion order (the
// item's own row not included). Empty when nothing names it.
std::vector<DependantRows> rowsGoingWith(db::Database& db, QStringView itemTable,
                                         const QVariantList& itemKey);

// The dependants as the operator reads them: "2 compartimentos, 1 proprietário de tanque".
QString describeDependants(const std::vector<DependantRows>& rows);

// The rows of the item's table whose primary key holds the item's key: 1 for an item that is
// there, 0 once it is gone.
int itemRows(db::Database& db, QStringView itemTable, const QVariantList& itemKey);

// Deletes the item's row and every row that goes with it (rowsGoingWith), dependants first, in
// the caller's transaction. Returns the rows deleted, the item's own row included.
int deleteItem(db::Database& db, QStringView itemTable, const QVariantList& itemKey);

// Every row that names an absent row through a reference of the registry, as "TABLE (COLUMN=value,
// ...) names an absent MASTER"; of one statement, or of every statement when none is given.
QStringList rowsNamingAbsentItems(db::Database& db,
                                  std::optional<std::pair<int, int>> statement = std::nullopt);

} // namespace veq::core
