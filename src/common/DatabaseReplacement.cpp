#include "common/DatabaseReplacement.h"

#include "common/OwnFiles.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>

namespace veq::common {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

DatabaseReplacement::DatabaseReplacement(const QString& databasePath, const QString& key)
    : databasePath_(databaseFile(databasePath)),
      work_(makeWorkFolder(QFileInfo(databasePath_).absolutePath(), databasePath_)) {
    path_ = work_->filePath(QFileInfo(databasePath_).fileName());
    db::Database::copyWithKey(win::templateDatabasePath(), QString(), path_, key);
}

DatabaseReplacement::~DatabaseReplacement() = default;

int DatabaseReplacement::swap() {
    for (const QString& file : {path_, databasePath_}) {
        if (QFileInfo::exists(file + QStringLiteral("-wal")))
            throw win::RunTimeError(
                win::kPathFileAccessError,
                QStringLiteral("o banco de dados \"%1\" ainda está aberto").arg(native(file)));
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
    work_.reset();
    return flushFolder(QFileInfo(databasePath_).absolutePath());
}

} // namespace veq::common
