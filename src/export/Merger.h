#pragma once

#include "export/Exporter.h"
#include "export/FileSink.h"

#include <QByteArray>
#include <QString>

namespace veq::exporting {

// The name of the submission file of a file key.
QString submissionFileName(const QString& ccgcExtr);

// The lines of a per-table file, each ended by CR LF: a line ends at a CR, or at a CR LF taken
// together; a LF alone is an ordinary character.
QByteArray linesWithCrLf(const QByteArray& perTableFile);

// Joins the per-table files that `run` wrote into the submission file of its folder, one section
// per file in the merge order, and deletes them once the submission file is complete. Only the
// files of this run are taken: a file of the same name left by another statement stays out.
// The new submission file is written beside the older one, flushed to the medium and renamed
// over it. Returns its path. Raises DestinationError; then the older submission file is as it
// was, and neither the half-written file nor the run's per-table files are left in the folder.
// When the new file has its name but the folder could not be flushed to the medium, it is not
// undone: `notFlushed` (when given) receives why.
QString mergeSubmission(const ExportRun& run, FileSystem& fs = realFileSystem(),
                        QString* notFlushed = nullptr);

} // namespace veq::exporting
