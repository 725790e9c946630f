#pragma once

#include "import/FieldConversion.h"
#include "import/RowImport.h"

#include <QString>
#include <functional>
#include <vector>

namespace veq::db {
class Database;
}

namespace veq::import {

class LineSource;

// A row of the file that names a master row the file does not hold: left out.
struct LeftOutRow {
    QString table;
    int line = 0;
    QString master; // the table whose row is missing
};

// How the import of one submission file ended.
struct FileOutcome {
    bool imported = false;
    // Why the file was not imported, for a box; empty when it was.
    QString message;
    int rowsInserted = 0;
    std::vector<LeftOutRow> leftOut;
};

// The import state of one listed file, as the batch sets it for the chain.
struct ImportState {
    QString DirImp;  // the chosen folder
    QString NomeArq; // the listed file's name (without folder)
    QString CNPJImp; // 14 digits; names the submission file
    bool cnpjFromName = false;
    QString companyName; // field 4 of the listed file's establishment row
    ImportKey key;       // NMUNCPImp, NSEQNCImp (the date comes from the submission file)
};

// Reads one submission file forward, section by section in the order of the submission file, and
// stores its rows under the import key: the establishment first (its registration date becomes
// the information date of every later row), then each later section whose header it meets;
// a header of the section in hand or of an earlier one is no header. A text typed over several
// lines is read whole. Every row is tested for existence and, when absent, inserted; rows
// already there are skipped; rows whose master row is missing are left out and named in the
// outcome. `sectionPassed` is called once for every section header passed.
//
// The file is imported whole or not at all: every line is read and converted before the first
// row is stored, so a malformed line stores nothing, and the rows are stored in one transaction,
// so a refusal of the engine, a full disk or an ended process stores nothing either. The outcome
// says why.
FileOutcome importSubmission(db::Database& db, LineSource& lines, const QString& fileName,
                             const ImportKey& key, const RegionalSettings& regional,
                             const std::function<void()>& sectionPassed = {});

// Path of the file of that name in the folder, found without regard to letter case as the old
// file system found it; empty when there is none.
QString findFileInFolder(const QString& folder, const QString& name);

// Opens the listed file (NomeArq in DirImp) and imports it.
FileOutcome EMPRSimp(db::Database& db, const ImportState& state,
                     const std::function<void()>& sectionPassed = {});

} // namespace veq::import
