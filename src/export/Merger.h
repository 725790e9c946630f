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

// The folder where the run's submission file is replaced: the export folder, or, where a link
// stands at its name there, the folder of the file the link leads to (win::replacedFile()).
QString submissionFolder(const ExportRun& run);

// Joins the per-table files that `run` wrote in its own folder into the submission file of the
// export folder, one section per file in the merge order, and removes the run's folder once the
// submission file has its name. Only the files of this run are taken: a file of a table's name in
// the export folder is neither read nor touched. The new submission file is written in the run's
// folder (where its name is a link to a file elsewhere, in a work folder of the program's own
// beside that file: the link stays), flushed to the medium and renamed over the older one, whose
// mode, owner, group, ACL and extended attributes it takes (what the system refuses of them:
// `accessRefused`, when given, receives the operator's words). Returns its path. Raises
// DestinationError; then the older submission file is as it was, and the run's folder is gone.
// When the new file has its name but the folder could not be flushed to the medium, it is not
// undone: `notFlushed` (when given) receives the system's error number (0: none told).
QString mergeSubmission(const ExportRun& run, FileSystem& fs = realFileSystem(),
                        int* notFlushed = nullptr, QString* accessRefused = nullptr);

} // namespace veq::exporting
