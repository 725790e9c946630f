#include "common/DatabaseReplacement.h"

#include "common/DatabaseBackup.h"
#include "platform/win/RunTimeError.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace veq::common {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The name the new file is built under, beside the database.
QString pendingPath(const QString& databasePath) { return databasePath + QStringLiteral(".novo"); }

const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Writes what the system still holds of the file (or folder) to the disk.
} // namespace

void DatabaseReplacement::removeUnfinished(const QString& databasePath) {
    const QString pending = pendingPath(databasePath);
    QFile::remove(pending);
    for (const char* suffix : kJournalSuffixes)
        QFile::remove(pending + QLatin1String(suffix));
}

DatabaseReplacement::DatabaseReplacement(const QString& databasePath, const QString& key)
    : databasePath_(databasePath), path_(pendingPath(databasePath)) {
    removeUnfinished(databasePath_);
    try {
        db::Database::copyWithKey(win::templateDatabasePath(), QString(), path_, key);
    } catch (...) {
        removeUnfinished(databasePath_);
        throw;
    }
}

DatabaseReplacement::~DatabaseReplacement() {
    if (!swapped_)
        removeUnfinished(databasePath_);
}

bool DatabaseReplacement::swap() {
    for (const QString& file : {path_, databasePath_}) {
        if (QFileInfo::exists(file + QStringLiteral("-wal")))
            throw win::RunTimeError(win::kPathFileAccessError,
                               QStringLiteral("o banco de dados \"%1\" ainda está aberto")
                                   .arg(native(file)));
    }
    if (!flushToMedium(path_, O_RDONLY))
        throw win::RunTimeError(win::kPathFileAccessError,
                           QStringLiteral("não foi possível gravar no disco o novo banco de "
                                          "dados \"%1\"")
                               .arg(native(path_)));
    // One step: the name always stands for a whole database, the old or the new.
    if (std::rename(QFile::encodeName(path_).constData(),
                    QFile::encodeName(databasePath_).constData()) != 0)
        throw win::RunTimeError(win::kPathFileAccessError,
                           QStringLiteral("não foi possível dar ao novo banco de dados o nome "
                                          "\"%1\"")
                               .arg(native(databasePath_)));
    swapped_ = true;
    return flushToMedium(QFileInfo(databasePath_).absolutePath(), O_RDONLY | O_DIRECTORY);
}

} // namespace veq::common
