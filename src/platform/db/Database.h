#pragma once

#include "platform/db/EngineError.h"
#include "platform/db/Param.h"
#include "platform/db/Recordset.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace veq::db {

class Database;

// A value of a cursor's current row as the engine holds it, read without a copy. A blob reads as
// text, as in a Recordset; the text stays valid until the cursor moves.
struct RawValue {
    enum class Type { Null, Integer, Real, Text };
    Type type = Type::Null;
    long long integer = 0;
    double real = 0;
    QByteArrayView utf8;
};

// The rows of a query read one at a time, forward only, without keeping them: for readers that
// go once through many rows. Raises EngineError as Database::query does.
class Cursor {
public:
    ~Cursor();
    Cursor(Cursor&& other) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    Cursor& operator=(Cursor&&) = delete;

    const QStringList& columnNames() const { return columns_; }
    // Index of a column by name, ignoring case; -1 when there is none.
    int indexOf(const QString& name) const;
    // Moves to the next row; false after the last.
    bool next();
    RawValue raw(int column) const;
    // The value as a Recordset holds it.
    QVariant value(int column) const;

private:
    friend class Database;
    Cursor(Database& db, sqlite3_stmt* stmt, QString sql);

    Database* db_;
    sqlite3_stmt* stmt_;
    QString sql_;
    QStringList columns_;
};

// What the program keeps of the writes the engine makes into a database file itself: the log's
// pages copied into the file (a checkpoint, in a commit that fills the log or in the close of the
// file's last connection) and the file's switch to the log. A connection to a file that
// `watches()` names tells `writing()` before each such act and `written()` once it ended, however
// it ended: a kill between the two leaves the mark of the act under way. `writing()` returns the
// system's error number when the mark could not be kept (0 when kept): the checkpoint is then not
// run (left for later, or refused with that cause). `logBegins()` is told the header of each new
// log of the file (its 32 bytes, the engine's identity of that log) before the engine writes it:
// an error number refuses the write, and the save that was to begin the log fails with it.
// Called on the connection's thread, never throwing.
class FileWrites {
public:
    virtual ~FileWrites() = default;
    virtual bool watches(const QString& path) = 0;
    virtual int logBegins(const QString& path, const QByteArray& header) = 0;
    // The file logBegins() writes for the database at `path`, named by the refusal it causes.
    virtual QString recordOf(const QString& path) const = 0;
    virtual int writing(const QString& path) = 0;
    virtual void written(const QString& path) = 0;
};

// How a statement is run. The old engine's "fail on error" and "pass-through" options are
// accepted so that callers can state them, but every statement here fails as a whole and raises
// its error: a refused row is never dropped silently.
enum class ExecOption { None = 0, PassThrough = 64, FailOnError = 128 };

// One connection to an encrypted station database.
class Database {
public:
    // Opens an existing file. A missing file, a file that is not a database or a wrong key
    // raise EngineError with a clear description; the key itself is never part of it.
    static std::unique_ptr<Database> open(const QString& path, const QString& key);
    // Opens an existing file for reading only: nothing done on this connection can change the
    // file (its journal mode is left as it is).
    static std::unique_ptr<Database> openReadOnly(const QString& path, const QString& key);
    // Opens an existing file for reading it as it lies: without the log beside it, without locks,
    // and without a byte written to it or beside it (not even the engine's log files are made).
    // Raises EngineError as open() does.
    static std::unique_ptr<Database> openAsItLies(const QString& path, const QString& key);
    // Opens an existing file for reading and writing in the journal mode it is in (open()
    // switches it to the write-ahead log): a connection that only reads it leaves it byte for
    // byte as it was.
    static std::unique_ptr<Database> openAsItIs(const QString& path, const QString& key);
    // Creates a new, empty encrypted file (replacing nothing: the file must not exist).
    static std::unique_ptr<Database> create(const QString& path, const QString& key);
    // Writes a copy of the database at `source` into the new file `target`, encrypted with
    // `targetKey`, its schema version (user_version) included. The source is only read.
    static void copyWithKey(const QString& source, const QString& sourceKey,
                            const QString& target, const QString& targetKey);
    // Copies the database file at `source`, byte for byte as it lies, into the new file `target`,
    // reading it through the engine's own file layer: a connection this process holds to it keeps
    // its locks (a plain open and close of the file would drop them, and another process would
    // then take that connection's log for its own to fold in and remove). 0, or the system's
    // error number when it cannot be read (`reading` set) or the copy made or written (what was
    // written of `target` is then removed).
    static int copyFileAsItLies(const QString& source, const QString& target, bool* reading);

