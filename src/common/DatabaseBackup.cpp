#include "common/DatabaseBackup.h"

#include "common/OwnFiles.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace veq::common {

namespace {

// "VEQ-VUREZ.MDB" is kept as "VEQ-VUREZ-copia-0007-20261213-143005.MDB": the number counts the
// copies in the order they were taken, whatever the clock said; the date is for the operator.
// Copies from before the number ("VEQ-VUREZ-copia-20261213-143005.MDB") were taken before any
// numbered one and keep their order by date among themselves.
QString backupPrefix(const QFileInfo& database) {
    return database.completeBaseName() + QStringLiteral("-copia-");
}

QString backupSuffix(const QFileInfo& database) {
    const QString suffix = database.suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// A copy's place in the order: its number (none for a copy from before the number), then its
// name. The number is kept as its digits, without leading zeros, so that any number of digits
// counts: a longer number is a higher one.
struct BackupName {
    QString sequence;
    QString name;
};

bool before(const QString& a, const QString& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The number after `digits`, in decimal digits.
QString nextNumber(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

std::optional<BackupName> parseBackupName(const QFileInfo& database, const QString& name) {
    static const QRegularExpression dated(
        QStringLiteral("^(?:(\\d{4,})-)?\\d{8}-\\d{6}(?:_\\d+)?$"));
    const QString prefix = backupPrefix(database);
    const QString suffix = backupSuffix(database);
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return std::nullopt;
    const QRegularExpressionMatch match =
        dated.match(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()));
    if (!match.hasMatch())
        return std::nullopt;
    QString sequence = match.captured(1);
    while (sequence.startsWith(QLatin1Char('0')))
        sequence.remove(0, 1);
    return BackupName{sequence, name};
}

std::vector<BackupName> orderedBackups(const QFileInfo& database) {
    std::vector<BackupName> copies;
    const QString pattern = backupPrefix(database) + QLatin1Char('*') + backupSuffix(database);
    for (const QString& name : database.dir().entryList({pattern}, QDir::Files, QDir::Name))
        if (const std::optional<BackupName> copy = parseBackupName(database, name))
            copies.push_back(*copy);
    std::stable_sort(copies.begin(), copies.end(), [](const BackupName& a, const BackupName& b) {
        return before(a.sequence, b.sequence);
    });
    return copies;
}

QString freeBackupPath(const QFileInfo& database, const QDateTime& now) {
    const std::vector<BackupName> copies = orderedBackups(database);
    const QString next = nextNumber(copies.empty() ? QString() : copies.back().sequence);
    const QString stem = backupPrefix(database) + next.rightJustified(4, QLatin1Char('0')) +
                         QLatin1Char('-') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = database.dir().filePath(stem + backupSuffix(database));
    // A name some other file already holds is left alone.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = database.dir().filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(
            backupSuffix(database)));
    return path;
}

[[noreturn]] void copyFailed(const QString& copyPath, int error) {
    const QString folder = QFileInfo(copyPath).absolutePath();
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        throw win::RunTimeError(
            win::kDiskFull,
            QStringLiteral("Não há espaço livre no disco da pasta \"%1\" para guardar uma cópia "
                           "do banco de dados em \"%2\". Libere espaço nesse disco e tente de "
                           "novo.")
                .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(copyPath)));
    throw win::RunTimeError(
        win::kPathFileAccessError,
        QStringLiteral("Não foi possível guardar uma cópia do banco de dados em "
                       "\"%1\": %2. Verifique se há espaço livre e permissão de "
                       "escrita nessa pasta.")
            .arg(QDir::toNativeSeparators(copyPath), win::systemErrorText(error)));
}

} // namespace

bool lacksRoomFor(const QString& folder, qint64 bytes) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() < std::max<qint64>(bytes, 0) + 64 * 1024;
}

bool failedForWantOfRoom(const std::exception& error, const QString& folder, qint64 bytes) {
    if (const auto* engine = dynamic_cast<const db::EngineError*>(&error);
        engine && engine->refusal() == db::EngineError::Refusal::DiskFull)
        return true;
    if (const auto* runTime = dynamic_cast<const win::RunTimeError*>(&error);
        runTime && runTime->number() == win::kDiskFull)
        return true;
    return lacksRoomFor(folder, bytes);
}

namespace {

// Copies the file into `to` (readable by the owner only) and flushes it to the medium.
void copyFlushed(const QString& from, const QString& to, const QString& copyPath) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        copyFailed(copyPath, errno);
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        copyFailed(copyPath, errno);
    target.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError)
            copyFailed(copyPath, errno);
        if (target.write(chunk) != chunk.size())
            copyFailed(copyPath, errno);
    }
    if (!target.flush())
        copyFailed(copyPath, errno);
    if (::fsync(target.handle()) != 0)
        copyFailed(copyPath, errno);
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
    const QFileInfo database(databaseFile(databasePath));
    QStringList paths;
    for (const BackupName& copy : orderedBackups(database))
        paths << database.dir().filePath(copy.name);
    return paths;
}

QString backupDatabase(const QString& databasePath, const QString& key, const QDateTime& now) {
    const QFileInfo database(databaseFile(databasePath));
    const QString copyPath = freeBackupPath(database, now);
    // Written in a folder of the program's own, so that a copy a kill cut short is told from
    // any file of the operator's.
    const WorkFolder work(database.absolutePath(), database.filePath());
    if (!work.isValid())
        copyFailed(copyPath, work.error());
    const QString part = work.filePath(QFileInfo(copyPath).fileName());
    {
        // In the journal mode it is in: the file copied is left byte for byte as it was.
        auto db = db::Database::openAsItIs(database.filePath(), key);
        db->query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // A read transaction holds back every checkpoint, so the file stays as it is while
        // other connections go on writing into the log.
        db->begin();
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        copyFlushed(database.filePath(), part, copyPath);
        db->rollback();
    }

    // A start that fails again and again copies the same file each time: one copy serves.
    const QStringList kept = databaseBackups(database.filePath());
    if (!kept.isEmpty() && sameBytes(part, kept.last()))
        return kept.last();
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(copyPath).constData()) != 0)
        copyFailed(copyPath, errno);
    if (const int error = flushFolder(database.absolutePath()))
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("O disco não confirmou a gravação da cópia do banco de dados \"%1\" na "
                           "pasta \"%2\" (%3): se o computador for desligado agora, ela pode se "
                           "perder. Verifique o disco dessa pasta e tente de novo.")
                .arg(QDir::toNativeSeparators(copyPath),
                     QDir::toNativeSeparators(database.absolutePath()),
                     win::systemErrorText(error)));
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
