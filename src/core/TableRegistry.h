#pragma once

// The station tables as data: every table's columns in file order with their kinds, its primary
// key (also the columns that the import and the carry-over compare to decide that a row is
// already there), its foreign keys, and the three table orders (export, merge, deletion).
//
// The per-table writers and readers, the deletion of a statement and the schema are all driven
// from here, so a column is named, typed and ordered in one place only.
//
// Typical use:
//   for (const Table* t : tablesInMergeOrder()) {
//       for (const Column& c : t->columns) ...          // file order
//   }
//   const Table& tank = table(u"TB_POSTOTANQU");         // throws on an unknown name
//   int i = tank.indexOf(u"ncompr");                      // names match without regard to case
//
// What the generated schema enforces (so writers know which EngineError to expect):
//   - 3022: a second row with the same primary key, and a distributor NIDENT used anywhere else
//     in TB_POSTODISTRFORNC (NIDENT is unique over the whole table).
//   - 3201 / 3200: every table with the statement key hangs on its EMPRS row; owners, compartments
//     and pump links hang on their tank or pump; gas owners and battery links on their item and
//     battery; basin reservoirs on their basin. Inserting in merge order and deleting in deletion
//     order never trips them; a dependant must be deleted before its master.
//   - Other refusals (3146): a NULL in a key column, a date or time not in its stored form (an
//     empty text included: bind an invalid QDate/QTime, which becomes NULL).
//   - Text compares without regard to letter case (COLLATE NOCASE), as the old engine did.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace veq::db {
class Database;
}

namespace veq::core {

// The kind of value a column holds, which decides how it is bound, stored and written to files.
//   Text     text; `length` is the widest text the program writes (0: no limit, a memo)
//   Int32    whole number that fits 32 bits (the statement key, codes, counts, phone numbers)
//   Int64    whole number that needs 64 bits (CNPJ, CPF, identity document, state registration)
//   Decimal  number with a fractional part (areas, quantities, coordinates)
//   Date     calendar date, stored as 'yyyy-MM-dd' text; missing = NULL, never ''
//   Time     time of day, stored as 'HH:mm' text ('HH:mm:ss' when it carries seconds); missing =
//            NULL, never ''
//   YesNo    yes/no flag, stored -1 (true) or 0 (false); any other non-zero number written to it
//            reads back as -1, as the old engine's yes/no columns did; NULL when never set
enum class ColumnKind { Text, Int32, Int64, Decimal, Date, Time, YesNo };

// The significant digits a decimal column keeps exactly (it is held as a double): no decimal
// column admits more.
inline constexpr int kExactDigits = 15;

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int length = 0; // Text only: widest value; 0 = unlimited
    // Numbers the forms take typed: the most digits a whole number has, or a decimal number has
    // before its decimal mark, and the most decimals after it; 0 where no form types it.
    int digits = 0;
    int decimals = 0;

    bool isText() const { return kind == ColumnKind::Text; }
    bool isWholeNumber() const { return kind == ColumnKind::Int32 || kind == ColumnKind::Int64; }
    bool isNumber() const { return isWholeNumber() || kind == ColumnKind::Decimal; }
};

// A relation enforced by the engine: a row of the child needs a row of `parentTable` with the
// same values in `columns` (the parent's columns of the same names), and a parent row cannot be
// deleted while a child row names it (EngineError 3201 and 3200).
struct ForeignKey {
    QStringList columns;
    QString parentTable;
};

struct Table {
    QString name;
    std::vector<Column> columns; // in file order (the order of the per-table records)
    QStringList primaryKey;      // empty for TB_VEQpMOVMN, which has no key
    // Columns that the import and the carry-over compare to decide whether a row exists.
    // Always NMUNCP, NSEQNC first (for the station tables) followed by the item columns.
    QStringList existenceKey;
    QStringList
        uniqueColumns; // single columns unique over the whole table (NIDENT of distributors)
    std::vector<ForeignKey> foreignKeys;

    // 1-based place in each order; 0 when the table is not part of that order.
    int exportPosition = 0;   // table order of the export run (41 tables)
    int mergePosition = 0;    // section order of the submission file (41 tables)
    int deletionPosition = 0; // deletion of a whole statement / emptying by the import (41 tables)

    // True for the tables whose rows carry the statement key NMUNCP, NSEQNC.
    bool hasStatementKey() const;
    // True when the rows carry the information date AINFRM (not EMPRS, SUGESTOES, TB_VEQpMOVMN).
    bool hasInformationDate() const;

    int columnCount() const { return static_cast<int>(columns.size()); }
    // Index of a column in file order, matching the name without regard to letter case; -1 when
    // the table has no such column.
    int indexOf(QStringView column) const;
    const Column* column(QStringView name) const;
    QStringList columnNames() const;
};

