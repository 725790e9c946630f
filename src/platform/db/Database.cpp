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

// What the system refuses now of the database at `path` and the files the engine keeps beside it
// (its log and the log's index), for writing: the error of the first that refuses, or of their
// folder, where the engine makes them; 0 when none does. Asked without opening them: closing a
// file of the database in this process would drop the locks its connections hold on it.
int refusalBeside(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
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

const char* tiedLayer();

sqlite3* openHandle(const QString& path, int flags) {
    sqlite3* handle = nullptr;
    // A connection that may write begins logs: through the layer that ties each to the file.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags,
                                   (flags & SQLITE_OPEN_READWRITE) ? tiedLayer() : nullptr);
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

namespace {

FileWrites* fileWrites = nullptr;

// The log's size, in pages, at which a commit copies it into the file: the engine's own default.
constexpr int kCheckpointFrames = 1000;

} // namespace

void Database::setFileWrites(FileWrites* writes) {
    fileWrites = writes;
}

// The file layer of the program's writing connections: the system's own ("unix"), every call
// passed through, except that the header of a new log is told to the watcher of the file's writes
// before it is written, and not written when the watcher could not record it. The engine writes
// that header (32 bytes at the start of the "-wal") before the first frame of each new log, so
// no save goes into a log the record does not name. The log files open are kept by name, so that
// the watcher reads them through the engine's own handle.
namespace {

struct LogFile {
    sqlite3_file base;  // its methods: kLogMethods
    sqlite3_file* real; // the system layer's file, right after this one
    char path[512];
};

sqlite3_vfs* systemLayer = nullptr;
std::mutex openLogsMutex;
std::multimap<std::string, sqlite3_file*> openLogs;
// The error number of a header the watcher refused, for the engine's question after the failure.
thread_local int refusedError = 0;
// The file whose refusal that was, with its error, for the error the statement raises.
thread_local std::pair<int, QString> refusedFile;

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<LogFile*>(file)->real;
}

int logClose(sqlite3_file* file) {
    auto* log = reinterpret_cast<LogFile*>(file);
    {
        const std::lock_guard lock(openLogsMutex);
        for (auto [at, end] = openLogs.equal_range(log->path); at != end; ++at)
            if (at->second == log->real) {
                openLogs.erase(at);
                break;
            }
    }
    return log->real->pMethods ? log->real->pMethods->xClose(log->real) : SQLITE_OK;
}
int logRead(sqlite3_file* f, void* into, int count, sqlite3_int64 at) {
    return realOf(f)->pMethods->xRead(realOf(f), into, count, at);
}
int logWrite(sqlite3_file* f, const void* bytes, int count, sqlite3_int64 at) {
    if (at == 0 && count == 32 && fileWrites) {
        auto* log = reinterpret_cast<LogFile*>(f);
        const QString database = QFile::decodeName(log->path).chopped(4); // "-wal"
        if (fileWrites->watches(database))
            if (const int error = fileWrites->logBegins(
                    database, QByteArray(static_cast<const char*>(bytes), count))) {
                refusedFile = {error, fileWrites->recordOf(database)};
                // The engine may read the cause from errno as well as from xGetLastError.
                refusedError = errno = error;
                return SQLITE_IOERR_WRITE;
            }
    }
    return realOf(f)->pMethods->xWrite(realOf(f), bytes, count, at);
}
int logTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int logSync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int logFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int logLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int logUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int logCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int logFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int logSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int logDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int logShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int logShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void logShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int logShmUnmap(sqlite3_file* f, int remove) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), remove);
}
int logFetch(sqlite3_file* f, sqlite3_int64 at, int count, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), at, count, out);
}
int logUnfetch(sqlite3_file* f, sqlite3_int64 at, void* page) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), at, page);
}

