#pragma once

#include "platform/win/FileFailure.h"

#include "import/FieldConversion.h"
#include "import/RowImport.h"

#include <QString>
#include <exception>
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
    // The disk holding the database is full: no later file can come in either.
    bool diskFull = false;
    // The system's error that told it (the user's quota is no full disk); 0 when none did.
    int roomError = 0;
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

// What the files of one batch share on the database that receives them: each table's statements
// compiled once and its field rules looked up once, whatever the number of files.
class ImportSession {
public:
    explicit ImportSession(db::Database& db,
                           const RegionalSettings& regional = RegionalSettings::current());
    ~ImportSession();

    db::Database& database() const { return db_; }
    // Called now and then while a file is read (a few times a second), so that a window can
    // repaint; may be empty.
    std::function<void()> stillWorking;
    // The folder whose disk the database is filled on, as the operator knows it, for the words
    // of a failure; empty: the database's own folder.
    QString folder;

    const RowReader& readerOf(const core::Table& table);
    RowInserter& inserter() { return inserter_; }

private:
    db::Database& db_;
    RegionalSettings regional_;
    std::map<const core::Table*, std::unique_ptr<RowReader>> readers_;
    RowInserter inserter_;
};

// Reads one submission file forward, section by section in the order of the submission file, and
// stores its rows under the import key: the establishment first (its registration date becomes
// the information date of every later row), then each later section whose header it meets;
// a header of the section in hand or of an earlier one is no header. A text typed over several
// lines is read whole, each line once; one that runs on past what a suggestion can hold is
// refused there. Every row is tested for existence and, when absent, inserted as soon as it is
// read; rows already there are skipped; rows whose master row is missing are left out and named
// in the outcome. `sectionPassed` is called once for every section header passed.
//
// The file is imported whole or not at all: its rows are stored in one transaction, so a
// malformed line, a refusal of the engine, a full disk or an ended process stores nothing of it.
// The outcome says why.
FileOutcome importSubmission(ImportSession& session, LineSource& lines, const QString& fileName,
                             const ImportKey& key,
                             const std::function<void()>& sectionPassed = {});
// The same on a session of its own.
FileOutcome importSubmission(db::Database& db, LineSource& lines, const QString& fileName,
                             const ImportKey& key, const RegionalSettings& regional,
                             const std::function<void()>& sectionPassed = {});

// Path of the file of that name in the folder, found without regard to letter case as the old
// file system found it; empty when there is none.
QString findFileInFolder(const QString& folder, const QString& name);

// Opens the listed file (NomeArq in DirImp) and imports it.
FileOutcome EMPRSimp(ImportSession& session, const ImportState& state,
                     const std::function<void()>& sectionPassed = {});
FileOutcome EMPRSimp(db::Database& db, const ImportState& state,
                     const std::function<void()>& sectionPassed = {});

// The words for a listed file that cannot be opened or read, with the system's refusal
// (`failure`, its number 0 when none was told): named, with why and what to do.
QString unreadable(const QString& fileName, const win::FileFailure& failure);

// The operator's words for a failure to write the database in `folder` (a full disk, a folder
// that cannot be written): what happened and what to do; the engine's own text never alone.
QString databaseWriteFailure(const std::exception& error, const QString& folder);
// The words for a full disk under `folder`, told by the system's `error` where one told it.
QString diskFullMessage(const QString& folder, int error = 0);
// True when the failure is a full disk.
bool isDiskFull(const std::exception& error, const QString& folder);

} // namespace veq::import
