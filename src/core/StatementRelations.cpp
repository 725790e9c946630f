#include "core/StatementRelations.h"

#include "core/TableRegistry.h"
#include "platform/db/Database.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace veq::core {

namespace {

// One row found by the walk over the relations: its table and its rowid.
struct FoundRow {
    const Table* table;
    long long rowid;
    bool operator<(const FoundRow& other) const {
        return std::tie(table, rowid) < std::tie(other.table, other.rowid);
    }
};

// Table names and column names come from the registry only; values are bound.
db::Recordset rowsOf(db::Database& db, const Table& table, const QStringList& columns,
                     const QVariantList& values, const QString& extraCondition = {}) {
    QStringList terms;
    db::Params params;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        terms << QStringLiteral("t.%1 = ?").arg(columns[i]);
        params.push_back(db::Param::fromVariant(values.value(i)));
    }
    if (!extraCondition.isEmpty())
        terms << extraCondition;
    return db.query(QStringLiteral("SELECT t.rowid AS veq_rowid, t.* FROM %1 t WHERE %2")
                        .arg(table.name, terms.join(QStringLiteral(" AND "))),
                    params);
}

// Adds to `order` every row naming the row at `row` of `found` (recursively), dependants before
// the rows they name.
void collectDependants(db::Database& db, const Table& master, const db::Recordset& found, int row,
                       std::vector<FoundRow>& order, std::set<FoundRow>& seen) {
    for (const Reference* ref : referencesTo(master.name)) {
        const Table& child = table(ref->table);
        QVariantList values;
        for (const QString& c : ref->masterColumns)
            values << found.at(row, c).value();
        const db::Recordset dependants =
            rowsOf(db, child, ref->columns, values, ref->namesItemSql(QStringLiteral("t")));
        for (int r = 0; r < dependants.recordCount(); ++r) {
            const FoundRow key{&child, dependants.at(r, 0).toLongLong()};
            if (seen.count(key))
                continue;
            seen.insert(key);
            collectDependants(db, child, dependants, r, order, seen);
            order.push_back(key);
        }
    }
}

struct Walk {
    std::vector<FoundRow> dependants; // dependants first
    std::optional<FoundRow> item;
};

Walk walk(db::Database& db, QStringView itemTable, const QVariantList& itemKey) {
    const Table& master = table(itemTable);
    Walk w;
    const db::Recordset item = rowsOf(db, master, master.primaryKey, itemKey);
    std::set<FoundRow> seen;
    for (int r = 0; r < item.recordCount(); ++r) {
        w.item = FoundRow{&master, item.at(r, 0).toLongLong()};
        seen.insert(*w.item);
        collectDependants(db, master, item, r, w.dependants, seen);
    }
    return w;
}

QString rowText(const db::Recordset& rows, int row, const Table& table) {
    QStringList parts;
    const QStringList& key = table.primaryKey.isEmpty() ? table.columnNames() : table.primaryKey;
    for (const QString& c : key)
        parts << QStringLiteral("%1=%2").arg(c, rows.at(row, c).toString());
    return parts.join(QStringLiteral(", "));
}

} // namespace

std::vector<DependantRows> rowsGoingWith(db::Database& db, QStringView itemTable,
                                         const QVariantList& itemKey) {
    std::map<int, DependantRows> byPosition;
    for (const FoundRow& row : walk(db, itemTable, itemKey).dependants) {
        DependantRows& entry = byPosition[row.table->deletionPosition];
        entry.table = row.table;
        ++entry.count;
    }
    std::vector<DependantRows> result;
    for (const auto& [position, entry] : byPosition)
        result.push_back(entry);
    return result;
}

QString describeDependants(const std::vector<DependantRows>& rows) {
    QStringList parts;
    for (const DependantRows& r : rows) {
        const TableLabel label = tableLabel(r.table->name);
        parts << QStringLiteral("%1 %2").arg(r.count).arg(r.count == 1 ? label.singular
                                                                       : label.plural);
    }
    return parts.join(QStringLiteral(", "));
}

int itemRows(db::Database& db, QStringView itemTable, const QVariantList& itemKey) {
    const Table& master = table(itemTable);
    return rowsOf(db, master, master.primaryKey, itemKey).recordCount();
}

int deleteItem(db::Database& db, QStringView itemTable, const QVariantList& itemKey) {
    Walk w = walk(db, itemTable, itemKey);
    if (w.item)
        w.dependants.push_back(*w.item);
    for (const FoundRow& row : w.dependants)
        db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(row.table->name),
                   {row.rowid});
    return static_cast<int>(w.dependants.size());
}

QStringList rowsNamingAbsentItems(db::Database& db, std::optional<std::pair<int, int>> statement) {
    QStringList found;
    for (const Reference& ref : allReferences()) {
        const Table& child = table(ref.table);
        QString sql = QStringLiteral("SELECT * FROM %1 c WHERE %2")
                          .arg(child.name, ref.namesAbsentMasterSql(QStringLiteral("c")));
        db::Params params;
        if (statement) {
            sql += QStringLiteral(" AND c.NMUNCP = ? AND c.NSEQNC = ?");
            params = {statement->first, statement->second};
        }
        const db::Recordset rows = db.query(sql, params);
        for (int r = 0; r < rows.recordCount(); ++r)
            found << QStringLiteral("%1 (%2) names an absent %3 (%4)")
                         .arg(child.name, rowText(rows, r, child), ref.master,
                              ref.masterColumns.join(QLatin1Char(' ')));
    }
    return found;
}

} // namespace veq::core
