#pragma once

#include "common/DatabaseReplacement.h"
#include "common/OwnFiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <vector>

namespace veq::common {

// How many dated copies the program took of a database stay beside it once an operation that
// took one has ended, whether it succeeded or failed.
inline constexpr int kBackupsKept = 5;

// Keeps a dated copy of the station database at `databasePath` beside it, before an operation
// that empties or replaces it, and returns the copy's path. The copy is consistent even while
// other connections have the file open: the write-ahead log is folded in first and no
// checkpoint can change the file while it is checked and copied. Only a database the engine's
// check finds sound is copied: a damaged one raises db::EngineError (requireSound()), and no
// copy is made nor any recorded. It is written beside under a name of its
// own (in a folder of the program's own), flushed to the medium, recorded in the record of the
// copies the program took (by name, identity and content, with the database's mode, owner,
// group and extended attributes, its ACL among them) and only then given its dated name; a folder
// the disk does not confirm then is told (win::RunTimeError), before any operation goes on. When
// the database is byte for byte the newest copy the program took, no copy is made and that copy's
// path is returned. No copy is ever deleted here. A failure raises win::RunTimeError or
// db::EngineError and leaves the database and the copies as they were.
QString backupDatabase(const QString& databasePath, const QString& key,
                       const QDateTime& now = QDateTime::currentDateTime());

// Once an operation that took the copy `taken` has ended: deletes the copies the program took
// that are older than its newest kBackupsKept, never `taken`. Only a copy the record names and
// that holds the bytes the program wrote is counted or deleted: while no more than kBackupsKept
// are there, none is read (one that is still the file the program wrote, of its size and write
// time, is counted as it is); beyond, `taken` is counted and the others are read, newest first,
// until kBackupsKept are found that hold those bytes, and the older ones go, each read right
// before. A copy whose bytes changed is never deleted and no longer counted, and the record keeps
// it as one the program took, found changed (it is not read again while it stays that file);
// where its size and time stayed (a failing medium) the operator is told of it once
// (setOperatorNotice()). A copy an earlier version took without the engine's check counts, and
// goes, only once the engine finds it sound, read as it lies when a copy is to go and never
// again (its line is marked so); one it finds damaged is never counted nor deleted, its line
// says so, and the operator is told of it once. The record forgets only the copies deleted here.
// A file of the operator's that merely bears a copy's name is never touched. Raises nothing: what
// cannot be deleted stays.
void keepNewestBackups(const QString& databasePath, const QString& taken);

// The dated copies of that database in the order they were taken, oldest first: every file that
// bears a copy's name, whoever made it (the ones offered to take a missing database's place).
QStringList databaseBackups(const QString& databasePath);

// The copies the program took of that database and that are still as it wrote them, oldest
// first.
QStringList takenBackups(const QString& databasePath);

// The access the database had when the program took `copy` of it (mode, owner, group, extended
// attributes and ACL), when `copy` is a copy the program took and `digest` (SHA-256 of what was
// read of it) is what it wrote; none otherwise.
std::optional<FileAccess> takenFrom(const QString& databasePath, const QString& copy,
                                    const QByteArray& digest);

// True when `copy` is a copy the program took, `digest` (SHA-256 of what was read of it) is what
// it wrote, and the database was damaged already when it was taken: an earlier version took
// copies without the engine's check, and such a copy is read through the engine now, as it lies
// (a copy taken after the check is not read).
bool takenOfDamaged(const QString& databasePath, const QString& copy, const QByteArray& digest);

// The size the program wrote `copy` with, when the record of the copies names it as one the
// program took (whatever it holds now); none otherwise.
std::optional<qint64> recordedSize(const QString& databasePath, const QString& copy);

// Why a dated copy is passed over on the way back to one that may serve.
enum class PassedOver {
    SameAsDatabase, // it holds the database's own bytes (the copy it was restored from)
    Changed,        // taken by the program, it no longer holds the bytes the program wrote
    CutShort,       // taken by the program, it is shorter than the program wrote it
    NotRecorded,    // not one the program took (or recorded): nothing tells what it holds
    TakenDamaged,   // as the program wrote it, but of a database already damaged then (an
                    // earlier version took copies without checking the database first)
};

struct PassedCopy {
    QString path;
    PassedOver why;
};

// The copy a database goes back to, and the newer ones passed over on the way, newest first.
struct CopyBack {
    QString copy; // empty when no copy may serve
    std::vector<PassedCopy> passed;
    QString database; // the database's path, as asked
};

// When the program cannot read its record of the copies of the database at `databasePath` (a file
// not its own in the record's place, an empty one, one the system refuses): what it says of a
// copy the record does not name, after "essa cópia" or "a cópia X" (`many`: "as cópias X e Y"):
// that it may be one the program took, but the record, named with why it cannot be read, does
// not tell. Empty when the record is read, or there is none.
QString unrecordedForWantOfTheRecord(const QString& databasePath, bool many = false);

// The newest dated copy of the database at `databasePath`, among those older than `before` (all
// when empty), that may take its place: one the program took whose bytes, read now, are the ones
// it wrote (its recorded size and SHA-256), of a database found sound (checked when the copy was
// taken, or, for an earlier version's copy, by the engine once pruning read it, or now), and
// that does not hold the database's own bytes (when the database is there: a damaged file
// restored from a copy is that copy's bytes). Reads the database and the copies it looks at,
// newest first, only until one serves (a copy whose size is not the one written is not read):
// for the words about a damaged or missing database, never on an ordinary start.
CopyBack copyToGoBackTo(const QString& databasePath, const QString& before = {});

// Copies the file `from` into the new file `to` (readable and writable by its owner only) and
// flushes it to the medium: 0, or the system's error number (what was written of `to` is then
// removed). `digest`, when given, receives the SHA-256 of the bytes copied; `reading`, when
// given, whether the error was the opening or the reading of `from` (else of `to`).
int copyFlushed(const QString& from, const QString& to, QByteArray* digest = nullptr,
                bool* reading = nullptr);

// True when the disk of `folder` has no room left for `bytes` more (a little margin besides):
// a copy that failed there failed for want of room, whatever code the engine gave.
bool lacksRoomFor(const QString& folder, qint64 bytes);

// True when a write of `bytes` into `folder` failed for want of room: the engine or the system
// said so, or, whatever code they gave, the disk has no room for it now (what the failed write
// left is gone by then, so the room is measured).
bool failedForWantOfRoom(const std::exception& error, const QString& folder, qint64 bytes);
// The system's error number a failure carries (the engine's refusal of a file, a call on a file
// the program raised); 0 when it carries none.
int systemErrorOf(const std::exception& error);

} // namespace veq::common
