#pragma once

#include "common/StatementKey.h"
#include "export/FileSink.h"
#include "export/RecordFormat.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace veq::common {
class WorkFolder;
}

namespace veq::exporting {

// The key of a statement, passed by value from the screen that chose it.
using common::StatementKey;

// What the main screen's progress bar follows.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    // One table step done.
    virtual void advance() = 0;
    // Back to 0 (the destination is full).
    virtual void reset() = 0;
};

struct WrittenFile {
    QString table;
    QString path;
};

// What one export leaves for the merge and the dispatch.
struct ExportRun {
    StatementKey key;
    QString folder;
    QString ccgcExtr;        // the CNPJ in 14 digits: the file key (empty when CCGC is Null)
    QString razaoSocialExtr; // the company name as stored (empty when Null)
    // The per-table files this run wrote, in export order, all in `work`; empty when it failed.
    std::vector<WrittenFile> files;
    // The run's own folder inside `folder`, which holds its per-table files until the merge
    // removes it (or, at the latest, the last copy of the run does). Empty when the run failed.
    std::shared_ptr<common::WorkFolder> work;
    QString databasePath; // the station database the run read
};

enum class ExportResult {
    Exported,          // every file written
    DestinationFailed, // the folder is missing, full or refuses writing
    Refused,           // a text the file format cannot carry; nothing written
    Failed,            // the statement or one of its tables could not be read
};

struct ExportOutcome {
    ExportResult result = ExportResult::Failed;
    std::optional<DestinationFailure> destination;
    QString message; // for the user, when the export did not succeed
    ExportRun run;

    bool ok() const { return result == ExportResult::Exported; }
};

// What the operator is told of a destination failure: the cause, the folder, what to do.
QString destinationMessage(const DestinationError& error, const QString& folder);

struct ExportOptions {
    QString databasePath;             // empty: the program folder's station database
    FileSystem* fileSystem = nullptr; // null: the real one
    ExportProgress* progress = nullptr;
    const std::vector<RecordFormat>* formats = nullptr; // null: the 41 tables of the registry
    DecimalPointFormatter decimalPoint;                 // empty: Formatar_Numero
    std::optional<Regional> regional;                   // empty: the current regional settings
};

// Writes the per-table files of one statement into a folder of the run's own inside `folder`;
// no file of the folder itself is written, replaced or removed, whatever its name. A table that
// cannot be read, a text that cannot be carried or a medium that fails leaves nothing behind.
// The run reads through a connection of its own, opened and closed here. The status is left for
// markExported, once the submission file is in place.
ExportOutcome exportStatement(const StatementKey& key, const QString& folder,
                              const ExportOptions& options = {});

// Raises the exported statement's status below 2 to 2 ("EXPORTADO"); a Null status stays.
// Raises db::EngineError.
void markExported(const ExportRun& run);

} // namespace veq::exporting
