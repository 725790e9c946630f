#include "common/DatabaseBackup.h"

#include "common/RunTimeError.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    {
        auto db = db::Database::open(databasePath, key);
        db->query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // A read transaction holds back every checkpoint, so the file stays as it is while
        // other connections go on writing into the log.
        db->begin();
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        const bool copied = QFile::copy(databasePath, copyPath);
        db->rollback();
        if (!copied) {
            QFile::remove(copyPath);
            throw RunTimeError(kPathFileAccessError,
                               QStringLiteral("Não foi possível guardar uma cópia do banco de dados "
                                              "em \"%1\". Verifique se há espaço livre e permissão "
                                              "de escrita nessa pasta.")
                                   .arg(QDir::toNativeSeparators(copyPath)));
        }
    }
    QFile::setPermissions(copyPath, QFile::ReadOwner | QFile::WriteOwner);
    QStringList backups = databaseBackups(databasePath);
    while (backups.size() > kBackupsKept)
        QFile::remove(backups.takeFirst());
    return copyPath;
}

} // namespace veq::common
