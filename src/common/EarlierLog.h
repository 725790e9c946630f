#pragma once

// The log ("-wal") that versions of the program before 1.5 kept the operator's saves in, and the
// record beside the database ("VEQ-VUREZ-estado.lst") in which they tied each log to the file it
// was written on: the log by the salt of its header, the file by the SHA-256 of its bytes as the
// log was begun on it and as each checkpoint left it, and a checkpoint under way by a mark
// ("gravando": the file it was cut on needs its log). This version keeps its saves in the file
// itself and writes neither; a log such a version left beside the database is read once by the
// rules it was written under (CrashLeftover), and the record then goes.

#include <QString>

namespace veq::common {

enum class EarlierLogOwner {
    File,       // the record ties the log to the file as it lies, or to a checkpoint of that log
                // cut on it (its mark, or "gravando": the file needs its log)
    Another,    // the record names the log, begun on another file, and no mark ties it here
    Unknown,    // no record of the program's, or one that does not name the log
    Unreadable, // the file could not be read to be told (a failing disk)
};

// Whose the log beside the database at `databasePath` is, as the record beside it tells. Reads the
// file, the log and the record; writes nothing. Only where no connection of this process holds
// the database.
EarlierLogOwner earlierLogOwner(const QString& databasePath);

// The record's own file beside the database at `databasePath`.
QString earlierLogRecordPath(const QString& databasePath);

// Removes the record once nothing is left for it to guard (no log beside the database), with what
// a kill left of its writing, where each is the program's own: 0, or the system's error number.
int dropEarlierLogRecord(const QString& databasePath);

} // namespace veq::common
