#pragma once

#include "import/SubmissionImport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace veq::common {
class DatabaseReplacement;
}
namespace veq::db {
class Database;
}

namespace veq::import {

// The CNPJ of the establishment rows that name no CNPJ of their own: the CNPJ is then taken from
// the file's name.
inline constexpr long long kCnpjFromFileName = 12345678901230LL;

// What the batch makes of one listed file before it imports anything.
struct ListedFile {
    enum class Result {
        Accepted,   // the file is to be imported
        PassedOver, // its first line is empty: nothing to import, no box
        Skipped,    // not a whole submission file (a per-table file, another text): named, no box
        Refused,    // not importable; `message` says why (critical box titled "VEQ")
    };
    Result result = Result::Refused;
    QString message;
    ImportState state;
};

// The "*.txt" files of a folder (any letter case), in the order of the folder's file list.
QStringList listTextFiles(const QString& folder);

// Reads the first lines of a listed file and decides on it without the database. A submission
// file holds the establishment section and the station section of one establishment; any other
// file (a per-table file an export left, a text of another kind) is skipped. The key (1 to
// 32767) and the CNPJ must be there, every field of the establishment row must suit its column,
// a CNPJ of the row must have right check digits.
ListedFile readListedFile(const QString& dirImp, const QString& nomeArq);

// readListedFile, then the database's checks: an establishment with that CNPJ must not be in
// EMPRS yet (nor, for one without CNPJ, another without CNPJ); a key already taken gets the next
// free NSEQNC, never one above 32767. Queries run on `db`; the file's name is only ever a file
// name (never part of SQL).
ListedFile examineListedFile(db::Database& db, const QString& dirImp, const QString& nomeArq);

// One batch of the import. The listed files are read into a new database built beside the
// operator's, each file whole or not at all; the operator's database is replaced by it only at
// the end (replace()), by one rename after its dated copy. Until then the operator's file is
// never written: a batch dropped without replace(), a failure, a full disk or an ended process
// leave it exactly as it was (what an ended process leaves beside it, the next start clears).
class ImportBatch {
public:
    // Builds the new database: a fresh keyed copy of the program's template, as the upgrade makes
    // one, holding the rows that belong to no statement (the purpose of the filling) as `current`,
    // a connection to the operator's database at `databasePath`, holds them. A database the
    // engine's check finds damaged is refused first (common::requireSound()). Raises
    // db::EngineError or win::RunTimeError (in the operator's words: databaseWriteFailure) and
    // leaves nothing behind.
    ImportBatch(db::Database& current, const QString& databasePath, const QString& key);
    ~ImportBatch();
    ImportBatch(const ImportBatch&) = delete;
    ImportBatch& operator=(const ImportBatch&) = delete;

    // examineListedFile on the new database.
    ListedFile examine(const QString& dirImp, const QString& nomeArq);
    // Imports an accepted file into the new database.
    FileOutcome import(const ImportState& state, const std::function<void()>& sectionPassed = {});
    // Files imported so far.
    int imported() const { return imported_; }
    ImportSession& session() { return *session_; }
    // The folder of the operator's database, where the new one is built.
    QString folder() const;

    // Closes the new database, keeps a dated copy of the operator's and renames the new one over
    // it; returns the copy's path. Every connection to the operator's database must be closed.
    // A failure raises, and the operator's database stays as it was.
    QString replace();
    // After replace(): false when the folder could not be flushed to the medium, so that the new
    // name may not stand after a crash.
    bool folderFlushed() const { return folderError_ == 0; }
    // The system's error when it could not (0 otherwise).
    int folderError() const { return folderError_; }
    // After replace(): empty, or the operator's words when the system refused the new database
    // the owner or the group of the one it replaced.
    const QString& ownership() const { return ownership_; }

private:
    int folderError_ = 0;
    QString ownership_;
    QString databasePath_;
    QString key_;
    std::unique_ptr<common::DatabaseReplacement> replacement_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<ImportSession> session_;
    int imported_ = 0;
};

// The mod-11 check digits of a 14-digit CNPJ.
bool cnpjCheckDigitsValid(const QString& cnpj);

} // namespace veq::import
