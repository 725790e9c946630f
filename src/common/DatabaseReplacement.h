#pragma once

#include <QString>
#include <memory>

namespace veq::common {

class WorkFolder;

// A new station database built beside the operator's and put in its place only when complete:
// a fresh copy of the program folder's template, keyed with `key`, in a folder of the program's
// own beside the database's file (a link in the database's place is followed: the file it points
// to is replaced, and the link stays). swap() gives it the database's name by one rename; until
// then the operator's file is never touched, and a replacement dropped without swap() deletes
// what it built; what a killed process left, the next start clears. The first start, the upgrade
// and the import all replace the database this way.
//
//   DatabaseReplacement fresh(path, key);      // raises when the copy cannot be made
//   { auto db = db::Database::open(fresh.path(), key); ...fill it... }   // closed again
//   common::backupDatabase(path, key);          // the dated copy, when there is a file to keep
//   fresh.swap();
class DatabaseReplacement {
public:
    // Copies the template. A failure raises db::EngineError or win::RunTimeError and leaves
    // nothing behind.
    DatabaseReplacement(const QString& databasePath, const QString& key);
    ~DatabaseReplacement();
    DatabaseReplacement(const DatabaseReplacement&) = delete;
    DatabaseReplacement& operator=(const DatabaseReplacement&) = delete;

    // The file being built.
    const QString& path() const { return path_; }
    // The file it replaces: the database's, a link followed.
    const QString& databasePath() const { return databasePath_; }

    // Flushes the new file to the disk and renames it over the database. Every connection to
    // either file must be closed: a journal still beside one of them would be read into the other
    // after the rename, so it is refused (win::RunTimeError) and nothing changes. Returns 0, or
    // the system's error number when the renamed file is in place but its folder could not be
    // flushed to the medium.
    int swap();

private:
    QString databasePath_;
    std::unique_ptr<WorkFolder> work_;
    QString path_;
};

} // namespace veq::common
