#pragma once

#include "import/FieldConversion.h"
#include "platform/db/Param.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>

namespace veq::core {
struct Table;
}
namespace veq::db {
class Database;
}

namespace veq::import {

struct FieldReader;

// The statement under which the rows of a file are stored: its key, and the information date
// that every station-table row receives (not used for EMPRS and SUGESTOES).
struct ImportKey {
    int NMUNCP = 0;
    int NSEQNC = 0;
    QDate AINFRM;
};

// One data line of a table as the values of its insert, in the table's column order. The
// line's own NMUNCP, NSEQNC and AINFRM are replaced by the import key and date.
struct RowValues {
    const core::Table* table = nullptr;
    db::Params values;
};

// Reads the fields of a data line whose first field the reader has just returned (in CampoArq)
// and converts them by the table's columns. The line's own key fields must be whole numbers
// (a line that is no record of the table is refused). Throws MalformedLine.
RowValues readRow(const core::Table& table, FieldReader& reader, const ImportKey& key,
                  const RegionalSettings& regional);

// The rule of each column, for a reader that takes some fields otherwise than the import does
// (the carry-over).
using ColumnRules = std::function<ColumnRule(const QString& table, const QString& column)>;
RowValues readRow(const core::Table& table, FieldReader& reader, const ImportKey& key,
                  const RegionalSettings& regional, const ColumnRules& rules);

// Stores rows unless their statement already has a row with the same existence key: one
// existence test and, when absent, one insert in a transaction of its own. An existing row is
// never updated.
//
// A column that is unique over the whole table (the distributor identifier) keeps the file's
// value when it is free; when another statement already uses it, the row gets the highest value
// plus one, and later rows of the same file that name the file's value are matched against the
// new one. Use one inserter per file.
class RowInserter {
public:
    // Unique values taken by another statement get a new number unless `renumberUnique` is
    // false; the row is then offered as it stands (and refused by the engine).
    explicit RowInserter(db::Database& db, bool renumberUnique = true)
        : db_(db), renumberUnique_(renumberUnique) {}

    // True when the row was inserted, false when it was already there. An engine error
    // (EngineError) rolls the row back and is raised.
    bool store(const RowValues& row);

private:
    db::Database& db_;
    bool renumberUnique_ = true;
    // Per table and unique column: the file's value and the value it was stored under.
    std::map<QString, std::map<long long, long long>> renumbered_;
};

// Deletes every row of one statement from the 41 tables, in one transaction (all or nothing).
void deleteStatementRows(db::Database& db, int nmuncp, int nseqnc);

// Empties the 41 tables of the statements (the establishments, the suggestions and every station
// table) in one transaction: a failure leaves every row in place. The purpose table and the
// lookup tables keep their rows.
void LimpaTabelas(db::Database& db);

} // namespace veq::import
