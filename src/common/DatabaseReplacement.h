#pragma once

#include <QString>

namespace veq::common {

// A new station database built beside the operator's and put in its place only when complete:
// a fresh copy of the program folder's template, keyed with `key`, under a name of its own in
// the same folder. swap() gives it the database's name by one rename; until then the operator's
// file is never touched, and a replacement dropped without swap() deletes what it built. The
// first start, the upgrade and the import all replace the database this way.
//
//   DatabaseReplacement fresh(path, key);      // raises when the copy cannot be made
//   { auto db = db::Database::open(fresh.path(), key); ...fill it... }   // closed again
//   common::backupDatabase(path, key);          // the dated copy, when there is a file to keep
//   fresh.swap();
class DatabaseReplacement {
public:
    // Removes what an earlier replacement that never ended left (see removeUnfinished), then
    // copies the template. A failure raises db::EngineError or win::RunTimeError and leaves
    // nothing behind.
    DatabaseReplacement(const QString& databasePath, const QString& key);
    ~DatabaseReplacement();
    DatabaseReplacement(const DatabaseReplacement&) = delete;
    DatabaseReplacement& operator=(const DatabaseReplacement&) = delete;

    // The file being built.
    const QString& path() const { return path_; }

    // Flushes the new file to the disk and renames it over the database. Every connection to
    // either file must be closed: a journal still beside one of them would be read into the other
    // after the rename, so it is refused (win::RunTimeError) and nothing changes. Returns false
    // when the renamed file is in place but its folder could not be flushed to the medium.
    bool swap();

    // What a replacement that never ended (a killed process, a failed build) left beside the
    // database: the file being built and its journals. The database itself is never among it.
    static void removeUnfinished(const QString& databasePath);

private:
    QString databasePath_;
    QString path_;
    bool swapped_ = false;
};

} // namespace veq::common
