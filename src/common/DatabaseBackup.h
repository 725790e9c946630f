#pragma once

#include <QDateTime>
#include <QString>

namespace veq::common {

// How many dated copies of a database are kept beside it; older ones are deleted.
inline constexpr int kBackupsKept = 5;

// Keeps a dated copy of the station database at `databasePath` beside it, before an operation
// that empties or replaces it, and returns the copy's path. The copy is consistent even while
// other connections have the file open: the write-ahead log is folded in first and no
// checkpoint can change the file while it is copied. Only the newest kBackupsKept copies of that
// database stay. A failure raises common::RunTimeError or db::EngineError and leaves the
// database as it was.
QString backupDatabase(const QString& databasePath, const QString& key,
                       const QDateTime& now = QDateTime::currentDateTime());

// The dated copies of that database, oldest first.
QStringList databaseBackups(const QString& databasePath);

} // namespace veq::common
