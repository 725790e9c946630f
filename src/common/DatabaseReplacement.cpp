#include "common/DatabaseReplacement.h"

#include "common/OwnFiles.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace veq::common {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

DatabaseReplacement::DatabaseReplacement(const QString& databasePath)
    : databasePath_(databaseFile(databasePath)),
      work_(makeWorkFolder(QFileInfo(databasePath_).absolutePath(), databasePath_)) {
    path_ = work_->filePath(QFileInfo(databasePath_).fileName());
}

DatabaseReplacement::DatabaseReplacement(const QString& databasePath, const QString& key)
    : DatabaseReplacement(databasePath) {
    db::Database::copyWithKey(win::templateDatabasePath(), QString(), path_, key);
}

DatabaseReplacement::~DatabaseReplacement() = default;

Swapped DatabaseReplacement::swap(const std::optional<FileAccess>& whenMissing) {
    // A log still beside either file would be read into the wrong database after the rename.
    for (const QString& file : {path_, databasePath_}) {
        if (QFileInfo::exists(file + QStringLiteral("-wal")))
            throw win::RunTimeError(
                win::kPathFileAccessError,
                QStringLiteral("o banco de dados \"%1\" ainda está aberto").arg(native(file)));
    }
    // The replaced file's index of its log, which no connection holds now (no log is there):
    // it belongs to the file that goes.
    QFile::remove(databasePath_ + QStringLiteral("-shm"));
    const win::Replaced replaced =
        win::replaceFile(path_, databasePath_, QStringLiteral("banco de dados"), whenMissing);
    // The cause, where the system named one (a mark, a permission, the room, the disk), and the
    // file the operator knows, not the one the program was building.
    if (replaced.error != 0)
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("não foi possível gravar o novo banco de dados no lugar de \"%1\": %2")
                .arg(native(databasePath_), win::refusedWrite(databasePath_, replaced.error)));
    work_.reset();
    return {flushFolder(QFileInfo(databasePath_).absolutePath()), replaced.access};
}

} // namespace veq::common
