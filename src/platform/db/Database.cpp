#include "platform/db/Database.h"

#include "platform/db/EngineFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace veq::db {

namespace {

// Where a failed statement wrote: what it did, the table after INSERT INTO / UPDATE / DELETE
// FROM, and the columns the engine names in a NOT NULL, CHECK or UNIQUE refusal ("...failed:
// TABLE.COLUMN, TABLE.COLUMN").
struct WrittenPlace {
    EngineError::Statement statement = EngineError::Statement::Other;
    QString table;
    QStringList columns;
};

WrittenPlace writtenPlace(const QString& sql, const QString& engineMessage) {
    using Statement = EngineError::Statement;
    WrittenPlace place;
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(?:(INSERT)(?:\\s+OR\\s+\\w+)?\\s+INTO|(UPDATE)(?:\\s+OR\\s+\\w+)?|"
                       "(DELETE)\\s+FROM)\\s+\\\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch written = statement.match(sql);
    if (written.hasMatch()) {
        place.statement = !written.captured(1).isEmpty()   ? Statement::Insert
                          : !written.captured(2).isEmpty() ? Statement::Update
                                                           : Statement::Delete;
        place.table = written.captured(4);
    }
    static const QRegularExpression failed(QStringLiteral("failed: (.*)$"));
    const QRegularExpressionMatch refused = failed.match(engineMessage);
    if (!refused.hasMatch())
        return place;
    static const QRegularExpression named(QStringLiteral("(\\w+)\\.(\\w+)"));
    for (auto it = named.globalMatch(refused.captured(1)); it.hasNext();) {
        const QRegularExpressionMatch column = it.next();
        place.table = column.captured(1);
        place.columns << column.captured(2);
    }
    if (place.columns.isEmpty()) {
        // A CHECK names its constraint, or only its table; the checks of ours are named after
        // their columns.
        static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (\\w+)"));
        const QRegularExpressionMatch checked = check.match(engineMessage);
        if (checked.hasMatch() &&
            checked.captured(1).compare(place.table, Qt::CaseInsensitive) != 0)
            place.columns << checked.captured(1);
    }
    return place;
}

constexpr int kBusyTimeoutMs = 5000;

QString messageOf(sqlite3* handle) {
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
}

// The refusal a system error stands for; Other for one that names none. Every cause the words
// for the system's errors tell apart has its kind here, so that the engine's refusal reaches them
// with it: the room (the disk, the user's quota, a file grown past what the medium takes), a
// permission, a read-only medium, a failing device, a file, folder or medium not there.
EngineError::Refusal refusalOfSystemError(int error) {
    using Refusal = EngineError::Refusal;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Refusal::DiskFull;
    case EACCES:
    case EPERM:
        return Refusal::NoPermission;
    case EROFS:
        return Refusal::ReadOnly;
    case EIO:
        return Refusal::DiskFailure;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
        return Refusal::NotThere;
    default:
        return Refusal::Other;
    }
}

// The engine's kept error where it names nothing of a file that is there: none, or "not found".
bool notFoundOrNone(int error) {
    return error == 0 || error == ENOENT || error == ENOTDIR;
}

// Whether `error` names the cause of a failed call on a file. A file not found does not: the
// engine, refused the open of a file for writing, tries it for reading without making it, and
// that second open's "not found" is what it keeps.
bool namesCause(int error) {
    return error != ENOENT && error != ENOTDIR &&
           refusalOfSystemError(error) != EngineError::Refusal::Other;
}

// The error the file of the schema `schema` ("main", or copyWithKey()'s attachment "copia") kept
// when its last call failed; 0 when none did.
int fileError(sqlite3* handle, const char* schema) {
    int error = 0;
    if (sqlite3_file_control(handle, schema, SQLITE_FCNTL_LAST_ERRNO, &error) != SQLITE_OK)
        return 0;
    return error;
}

// The system's error behind a failed read or write of a file: the connection's last one, unless
// it names no cause; then the one the failing file kept when its call failed (the connection's is
// read from the process after the call, and later calls may have changed it). The files are the
// connection's own and copyWithKey()'s attachment. 0 when none is known.
int systemErrorOf(sqlite3* handle) {
    if (!handle)
        return 0;
    if (const int error = sqlite3_system_errno(handle); namesCause(error))
        return error;
    for (const char* schema : {"copia", "main"})
        if (const int error = fileError(handle, schema); namesCause(error))
            return error;
    return sqlite3_system_errno(handle);
}

EngineError::Refusal refusalOfFailedCall(sqlite3* handle) {
    return refusalOfSystemError(systemErrorOf(handle));
}

// What kept the engine from reading or writing the file, from its result code and, for a failed
// system call, the system's own error.
EngineError::Refusal refusalOf(sqlite3* handle, int code) {
    using Refusal = EngineError::Refusal;
    switch (code & 0xff) {
    case SQLITE_FULL:
        return Refusal::DiskFull;
    case SQLITE_READONLY:
        return Refusal::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Refusal::NoPermission;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Refusal::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: // a page that no longer decrypts, once the first one did
        return Refusal::Damaged;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return refusalOfFailedCall(handle);
    default:
        return Refusal::Other;
    }
}

// The call on the file that failed, from the engine's extended result code.
EngineError::FailedCall failedCallOf(int code) {
    using Call = EngineError::FailedCall;
    switch (code) {
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ:
        return Call::Read;
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_DELETE:
        return Call::Write;
    default:
        return (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN ? Call::Other
                                                                                 : Call::Unknown;
    }
}

// What the system refuses now of a file made in `folder`: its permission to write, or, where every
// entry for files (inode) on its disk is taken while bytes are left, no room (ENOSPC, as the
// system told the engine's open that made it); 0 when nothing does.
int refusalToMake(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    if (::access(name.constData(), W_OK) != 0)
        return errno;
    return fileEntriesTaken(folder) ? ENOSPC : 0;
}

// What the system refuses now of the database at `path` and the journal the engine makes beside
// it for each save, for writing: the error of the first that refuses, or of their folder, where
// the engine makes the journal; 0 when none does. Asked without opening them: closing a file of
// the database in this process would drop the locks its connections hold on it.
int refusalBeside(const QString& path) {
    for (const char* suffix : {"", "-journal"}) {
        const QByteArray name = QFile::encodeName(path + QLatin1String(suffix));
        if (::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0)
            return errno;
    }
    return refusalToMake(QFileInfo(path).absolutePath());
}

// A call on the file that failed at an open is a read, whatever call the engine names (it names
// some only as a failed call): an open reads the file's header and its schema, and writes nothing.
[[noreturn]] void refuseOpening(sqlite3* handle, int code, const QString& path) {
    const QString why = messageOf(handle);
    EngineError::Refusal refusal = refusalOf(handle, code);
    int systemError = systemErrorOf(handle);
    // A refused open of a file that is there (the database, or the files the engine makes beside
    // it): the "not found" the engine kept is its second try's, not the cause.
    if ((code & 0xff) == SQLITE_CANTOPEN && notFoundOrNone(systemError) &&
        QFileInfo::exists(path)) {
        systemError = refusalBeside(path);
        refusal = refusalOfSystemError(systemError);
    }
    // A first page the disk failed to give reads as one no key opens: the disk is told, not the
    // key.
    const int fileFailure = handle ? fileError(handle, "main") : 0;
    sqlite3_close_v2(handle);
    if ((code & 0xff) == SQLITE_NOTADB &&
        refusalOfSystemError(fileFailure) != EngineError::Refusal::Other)
        throw EngineError(kCannotOpenDatabase,
                          QStringLiteral("Cannot open the database file '%1': %2").arg(path, why))
            .at({}, {}, refusalOfSystemError(fileFailure))
            .failingIn(EngineError::FailedCall::Read)
            .withSystemError(fileFailure);
    if ((code & 0xff) == SQLITE_NOTADB) // the very first page: a wrong key looks the same
        throw EngineError(kWrongKey,
                          QStringLiteral("The database file '%1' could not be read: the key is "
                                         "wrong or the file is not a station database.")
                              .arg(path))
            .at({}, {}, EngineError::Refusal::WrongKey);
    throw EngineError(refusal == EngineError::Refusal::Damaged ? kDamagedDatabase
                                                               : kCannotOpenDatabase,
                      QStringLiteral("Cannot open the database file '%1': %2").arg(path, why))
        .at({}, {}, refusal)
        .failingIn(failedCallOf(code) == EngineError::FailedCall::Other
                       ? EngineError::FailedCall::Read
                       : failedCallOf(code))
        .withSystemError(systemError);
}

sqlite3* openHandle(const QString& path, int flags) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK)
        refuseOpening(handle, rc, path);
    return handle;
}