// A relation between a statement's rows that the engine does not enforce in full: the rows of
// `table` name a row of `master` through `columns`, which hold the values of the master's
// `masterColumns` (same order; the statement key NMUNCP, NSEQNC comes first in both).
//
// Deleting a master row deletes every row that names it (deleteItem), the integrity check looks
// for rows naming an absent master row (rowsNamingAbsentItems), and the import leaves such rows
// out unless the reference is `keptOnImport`. Every table with the statement key names its EMPRS
// row; the other references name items:
//
//   TB_POSTOTANQUCOMPR   NMUNCP NSEQNC ITANQU NTANQU  ->  TB_POSTOTANQU  NMUNCP NSEQNC ITANQU NTANQU
//   TB_POSTOMONTRAMBNT   NMUNCP NSEQNC ITANQU NEQUPM  ->  TB_POSTOTANQU  ... NTANQU  when IEQUPM = 'T'
//   TB_POSTOVAZMN        NMUNCP NSEQNC ITANQU NTANQU  ->  TB_POSTOTANQU  ... unless NTANQU = 0
struct Reference {
    QString table;
    QStringList columns;
    QString master;
    QStringList masterColumns;
    // Only rows whose `whenColumn` holds `whenValue` name the master (empty: every row).
    QString whenColumn;
    QString whenValue;
    // A 0 (or NULL) in the last of `columns` means "no item": such a row names nothing (a leak
    // of an unidentified tank, a gas leak without a compressor).
    bool zeroMeansNone = false;
    // The import stores a row naming an absent master as the file holds it: a basin reservoir
    // stands in its basin whether or not the file describes its tank.
    bool keptOnImport = false;

    // SQL condition on a row of `table` aliased `alias`: true when the row names a master row
    // at all (the `when` value and the "no item" 0 considered). Always a valid expression.
    QString namesItemSql(const QString& alias) const;
    // SQL condition that the row aliased `alias` and the master row aliased `masterAlias` match.
    QString matchSql(const QString& alias, const QString& masterAlias) const;
    // SQL condition on a row of `table` aliased `alias`: it names a master row that is absent.
    QString namesAbsentMasterSql(const QString& alias) const;
};

// Every reference of the registry (the EMPRS ones first).
const std::vector<Reference>& allReferences();
// The references held by the rows of `table` (what those rows name).
std::vector<const Reference*> referencesFrom(QStringView table);
// The references to rows of `master` (what names them); empty for a table nothing names.
std::vector<const Reference*> referencesTo(QStringView master);

// What the operator calls the rows of a table, in Portuguese, singular and plural
// ("compartimento", "compartimentos"); the table's own name when it has none.
struct TableLabel {
    QString singular;
    QString plural;
};
TableLabel tableLabel(QStringView table);

// Every table of the registry (the 41 tables of a statement and TB_VEQpMOVMN), in merge order
// with TB_VEQpMOVMN last.
const std::vector<Table>& allTables();

// The table of that name, matched without regard to letter case (as the engine matches names);
// nullptr when there is none.
const Table* findTable(QStringView name);
// As findTable, but throws std::out_of_range for an unknown name.
const Table& table(QStringView name);

// The 41 tables of a statement in the order of the export run (EMPRS first, SUGESTOES last,
// TB_POSTOENTRG 25th).
const std::vector<const Table*>& tablesInExportOrder();
// The 41 tables in the section order of the submission file (TB_POSTOENTRG 40th, SUGESTOES 41st).
const std::vector<const Table*>& tablesInMergeOrder();
// The 41 tables in the order in which a whole statement is deleted (EMPRS last). The foreign keys
// allow this order and the merge order for insertion.
const std::vector<const Table*>& tablesInDeletionOrder();

// SQL type used for a column kind.
QString sqlType(ColumnKind kind);
// CREATE TABLE statement of one table (and, for tables with yes/no columns, the triggers that
// keep those columns at -1/0), ended by ';'.
QString createTableSql(const Table& table);
// The whole station schema: every table of allTables() with its triggers.
QString stationSchemaSql();

// Next statement number: the highest NSEQNC of EMPRS (over every municipality) plus one, or 1 in
// an empty table. Call it inside the transaction that inserts the EMPRS row, so that no other
// insertion can take the same number in between.
int nextStatementSequence(db::Database& db);

// A number for a new row in a column unique over the whole table (the distributor NIDENT):
// the highest in use plus one while that stays within the column's range, else the lowest
// number from 1 up that no row holds; nothing when every number of the range is taken. Call it
// inside the transaction that inserts the row.
std::optional<long long> freeNumber(db::Database& db, const Table& table, const Column& column);
// The lowest number from 1 up that no row of the table holds in the column, within the column's
// range; nothing when every one is taken.
std::optional<long long> lowestFreeNumber(db::Database& db, const Table& table,
                                          const Column& column);

} // namespace veq::core
