#pragma once

#include "import/FieldConversion.h"
#include "import/RowImport.h"

#include <QString>
#include <functional>

namespace veq::db {
class Database;
}

namespace veq::import {

class LineSource;

// How the import of one submission file ended.
struct FileOutcome {
    bool imported = false;
    // Why the file was not imported, for a box; empty when it was.
    QString message;
    // True for a failure (critical box); false for the plain notice that no submission file of
    // the expected name is in the folder.
    bool critical = true;
    int rowsInserted = 0;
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
// a header of the section in hand or of an earlier one is no header. Every row is tested for
// existence and, when absent, inserted in a transaction of its own; rows already there are
// skipped. `sectionPassed` is called once for every section header passed.
//
// The file is imported whole or not at all: every line is read and converted before the first
// row is stored, so a malformed line stores nothing, and when the engine refuses a row the rows
// already stored for the statement are removed again. Either way the outcome says why.
FileOutcome importSubmission(db::Database& db, LineSource& lines, const QString& fileName,
                             const ImportKey& key, const RegionalSettings& regional,
                             const std::function<void()>& sectionPassed = {});

// Name of the submission file of an establishment.
QString submissionFileName(const QString& cnpj);
// Path of the file of that name in the folder, found without regard to letter case as the old
// file system found it; empty when there is none.
QString findFileInFolder(const QString& folder, const QString& name);

// Opens the submission file named after CNPJImp in the import folder and imports it.
FileOutcome EMPRSimp(db::Database& db, const ImportState& state,
                     const std::function<void()>& sectionPassed = {});

} // namespace veq::import