const sqlite3_io_methods kLogMethods = {3,
                                        logClose,
                                        logRead,
                                        logWrite,
                                        logTruncate,
                                        logSync,
                                        logFileSize,
                                        logLock,
                                        logUnlock,
                                        logCheckReservedLock,
                                        logFileControl,
                                        logSectorSize,
                                        logDeviceCharacteristics,
                                        logShmMap,
                                        logShmLock,
                                        logShmBarrier,
                                        logShmUnmap,
                                        logFetch,
                                        logUnfetch};

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // Every file but a log is the system layer's own, in the room the engine gave.
    if (!(flags & SQLITE_OPEN_WAL) || !name || std::strlen(name) >= sizeof(LogFile::path))
        return systemLayer->xOpen(systemLayer, name, file, flags, outFlags);
    auto* log = reinterpret_cast<LogFile*>(file);
    log->base.pMethods = nullptr;
    log->real = reinterpret_cast<sqlite3_file*>(log + 1);
    std::strcpy(log->path, name);
    const int rc = systemLayer->xOpen(systemLayer, name, log->real, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    if (!log->real->pMethods || log->real->pMethods->iVersion < 3) {
        if (log->real->pMethods)
            log->real->pMethods->xClose(log->real);
        return systemLayer->xOpen(systemLayer, name, file, flags, outFlags);
    }
    // Known by the file it is, wherever the name given leads.
    if (char* real = ::realpath(name, nullptr)) {
        if (std::strlen(real) < sizeof(LogFile::path))
            std::strcpy(log->path, real);
        std::free(real);
    }
    {
        const std::lock_guard lock(openLogsMutex);
        openLogs.emplace(log->path, log->real);
    }
    log->base.pMethods = &kLogMethods;
    return SQLITE_OK;
}
int layerDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return systemLayer->xDelete(systemLayer, name, syncDir);
}
int layerAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return systemLayer->xAccess(systemLayer, name, flags, out);
}
int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return systemLayer->xFullPathname(systemLayer, name, size, out);
}
void* layerDlOpen(sqlite3_vfs*, const char* name) {
    return systemLayer->xDlOpen(systemLayer, name);
}
void layerDlError(sqlite3_vfs*, int size, char* out) {
    systemLayer->xDlError(systemLayer, size, out);
}
void (*layerDlSym(sqlite3_vfs*, void* handle, const char* name))(void) {
    return systemLayer->xDlSym(systemLayer, handle, name);
}
void layerDlClose(sqlite3_vfs*, void* handle) {
    systemLayer->xDlClose(systemLayer, handle);
}
int layerRandomness(sqlite3_vfs*, int size, char* out) {
    return systemLayer->xRandomness(systemLayer, size, out);
}
int layerSleep(sqlite3_vfs*, int micros) {
    return systemLayer->xSleep(systemLayer, micros);
}
int layerCurrentTime(sqlite3_vfs*, double* out) {
    return systemLayer->xCurrentTime(systemLayer, out);
}
int layerGetLastError(sqlite3_vfs*, int size, char* out) {
    if (const int error = std::exchange(refusedError, 0))
        return error;
    return systemLayer->xGetLastError(systemLayer, size, out);
}
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return systemLayer->xCurrentTimeInt64(systemLayer, out);
}
int layerSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return systemLayer->xSetSystemCall(systemLayer, name, call);
}
sqlite3_syscall_ptr layerGetSystemCall(sqlite3_vfs*, const char* name) {
    return systemLayer->xGetSystemCall(systemLayer, name);
}
const char* layerNextSystemCall(sqlite3_vfs*, const char* name) {
    return systemLayer->xNextSystemCall(systemLayer, name);
}

// The layer's name, registered at its first use (not as the default: reads as they lie do not go
// through it).
const char* tiedLayer() {
    static sqlite3_vfs layer = [] {
        sqlite3_initialize();
        systemLayer = sqlite3_vfs_find("unix");
        sqlite3_vfs made{};
        if (!systemLayer)
            return made;
        made.iVersion = 3;
        made.szOsFile = int(sizeof(LogFile)) + systemLayer->szOsFile;
        made.mxPathname = systemLayer->mxPathname;
        made.zName = "veq-log";
        made.xOpen = layerOpen;
        made.xDelete = layerDelete;
        made.xAccess = layerAccess;
        made.xFullPathname = layerFullPathname;
        made.xDlOpen = layerDlOpen;
        made.xDlError = layerDlError;
        made.xDlSym = layerDlSym;
        made.xDlClose = layerDlClose;
        made.xRandomness = layerRandomness;
        made.xSleep = layerSleep;
        made.xCurrentTime = layerCurrentTime;
        made.xGetLastError = layerGetLastError;
        made.xCurrentTimeInt64 = layerCurrentTimeInt64;
        made.xSetSystemCall = layerSetSystemCall;
        made.xGetSystemCall = layerGetSystemCall;
        made.xNextSystemCall = layerNextSystemCall;
        return made;
    }();
    static const bool registered = layer.xOpen && sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    return registered ? layer.zName : nullptr;
}

} // namespace

