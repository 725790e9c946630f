#include "common/DatabaseBackup.h"

#include "common/DatabaseIntegrity.h"
#include "common/OwnFiles.h"
#include "common/RecordFile.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/EngineFile.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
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
#include <sys/stat.h>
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
        path = database.dir().filePath(
            QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(backupSuffix(database)));
    return path;
}

// `why`: the failure in the operator's words, where the system's text for `error` alone would
// not name it (the record of the program's work). `readFrom`: the database, when the read of it
// failed (else the write of the copy did).
[[noreturn]] void copyFailed(const QString& copyPath, int error, const QString& why = {},
                             const QString& readFrom = {}) {
    const QString folder = QFileInfo(copyPath).absolutePath();
    if (readFrom.isEmpty() && win::outOfRoom(error))
        throw win::RunTimeError(
            win::kDiskFull,
            QStringLiteral("%1 para guardar uma cópia do banco de dados em \"%2\". %3 e tente de "
                           "novo.")
                .arg(win::asSentence(win::noRoomOnDiskOf(folder, false, error)),
                     QDir::toNativeSeparators(copyPath), win::noRoomRemedy(error, folder)))
            .failing({win::FileAct::Write, copyPath, error});
    // A read refused is of the database, told as a read; a write refused names the copy.
    if (!readFrom.isEmpty()) {
        const win::FileFailure failure{win::FileAct::Read, readFrom, error};
        throw win::RunTimeError(
            win::runTimeErrorOf(error),
            QStringLiteral("Não foi possível ler o banco de dados \"%1\" para guardar uma cópia "
                           "dele em \"%2\": %3. %4 e tente de novo.")
                .arg(QDir::toNativeSeparators(readFrom), QDir::toNativeSeparators(copyPath),
                     win::causeOf(failure), win::remedyOf(failure)));
    }
    const win::FileFailure failure{win::FileAct::Write, copyPath, error};
    throw win::RunTimeError(
        win::kPathFileAccessError,
        QStringLiteral("Não foi possível guardar uma cópia do banco de dados em \"%1\": %2. %3 e "
                       "tente de novo.")
            .arg(QDir::toNativeSeparators(copyPath), !why.isEmpty() ? why : win::causeOf(failure),
                 !why.isEmpty() ? QStringLiteral("Corrija isso") : win::remedyOf(failure)));
}

} // namespace

bool lacksRoomFor(const QString& folder, qint64 bytes) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() < std::max<qint64>(bytes, 0) + 64 * 1024;
}

