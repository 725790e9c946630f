#include "import/RowImport.h"

#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <vector>

namespace veq::import {

namespace {
bool isColumn(const core::Column& column, const char* name) {
    return column.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
} // namespace

QStringList splitFields(const QString& line) {
    return line.split(kSeparator);
}

namespace {

// The fields a record of the table holds; one more, empty, may follow the last (the oil-change
// area's records end with a separator).
bool tooFew(const core::Table& table, const QStringList& fields) {
    return fields.size() < table.columnCount();
}

bool tooMany(const core::Table& table, const QStringList& fields) {
    const qsizetype n = table.columnCount();
    return fields.size() > n + 1 || (fields.size() == n + 1 && !fields.last().isEmpty());
}

bool hasMemo(const core::Table& table) {
    for (const core::Column& column : table.columns) {
        if (column.isText() && column.length == 0)
            return true;
    }
    return false;
}

QString insertSql(const core::Table& table) {
    QStringList marks;
    for (int i = 0; i < table.columnCount(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.name, table.columnNames().join(QStringLiteral(", ")),
             marks.join(QLatin1Char(',')));
}

QString whereAll(const QStringList& columns) {
    QStringList where;
    for (const QString& name : columns)
        where << name + QStringLiteral(" = ?");
    return where.join(QStringLiteral(" AND "));
}

} // namespace

bool recordContinues(const core::Table& table, const QStringList& fields) {
    return hasMemo(table) && tooFew(table, fields);
}

RowReader::RowReader(const core::Table& table, const RegionalSettings& regional,
                     const ColumnRules& rules)
    : table_(&table), regional_(regional) {
    for (const core::Column& column : table.columns) {
        rules_.push_back(rules(table.name, column.name));
        if (isColumn(column, "NMUNCP"))
            roles_.push_back(Role::StatementNumber);
        else if (isColumn(column, "NSEQNC"))
            roles_.push_back(Role::StatementSequence);
        else if (isColumn(column, "AINFRM") && table.hasInformationDate())
            roles_.push_back(Role::InformationDate);
        else
            roles_.push_back(Role::Field);
    }
}

RowValues readRow(const core::Table& table, const QStringList& fields, const ImportKey& key,
                  const RegionalSettings& regional, const ColumnRules& rules) {
    return RowReader(table, regional, rules).read(fields, key);
}

RowValues RowReader::read(const QStringList& fields, const ImportKey& key) const {
    const core::Table& table = *table_;
    const bool keyFieldsAreNumbers = [&] {
        long long ignored = 0;
        for (const QString& name : {QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC")}) {
            const int at = table.indexOf(name);
            if (at >= 0 && (at >= fields.size() || !parseWholeNumber(fields[at], &ignored)))
                return false;
        }
        return true;
    }();
    if (!keyFieldsAreNumbers)
        throw MalformedLine(QStringLiteral("a linha não é um registro de %1").arg(table.name));
    if (tooFew(table, fields)) {
        const core::Column& last = table.columns.at(static_cast<std::size_t>(fields.size() - 1));
        throw MalformedLine(
            QStringLiteral("a linha termina no campo %1 (\"%2\"), o %3º dos %4 campos do registro "
                           "de %5: a linha está cortada")
                .arg(last.name, shownValue(fields.last()))
                .arg(fields.size())
                .arg(table.columnCount())
                .arg(table.name));
    }
    if (tooMany(table, fields))
        throw MalformedLine(
            QStringLiteral("a linha tem %1 campos, mais do que os %2 do registro de %3: um texto "
                           "contém o caractere \"¬\", que separa os campos")
                .arg(fields.size())
                .arg(table.columnCount())
                .arg(table.name));

    RowValues row;
    row.table = &table;
    row.values.reserve(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        switch (roles_[i]) {
        case Role::StatementNumber:
            row.values.push_back(db::Param(key.NMUNCP));
            break;
        case Role::StatementSequence:
            row.values.push_back(db::Param(key.NSEQNC));
            break;
        case Role::InformationDate:
            row.values.push_back(db::Param(key.AINFRM));
            break;
        case Role::Field:
            row.values.push_back(convertField(table.columns[i], fields[static_cast<qsizetype>(i)],
                                              rules_[i], regional_));
            break;
        }
    }
    return row;
}

// A reference of the registry that a row of the table holds to an item of its statement: the
// row is left out when the item is not there.
struct MasterCheck {
    const core::Reference* reference = nullptr;
    std::vector<std::size_t> columns; // in the row, in the order of the master's columns
    int whenColumn = -1;
    std::unique_ptr<db::PreparedStatement> exists;

    bool namesAnItem(const db::Params& row) const {
        if (whenColumn >= 0 && row.at(static_cast<std::size_t>(whenColumn))
                                       .text()
                                       .compare(reference->whenValue, Qt::CaseInsensitive) != 0)
            return false;
        const db::Param& last = row.at(columns.back());
        return !(reference->zeroMeansNone &&
                 (last.kind() == db::Param::Kind::Null ||
                  (last.kind() == db::Param::Kind::Integer && last.integer() == 0)));
    }
};

struct RowInserter::TableStatements {
    std::vector<MasterCheck> masters;
    // Null where the insert's own key refusal tells that the row is there: the existence key is
    // the primary key and no other column must be unique.
    std::unique_ptr<db::PreparedStatement> exists;
    std::unique_ptr<db::PreparedStatement> insert;
    std::vector<std::size_t> keyIndexes;
    // Per unique column: is the value taken?
    std::map<QString, std::unique_ptr<db::PreparedStatement>> taken;
};

RowInserter::RowInserter(db::Database& db, Rules rules) : db_(db), rules_(rules) {}

RowInserter::~RowInserter() = default;

RowInserter::TableStatements& RowInserter::statementsOf(const core::Table& table) {
    std::unique_ptr<TableStatements>& found = statements_[&table];
    if (found)
        return *found;
    auto made = std::make_unique<TableStatements>();
    // A missing value in a key column matches no row, so such a row is always inserted. A table
    // without a key (the purpose table) counts as holding the file's rows when it held any as
    // the file began.
    const QString where = table.existenceKey.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE ") + whereAll(table.existenceKey);
    const bool keyRefusalTells = !table.existenceKey.isEmpty() &&
                                 table.existenceKey == table.primaryKey &&
                                 table.uniqueColumns.isEmpty();
    if (!keyRefusalTells)
        made->exists = std::make_unique<db::PreparedStatement>(
            db_, QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(table.name, where));
    for (const QString& name : table.existenceKey)
        made->keyIndexes.push_back(static_cast<std::size_t>(table.indexOf(name)));
    made->insert = std::make_unique<db::PreparedStatement>(db_, insertSql(table));
    // The establishment row comes first in every file and the engine holds rows to it.
    for (const core::Reference* reference : core::referencesFrom(table.name)) {
        if (!rules_.leaveOutOrphans || reference->keptOnImport ||
            reference->master.compare(QStringLiteral("EMPRS"), Qt::CaseInsensitive) == 0)
            continue;
        MasterCheck check;
        check.reference = reference;
        for (const QString& column : reference->columns)
            check.columns.push_back(static_cast<std::size_t>(table.indexOf(column)));
        if (!reference->whenColumn.isEmpty())
            check.whenColumn = table.indexOf(reference->whenColumn);
        check.exists = std::make_unique<db::PreparedStatement>(
            db_, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                     .arg(reference->master, whereAll(reference->masterColumns)));
        made->masters.push_back(std::move(check));
    }
    for (const QString& column : table.uniqueColumns)
        made->taken[column] = std::make_unique<db::PreparedStatement>(
            db_, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table.name, column));
    found = std::move(made);
    return *found;
}

RowInserter::Stored RowInserter::store(const RowValues& source) {
    const core::Table& table = *source.table;
    TableStatements& statements = statementsOf(table);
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

    if (statements.exists && statements.keyIndexes.empty()) {
        // Asked once per file: the rows the file stored before this one are its own.
        const auto [held, first] = heldBefore_.try_emplace(&table, false);
        if (first)
            held->second = statements.exists->hasRow({});
        if (held->second)
            return Stored::AlreadyThere;
    } else if (statements.exists) {
        db::Params keyValues;
        keyValues.reserve(statements.keyIndexes.size());
        for (const std::size_t index : statements.keyIndexes)
            keyValues.push_back(row.values.at(index));
        if (statements.exists->hasRow(keyValues))
            return Stored::AlreadyThere;
    }

    for (const QString& column : table.uniqueColumns) {
        const auto index = static_cast<std::size_t>(table.indexOf(column));
        db::Param& value = row.values.at(index);
        if (!rules_.renumberUnique || value.kind() != db::Param::Kind::Integer)
            continue;
        if (!statements.taken.at(column)->hasRow({value.integer()}))
            continue;
        // Within the column's range, so that the next export reads back.
        const std::optional<long long> next =
            core::lowestFreeNumber(db_, table, *table.column(column));
        if (!next)
            throw MalformedLine(QStringLiteral("o campo %1 (%2) já pertence a outra declaração, e "
                                               "não há outro número livre para ele")
                                    .arg(column)
                                    .arg(value.integer()));
        renumbered_[table.name + QLatin1Char('.') + column][source.values.at(index).integer()] =
            *next;
        value = db::Param(*next);
    }

    for (MasterCheck& check : statements.masters) {
        if (!check.namesAnItem(row.values))
            continue;
        db::Params key;
        for (const std::size_t index : check.columns)
            key.push_back(row.values.at(index));
        if (!check.exists->hasRow(key)) {
            missingMaster_ = check.reference->master;
            return Stored::NoMaster;
        }
    }

    try {
        statements.insert->execute(row.values);
    } catch (const db::EngineError& e) {
        // The engine undoes only the refused row; the rest of the file's transaction stands.
        if (e.number() == db::kNoMasterRow) {
            missingMaster_ = engineMasterMissing(row);
            return Stored::NoMaster;
        }
        if (e.number() == db::kDuplicateKey && !statements.exists)
            return Stored::AlreadyThere;
        throw;
    }
    return Stored::Inserted;
}

QString RowInserter::engineMasterMissing(const RowValues& row) {
    const core::Table& table = *row.table;
    for (const core::ForeignKey& key : table.foreignKeys) {
        db::Params values;
        for (const QString& column : key.columns)
            values.push_back(row.values.at(static_cast<std::size_t>(table.indexOf(column))));
        if (db_.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                          .arg(key.parentTable, whereAll(key.columns)),
                      values)
                .isEmpty())
            return key.parentTable;
    }
    return QString();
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

} // namespace veq::import