bool Database::logOpenHere(const QString& wal) {
    const std::string name = QFile::encodeName(QFileInfo(wal).canonicalFilePath()).toStdString();
    const std::lock_guard lock(openLogsMutex);
    return !name.empty() && openLogs.count(name) > 0;
}

bool Database::logInUse(const QString& path) {
    if (logOpenHere(path + QStringLiteral("-wal")))
        return true;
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

bool Database::readOpenLog(const QString& wal, qint64 at, char* into, qint64 count) {
    const std::string name = QFile::encodeName(QFileInfo(wal).canonicalFilePath()).toStdString();
    const std::lock_guard lock(openLogsMutex);
    const auto found = openLogs.find(name);
    if (name.empty() || found == openLogs.end())
        return false;
    sqlite3_file* file = found->second;
    return file->pMethods->xRead(file, into, int(count), at) == SQLITE_OK;
}

Database::Database(sqlite3* handle, QString path) : handle_(handle), path_(std::move(path)) {}

Database::~Database() {
    if (inTransaction_)
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The file's last connection copies the log into it as it closes. Unmarked (the record could
    // not be written), it closes all the same: a kill inside that copy leaves a file the record
    // does not tie the log to, and the next start keeps the log whole instead of reading it in.
    const bool watched = watched_ && fileWrites;
    if (watched)
        (void)fileWrites->writing(path_);
    sqlite3_close_v2(handle_);
    if (watched)
        fileWrites->written(path_);
}

int Database::logCommitted(void* self, sqlite3* handle, const char* schema, int frames) {
    auto* db = static_cast<Database*>(self);
    // As the engine's own automatic checkpoint does, once the mark of it is kept.
    if (frames < kCheckpointFrames || !fileWrites)
        return SQLITE_OK;
    if (fileWrites->writing(db->path_) == 0)
        sqlite3_wal_checkpoint_v2(handle, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    fileWrites->written(db->path_);
    return SQLITE_OK;
}

void Database::checkpoint() {
    const bool watched = watched_ && fileWrites;
    if (watched)
        if (const int error = fileWrites->writing(path_)) {
            fileWrites->written(path_);
            // Not marked, not run: the file is left as the record names it.
            throw EngineError(kCannotOpenDatabase,
                              QStringLiteral("The record beside '%1' could not be written before "
                                             "the log was copied into it.")
                                  .arg(path_))
                .at({}, {}, refusalOfSystemError(error))
                .failingIn(EngineError::FailedCall::Write)
                .withSystemError(error);
        }
    try {
        query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
        if (watched)
            fileWrites->written(path_);
        throw;
    }
    if (watched)
        fileWrites->written(path_);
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

namespace {
// Whether the engine could open the log beside the file (or the log's index) only for reading,
// the file itself writable: refused an open for writing, it opens them for reading and tells it
// only at the connection's first write, every write after it refused alike. Asked by taking the
// write lock, without waiting for another connection that holds it (which the log lets write).
bool logOnlyReadable(sqlite3* handle) {
    if (sqlite3_db_readonly(handle, "main") != 0)
        return false;
    sqlite3_busy_timeout(handle, 0);
    const int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    return (rc & 0xff) == SQLITE_READONLY;
}
} // namespace

std::unique_ptr<Database> Database::open(const QString& path, const QString& key) {
    // A connection that could only read its log is opened again once (a disk that failed one
    // open); a second that can only read is refused, with what the system refuses now.
    for (int attempt = 0;; ++attempt) {
        std::unique_ptr<Database> db(
            new Database(openWithKey(path, key, SQLITE_OPEN_READWRITE), path));
        db->configure();
        if (!logOnlyReadable(db->handle_)) {
            db->logReopened_ = attempt > 0;
            return db;
        }
        if (attempt > 0) {
            const int error = refusalBeside(path);
            throw EngineError(kCannotOpenDatabase,
                              QStringLiteral("The log beside the database file '%1' could be "
                                             "opened only for reading.")
                                  .arg(path))
                .at({}, {}, refusalOfSystemError(error))
                .failingIn(EngineError::FailedCall::Other)
                .withSystemError(error);
        }
    }
}

std::unique_ptr<Database> Database::openReadOnly(const QString& path, const QString& key) {
    std::unique_ptr<Database> db(new Database(openWithKey(path, key, SQLITE_OPEN_READONLY), path));
    db->configure(false);
    return db;
}

std::unique_ptr<Database> Database::openAsItLies(const QString& path, const QString& key) {
    std::unique_ptr<Database> db(
        new Database(openWithKey(path, key, SQLITE_OPEN_READONLY, true), path));
    db->configure(false);
    return db;
}

std::unique_ptr<Database> Database::openAsItIs(const QString& path, const QString& key) {
    std::unique_ptr<Database> db(new Database(openWithKey(path, key, SQLITE_OPEN_READWRITE), path));
    db->configure(true, false);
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

int Database::copyFileAsItLies(const QString& source, const QString& target, bool* reading) {
    bool readingOnly = false;
    bool& fromFailed = reading ? *reading : readingOnly;
    // A source that is not there is told as such, before any copy is made.
    fromFailed = true;
    if (struct stat about{}; ::stat(QFile::encodeName(source).constData(), &about) != 0)
        return errno;
    const QByteArray copyName = QFile::encodeName(target);
    const int out =
        ::open(copyName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        fromFailed = false;
        return errno;
    }
    int error = readThroughEngine(
        source,
        [out](const char* data, qsizetype length) {
            for (const char* left = data; left < data + length;) {
                const ssize_t n = ::write(out, left, size_t(data + length - left));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return n < 0 ? errno : EIO;
                left += n;
            }
            return 0;
        },
        &fromFailed);
    if (::close(out) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        ::unlink(copyName.constData());
    return error;
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& key) {
    if (QFileInfo::exists(path))
        throw EngineError(kCannotOpenDatabase,
                          QStringLiteral("The database file '%1' already exists.").arg(path));
    sqlite3* handle = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    applyKey(handle, key);
    std::unique_ptr<Database> db(new Database(handle, path));
    db->configure();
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

void Database::configure(bool writable, bool switchToLog) {
    const int shown =
        sqlite3_create_function(handle_, "SHOWN_TEXT", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                nullptr, &shownText, nullptr, nullptr);
    if (shown != SQLITE_OK)
        raise(shown, QStringLiteral("SHOWN_TEXT"));
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
    // The engine writes the file itself only in a checkpoint and in the switch to the log: the
    // watcher is told of each.
    watched_ = writable && fileWrites && fileWrites->watches(path_);
    if (watched_)
        sqlite3_wal_hook(handle_, &Database::logCommitted, this);
    if (watched_ && switchToLog &&
        scalar(QStringLiteral("PRAGMA journal_mode"))
            .toString()
            .compare(QLatin1String("wal"), Qt::CaseInsensitive)) {
        fileWrites->writing(path_);
        try {
            executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        } catch (...) {
            fileWrites->written(path_);
            throw;
        }
        fileWrites->written(path_);
    }
    // A connection that only switched the file to its log opens the log at its next read; one
    // closed before that (the program's own, at Sair) leaves the log beside the file. Read once
    // now, so that the last connection to close folds the log in and removes it.
    executeScript(writable && switchToLog
                      ? QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; "
                                       "SELECT count(*) FROM sqlite_master;")
                      : QStringLiteral("PRAGMA foreign_keys = ON;"));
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
    // As at an open: a file there that the engine could not open (its log, the log's index).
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
    // The record refused the log's beginning: its cause is the record's, not the database's.
    if (const auto [refused, file] = std::exchange(refusedFile, {});
        refused != 0 && refused == systemError)
        error.refusedBy(file);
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
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        raise(sqlite3_extended_errcode(handle_), sql);
    return sqlite3_changes(handle_);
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
}

void Database::commit() {
    if (!inTransaction_)
        throw EngineError(3034, QStringLiteral("Commit without an open transaction."));
    executeScript(QStringLiteral("COMMIT"));
    inTransaction_ = false;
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
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    // A failed run is reset by the next bind(), after the engine's message has been read.
    if (rc != SQLITE_DONE)
        db_.raise(sqlite3_extended_errcode(db_.handle_), sql_);
    const int changed = sqlite3_changes(db_.handle_);
    sqlite3_reset(stmt_);
    return changed;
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