void applyKey(sqlite3* handle, const QString& key) {
    const QByteArray bytes = key.toUtf8();
    sqlite3_key(handle, bytes.constData(), bytes.size());
}

class Statement {
public:
    Statement(sqlite3* handle, const QString& sql) {
        rc_ = sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int bindAll(sqlite3_stmt* stmt, const Params& params) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size()))
        return SQLITE_RANGE;
    for (int i = 0; i < expected; ++i) {
        const Param& p = params[static_cast<size_t>(i)];
        int rc = SQLITE_OK;
        switch (p.kind()) {
        case Param::Kind::Null:
            rc = sqlite3_bind_null(stmt, i + 1);
            break;
        case Param::Kind::Text: {
            const QByteArray utf8 = p.text().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            break;
        }
        case Param::Kind::Integer:
            rc = sqlite3_bind_int64(stmt, i + 1, p.integer());
            break;
        case Param::Kind::Decimal:
            rc = sqlite3_bind_double(stmt, i + 1, p.decimal());
            break;
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

QVariant columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

bool isDeletion(const QString& sql) {
    return sql.trimmed().startsWith(QStringLiteral("DELETE"), Qt::CaseInsensitive);
}

} // namespace

bool Database::logInUse(const QString& path) {
    const int fd = ::open(QFile::encodeName(path + QStringLiteral("-shm")).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Every connection holds a shared lock on the index's byte past its eight locks (120 + 8)
    // while it is open: a write lock there would conflict with it.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 128;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

Database::Database(sqlite3* handle, QString path) : handle_(handle), path_(std::move(path)) {}

namespace {

// The program's count of its own saves in each file its connections write (its application id,
// which no other program changes), shared by every connection of this process to that file, and
// the number of those connections: a file no connection of ours holds any longer is forgotten,
// since the system may give its inode to another file.
struct SaveCount {
    long long saves = 0;
    int connections = 0;
};
std::mutex saveCountsMutex;
std::map<std::pair<unsigned long long, unsigned long long>, SaveCount> saveCounts;

// The file at `path` now, as the system names it; none when nothing is there.
std::optional<std::pair<unsigned long long, unsigned long long>> fileAt(const QString& path) {
    struct stat about {};
    if (::stat(QFile::encodeName(path).constData(), &about) != 0)
        return std::nullopt;
    return std::pair<unsigned long long, unsigned long long>(about.st_dev, about.st_ino);
}

// The count kept in the file: the application id, as an unsigned number of 32 bits.
constexpr long long kSaveCountSpan = 1LL << 32;

} // namespace

Database::~Database() {
    if (inTransaction_)
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle_);
    if (file_) {
        const std::lock_guard lock(saveCountsMutex);
        const auto found = saveCounts.find({file_->device, file_->inode});
        if (found != saveCounts.end() && --found->second.connections <= 0)
            saveCounts.erase(found);
    }
}

namespace {
// `immutable`: the file is read as it lies, without locks, logs or their index files.
sqlite3* openWithKey(const QString& path, const QString& key, int flags, bool immutable = false) {
    if (!QFileInfo::exists(path))
        throw EngineError(kCannotOpenDatabase,
                          QStringLiteral("The database file '%1' does not exist.").arg(path));
    sqlite3* handle = nullptr;
    if (immutable) {
        const QByteArray uri =
            "file:" + QFileInfo(path).absoluteFilePath().toUtf8().toPercentEncoding("/") +
            "?immutable=1";
        const int rc = sqlite3_open_v2(uri.constData(), &handle, flags | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK)
            refuseOpening(handle, rc, path);
    } else {
        handle = openHandle(path, flags);
    }
    sqlite3_extended_result_codes(handle, 1);
    // The key check is the first read: it waits for a lock another connection holds, as every
    // later statement does.
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    applyKey(handle, key);
    const int rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                nullptr);
    if (rc != SQLITE_OK)
        refuseOpening(handle, sqlite3_extended_errcode(handle), path);
    return handle;
}
} // namespace

std::unique_ptr<Database> Database::open(const QString& path, const QString& key) {
    std::unique_ptr<Database> db(new Database(openWithKey(path, key, SQLITE_OPEN_READWRITE), path));
    db->configure(Journal::Rollback);
    return db;
}

std::unique_ptr<Database> Database::openReadOnly(const QString& path, const QString& key) {
    std::unique_ptr<Database> db(new Database(openWithKey(path, key, SQLITE_OPEN_READONLY), path));
    db->configure(Journal::None);
    return db;
}

std::unique_ptr<Database> Database::openAsItLies(const QString& path, const QString& key) {
    std::unique_ptr<Database> db(
        new Database(openWithKey(path, key, SQLITE_OPEN_READONLY, true), path));
    db->configure(Journal::None);
    return db;
}

std::unique_ptr<Database> Database::openAsItIs(const QString& path, const QString& key) {
    std::unique_ptr<Database> db(new Database(openWithKey(path, key, SQLITE_OPEN_READWRITE), path));
    db->configure(Journal::AsItIs);
    return db;
}

void Database::copyWithKey(const QString& source, const QString& sourceKey, const QString& target,
                           const QString& targetKey) {
    if (QFileInfo::exists(target))
        throw EngineError(kCannotOpenDatabase,
                          QStringLiteral("The database file '%1' already exists.").arg(target));
    // The source is the main database and the copy an attached one; read-write here only so
    // that the attachment can be written.
    Database db(openWithKey(source, sourceKey, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), source);
    sqlite3_extended_result_codes(db.handle_, 1);
    const int version = db.userVersion();
    try {
        db.execute(QStringLiteral("ATTACH DATABASE ? AS copia KEY ?"), {target, targetKey});
    } catch (EngineError& e) {
        // The copy that could not be made: its own error, or what its folder refuses now (the
        // engine keeps its second try's "not found", and the source is not the file refused).
        if (e.failedCall() != EngineError::FailedCall::Unknown) {
            int error = sqlite3_system_errno(db.handle_);
            if (notFoundOrNone(error))
                error = refusalToMake(QFileInfo(target).absolutePath());
            e.at(e.table(), {}, refusalOfSystemError(error))
                .failingIn(EngineError::FailedCall::Write)
                .withSystemError(error);
        }
        throw;
    }
    try {
        db.scalar(QStringLiteral("SELECT sqlcipher_export('copia')"));
    } catch (EngineError& e) {
        // The export reports a failed read or write as a plain error, with the engine's words
        // for it: what kept it from the file is found from them and from the files.
        if (e.refusal() == EngineError::Refusal::Other) {
            e.at(e.table(), e.column(),
                 e.description().contains(QLatin1String(sqlite3_errstr(SQLITE_FULL)))
                     ? EngineError::Refusal::DiskFull
                     : refusalOfFailedCall(db.handle_));
            if (e.description().contains(QLatin1String(sqlite3_errstr(SQLITE_IOERR))))
                e.failingIn(EngineError::FailedCall::Other);
        }
        // The file whose call failed tells the act: the source is only read, the copy written.
        if (const int error = fileError(db.handle_, "main"); error != 0)
            e.failingIn(EngineError::FailedCall::Read).withSystemError(error);
        else if (const int copyError = fileError(db.handle_, "copia"); copyError != 0)
            e.failingIn(EngineError::FailedCall::Write).withSystemError(copyError);
        // A file of the copy's own (its journal) refused: the connection's error tells the cause.
        else if (e.systemError() == 0 && e.refusal() != EngineError::Refusal::Other)
            e.withSystemError(systemErrorOf(db.handle_));
        throw;
    }
    db.executeScript(QStringLiteral("PRAGMA copia.user_version = %1").arg(version));
    db.execute(QStringLiteral("DETACH DATABASE copia"));
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& key) {
    if (QFileInfo::exists(path))
        throw EngineError(kCannotOpenDatabase,
                          QStringLiteral("The database file '%1' already exists.").arg(path));
    sqlite3* handle = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    applyKey(handle, key);
    std::unique_ptr<Database> db(new Database(handle, path));
    db->configure(Journal::Rollback);
    return db;
}

void Database::interrupt() { sqlite3_interrupt(handle_); }

QString Database::integrityFault(Check check) {
    // The quick check walks every page of every tree, the free list and the overflow chains, and
    // each page is decrypted and its HMAC checked as it is read: a changed byte anywhere (a
    // failing disk) makes its page unreadable, which the walk reports. The full integrity check
    // adds only the comparison of every index with its table, which finds faults of the engine's
    // own writing, not of the disk, at the cost of a sort per index.
    try {
        const QString verdict =
            scalar(check == Check::Full ? QStringLiteral("PRAGMA integrity_check(1)")
                                        : QStringLiteral("PRAGMA quick_check(1)"))
                .toString();
        if (verdict == QLatin1String("ok"))
            return {};
        // A page the engine could not get because the read of the file failed ("unable to get
        // the page. error code=266") is the disk's failure, not the file's: the file may be
        // whole, and nothing tells it is damaged.
        static const QRegularExpression failedRead(QStringLiteral("error code=(\\d+)"));
        if (const QRegularExpressionMatch read = failedRead.match(verdict);
            read.hasMatch() && (read.captured(1).toInt() & 0xff) == SQLITE_IOERR)
            throw EngineError(
                kCannotOpenDatabase,
                QStringLiteral("The database file '%1' could not be read: %2").arg(path_, verdict))
                .at({}, {}, EngineError::Refusal::DiskFailure);
        return verdict;
    } catch (const EngineError& e) {
        if (e.refusal() != EngineError::Refusal::Damaged)
            throw;
        return e.description();
    }
}

int Database::userVersion() {
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

std::optional<int> Database::plainFileUserVersion(const QString& path) {
    // The file format's header: a fixed text, then at offset 60 the user version as a 4-byte
    // big-endian integer.
    static constexpr char kMagic[] = "SQLite format 3";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return std::nullopt;
    const auto byte = [&](int i) { return quint32(quint8(header.at(i))); };
    return int(byte(60) << 24 | byte(61) << 16 | byte(62) << 8 | byte(63));
}

int Database::storedUserVersion(const QString& path, const QString& key) {
    return openAsItLies(path, key)->userVersion();
}

QString Database::integrityFaultAsItLies(const QString& path, const QString& key) {
    return openAsItLies(path, key)->integrityFault();
}

namespace {

// The engine's checksum of the log: pairs of 32-bit words, of the byte order the log's header
// names, summed into the running pair `sum`.
void addLogChecksum(const QByteArray& bytes, bool bigEndian, quint32 sum[2]) {
    const auto word = [&](qsizetype at) {
        const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return bigEndian ? quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3]
                         : quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0];
    };
    for (qsizetype at = 0; at + 8 <= bytes.size(); at += 8) {
        sum[0] += word(at) + sum[1];
        sum[1] += word(at + 4) + sum[0];
    }
}

quint32 bigEndianAt(const QByteArray& bytes, qsizetype at) {
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

} // namespace

namespace {

// The saves of a log's frames of `pageSize` bytes each, checked in the byte order `bigEndian`
// against `salt` and a running checksum that starts from the header's (`headerChecks`: the engine
// reads the frames, while each is whole). A frame's checksum goes on from the one the frame before
// it carries: a frame whole after a damaged one still checks from there, whereas frames of an
// earlier use of the log carry another salt.
Database::LogSaves savesOfFrames(const QByteArray& log, quint32 pageSize, bool bigEndian,
                                 const QByteArray& salt, bool headerChecks) {
    Database::LogSaves saves;
    bool engineReads = headerChecks;
    quint32 before[2] = {bigEndianAt(log, 24), bigEndianAt(log, 28)};
    const qsizetype frameSize = 24 + qsizetype(pageSize);
    for (qsizetype at = 32; at + frameSize <= log.size(); at += frameSize) {
        const QByteArray frame = QByteArray::fromRawData(log.constData() + at, frameSize);
        quint32 checked[2] = {before[0], before[1]};
        addLogChecksum(frame.left(8), bigEndian, checked);
        addLogChecksum(frame.mid(24), bigEndian, checked);
        const bool whole = bigEndianAt(frame, 0) != 0 && frame.mid(8, 8) == salt &&
                           checked[0] == bigEndianAt(frame, 16) &&
                           checked[1] == bigEndianAt(frame, 20);
        before[0] = bigEndianAt(frame, 16);
        before[1] = bigEndianAt(frame, 20);
        engineReads = engineReads && whole;
        if (!whole || bigEndianAt(frame, 4) == 0)
            continue;
        if (engineReads)
            ++saves.read;
        else
            ++saves.afterDamage;
    }
    return saves;
}

} // namespace

Database::LogSaves Database::savesInLog(const QString& path) {
    // The log as the engine reads it when it opens the database: a header (its byte order, page
    // size, salt and checksum), then frames of a page each, valid while each carries the header's
    // salt and the running checksum; the frame that ends a save names the database's size after it.
    QByteArray log;
    if (readThroughEngine(path + QStringLiteral("-wal"), [&log](const char* data, qsizetype size) {
            log.append(data, size);
            return 0;
        }) != 0)
        return {};
    if (log.size() < 32)
        return {};
    const quint32 magic = bigEndianAt(log, 0);
    const quint32 pageSize = bigEndianAt(log, 8);
    const auto validSize = [](quint32 size) {
        return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
    };
    const bool bigEndian = magic & 1;
    quint32 sum[2] = {0, 0};
    addLogChecksum(log.left(24), bigEndian, sum);
    if ((magic & 0xfffffffe) == 0x377f0682 && bigEndianAt(log, 4) == 3007000 &&
        validSize(pageSize) && sum[0] == bigEndianAt(log, 24) && sum[1] == bigEndianAt(log, 28))
        return savesOfFrames(log, pageSize, bigEndian, log.mid(16, 8), true);
    // A header the engine does not take (its magic, version, page size or salt changed): it reads
    // none of the log. Its frames may still check among themselves, carrying the salt of the first
    // frame, in the byte order and of the page size they were written with; those are the saves
    // only the log holds.
    LogSaves saves;
    for (quint32 size = 512; size <= 65536; size *= 2) {
        if (log.size() < 32 + 24 + qsizetype(size))
            break;
        const QByteArray salt = log.mid(32 + 8, 8);
        for (const bool order : {true, false}) {
            const LogSaves found = savesOfFrames(log, size, order, salt, false);
            if (found.afterDamage > saves.afterDamage)
                saves = found;
        }
    }
    return saves;
}

bool Database::logHoldsSavedChanges(const QString& path) {
    return savesInLog(path).read > 0;
}

void Database::setUserVersion(int version) {
    executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

namespace {

// SHOWN_TEXT(x): the stored value as a screen shows it inside a text the query composes: an
// empty text for a missing value (NULL or the word older files kept for one), else the value.
void shownText(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_value* stored = args[0];
    if (sqlite3_value_type(stored) == SQLITE_NULL) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    if (sqlite3_value_type(stored) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
        if (isMissingWord(QString::fromUtf8(text, sqlite3_value_bytes(stored)))) {
            sqlite3_result_text(context, "", 0, SQLITE_STATIC);
            return;
        }
    }
    sqlite3_result_value(context, stored);
}

} // namespace

void Database::configure(Journal journal) {
    const int shown =
        sqlite3_create_function(handle_, "SHOWN_TEXT", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                nullptr, &shownText, nullptr, nullptr);
    if (shown != SQLITE_OK)
        raise(shown, QStringLiteral("SHOWN_TEXT"));
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
    // The rollback journal with full synchronous writes: a commit that returned is in the file
    // itself, and between saves the file alone is the whole database (a copy of it is complete).
    // A file an earlier version kept in its write-ahead log is switched once, the log emptied into
    // it by the engine (the start reads in what a crash left there first).
    executeScript(journal == Journal::Rollback
                      ? QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; "
                                       "PRAGMA synchronous = FULL;")
                      : QStringLiteral("PRAGMA foreign_keys = ON;"));
    if (journal == Journal::None)
        return;
    const auto id = fileAt(path_);
    if (!id)
        return;
    const long long saves = scalar(QStringLiteral("PRAGMA application_id")).toLongLong();
    const std::lock_guard lock(saveCountsMutex);
    SaveCount& count = saveCounts[*id];
    // The first connection of ours to the file takes its count as it is; a later one finds the
    // count the others left, unless the file was copied over in place meanwhile.
    if (count.connections == 0)
        count.saves = saves;
    ++count.connections;
    file_ = FileId{id->first, id->second};
}

void Database::raise(int code, const QString& sql) const {
    const QString engineMessage = messageOf(handle_);
    const WrittenPlace place = writtenPlace(sql, engineMessage);
    using Refusal = EngineError::Refusal;
    const auto placed = [&](EngineError error, Refusal refusal = Refusal::Other,
                            int systemError = 0) {
        error.at(place.table, {}, refusal);
        error.naming(place.columns).during(place.statement).failingIn(failedCallOf(code));
        return error.withSystemError(systemError);
    };
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        throw placed(EngineError(kDuplicateKey,
                                 QStringLiteral("The row would duplicate a value in a unique "
                                                "index or PRIMARY KEY (%1).")
                                     .arg(engineMessage)));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        if (isDeletion(sql))
            throw placed(EngineError(kRowHasDependants,
                                     QStringLiteral("The row cannot be deleted: other rows depend "
                                                    "on it (COLUMN REFERENCE constraint).")));
        throw placed(EngineError(kNoMasterRow,
                                 QStringLiteral("The row has no master row (FOREIGN KEY "
                                                "constraint).")));
    default:
        break;
    }
    Refusal refusal = refusalOf(handle_, code);
    int systemError = systemErrorOf(handle_);
    // As at an open: a file there that the engine could not open (its journal).
    if ((code & 0xff) == SQLITE_CANTOPEN && notFoundOrNone(systemError) &&
        QFileInfo::exists(path_)) {
        systemError = refusalBeside(path_);
        refusal = refusalOfSystemError(systemError);
    }
    if (code == SQLITE_CONSTRAINT_NOTNULL)
        refusal = Refusal::MissingValue;
    else if (code == SQLITE_CONSTRAINT_CHECK)
        refusal = Refusal::InvalidValue;
    EngineError error(
        kUnexpectedEngineError,
        QStringLiteral("Unexpected engine error %1: %2").arg(code).arg(engineMessage));
    throw placed(std::move(error), refusal,
                 refusal != Refusal::MissingValue && refusal != Refusal::InvalidValue &&
                         (refusal != Refusal::Other ||
                          failedCallOf(code) != EngineError::FailedCall::Unknown)
                     ? systemError
                     : 0);
}

