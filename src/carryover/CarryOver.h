#pragma once

#include <QString>
#include <functional>

namespace veq::db {
class Database;
}
namespace veq::exporting {
class FileSystem;
}

namespace veq::carryover {

// The carry-over of an upgrade: every statement of the operator's database, then the tables that
// belong to no statement (the purpose of the filling, carried with no statement as with many),
// are copied into the fresh database of a new installation, one statement at a time, through
// per-table text files in a work folder: the statement's rows are written in the export's
// file format (texts escaped, so that any text comes over as it is; a column the old database
// lacks takes its default), and the files are read back with the import's reader, each row
// inserted unless the fresh database holds it already, each file deleted once read, the whole
// statement in one transaction. The operator's database is opened read only and never written: the
// statuses come over unchanged. Nothing is shown.
//
// A failure ends the run at once and is raised: db::EngineError (its source the engine) when a
// database refused something, win::RunTimeError otherwise (a file that cannot be written or
// read, a value that cannot be carried). Its description says which statement, table and line,
// and that the user's database was not replaced. The failing statement's rows are rolled back,
// the statements committed before stay, and the failing statement's per-table files are deleted, so
// no file is left behind to be read by a later run. The caller must then keep both database files
// as they are: a normal return is the only sign that every statement was copied.

struct CarryOverOptions {
    QString oldDatabasePath;                     // empty: the operator's database
    QString oldDatabaseKey;                      // empty: the operator's database key
    QString folder;                              // empty: the operator's data folder
    exporting::FileSystem* fileSystem = nullptr; // null: the real one
    // Told before each statement how many are done of how many; may be empty.
    std::function<void(int done, int total)> progress;
};

struct CarryOverResult {
    int statements = 0;       // establishments carried over
    int rowsInserted = 0;     // rows the fresh database received
    int rowsAlreadyThere = 0; // rows it held already, left unchanged
};

// Copies every statement into `destino`, which stays open.
CarryOverResult carryOver(db::Database& destino, const CarryOverOptions& options = {});

// The start-up's entry point: copies every statement of the program folder's database into the
// database open in the shared dbDestino, which stays open. Raises as carryOver does (a missing
// dbDestino too). The start-up runs it inside its error trap and, when it raises, reports the
// error through Tratar_Erro and copies or deletes no database file.
void ExtrairDados();

} // namespace veq::carryover
