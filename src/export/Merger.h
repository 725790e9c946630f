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
// Returns the submission file's path. Raises DestinationError; a submission file that could not
// be written completely is removed.
QString mergeSubmission(const ExportRun& run, FileSystem& fs = realFileSystem());

} // namespace veq::exporting