int Database::execute(const QString& sql, const Params& params, ExecOption) {
    Statement stmt(handle_, sql);
    if (stmt.prepareResult() != SQLITE_OK)
        raise(stmt.prepareResult(), sql);
    if (const int rc = bindAll(stmt.get(), params); rc != SQLITE_OK) {
        if (rc == SQLITE_RANGE)
            throw EngineError(kUnexpectedEngineError,
                              QStringLiteral("Wrong number of parameters for a statement."));
        raise(rc, sql);
    }
    return asOneSave(stmt.get(), [&] {
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            raise(sqlite3_extended_errcode(handle_), sql);
        return sqlite3_changes(handle_);
    });
}

void Database::executeScript(const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        raise(sqlite3_extended_errcode(handle_), sql);
}

Cursor Database::cursor(const QString& sql, const Params& params) {
    sqlite3_stmt* stmt = nullptr;
    if (const int rc = sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &stmt, nullptr);
        rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        raise(rc, sql);
    }
    Cursor cursor(*this, stmt, sql);
    if (const int rc = bindAll(stmt, params); rc != SQLITE_OK) {
        if (rc == SQLITE_RANGE)
            throw EngineError(kUnexpectedEngineError,
                              QStringLiteral("Wrong number of parameters for a query."));
        raise(rc, sql);
    }
    return cursor;
}

