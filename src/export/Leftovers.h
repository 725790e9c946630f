#pragma once

#include <QString>
#include <QStringList>

namespace veq::exporting {

// What an export killed midway leaves in its folder (the per-table files and the ".part" files)
// is known only to the run that wrote it: the run records those paths beside the operator's
// database before it writes the first of them, and forgets them once the submission file is
// complete or the run has cleared them itself. The next start removes what a record still names.

// Records the files a run is about to write. A record that cannot be written is no reason to
// refuse the export: only the clearing at the next start is lost.
void recordExportFiles(const QString& databasePath, const QStringList& paths);

// The run ended and left nothing of its own behind.
void forgetExportFiles(const QString& databasePath);

// Removes the files a run that never ended recorded (regular files with the names an export
// writes, nothing else), then the record.
void removeExportLeftovers(const QString& databasePath);

} // namespace veq::exporting
