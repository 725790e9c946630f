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

// How a statement is run. The old engine's "fail on error" and "pass-through" options are
// accepted so that callers can state them, but every statement here fails as a whole and raises
// its error: a refused row is never dropped silently.
enum class ExecOption { None = 0, PassThrough = 64, FailOnError = 128 };

// One connection to an encrypted station database.
class Database {
public:
    // Opens an existing file for the program's work, in the engine's rollback journal with full
    // synchronous writes: when a commit returns, the save is in the database file itself, and
    // between transactions nothing beside the file holds anything of it (a journal lives only
    // while a save is in flight). A missing file, a file that is not a database or a wrong key
    // raise EngineError with a clear description; the key itself is never part of it.
    static std::unique_ptr<Database> open(const QString& path, const QString& key);
    // Opens an existing file for reading only: nothing done on this connection can change the
    // file (its journal mode is left as it is).
    static std::unique_ptr<Database> openReadOnly(const QString& path, const QString& key);
    // Opens an existing file for reading it as it lies: without a journal or a log beside it,
    // without locks, and without a byte written to it or beside it. Raises EngineError as open()
    // does.
    static std::unique_ptr<Database> openAsItLies(const QString& path, const QString& key);
    // Opens an existing file for reading and writing in the journal mode it is in, so that the
    // engine reads in what a save cut short left beside it (rolls a journal back, or reads a log
    // in) and nothing else changes: for the start's recovery, on a copy of its own.
    static std::unique_ptr<Database> openAsItIs(const QString& path, const QString& key);
    // Creates a new, empty encrypted file (replacing nothing: the file must not exist).
    static std::unique_ptr<Database> create(const QString& path, const QString& key);
    // Writes a copy of the database at `source` into the new file `target`, encrypted with
    // `targetKey`, its schema version (user_version) included. The source is only read.
    static void copyWithKey(const QString& source, const QString& sourceKey,
                            const QString& target, const QString& targetKey);

    // Whether a connection of another program has the database at `path` open with the engine's
    // log ("-wal") now, asked by the engine's lock on the log's index, looked at without taking
    // it. Only where no connection of this process holds the database: closing a descriptor of a
    // database file drops every lock this process holds on it.
    static bool logInUse(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // Runs one statement with `?` parameters bound by type; returns the rows it changed. A
    // statement that writes, run outside a transaction, is a transaction of its own (begin() and
    // commit(), with their checks).
    int execute(const QString& sql, const Params& params = {}, ExecOption option = ExecOption::None);
    // Runs several statements of a script without parameters (schema creation).
    void executeScript(const QString& sql);
    // Reads the rows of a query into memory.
    Recordset query(const QString& sql, const Params& params = {});
    // Opens a cursor over the rows of a query.
    Cursor cursor(const QString& sql, const Params& params = {});
    // First column of the first row, or a null value when the query gives no row.
    QVariant scalar(const QString& sql, const Params& params = {});

    // Transactions are never nested: begin() inside an open one raises an error. begin() and
    // commit() refuse (EngineError, Refusal::Replaced; the transaction rolled back) when the file
    // under the database's name is no longer the one this connection writes (renamed over or
    // removed), or holds other bytes than the program's last save left (copied over in place):
    // nothing is said saved into a file that no longer bears the name, nor into another file put
    // under it. The program's saves are counted in the file (its application id), so that a
    // change another program makes to its rows is no replacement.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    long long lastInsertRowId() const;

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
    // What the log beside the database at `path` ("-wal"), left by a version of the program that
    // kept its saves there and stopped without closing the database, holds: the saves the engine
    // finished there (commits). The engine reads them into the database when it opens it with the
    // log beside it, frame by frame from the log's beginning, up to the first frame that is not
    // whole; the saves after such a frame (a damaged one, in the middle of the log) it never reads,
    // and it removes the log. A log cut inside a save, or holding only what a save began, holds
    // none; so does a missing, empty or unreadable one. A log whose header the engine does not take
    // (its magic, version, page size or salt damaged) it reads none of: the whole saves of its
    // frames, which check among themselves, count as after the damage. Reads the log alone, without
    // the key (the engine's own checksums).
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
    enum class Journal { Rollback, AsItIs, None };
    void configure(Journal journal);
    // The checks of begin() and commit(): raises when the file under the name is not the one
    // this connection writes, as the program last left it.
    void requireOwnFile();
    // Whether `stmt` writes the file outside a transaction: run as one save (asOneSave()), so that
    // every write passes the checks of begin() and commit().
    bool writesAlone(sqlite3_stmt* stmt) const;
    template <typename Run> int asOneSave(sqlite3_stmt* stmt, Run run);

    sqlite3* handle_ = nullptr;
    QString path_;
    bool inTransaction_ = false;
    // The file this connection writes, as the system names it (device and inode), for the
    // program's count of its saves in it; unset for a connection that does not write.
    struct FileId {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        bool operator<(const FileId& other) const {
            return device != other.device ? device < other.device : inode < other.inode;
        }
    };
    std::optional<FileId> file_;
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
