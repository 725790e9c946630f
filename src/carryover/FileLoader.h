#pragma once

#include "carryover/CarryOverTables.h"
#include "import/RowImport.h"

#include <QString>

namespace veq::db {
class Database;
}
namespace veq::exporting {
class FileSystem;
}

namespace veq::carryover {

struct LoadCount {
    int inserted = 0;
    int alreadyThere = 0;
};

// Loads one per-table file into the fresh database and deletes it: every line is split into its
// fields, taken by the carry-over's column rules under the statement's key and registration
// date, its texts unescaped, and the row inserted through `inserter` (inside the caller's
// transaction) unless the fresh database holds one with the same existence key (never
// updated); a table without a key takes every row of its file when it held none before.
// Empty lines are skipped.
// When the statement has no registration date, each row keeps the information date it had.
// Raises Stop at the first line that cannot be read or stored; the file is then not deleted.
LoadCount loadFile(const CarriedTable& table, const QString& path, const import::ImportKey& key,
                   const import::RegionalSettings& regional, exporting::FileSystem& fs,
                   import::RowInserter& inserter);

} // namespace veq::carryover