Recordset Database::query(const QString& sql, const Params& params) {
    Cursor rows = cursor(sql, params);
    const int columnCount = static_cast<int>(rows.columnNames().size());
    std::vector<std::vector<QVariant>> values;
    while (rows.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c)
            row.push_back(rows.value(c));
        values.push_back(std::move(row));
    }
    return Recordset(rows.columnNames(), std::move(values));
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Recordset rs = query(sql, params);
    if (rs.isEmpty() || rs.fieldCount() == 0)
        return QVariant();
    return rs.field(0).value();
}

void Database::begin() {
    if (inTransaction_)
        throw EngineError(3003, QStringLiteral("A transaction is already open on this connection."));
    executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    inTransaction_ = true;
    try {
        requireOwnFile();
    } catch (...) {
        rollback();
        throw;
    }
}

void Database::commit() {
    if (!inTransaction_)
        throw EngineError(3034, QStringLiteral("Commit without an open transaction."));
    qint32 counted = 0;
    if (file_) {
        try {
            requireOwnFile();
            const std::lock_guard lock(saveCountsMutex);
            counted = qint32(quint32(saveCounts[{file_->device, file_->inode}].saves) + 1u);
        } catch (...) {
            rollback();
            throw;
        }
        executeScript(QStringLiteral("PRAGMA application_id = %1").arg(counted));
    }
    executeScript(QStringLiteral("COMMIT"));
    inTransaction_ = false;
    if (file_) {
        const std::lock_guard lock(saveCountsMutex);
        saveCounts[{file_->device, file_->inode}].saves = counted;
    }
}

