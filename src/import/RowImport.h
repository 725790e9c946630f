#pragma once

#include "import/FieldConversion.h"
#include "platform/db/Param.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace veq::core {
struct Table;
}
namespace veq::db {
class Database;
}

namespace veq::import {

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

// The fields of a line: the texts between its separators, as they stand.
QStringList splitFields(const QString& line);

// True when the line holds fewer fields than a record of the table: a text typed over several
// lines continues on the next line.
bool recordContinues(const core::Table& table, const QStringList& fields);

// The rule of each column, for a reader that takes some fields otherwise than the import does
// (the carry-over).
using ColumnRules = std::function<ColumnRule(const QString& table, const QString& column)>;

// Converts the fields of the data lines of one table by its columns, the columns' rules looked
// up once. A line must hold one field per column (one more, empty, after the last is allowed)
// and its own key fields must be whole numbers, or it is no record of the table. read() throws
// MalformedLine naming the field and value.
class RowReader {
public:
    RowReader(const core::Table& table, const RegionalSettings& regional,
              const ColumnRules& rules = columnRule);
    RowValues read(const QStringList& fields, const ImportKey& key) const;

private:
    enum class Role { Field, StatementNumber, StatementSequence, InformationDate };
    const core::Table* table_;
    RegionalSettings regional_;
    std::vector<ColumnRule> rules_;
    std::vector<Role> roles_;
};

// One line read by a RowReader of its own.
RowValues readRow(const core::Table& table, const QStringList& fields, const ImportKey& key,
                  const RegionalSettings& regional, const ColumnRules& rules = columnRule);

// Stores rows inside the caller's transaction, unless their statement already has a row with
// the same existence key (an existing row is never updated), and leaves out a row that names an
// item (a tank, a pump…) its statement does not hold, by the registry's references (a reference
// kept on import excepted). The statements of each table are compiled once and reused for every
// row.
//
// A column that is unique over the whole table (the distributor identifier) keeps the file's
// value when it is free; when another statement already uses it, the row gets the lowest number
// from 1 up that is free within the column's range, and later rows of the same file that name
// the file's value are matched against the new one. Call startFile() before each file.
//
// A table without a key (the purpose table) holds a file's rows when it held none as the file
// began: every row of the file is stored, and none when it held some already.
class RowInserter {
public:
    enum class Stored {
        Inserted,
        AlreadyThere,
        NoMaster, // the row names a master row that is not there: left out, nothing stored
    };

    struct Rules {
        // Unique values taken by another statement get a new number; otherwise the row is
        // offered as it stands (and refused by the engine).
        bool renumberUnique = true;
        // Rows naming an absent item are left out; otherwise only the engine's relations hold.
        bool leaveOutOrphans = true;
    };

    explicit RowInserter(db::Database& db) : RowInserter(db, Rules{}) {}
    RowInserter(db::Database& db, Rules rules);
    ~RowInserter();

    // Any other refusal of the engine (EngineError) is raised; the caller's transaction is then
    // to be rolled back.
    Stored store(const RowValues& row);

    // The numbers given to unique values, and whether a table without a key held rows, belong
    // to one file: the next starts afresh.
    void startFile() {
        renumbered_.clear();
        heldBefore_.clear();
    }

    // The table whose row the last NoMaster row names and lacks.
    const QString& missingMaster() const { return missingMaster_; }

private:
    QString engineMasterMissing(const RowValues& row);

    struct TableStatements;
    TableStatements& statementsOf(const core::Table& table);

    db::Database& db_;
    Rules rules_;
    std::map<const core::Table*, std::unique_ptr<TableStatements>> statements_;
    // Per table and unique column: the file's value and the value it was stored under.
    std::map<QString, std::map<long long, long long>> renumbered_;
    // Per table without a key: whether it held rows as the file began.
    std::map<const core::Table*, bool> heldBefore_;
    QString missingMaster_;
};

// Deletes every row of one statement from the 41 tables, in one transaction (all or nothing).
void deleteStatementRows(db::Database& db, int nmuncp, int nseqnc);

} // namespace veq::import
