#pragma once

#include "common/OwnFiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>

namespace veq::common {

// How many dated copies of a database stay beside it once an operation that replaced or emptied
// it has succeeded.
inline constexpr int kBackupsKept = 5;

// Keeps a dated copy of the station database at `databasePath` beside it, before an operation
// that empties or replaces it, and returns the copy's path. The copy is consistent even while
// other connections have the file open: the write-ahead log is folded in first and no
// checkpoint can change the file while it is copied. It is written beside under a name of its
// own (in a folder of the program's own), flushed to the medium and only then given its dated
// name; a folder the disk does not confirm then is told (win::RunTimeError), before any
// operation goes on. When the database is byte for
// byte the newest copy already kept, no copy is made and that copy's path is returned.
// No copy is ever deleted here: an operation that then fails leaves every older copy in place.
// A failure raises win::RunTimeError or db::EngineError and leaves the database and the
// copies as they were.
QString backupDatabase(const QString& databasePath, const QString& key,
                       const QDateTime& now = QDateTime::currentDateTime());

// Once an operation that replaced or emptied the database has succeeded: deletes the copies
// older than the newest kBackupsKept, never `taken` (the copy made before that operation).
void keepNewestBackups(const QString& databasePath, const QString& taken);

// The dated copies of that database in the order they were taken, oldest first.
QStringList databaseBackups(const QString& databasePath);

// True when the disk of `folder` has no room left for `bytes` more (a little margin besides):
// a copy that failed there failed for want of room, whatever code the engine gave.
bool lacksRoomFor(const QString& folder, qint64 bytes);

// True when a write of `bytes` into `folder` failed for want of room: the engine or the system
// said so, or, whatever code they gave, the disk has no room for it now (what the failed write
// left is gone by then, so the room is measured).
bool failedForWantOfRoom(const std::exception& error, const QString& folder, qint64 bytes);

} // namespace veq::common
