#pragma once

#include "platform/win/FileReplacement.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace veq::common {

class WorkFolder;

using win::FileAccess;
using win::FileOwnership;

// What the rename of a replacement left to tell.
struct Swapped {
    // 0, or the system's error number when the new file is in place but its folder could not be
    // flushed to the medium (the new name may not stand after a crash).
    int folderError = 0;
    // Empty, or the operator's words when the system refused the new file the owner, the group,
    // the ACL or the extended attributes of the file it replaced (what it has instead, and what
    // to do).
    QString ownership;
};

// The engine's files a database no longer there left beside its name: the journal of a save cut
// short ("-journal"), or an earlier version's log ("-wal") and the log's index ("-shm"), left by a
// program that was killed while it had the database open, the database then moved aside. They
// belong to that file, never to one that takes its name: the engine would read them into it. Set
// aside under dated names beside it, never deleted.
struct EngineFilesLeft {
    QStringList files;   // those there, the journal or the log first
    QStringList asideAs; // the dated name each is set aside under, in the same order
    QString changes;     // the log, when it holds saved changes of the file gone
    bool any() const { return !files.isEmpty(); }
};

// The engine's files beside `databasePath` (a link followed) while no file is there; none when the
// file is there or they are not. `now` dates the names they would be set aside under.
EngineFilesLeft engineFilesLeft(const QString& databasePath,
                                const QDateTime& now = QDateTime::currentDateTime());
// The same whether the file is there or not: a log that is not to be folded into the file beside
// it (written on another file, or damaged in its middle) is set aside the same way.
EngineFilesLeft engineFilesBeside(const QString& databasePath,
                                  const QDateTime& now = QDateTime::currentDateTime());

// Renames them to their dated names, the log last (a log without its index is still whole), and
// flushes the folder: 0, or the system's error number (those not renamed yet stay).
int setAside(const EngineFilesLeft& left);

// The operator's words for them, before a copy is restored in the database's place (or, `done`,
// once they are set aside and a new database made): what they are, the names they are kept
// under, and what a log that is not empty holds.
QString engineFilesWords(const EngineFilesLeft& left, bool done = false);

// Called with the database's file each time a replacement has put a new file in its place, so that
// what the running program holds on the file (its lock against a second instance) goes to the new
// one; none by default.
void setOnDatabaseReplaced(std::function<void(const QString& databaseFile)> hook);

// A new station database built beside the operator's and put in its place only when complete.
// It is built in a folder of the program's own beside the database's file (a link in the
// database's place is followed: the file it points to is replaced, and the link stays): a fresh
// copy of the program folder's template keyed with `key`, or whatever the caller writes at path()
// (a re-keyed copy, a restored copy). swap() gives it the database's name by one rename; until
// then the operator's file is never touched, and a replacement dropped without swap() deletes
// what it built; what a killed process left, the next start clears. Every replacement of the
// database goes this way: the first start, the upgrade, the import, the restore of a copy and the
// re-key.
//
//   DatabaseReplacement fresh(path, key);      // raises when the copy cannot be made
//   { auto db = db::Database::open(fresh.path(), key); ...fill it... }   // closed again
//   common::backupDatabase(path, key);          // the dated copy, when there is a file to keep
//   const Swapped swapped = fresh.swap();
class DatabaseReplacement {
public:
    // Copies the template. A failure raises db::EngineError or win::RunTimeError and leaves
    // nothing behind.
    DatabaseReplacement(const QString& databasePath, const QString& key);
    // Nothing built yet: the caller writes the new file at path(). Raises win::RunTimeError when
    // the folder for it cannot be made.
    explicit DatabaseReplacement(const QString& databasePath);
    ~DatabaseReplacement();
    DatabaseReplacement(const DatabaseReplacement&) = delete;
    DatabaseReplacement& operator=(const DatabaseReplacement&) = delete;

    // The file being built.
    const QString& path() const { return path_; }
    // The file it replaces: the database's, a link followed.
    const QString& databasePath() const { return databasePath_; }

    // Replaces the database by the new file the one way files are replaced (win::replaceFile()):
    // it gets the mode, the owner, the group and the extended attributes (its ACL among them) of
    // the file it replaces (`whenMissing` where there is none; without it, the new file keeps its
    // own), is flushed to the disk and renamed over the database. Every
    // connection to either file must be closed: a journal or a log still beside one of them would
    // be read into the other after the rename, so it is refused (win::RunTimeError) and nothing
    // changes.
    Swapped swap(const std::optional<FileAccess>& whenMissing = std::nullopt);
    // The same, where what lies beside the database (`leftBeside`: a journal or a log, and its
    // index) is already read into the new file: they are removed once it is in place.
    Swapped swapOver(const QStringList& leftBeside,
                     const std::optional<FileAccess>& whenMissing = std::nullopt);

private:
    QString databasePath_;
    std::unique_ptr<WorkFolder> work_;
    QString path_;
};

} // namespace veq::common
