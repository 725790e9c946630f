#include "import/RowImport.h"

#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace veq::import {

namespace {
bool isColumn(const core::Column& column, const char* name) {
    return column.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
} // namespace

RowValues readRow(const core::Table& table, FieldReader& reader, const ImportKey& key,
                  const RegionalSettings& regional) {
    return readRow(table, reader, key, regional, columnRule);
}

RowValues readRow(const core::Table& table, FieldReader& reader, const ImportKey& key,
                  const RegionalSettings& regional, const ColumnRules& rules) {
    RowValues row;
    row.table = &table;
    row.values.reserve(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const core::Column& column = table.columns[i];
        const QString field = i == 0 ? reader.CampoArq : reader.next();
        const bool nmuncp = isColumn(column, "NMUNCP");
        if (nmuncp || isColumn(column, "NSEQNC")) {
            // The exporting database's key is replaced, but a line without one is no record.
            long long ignored = 0;
            if (!parseWholeNumber(field, &ignored))
                throw MalformedLine(
                    QStringLiteral("a linha não é um registro de %1").arg(table.name));
            row.values.push_back(db::Param(nmuncp ? key.NMUNCP : key.NSEQNC));
        } else if (isColumn(column, "AINFRM") && table.hasInformationDate()) {
            row.values.push_back(db::Param(key.AINFRM));
        } else {
            row.values.push_back(
                convertField(column, field, rules(table.name, column.name), regional));
        }
    }
    return row;
}

bool RowInserter::store(const RowValues& source) {
    const core::Table& table = *source.table;
    RowValues row = source;
    for (const QString& column : table.uniqueColumns) {
        const auto index = static_cast<std::size_t>(table.indexOf(column));
        db::Param& value = row.values.at(index);
        if (value.kind() != db::Param::Kind::Integer)
            continue;
        const auto& map = renumbered_[table.name + QLatin1Char('.') + column];
        if (const auto found = map.find(value.integer()); found != map.end())
            value = db::Param(found->second);
    }

    QStringList where;
    db::Params keyValues;
    for (const QString& name : table.existenceKey) {
        where << name + QStringLiteral(" = ?");
        keyValues.push_back(row.values.at(static_cast<std::size_t>(table.indexOf(name))));
    }
    // A missing value in a key column matches no row, so such a row is always inserted.
    QString test = QStringLiteral("SELECT 1 FROM ") + table.name;
    if (!where.isEmpty())
        test += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!db_.query(test + QStringLiteral(" LIMIT 1"), keyValues).isEmpty())
        return false;

    for (const QString& column : table.uniqueColumns) {
        const auto index = static_cast<std::size_t>(table.indexOf(column));
        db::Param& value = row.values.at(index);
        if (!renumberUnique_ || value.kind() != db::Param::Kind::Integer)
            continue;
        const QString taken =
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table.name, column);
        if (db_.query(taken, {value.integer()}).isEmpty())
            continue;
        const long long next = db_.scalar(QStringLiteral("SELECT COALESCE(MAX(%2), 0) + 1 FROM %1")
                                              .arg(table.name, column))
                                   .toLongLong();
        renumbered_[table.name + QLatin1Char('.') + column][source.values.at(index).integer()] =
            next;
        value = db::Param(next);
    }

    QStringList marks;
    for (std::size_t i = 0; i < row.values.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table.name, table.columnNames().join(QStringLiteral(", ")),
                                    marks.join(QLatin1Char(',')));
    db::TransactionGuard transaction(db_);
    db_.execute(insert, row.values);
    transaction.commit();
    return true;
}

void deleteStatementRows(db::Database& db, int nmuncp, int nseqnc) {
    db::TransactionGuard transaction(db);
    // The relations are checked once every table has been emptied of the statement.
    db.execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    for (const core::Table* table : core::tablesInDeletionOrder()) {
        if (table->hasStatementKey())
            db.execute(
                QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(table->name),
                {nmuncp, nseqnc});
    }
    transaction.commit();
}

void LimpaTabelas(db::Database& db) {
    db::TransactionGuard transaction(db);
    db.execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    for (const core::Table* table : core::tablesInDeletionOrder())
        db.execute(QStringLiteral("DELETE FROM ") + table->name, {}, db::ExecOption::FailOnError);
    transaction.commit();
}

} // namespace veq::import
