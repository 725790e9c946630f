#include "common/DatabaseBackup.h"

#include "platform/win/RunTimeError.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace veq::common {

namespace {

// "VEQ-VUREZ.MDB" is kept as "VEQ-VUREZ-copia-20261213-143005.MDB": the name sorts by date.
QString backupPrefix(const QFileInfo& database) {
    return database.completeBaseName() + QStringLiteral("-copia-");
}

QString backupSuffix(const QFileInfo& database) {
    const QString suffix = database.suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

QString freeBackupPath(const QFileInfo& database, const QDateTime& now) {
    const QString stem = backupPrefix(database) + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = database.dir().filePath(stem + backupSuffix(database));
    // Two copies in the same second get a counter, still sorting after the first.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = database.dir().filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(
            backupSuffix(database)));
    return path;
}

[[noreturn]] void copyFailed(const QString& copyPath, const QString& reason) {
    throw win::RunTimeError(win::kPathFileAccessError,
                       QStringLiteral("Não foi possível guardar uma cópia do banco de dados em "
                                      "\"%1\": %2. Verifique se há espaço livre e permissão de "
                                      "escrita nessa pasta.")
                           .arg(QDir::toNativeSeparators(copyPath), reason));
}

} // namespace

bool flushToMedium(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0 || errno == EINVAL;
}

namespace {

// Copies the file into `to` (readable by the owner only) and flushes it to the medium.
void copyFlushed(const QString& from, const QString& to, const QString& copyPath) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        copyFailed(copyPath, source.errorString());
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        copyFailed(copyPath, target.errorString());
    target.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError)
            copyFailed(copyPath, source.errorString());
        if (target.write(chunk) != chunk.size())
            copyFailed(copyPath, target.errorString());
    }
    if (!target.flush())
        copyFailed(copyPath, target.errorString());
    if (::fsync(target.handle()) != 0)
        copyFailed(copyPath, QStringLiteral("a unidade não confirmou a gravação"));
    target.close();
}

bool sameBytes(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd())
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    return true;
}

} // namespace

QStringList databaseBackups(const QString& databasePath) {
    const QFileInfo database(databasePath);
    const QString pattern = backupPrefix(database) + QLatin1Char('*') + backupSuffix(database);
    QStringList paths;
    for (const QString& name :
         database.dir().entryList({pattern}, QDir::Files, QDir::Name))
        paths << database.dir().filePath(name);
    return paths;
}

QString backupDatabase(const QString& databasePath, const QString& key, const QDateTime& now) {
    const QFileInfo database(databasePath);
    const QString copyPath = freeBackupPath(database, now);
    const QString part = copyPath + QStringLiteral(".part");
    try {
        auto db = db::Database::open(databasePath, key);
        db->query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // A read transaction holds back every checkpoint, so the file stays as it is while
        // other connections go on writing into the log.
        db->begin();
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        copyFlushed(databasePath, part, copyPath);
        db->rollback();
    } catch (...) {
        QFile::remove(part);
        throw;
    }

    // A start that fails again and again copies the same file each time: one copy serves.
    const QStringList kept = databaseBackups(databasePath);
    if (!kept.isEmpty() && sameBytes(part, kept.last())) {
        QFile::remove(part);
        return kept.last();
    }
    if (!QFile::rename(part, copyPath)) {
        QFile::remove(part);
        copyFailed(copyPath, QStringLiteral("o arquivo não pôde receber o seu nome"));
    }
    flushToMedium(database.absolutePath(), O_RDONLY | O_DIRECTORY);
    return copyPath;
}

void keepNewestBackups(const QString& databasePath, const QString& taken) {
    QStringList backups = databaseBackups(databasePath);
    const QString keep = QFileInfo(taken).absoluteFilePath();
    while (backups.size() > kBackupsKept) {
        const QString oldest = backups.takeFirst();
        if (QFileInfo(oldest).absoluteFilePath() != keep)
            QFile::remove(oldest);
    }
}

} // namespace veq::common
