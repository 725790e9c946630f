#pragma once

#include <QString>

namespace veq::shell {

// The first database of a data folder is made in steps: the key file, then the database built
// from the template beside its place and renamed into it. A start killed between them, or one
// that failed for want of room, leaves a key file and no database, which is also what a data
// folder looks like while the disk that holds its database is not mounted. So the first start
// writes a mark beside the database's file (its link followed) before it makes the key, and
// removes it once the database is in place: a start that finds the mark and no database knows
// that the first database was never put there, and makes it, instead of sending the operator to
// look for a disk. The mark lives with the database, not with the key: one key file serves every
// data folder (DATA_DIR), and the mark tells about one of them. It is one of the program's records
// beside the database (common::RecordFile): put in its place only whole, so that the program takes
// for its mark only a file of that name that holds what it writes there; any other file of that
// name (an empty one among them) is the operator's and is left alone.

// Writes the mark beside the database's file `databaseFile`, through to the disk, unless it is
// there already: 0, or the system's error number.
int markFirstDatabase(const QString& databaseFile);

// True when the mark is there: the first database of that folder was begun and never put in
// place.
bool firstDatabaseUnfinished(const QString& databaseFile);

// Removes the mark once the database is in place (nothing when there is none, or when a file of
// the operator's bears its name).
void clearFirstDatabaseMark(const QString& databaseFile);

} // namespace veq::shell
