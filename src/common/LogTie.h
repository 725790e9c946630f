#pragma once

// What ties the log beside the operator's database ("-wal") to the file it was written on. The
// engine reads a log into whatever file bears its name, and a log's pages fit any file of the same
// history: no look at the result tells whose it is. The program is the file's only writer, and the
// engine writes the file itself only in a checkpoint (and in its switch to the log): so the program
// records beside the database ("VEQ-VUREZ-estado.lst" for "VEQ-VUREZ.MDB") the file as the last of
// them left it, by the digest of its bytes (never its times, owner or permissions), and marks each
// while it is under way; every replacement of the file (the first start, the restore, the re-key,
// the upgrade, the import) records the file it puts in place before its rename. A log belongs to
// the file as it lies when the record names that file, or when a checkpoint was under way (its
// pages half copied: the file needs its log). The record is small and replaced only whole (written
// beside it, put in place by win::replaceFile()), so that a kill leaves it as it was or as it is
// to be. The start's own acts on a log (setting another file's aside, keeping a copy of a damaged
// one) are recorded there too before they are done, and stay until the operator is told of them:
// a start after a kill finishes them and names what they left.
//
//   switch (common::ownerOfLog(path)) ...          // before anything opens the file
//   common::recordFileAsItLies(path);              // the start accepted it
//   common::watchCheckpoints(path);                // its connections tell their checkpoints

#include "common/DatabaseReplacement.h"

#include <QString>
#include <optional>

namespace veq::common {

enum class LogOwner {
    File,    // the file as it lies: the log is read into it
    Another, // the record names another file: the log is not the file's
    Unknown, // no record (the first start after a version that kept none), or one not readable
};

// Whose the log beside the database at `databasePath` is, as the record tells. Reads the file
// whole (its digest); writes nothing.
LogOwner ownerOfLog(const QString& databasePath);

// The record's own file beside the database at `databasePath`.
QString logTieRecordPath(const QString& databasePath);

// Records the file as it lies now as the one the log beside it (or the next one) goes with: at the
// start, once it accepted the file and set aside a log that is not its own, and after every
// replacement. The file is read only when it is not the one recorded (its size, place and time of
// last write): 0, or the system's error number.
int recordFileAsItLies(const QString& databasePath);

// A replacement of the database by `newFile` is about to rename it into place: the record names
// the new file beside the one there, so that a kill on either side of the rename leaves a file the
// record knows. 0, or the system's error number.
int recordReplacement(const QString& databasePath, const QString& newFile);

// From now on, the connections that write the database at `databasePath` tell the record every
// checkpoint (db::FileWrites); empty: none.
void watchCheckpoints(const QString& databasePath);

// The start's acts on a log, recorded before they are done.

// Sets the log of another file and its index aside as common::setAside() does (the index first,
// then the folder flushed): 0, or the system's error number.
int setAsideRecorded(const EngineFilesLeft& left);

// Keeps a copy of the damaged log (the first of `left`) under its dated name, written first under
// a name that says it is not whole and renamed once flushed (its folder is the caller's to flush);
// `read` and `afterDamage`, the saves the engine reads and those only the copy holds, are kept for
// the words. A copy of the same bytes kept already serves. 0, or the system's error number;
// `reading` tells whether the log's reading failed.
int keepCopyRecorded(const EngineFilesLeft& left, int read, int afterDamage, bool* reading);

// Finishes what a start killed while it acted on a log left: a staged copy removed, a file still as
// it was moved or copied under the name recorded. Before anything else the start does to a log.
void finishLogActs(const QString& databasePath);

// The words that name every file the start's acts on a log (this start's, or a killed one's, not
// told yet) left beside the database; empty when there is none.
QString logActsLeft(const QString& databasePath);

// The operator was told of them: the record lets them go.
void logActsTold(const QString& databasePath);

} // namespace veq::common