    // The one watcher of the writes above, for every connection opened after it is set (none:
    // no connection tells them).
    static void setFileWrites(FileWrites* writes);
    // Whether a connection of this process has the log `wal` open, and its bytes read through that
    // connection's own handle (no descriptor of the program's own opened and closed beside it):
    // false when none has it open or fewer than `count` bytes are there at `at`.
    static bool logOpenHere(const QString& wal);
    static bool readOpenLog(const QString& wal, qint64 at, char* into, qint64 count);
    // Whether a connection (of this process, or of another program) has the database at `path`
    // open with its log now: such a log is no crash's, and is read as it is. Asked of another
    // program by the engine's lock on its log's index, looked at without taking it; only where
    // no connection of this process holds the database (a descriptor of the index closed here
    // would drop this process's locks on it).
    static bool logInUse(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    // open() found the log beside the file opened only for reading (the disk refused its open
    // for writing) and opened the connection again, which can write.
    bool logReopened() const { return logReopened_; }

    // Runs one statement with `?` parameters bound by type; returns the rows it changed.
    int execute(const QString& sql, const Params& params = {}, ExecOption option = ExecOption::None);
    // Runs several statements of a script without parameters (schema creation).
    void executeScript(const QString& sql);
    // Reads the rows of a query into memory.
    Recordset query(const QString& sql, const Params& params = {});
    // Opens a cursor over the rows of a query.
    Cursor cursor(const QString& sql, const Params& params = {});
    // First column of the first row, or a null value when the query gives no row.
    QVariant scalar(const QString& sql, const Params& params = {});

    // Transactions are never nested: begin() inside an open one raises an error.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    long long lastInsertRowId() const;

    // Copies every page of the log into the file and starts the log again (a checkpoint), told to
    // the watcher of the file's writes as the engine's own checkpoints are.
    void checkpoint();

    // What is stored, as far as this connection can tell without reading it: another mark after
    // any row this connection wrote and any commit of another connection (in this program or
    // another). A window that keeps the mark of its last read knows when to read again.
    struct ChangeMark {
        long long own = 0;
        long long others = 0;
        bool operator==(const ChangeMark&) const = default;
    };
    ChangeMark changeMark();

    // Makes every later commit on this connection fail and roll back, as a full disk makes the
    // last write of a commit fail: lets tests show that nothing of a refused commit stays.
    void failCommitsForTesting(bool fail);
    // Makes the statement running on this connection end soon with an error; the one call that
    // may come from another thread.
    void interrupt();
    // The first fault the engine's quick integrity check finds in the file (a page that cannot
    // be read or decrypted, a damaged tree); empty when it finds none. Reads every page. A read
    // of the file the system failed (a failing disk) is no fault of the file: it raises
    // EngineError (Refusal::DiskFailure), as any other refusal but damage does.
    // `Check::Full` adds the comparison of every index with its table (a sort per index), which
    // a log of another file read into this one fails first.
    enum class Check { Quick, Full };
    QString integrityFault(Check check = Check::Quick);
    // The schema version stored in the file (PRAGMA user_version).
    int userVersion();
    // The same version read from the header of a plain (unencrypted) database file that no
    // connection writes, without opening it: opening would read and parse the whole schema.
    // None when the file is missing, unreadable or not a plain SQLite file.
    static std::optional<int> plainFileUserVersion(const QString& path);
    // The schema version of an existing encrypted file, read as the file lies (without a log
    // beside it) and without writing anything: not even the engine's log files are made beside
    // it. Raises EngineError as open() does.
    static int storedUserVersion(const QString& path, const QString& key);
    // integrityFault() of an existing encrypted file read as it lies, the way storedUserVersion()
    // reads it: nothing is written to it or beside it. Raises EngineError as open() does.
    static QString integrityFaultAsItLies(const QString& path, const QString& key);
    // What the log beside the database at `path` ("-wal"), left by a program that stopped
    // without closing the database, holds: the saves the engine finished there (commits). The
    // engine reads them into the database when it opens it with the log beside it, frame by frame
    // from the log's beginning, up to the first frame that is not whole; the saves after such a
    // frame (a damaged one, in the middle of the log) it never reads, and it removes the log. A
    // log cut inside a save, or holding only what a save began, holds none; so does a missing,
    // empty or unreadable one. A log whose header the engine does not take (its magic, version,
    // page size or salt damaged) it reads none of: the whole saves of its frames, which check among
    // themselves, count as after the damage. Reads the log alone, without the key (the engine's
    // own checksums).
    struct LogSaves {
        int read = 0;        // the saves the engine reads
        int afterDamage = 0; // whole saves after a frame that is not whole, which it does not
        bool damaged() const { return afterDamage > 0; }
    };
    static LogSaves savesInLog(const QString& path);
    // Whether the engine reads at least one save from that log.
    static bool logHoldsSavedChanges(const QString& path);
    void setUserVersion(int version);

private:
    friend class PreparedStatement;
    friend class Cursor;
    Database(sqlite3* handle, QString path);
    [[noreturn]] void raise(int code, const QString& sql) const;
    void configure(bool writable = true, bool switchToLog = true);
    static int logCommitted(void* self, sqlite3* handle, const char* schema, int frames);

    sqlite3* handle_ = nullptr;
    // The file's writes are told (FileWrites).
    bool watched_ = false;
    QString path_;
    bool inTransaction_ = false;
    bool logReopened_ = false;
};

// A statement prepared once and run many times with new parameters: bulk work (the import, the
// carry-over, a report's detail rows) compiles its SQL once instead of once per row. Lives no
// longer than its connection.
class PreparedStatement {
public:
    PreparedStatement(Database& db, const QString& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Runs it with these parameters; returns the rows it changed. Raises as Database::execute.
    int execute(const Params& params);
    // True when the query gives at least one row.
    bool hasRow(const Params& params);
    // Reads the rows of the query with these parameters into memory. Raises as Database::query.
    Recordset query(const Params& params);

private:
    void bind(const Params& params);

    Database& db_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Rolls the connection's transaction back unless commit() was called.
class TransactionGuard {
public:
    explicit TransactionGuard(Database& db) : db_(db) { db_.begin(); }
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();

private:
    Database& db_;
    bool done_ = false;
};

} // namespace veq::db