int systemErrorOf(const std::exception& error) {
    if (const auto* engine = dynamic_cast<const db::EngineError*>(&error))
        return engine->systemError();
    if (const auto* runTime = dynamic_cast<const win::RunTimeError*>(&error))
        return runTime->systemFailure().error;
    return 0;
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

// The record of the copies the program took of a database, beside them: "VEQ-VUREZ-copias.lst"
// for "VEQ-VUREZ.MDB", kept as the program keeps its records (RecordFile): replaced only whole,
// so that a kill leaves it as it was or as it is to be.
const QByteArray kCopiesHeader =
    "VEQ: cópias do banco de dados que o programa fez; ele apaga as mais antigas. Não altere "
    "este arquivo.\n";

QString copiesRecordName(const QFileInfo& database) {
    return database.completeBaseName() + QStringLiteral("-copias.lst");
}

// A copy as the record names it: its name beside the database, the file it was (device and
// inode), its size and its content's SHA-256, and the database's access when it was taken: its
// mode, owner and group, and its extended attributes (its ACL among them), so that a restore
// gives them back while the copy itself stays readable by the user alone; and the time its bytes
// were last written (nanoseconds), which a write in place changes. The file, size and time let a
// copy be counted without being read; its bytes decide whether it is still the program's, read
// only when that matters (before copies go, or one serves). A line of a record from before the
// time has none. A copy found changed (its bytes no longer those written) keeps its line, marked
// so, with the file, size and time it was found as: it is not read again while it stays that
// file, and the operator is not told twice. A copy taken once the engine's check found the
// database sound is marked so: its bytes, while they are the ones written, are a sound database.
// A line without the mark (an earlier version took copies without the check) is read through the
// engine before the words name it as the way back, and before pruning counts it or deletes it:
// found sound, it is marked so; found damaged, it is marked as such, and neither counted nor
// deleted nor read again.
struct TakenCopy {
    QString name;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    qint64 size = 0;
    QByteArray digest; // hexadecimal
    FileAccess database;
    qint64 modified = -1;
    bool changed = false;
    bool checked = false;
    bool damaged = false;
};

const QByteArray kChangedMark = "alterada";
const QByteArray kCheckedMark = "conferida";
const QByteArray kDamagedMark = "danificada";

QByteArray lineOf(const TakenCopy& copy) {
    return RecordFile::field(copy.name) + ' ' + QByteArray::number(copy.device) + ' ' +
           QByteArray::number(copy.inode) + ' ' + QByteArray::number(copy.size) + ' ' +
           copy.digest + ' ' + QByteArray::number(copy.database.ownership.mode, 8) + ' ' +
           QByteArray::number(copy.database.ownership.owner) + ' ' +
           QByteArray::number(copy.database.ownership.group) + ' ' +
           win::attributesText(copy.database.attributes) + ' ' + QByteArray::number(copy.modified) +
           (copy.changed ? ' ' + kChangedMark : QByteArray()) +
           (copy.checked ? ' ' + kCheckedMark : QByteArray()) +
           (copy.damaged ? ' ' + kDamagedMark : QByteArray()) + '\n';
}

// A copy as a line's fields record it; none for a line that is not one.
std::optional<TakenCopy> parseLine(const QList<QByteArray>& fields) {
    if (fields.size() < 8 || fields.size() == 9 || fields.size() > 13 || fields[4].size() != 64)
        return std::nullopt;
    // The marks after the time, each at most once and in their order.
    const QList<QByteArray> marks = fields.size() > 10 ? fields.mid(10) : QList<QByteArray>();
    const QList<QByteArray> known = {kChangedMark, kCheckedMark, kDamagedMark};
    qsizetype next = 0;
    for (const QByteArray& mark : marks) {
        next = known.indexOf(mark, next) + 1;
        if (next == 0)
            return std::nullopt;
    }
    TakenCopy copy;
    bool ok[6] = {};
    copy.name = RecordFile::nameOf(fields[0]);
    copy.device = fields[1].toULongLong(&ok[0]);
    copy.inode = fields[2].toULongLong(&ok[1]);
    copy.size = fields[3].toLongLong(&ok[2]);
    copy.digest = fields[4];
    copy.database.ownership.mode = fields[5].toUInt(&ok[3], 8);
    copy.database.ownership.owner = fields[6].toLongLong(&ok[4]);
    copy.database.ownership.group = fields[7].toLongLong(&ok[5]);
    copy.changed = marks.contains(kChangedMark);
    copy.checked = marks.contains(kCheckedMark);
    copy.damaged = marks.contains(kDamagedMark);
    if (fields.size() >= 10) {
        bool known = false;
        copy.modified = fields[9].toLongLong(&known);
        if (!known || !win::parseAttributesText(fields[8], copy.database.attributes))
            return std::nullopt;
    }
    for (const bool good : ok)
        if (!good)
            return std::nullopt;
    if (copy.name.isEmpty() || copy.name.contains(QLatin1Char('/')))
        return std::nullopt;
    return copy;
}

// How the record stands: none yet; the program's; an empty file, as a power cut leaves the
// program's own (replaced, and the operator told); or one the program cannot read as its own (a
// link, a folder, other bytes, one the system refuses), which is never written over: no copy is
// taken while it is there, and the operator is told which file to move.
enum class Record { Missing, Ours, Empty, NotOurs };

RecordFile copiesRecord(const QFileInfo& database) {
    return RecordFile(database.dir().filePath(copiesRecordName(database)), kCopiesHeader);
}

// The copies the record names, in the order they were taken (`read`: the record as read).
Record readCopiesRecord(const QFileInfo& database, std::vector<TakenCopy>& copies,
                        RecordFile::Lines* read = nullptr) {
    RecordFile::Lines lines = copiesRecord(database).read(-1);
    const RecordFile::Lines& record = read ? (*read = std::move(lines)) : lines;
    if (record.state == RecordFile::State::None)
        return Record::Missing;
    if (record.state == RecordFile::State::NotOurs && record.found == RecordFile::Found::File &&
        record.empty)
        return Record::Empty;
    if (record.state != RecordFile::State::Read)
        return Record::NotOurs;
    const RecordFile::Lines& read_ = record;
    for (const QList<QByteArray>& fields : read_.lines)
        if (const std::optional<TakenCopy> copy = parseLine(fields))
            copies.push_back(*copy);
    return Record::Ours;
}

// Replaces the record by one naming `copies`, the one way the program's records are replaced.
Written writeCopiesRecord(const QFileInfo& database, const std::vector<TakenCopy>& copies) {
    QByteArray lines;
    for (const TakenCopy& copy : copies)
        lines += lineOf(copy);
    return copiesRecord(database).replace(lines);
}

// A copy refused because its record cannot be written first (`written`): the file to move named
// as it is (the record's place or the name it is written under), or the system's cause.
[[noreturn]] void recordRefused(const QFileInfo& database, const QString& copyPath,
                                const Written& written) {
    const QString record = copiesRecord(database).path();
    if (!written.taken.isEmpty()) {
        const RecordFile::NotOurs found = RecordFile::notOurs(written.taken);
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("Não foi possível guardar uma cópia do banco de dados em \"%1\": o "
                           "programa anota cada cópia que faz no arquivo \"%2\" antes de fazê-la, "
                           "e %3. %4 e tente de novo.")
                .arg(QDir::toNativeSeparators(copyPath), QDir::toNativeSeparators(record),
                     found.what, found.remedy));
    }
    // A want of room is the folder's, which the copy shares.
    if (win::outOfRoom(written.error))
        copyFailed(copyPath, written.error);
    throw win::RunTimeError(
        win::runTimeErrorOf(written.error),
        QStringLiteral("Não foi possível guardar uma cópia do banco de dados em \"%1\": o "
                       "programa anota cada cópia que faz no arquivo \"%2\" antes de fazê-la, e "
                       "%3. %4 e tente de novo.")
            .arg(QDir::toNativeSeparators(copyPath), QDir::toNativeSeparators(record),
                 win::refusedWrite(record, written.error),
                 win::remedyFor(record, written.error, win::FileAct::Write)))
        .failing({win::FileAct::Write, record, written.error});
}

