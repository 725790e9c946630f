#include "common/DatabaseReplacement.h"

#include "common/DatabaseBackup.h"
#include "common/OwnFiles.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace veq::common {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// "VEQ-VUREZ-interrompido-20260416-093000.MDB-wal" for "VEQ-VUREZ.MDB-wal": the database's name
// with the time, so that it sorts beside it and reads as what it is.
QString datedName(const QFileInfo& database, const QString& suffix, const QDateTime& now, int n) {
    return database.dir().filePath(
        QStringLiteral("%1-interrompido-%2%3.%4%5")
            .arg(database.completeBaseName(), now.toString(QStringLiteral("yyyyMMdd-HHmmss")),
                 n > 1 ? QStringLiteral("_%1").arg(n) : QString(), database.suffix(), suffix));
}

std::function<void(const QString&)>& onDatabaseReplaced() {
    static std::function<void(const QString&)> hook;
    return hook;
}

bool entryThere(const QString& path) {
    struct stat about {};
    return ::lstat(QFile::encodeName(path).constData(), &about) == 0;
}

} // namespace

void setOnDatabaseReplaced(std::function<void(const QString&)> hook) {
    onDatabaseReplaced() = std::move(hook);
}

EngineFilesLeft engineFilesLeft(const QString& databasePath, const QDateTime& now) {
    if (entryThere(databaseFile(databasePath)))
        return {};
    return engineFilesBeside(databasePath, now);
}

EngineFilesLeft engineFilesBeside(const QString& databasePath, const QDateTime& now) {
    const QFileInfo database(databaseFile(databasePath));
    EngineFilesLeft left;
    const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                               QStringLiteral("-shm")};
    // One time for both, free for both: they stay a pair under their new names.
    int n = 1;
    while (std::any_of(suffixes.begin(), suffixes.end(), [&](const QString& suffix) {
        return entryThere(datedName(database, suffix, now, n));
    }))
        ++n;
    for (const QString& suffix : suffixes) {
        const QString file = database.filePath() + suffix;
        if (!entryThere(file))
            continue;
        left.files << file;
        left.asideAs << datedName(database, suffix, now, n);
        if (suffix == QLatin1String("-wal") &&
            db::Database::logHoldsSavedChanges(database.filePath()))
            left.changes = file;
    }
    return left;
}

int setAside(const EngineFilesLeft& left) {
    for (qsizetype i = left.files.size() - 1; i >= 0; --i)
        if (::rename(QFile::encodeName(left.files[i]).constData(),
                     QFile::encodeName(left.asideAs[i]).constData()) != 0)
            return errno;
    return left.any() ? flushFolder(QFileInfo(left.files.first()).absolutePath()) : 0;
}

QString engineFilesWords(const EngineFilesLeft& left, bool done) {
    if (!left.any())
        return {};
    QStringList named;
    QStringList aside;
    for (qsizetype i = 0; i < left.files.size(); ++i) {
        named << QStringLiteral("\"%1\"").arg(native(left.files[i]));
        aside << QStringLiteral("\"%1\"").arg(native(left.asideAs[i]));
    }
    const bool one = named.size() == 1;
    QString words =
        one ? QStringLiteral("Ao lado dele ficou o arquivo %1, do banco de dados que estava lá: o "
                             "programa que o usava foi interrompido sem fechá-lo. Se a cópia for "
                             "restaurada, ele será guardado ao lado, com o nome %2, sem ser "
                             "apagado nem misturado à cópia.")
            : QStringLiteral("Ao lado dele ficaram os arquivos %1, do banco de dados que estava "
                             "lá: o programa que o usava foi interrompido sem fechá-lo. Se a cópia "
                             "for restaurada, eles serão guardados ao lado, com os nomes %2, sem "
                             "serem apagados nem misturados à cópia.");
    if (done)
        words =
            one ? QStringLiteral("Ao lado do banco de dados ficou o arquivo %1, de um banco de "
                                 "dados que estava lá: o programa que o usava foi interrompido "
                                 "sem fechá-lo. Ele foi guardado ao lado, com o nome %2, sem "
                                 "ser apagado nem misturado ao novo banco de dados.")
                : QStringLiteral("Ao lado do banco de dados ficaram os arquivos %1, de um banco "
                                 "de dados que estava lá: o programa que o usava foi "
                                 "interrompido sem fechá-lo. Eles foram guardados ao lado, com "
                                 "os nomes %2, sem serem apagados nem misturados ao novo banco "
                                 "de dados.");
    words = words.arg(named.join(QStringLiteral(" e ")), aside.join(QStringLiteral(" e ")));
    // The saves a log holds come back where the engine reads them: the log under the name it had,
    // beside the database under its own.
    if (!left.changes.isEmpty())
        words += QStringLiteral(" O arquivo \"%1\" guarda alterações gravadas no banco de dados "
                                "que foi tirado da pasta, que não estão nele nem %2. Guarde-o com "
                                "esse banco de dados, pois só ele as tem: elas voltam quando esse "
                                "banco de dados for aberto com esse arquivo ao lado, na mesma "
                                "pasta, com os nomes \"%3\" (esse arquivo) e \"%4\" (o banco de "
                                "dados).")
                     .arg(native(done ? left.asideAs.first() : left.changes),
                          done ? QStringLiteral("no novo") : QStringLiteral("na cópia"),
                          QFileInfo(left.changes).fileName(),
                          QFileInfo(left.changes.chopped(4)).fileName());
    return words;
}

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
    return swapOver({}, whenMissing);
}

Swapped DatabaseReplacement::swapOver(const QStringList& leftBeside,
                                      const std::optional<FileAccess>& whenMissing) {
    // A journal or a log still beside either file would be read into the wrong database after the
    // rename: only what the caller read into the new file already goes with the file it replaces.
    for (const QString& file : {path_, databasePath_})
        for (const char* suffix : {"-journal", "-wal"}) {
            const QString beside = file + QLatin1String(suffix);
            struct stat about {};
            if (::lstat(QFile::encodeName(beside).constData(), &about) == 0 && about.st_size > 0 &&
                !leftBeside.contains(beside))
                throw win::RunTimeError(
                    win::kPathFileAccessError,
                    QStringLiteral("o banco de dados \"%1\" ainda está aberto").arg(native(file)));
        }
    // The replaced file's index of its log, which no connection holds now (no log is there):
    // it belongs to the file that goes.
    if (!QFileInfo::exists(databasePath_ + QStringLiteral("-wal")))
        QFile::remove(databasePath_ + QStringLiteral("-shm"));
    const win::Replaced replaced =
        win::replaceFile(path_, databasePath_, QStringLiteral("banco de dados"), whenMissing);
    // The cause, where the system named one (a mark, a permission, the room, the disk), and the
    // file the operator knows, not the one the program was building.
    if (replaced.error != 0)
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("não foi possível gravar o novo banco de dados no lugar de \"%1\": %2")
                .arg(native(databasePath_), win::refusedWrite(databasePath_, replaced.error)))
            .failing({win::FileAct::Write, databasePath_, replaced.error});
    work_.reset();
    if (onDatabaseReplaced())
        onDatabaseReplaced()(databasePath_);
    // What lay beside the file it replaced is in the new file: a kill before this leaves it beside
    // the new file, which reads it in again to the same end.
    for (const QString& file : leftBeside)
        if (file.startsWith(databasePath_))
            ::unlink(QFile::encodeName(file).constData());
    return {flushFolder(QFileInfo(databasePath_).absolutePath()), replaced.access};
}

} // namespace veq::common