void Database::requireOwnFile() {
    if (!file_)
        return;
    const auto now = fileAt(path_);
    bool own = now && now->first == file_->device && now->second == file_->inode;
    if (own) {
        const long long saves = scalar(QStringLiteral("PRAGMA application_id")).toLongLong();
        const std::lock_guard lock(saveCountsMutex);
        own = saves == saveCounts[{file_->device, file_->inode}].saves;
    }
    if (!own)
        throw EngineError(kCannotOpenDatabase,
                          QStringLiteral("The database file '%1' was replaced or removed while "
                                         "the program had it open.")
                              .arg(path_))
            .at({}, {}, EngineError::Refusal::Replaced);
}

bool Database::writesAlone(sqlite3_stmt* stmt) const {
    // The engine's own word on whether a transaction is open: one begun by a script counts too.
    return file_ && sqlite3_get_autocommit(handle_) != 0 && !sqlite3_stmt_readonly(stmt);
}

template <typename Run> int Database::asOneSave(sqlite3_stmt* stmt, Run run) {
    if (!writesAlone(stmt))
        return run();
    begin();
    int changed = 0;
    try {
        changed = run();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    return changed;
}

void Database::rollback() {
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Cursor::Cursor(Database& db, sqlite3_stmt* stmt, QString sql)
    : db_(&db), stmt_(stmt), sql_(std::move(sql)) {
    const int count = sqlite3_column_count(stmt_);
    for (int c = 0; c < count; ++c)
        columns_ << QString::fromUtf8(sqlite3_column_name(stmt_, c));
}

Cursor::Cursor(Cursor&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), sql_(std::move(other.sql_)),
      columns_(std::move(other.columns_)) {}

Cursor::~Cursor() { sqlite3_finalize(stmt_); }

int Cursor::indexOf(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Cursor::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        db_->raise(sqlite3_extended_errcode(db_->handle_), sql_);
    return false;
}

RawValue Cursor::raw(int column) const {
    RawValue v;
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        v.type = RawValue::Type::Integer;
        v.integer = sqlite3_column_int64(stmt_, column);
        break;
    case SQLITE_FLOAT:
        v.type = RawValue::Type::Real;
        v.real = sqlite3_column_double(stmt_, column);
        break;
    default: {
        v.type = RawValue::Type::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        v.utf8 = QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
        break;
    }
    }
    return v;
}

QVariant Cursor::value(int column) const { return columnValue(stmt_, column); }

long long Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle_); }