// A copy refused because the record's place holds what the program cannot read as its record
// (`read`): that file named as it is, why, and what to do.
[[noreturn]] void recordUnreadable(const QFileInfo& database, const QString& copyPath,
                                   const RecordFile::Lines& read) {
    const QString record = copiesRecord(database).path();
    // A refusal of the system's other than a permission has the remedy of its cause; anything
    // else in the record's place goes (or its owner moves it).
    const QString remedy =
        read.state == RecordFile::State::Unreadable && !win::refusesPermission(read.error)
            ? win::remedyFor(record, read.error, win::FileAct::Read)
            : RecordFile::notOurs(record).remedy;
    throw win::RunTimeError(
        win::kPathFileAccessError,
        QStringLiteral("Não foi possível guardar uma cópia do banco de dados em \"%1\": o "
                       "programa anota cada cópia que faz no arquivo \"%2\" antes de fazê-la, e "
                       "não pode ler esse arquivo: %3. %4 e tente de novo.")
            .arg(QDir::toNativeSeparators(copyPath), QDir::toNativeSeparators(record),
                 copiesRecord(database).whyUnread(read), remedy));
}

// Tells the operator that the record of the copies was found empty and began anew with `copy`:
// the copies taken before are kept, neither counted nor deleted.
void tellEmptiedRecord(const QFileInfo& database, const QString& copy) {
    QStringList before;
    for (const BackupName& taken : orderedBackups(database))
        if (taken.name != QFileInfo(copy).fileName())
            before << QStringLiteral("\"%1\"").arg(
                QDir::toNativeSeparators(database.dir().filePath(taken.name)));
    QString words =
        QStringLiteral("O arquivo \"%1\", em que o programa anota as cópias que faz "
                       "do banco de dados, estava vazio, como um desligamento do "
                       "computador enquanto ele era gravado o deixa; o programa começou "
                       "um novo com a cópia \"%2\".")
            .arg(QDir::toNativeSeparators(copiesRecord(database).path()),
                 QDir::toNativeSeparators(copy));
    if (!before.isEmpty())
        words += QStringLiteral("\r\nAs cópias abaixo, de antes, não estão nele: o programa não as "
                                "conta entre as %1 cópias que guarda e nunca as apaga. Confira-as "
                                "e apague as que não servirem.\r\n%2")
                     .arg(kBackupsKept)
                     .arg(before.join(QStringLiteral("\r\n")));
    tellOperator(words);
}

