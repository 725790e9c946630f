#pragma once

#include "carryover/CarryOverTables.h"
#include "export/ValueText.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace veq::db {
class Database;
class Recordset;
} // namespace veq::db
namespace veq::exporting {
class FileSystem;
}

namespace veq::carryover {

// A per-table file written for the statement in hand.
struct StatementFile {
    const CarriedTable* table = nullptr;
    QString path;
};

struct WriteContext {
    db::Database* old = nullptr; // the user's database
    QStringList oldTables;       // its tables, upper-cased
    QString folder;
    QString ccgcExtr;
    exporting::Regional regional;
    exporting::FileSystem* fileSystem = nullptr;
};

// Writes the per-table files of one statement: the establishment's record from row `row` of
// the run's EMPRS rows, then every other table of a statement with rows for it, in write order.
// Every record is formatted before the first file is created, so a value the files cannot carry
// leaves no file. The files written so far are appended to `written` as they are created.
// Raises Stop.
void writeStatementFiles(const WriteContext& context, const db::Recordset& establishments, int row,
                         int nmuncp, int nseqnc, std::vector<StatementFile>& written);

// The same for the tables that belong to no statement (the purpose table), each whole.
void writeWholeTableFiles(const WriteContext& context, std::vector<StatementFile>& written);

} // namespace veq::carryover