Database::ChangeMark Database::changeMark() {
    // The engine counts the rows this connection changes, and numbers the commits of the others.
    return {sqlite3_total_changes(handle_),
            scalar(QStringLiteral("PRAGMA data_version")).toLongLong()};
}

namespace {
int refuseCommit(void*) { return 1; }
} // namespace

void Database::failCommitsForTesting(bool fail) {
    sqlite3_commit_hook(handle_, fail ? &refuseCommit : nullptr, nullptr);
}

PreparedStatement::PreparedStatement(Database& db, const QString& sql) : db_(db), sql_(sql) {
    const int rc = sqlite3_prepare_v2(db_.handle_, sql.toUtf8().constData(), -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        db_.raise(rc, sql_);
    }
}

PreparedStatement::~PreparedStatement() { sqlite3_finalize(stmt_); }

void PreparedStatement::bind(const Params& params) {
    sqlite3_reset(stmt_);
    if (const int rc = bindAll(stmt_, params); rc != SQLITE_OK) {
        if (rc == SQLITE_RANGE)
            throw EngineError(kUnexpectedEngineError,
                              QStringLiteral("Wrong number of parameters for a statement."));
        db_.raise(rc, sql_);
    }
}

int PreparedStatement::execute(const Params& params) {
    bind(params);
    return db_.asOneSave(stmt_, [&] {
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        }
        // A failed run is reset by the next bind(), after the engine's message has been read.
        if (rc != SQLITE_DONE)
            db_.raise(sqlite3_extended_errcode(db_.handle_), sql_);
        const int changed = sqlite3_changes(db_.handle_);
        sqlite3_reset(stmt_);
        return changed;
    });
}

bool PreparedStatement::hasRow(const Params& params) {
    bind(params);
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        db_.raise(sqlite3_extended_errcode(db_.handle_), sql_);
    sqlite3_reset(stmt_);
    return rc == SQLITE_ROW;
}

Recordset PreparedStatement::query(const Params& params) {
    bind(params);
    const int columnCount = sqlite3_column_count(stmt_);
    QStringList columns;
    for (int c = 0; c < columnCount; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(stmt_, c));
    std::vector<std::vector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c)
            row.push_back(columnValue(stmt_, c));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        db_.raise(sqlite3_extended_errcode(db_.handle_), sql_);
    sqlite3_reset(stmt_);
    return Recordset(std::move(columns), std::move(rows));
}

TransactionGuard::~TransactionGuard() {
    if (!done_)
        db_.rollback();
}

void TransactionGuard::commit() {
    db_.commit();
    done_ = true;
}

} // namespace veq::db