// The SHA-256 of a regular file's bytes (`about`: what it is), never through a link; empty when
// it cannot be read. Read through the engine's file layer: the file may be the database a
// connection holds.
QByteArray digestOfFile(const QString& path, struct stat* about = nullptr) {
    struct stat file {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return {};
    FileDigest digest;
    if (!digest.addFile(path) || digest.size() != qint64(file.st_size))
        return {};
    if (about)
        *about = file;
    return digest.hex();
}

// Why the program no longer counts copies it took, and never deletes them, told once.
enum class NotCounted {
    Changed, // their bytes changed while their size and time stayed (a failing disk)
    Damaged, // an earlier version took them, without the engine's check, of a damaged database
};

// Tells the operator, once, of copies the program took that it no longer counts nor ever deletes,
// and why.
void tellNotCounted(const QStringList& copies, NotCounted why, const QString& folder) {
    QStringList files;
    for (const QString& copy : copies)
        files << QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(copy));
    const bool one = copies.size() == 1;
    QString words;
    if (why == NotCounted::Changed)
        words =
            one ? QStringLiteral(
                      "A cópia do banco de dados abaixo, feita pelo programa, não é mais "
                      "a que ele gravou: o que ela contém mudou, embora o arquivo e o "
                      "tamanho sejam os mesmos (um disco com defeito faz isso, ou outro "
                      "programa gravou sobre ela), e ela pode estar danificada.\r\n%1\r\nO "
                      "programa não a conta mais entre as "
                      "%2 cópias que guarda e não a apaga. Verifique o disco da pasta "
                      "\"%3\" e, se a cópia não servir, apague-a. O programa não avisará "
                      "de novo sobre ela.")
                : QStringLiteral("As cópias do banco de dados abaixo, feitas pelo programa, não "
                                 "são mais as que ele gravou: o que elas contêm mudou, embora os "
                                 "arquivos e os tamanhos sejam os mesmos (um disco com defeito faz "
                                 "isso, ou outro programa gravou sobre elas), e elas podem estar "
                                 "danificadas.\r\n%1\r\nO programa não "
                                 "as conta mais entre as %2 cópias que guarda e não as apaga. "
                                 "Verifique o disco da pasta \"%3\" e apague as que não servirem. "
                                 "O programa não avisará de novo sobre elas.");
    else
        words = one ? QStringLiteral(
                          "A cópia do banco de dados abaixo foi feita por uma versão "
                          "anterior do programa, que não conferia o banco de dados antes de "
                          "copiá-lo, quando ele já estava danificado: ela também está "
                          "danificada, e partes dela não podem ser lidas.\r\n%1\r\nO "
                          "programa não a conta entre as %2 cópias que guarda e não a apaga. "
                          "Se ela não servir, apague-a da pasta \"%3\". O programa não "
                          "avisará de novo sobre ela.")
                    : QStringLiteral(
                          "As cópias do banco de dados abaixo foram feitas por uma versão "
                          "anterior do programa, que não conferia o banco de dados antes de "
                          "copiá-lo, quando ele já estava danificado: elas também estão "
                          "danificadas, e partes delas não podem ser lidas.\r\n%1\r\nO "
                          "programa não as conta entre as %2 cópias que guarda e não as "
                          "apaga. Apague da pasta \"%3\" as que não servirem. O programa não "
                          "avisará de novo sobre elas.");
    tellOperator(words.arg(files.join(QStringLiteral("\r\n")), QString::number(kBackupsKept),
                           QDir::toNativeSeparators(folder)));
}

qint64 modifiedOf(const struct stat& about) {
    return qint64(about.st_mtim.tv_sec) * 1000000000 + about.st_mtim.tv_nsec;
}

// How a copy the record names stands, looked at without being read. Never by its time: a disk
// may keep it to the second, or two seconds, and a file written over within it keeps it.
enum class Standing {
    Gone,   // no file of its size under its name: deleted, or another file, never its bytes
    Same,   // the very file the program wrote (its device and inode), of the same size
    Unsure, // a file of its size under its name, another one (a data folder copied back from a
            // backup or moved to another disk): only its bytes can tell
};

Standing standingOf(const QDir& folder, const TakenCopy& copy) {
    struct stat about {};
    if (::lstat(QFile::encodeName(folder.filePath(copy.name)).constData(), &about) != 0 ||
        !S_ISREG(about.st_mode) || about.st_size != copy.size)
        return Standing::Gone;
    return (unsigned long long)about.st_dev == copy.device &&
                   (unsigned long long)about.st_ino == copy.inode
               ? Standing::Same
               : Standing::Unsure;
}

// The line names the file as it is now (`about`), so that the next count need not read it.
void foundAs(TakenCopy& copy, const struct stat& about) {
    copy.device = (unsigned long long)about.st_dev;
    copy.inode = (unsigned long long)about.st_ino;
    copy.modified = modifiedOf(about);
}

// True when the copy the record names holds, read whole now, the bytes the program wrote; its
// line then names the file as it is now (another file after a folder was copied back).
bool holdsWritten(const QDir& folder, TakenCopy& copy) {
    struct stat about {};
    if (digestOfFile(folder.filePath(copy.name), &about) != copy.digest)
        return false;
    foundAs(copy, about);
    return true;
}

// What the engine's check finds in the copy at `path`, read as it lies (nothing is written beside
// it) with the database's key in either of its forms (a copy taken before the re-key holds the
// older one).
enum class Found {
    Sound,
    Damaged,
    Unopened, // no key opens it: that proves nothing (the key file may have been changed since)
};

Found checkedAsItLies(const QString& path) {
    for (const QString& key : {win::databaseKey(), win::databaseKeyOldForm()}) {
        if (key.isEmpty())
            continue;
        try {
            return db::Database::integrityFaultAsItLies(path, key).isEmpty() ? Found::Sound
                                                                             : Found::Damaged;
        } catch (const db::EngineError& e) {
            if (e.refusal() == db::EngineError::Refusal::Damaged)
                return Found::Damaged;
        }
    }
    return Found::Unopened;
}

// True when the copy a line names, at `path` and holding the bytes written, is of a damaged
// database: found so before, or, taken without the engine's check (by an earlier version), found
// so now. A copy taken after the check is not read.
bool ofDamaged(const TakenCopy& copy, const QString& path) {
    return copy.damaged || (!copy.checked && checkedAsItLies(path) == Found::Damaged);
}

bool sameCopies(const std::vector<TakenCopy>& a, const std::vector<TakenCopy>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lineOf(a[i]) != lineOf(b[i]))
            return false;
    return true;
}

} // namespace

int copyFlushed(const QString& from, const QString& to, QByteArray* digest, bool* reading) {
    bool readingOnly = false;
    bool& fromFailed = reading ? *reading : readingOnly;
    // A source that is not there is told as such, before any copy is made.
    fromFailed = true;
    if (struct stat about{}; ::stat(QFile::encodeName(from).constData(), &about) != 0)
        return errno;
    fromFailed = false;
    const QByteArray target = QFile::encodeName(to);
    const int copy =
        ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (copy < 0)
        return errno;
    FileDigest hash;
    // Read through the engine's file layer: the source may be the database a connection holds.
    int error = db::readThroughEngine(
        from,
        [&](const char* data, qsizetype size) {
            hash.add(data, size);
            return writeBytes(copy, QByteArray::fromRawData(data, size));
        },
        &fromFailed);
    if (error == 0)
        error = flushFile(copy);
    if (::close(copy) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0) {
        ::unlink(target.constData());
        return error;
    }
    if (digest)
        *digest = hash.hex();
    return 0;
}

QStringList databaseBackups(const QString& databasePath) {
    const QFileInfo database(databaseFile(databasePath));
    QStringList paths;
    for (const BackupName& copy : orderedBackups(database))
        paths << database.dir().filePath(copy.name);
    return paths;
}

QStringList takenBackups(const QString& databasePath) {
    const QFileInfo database(databaseFile(databasePath));
    std::vector<TakenCopy> named;
    readCopiesRecord(database, named);
    QStringList paths;
    for (TakenCopy& copy : named)
        if (holdsWritten(database.dir(), copy))
            paths << database.dir().filePath(copy.name);
    return paths;
}

std::optional<FileAccess> takenFrom(const QString& databasePath, const QString& copy,
                                    const QByteArray& digest) {
    const QFileInfo database(databaseFile(databasePath));
    const QFileInfo copied(copy);
    if (copied.absoluteDir() != database.absoluteDir())
        return std::nullopt;
    std::vector<TakenCopy> named;
    readCopiesRecord(database, named);
    for (const TakenCopy& taken : named)
        if (taken.name == copied.fileName() && taken.digest == digest)
            return taken.database;
    return std::nullopt;
}

bool takenOfDamaged(const QString& databasePath, const QString& copy, const QByteArray& digest) {
    const QFileInfo database(databaseFile(databasePath));
    const QFileInfo copied(copy);
    if (copied.absoluteDir() != database.absoluteDir())
        return false;
    std::vector<TakenCopy> named;
    readCopiesRecord(database, named);
    const auto recorded = std::find_if(named.crbegin(), named.crend(), [&](const TakenCopy& taken) {
        return taken.name == copied.fileName() && taken.digest == digest;
    });
    return recorded != named.crend() && ofDamaged(*recorded, copy);
}

std::optional<qint64> recordedSize(const QString& databasePath, const QString& copy) {
    const QFileInfo database(databaseFile(databasePath));
    const QFileInfo copied(copy);
    if (copied.absoluteDir() != database.absoluteDir())
        return std::nullopt;
    std::vector<TakenCopy> named;
    readCopiesRecord(database, named);
    const auto recorded = std::find_if(named.crbegin(), named.crend(), [&](const TakenCopy& taken) {
        return taken.name == copied.fileName();
    });
    if (recorded == named.crend())
        return std::nullopt;
    return recorded->size;
}

QString unrecordedForWantOfTheRecord(const QString& databasePath, bool many) {
    const QFileInfo database(databaseFile(databasePath));
    std::vector<TakenCopy> named;
    RecordFile::Lines read;
    const Record record = readCopiesRecord(database, named, &read);
    if (record != Record::NotOurs && record != Record::Empty)
        return {};
    return (many ? QStringLiteral(" podem ser das que o programa fez, mas ele não pode ler o "
                                  "arquivo \"%1\", em que as anota (%2), e não sabe o que elas "
                                  "contêm")
                 : QStringLiteral(" pode ser uma das que o programa fez, mas ele não pode ler o "
                                  "arquivo \"%1\", em que as anota (%2), e não sabe o que ela "
                                  "contém"))
        .arg(QDir::toNativeSeparators(copiesRecord(database).path()),
             copiesRecord(database).whyUnread(read));
}

CopyBack copyToGoBackTo(const QString& databasePath, const QString& before) {
    const QFileInfo database(databaseFile(databasePath));
    std::vector<TakenCopy> named;
    readCopiesRecord(database, named);
    struct stat about {};
    const QByteArray own = digestOfFile(database.filePath(), &about);
    QStringList copies = databaseBackups(databasePath);
    if (!before.isEmpty())
        copies = copies.mid(0, std::max<qsizetype>(copies.indexOf(before), 0));
    CopyBack back;
    back.database = databasePath;
    for (auto it = copies.crbegin(); it != copies.crend(); ++it) {
        const QString name = QFileInfo(*it).fileName();
        const auto recorded =
            std::find_if(named.crbegin(), named.crend(),
                         [&](const TakenCopy& taken) { return taken.name == name; });
        struct stat file {};
        const qint64 size =
            ::lstat(QFile::encodeName(*it).constData(), &file) == 0 ? qint64(file.st_size) : -1;
        // Read only where the bytes may tell: the database's size, or the size written.
        const bool ownSized = !own.isEmpty() && size == qint64(about.st_size);
        const bool writtenSized = recorded != named.crend() && size == recorded->size;
        const QByteArray digest = ownSized || writtenSized ? digestOfFile(*it) : QByteArray();
        if (ownSized && digest == own)
            back.passed.push_back({*it, PassedOver::SameAsDatabase});
        else if (recorded == named.crend())
            back.passed.push_back({*it, PassedOver::NotRecorded});
        else if (size >= 0 && size < recorded->size)
            back.passed.push_back({*it, PassedOver::CutShort});
        else if (!writtenSized || digest != recorded->digest)
            back.passed.push_back({*it, PassedOver::Changed});
        else if (ofDamaged(*recorded, *it))
            back.passed.push_back({*it, PassedOver::TakenDamaged});
        else {
            back.copy = *it;
            break;
        }
    }
    return back;
}

QString backupDatabase(const QString& databasePath, const QString& key, const QDateTime& now) {
    const QFileInfo database(databaseFile(databasePath));
    const QString copyPath = freeBackupPath(database, now);
    // No copy is made that its record could not name: a file in the record's place that the
    // program cannot read as its own is never written over, and the operator is told which.
    {
        std::vector<TakenCopy> named;
        RecordFile::Lines read;
        if (readCopiesRecord(database, named, &read) == Record::NotOurs)
            recordUnreadable(database, copyPath, read);
    }
    // Written in a folder of the program's own, so that a copy a kill cut short is told from
    // any file of the operator's.
    const WorkFolder work(database.absolutePath(), database.filePath());
    if (!work.isValid())
        copyFailed(copyPath, work.error(), work.failure());
    const QString part = work.filePath(QFileInfo(copyPath).fileName());
    QByteArray digest;
    {
        // In the journal mode it is in: the file copied is left byte for byte as it was.
        auto db = db::Database::openAsItIs(database.filePath(), key);
        // The transaction keeps every other connection from writing the file until the copy is
        // made: the file checked is the file copied.
        db->begin();
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // No copy of a damaged file: it would take a sound copy's place among those kept.
        requireSound(*db, databasePath);
        bool reading = false;
        if (const int error = copyFlushed(database.filePath(), part, &digest, &reading))
            copyFailed(copyPath, error, {}, reading ? database.filePath() : QString());
        db->rollback();
    }

    // The record keeps every line of a copy the program took and did not delete, whatever its
    // file holds now (cut short, changed, gone): only the program's own deletions drop one.
    std::vector<TakenCopy> taken;
    RecordFile::Lines read;
    const Record record = readCopiesRecord(database, taken, &read);
    if (record == Record::NotOurs)
        recordUnreadable(database, copyPath, read);
    // A start that fails again and again copies the same file each time: one copy serves.
    const auto newest = std::find_if(taken.rbegin(), taken.rend(), [&](const TakenCopy& copy) {
        return standingOf(database.dir(), copy) != Standing::Gone;
    });
    if (newest != taken.rend() && newest->digest == digest && holdsWritten(database.dir(), *newest))
        return database.dir().filePath(newest->name);
    // Recorded before it bears its name: a copy of the program's is never left unrecorded. A
    // kill before the rename leaves a line naming a file that is not there, which counts for
    // nothing. A line of an older copy of that name (gone, since the name was free) gives way.
    const QString name = QFileInfo(copyPath).fileName();
    taken.erase(std::remove_if(taken.begin(), taken.end(),
                               [&](const TakenCopy& copy) { return copy.name == name; }),
                taken.end());
    struct stat about {};
    if (::stat(QFile::encodeName(part).constData(), &about) != 0)
        copyFailed(copyPath, errno);
    taken.push_back({name, (unsigned long long)about.st_dev, (unsigned long long)about.st_ino,
                     qint64(about.st_size), digest,
                     win::accessOf(database.filePath()).value_or(FileAccess{}), modifiedOf(about),
                     false, true});
    if (const Written written = writeCopiesRecord(database, taken); !written.ok())
        recordRefused(database, copyPath, written);
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(copyPath).constData()) != 0)
        copyFailed(copyPath, errno);
    // The record a power cut emptied began anew: the copies it named are no longer counted.
    if (record == Record::Empty)
        tellEmptiedRecord(database, copyPath);
    if (const int error = flushFolder(database.absolutePath()))
        throw win::RunTimeError(
            win::kPathFileAccessError,
            QStringLiteral("%1, onde foi gravada a cópia do banco de dados \"%2\": se o "
                           "computador for desligado agora, essa cópia pode se perder. %3 e tente "
                           "de novo.")
                .arg(win::asSentence(win::folderNotConfirmed(database.absolutePath(), error)),
                     QDir::toNativeSeparators(copyPath), win::notConfirmedRemedy(error)));
    return copyPath;
}

void keepNewestBackups(const QString& databasePath, const QString& taken) {
    const QFileInfo database(databaseFile(databasePath));
    const QDir folder = database.dir();
    std::vector<TakenCopy> named;
    if (readCopiesRecord(database, named) != Record::Ours)
        return;
    // The copies that may count: there under their size, and not the very file already found
    // changed or of a damaged database (one made again since, a backup copied back, is read to
    // tell).
    std::vector<std::size_t> copies;
    std::vector<Standing> standings;
    for (std::size_t i = 0; i < named.size(); ++i)
        if (const Standing standing = standingOf(folder, named[i]);
            standing != Standing::Gone &&
            !((named[i].changed || named[i].damaged) && standing == Standing::Same)) {
            copies.push_back(i);
            standings.push_back(standing);
        }
    std::vector<TakenCopy> now = named;
    std::vector<bool> deleted(named.size(), false);
    QStringList changed;
    QStringList damaged;
    // Whether an earlier version's copy (taken without the engine's check) is of a sound
    // database, read through the engine once: its line is marked with what was found. One no key
    // opens proves nothing, and is neither counted nor deleted.
    const auto sound = [&](TakenCopy& copy) {
        const Found found = checkedAsItLies(folder.filePath(copy.name));
        copy.checked = found == Found::Sound;
        copy.damaged = found == Found::Damaged;
        if (copy.damaged)
            damaged << folder.filePath(copy.name);
        return copy.checked;
    };
    if (copies.size() > std::size_t(kBackupsKept)) {
        // More than are kept: the one just taken stays (its bytes were read as it was written,
        // or just now), and the others are read, newest first, and counted only while they hold
        // what the program wrote, until that many are found; the older ones go, each read right
        // before. One whose bytes changed is neither counted nor deleted: its line says so; nor
        // is one of a damaged database.
        const QFileInfo keep(taken);
        const bool takenHere = keep.absoluteDir() == database.absoluteDir();
        std::size_t room = kBackupsKept;
        std::vector<std::size_t> order;
        for (std::size_t k = copies.size(); k-- > 0;) {
            if (takenHere && named[copies[k]].name == keep.fileName() && room == kBackupsKept)
                --room;
            else
                order.push_back(k);
        }
        // Earlier versions' copies counted so far without the engine's check: they are read
        // through it only once a copy is to go for them.
        std::vector<std::size_t> unchecked;
        for (const std::size_t k : order) {
            TakenCopy& copy = now[copies[k]];
            struct stat about {};
            const QByteArray digest = digestOfFile(folder.filePath(copy.name), &about);
            if (digest.isEmpty())
                continue; // not readable now: neither counted nor deleted
            foundAs(copy, about);
            copy.changed = digest != copy.digest;
            if (copy.changed) {
                // The same file and size, other bytes: a failing medium, or a write over it, which
                // the operator is told of (a copy made again under its name is theirs).
                if (standings[k] == Standing::Same)
                    changed << folder.filePath(copy.name);
                continue;
            }
            if (copy.damaged)
                continue;
            // A copy is to go: those counted without the check count only once found sound,
            // and one found otherwise gives its place back.
            if (room == 0) {
                for (const std::size_t i : unchecked)
                    room += sound(now[i]) ? 0 : 1;
                unchecked.clear();
            }
            if (room > 0) {
                --room;
                if (!copy.checked)
                    unchecked.push_back(copies[k]);
                continue;
            }
            // Nor does one go unless found sound: one of a damaged database is the operator's.
            if (!copy.checked && !sound(copy))
                continue;
            deleted[copies[k]] =
                ::unlink(QFile::encodeName(folder.filePath(copy.name)).constData()) == 0;
        }
    }
    if (!changed.isEmpty())
        tellNotCounted(changed, NotCounted::Changed, folder.absolutePath());
    if (!damaged.isEmpty())
        tellNotCounted(damaged, NotCounted::Damaged, folder.absolutePath());
    // The record names what is left: every copy the program took but those it deleted.
    std::vector<TakenCopy> left;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!deleted[i])
            left.push_back(now[i]);
    if (sameCopies(left, named))
        return;
    // Raises nothing (it runs as an operation ends, however it ends, even while a failure
    // unwinds): a record that cannot be written now keeps its lines, and those naming a copy
    // that is gone count for nothing.
    (void)writeCopiesRecord(database, left);
}

} // namespace veq::common
