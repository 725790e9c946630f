#pragma once

#include "platform/win/SystemError.h"

#include <QString>
#include <optional>

namespace veq::db {
class Database;
class EngineError;
} // namespace veq::db

namespace veq::common {

struct CopyBack;

// Where the dated copies of the station database at `databasePath` are, and how the operator
// goes back to the newest one that may serve (only a copy the program took whose bytes, read now,
// are the ones it wrote, never one holding the damaged file's own bytes, such as the copy it was
// restored from), the newer ones named for what they are; or that none may.
QString copiesAdvice(const QString& databasePath);

// "a cópia \"X\"" or "as cópias \"X\", \"Y\" e \"Z\"", for words about dated copies.
QString copiesNamed(const QStringList& copies);

// Why the copies passed over on the way back cannot serve, by cause ("a cópia \"X\" tem o mesmo
// conteúdo que ele; as cópias \"Y\" e \"Z\" não são mais as que o programa gravou"); empty when
// none was passed over.
QString passedOverWords(const CopyBack& back);

// The copies passed over on the way back, newest first: those to move aside with the database
// for the start to offer the one that may serve.
QStringList passedOverCopies(const CopyBack& back);

// The message for a station database found damaged: the file, and the way back to a copy.
QString damagedDatabaseMessage(const QString& databasePath);

// The words for an engine's refusal during `act` on a database in `folder`: the program's own
// explanation when it gave one, else what the refusal means and what to do (win::
// databaseRefusalText(), win::databaseRemedy()), as a cause within a sentence the caller ends. The
// engine's number and its English text stay out of them (they are for support).
QString engineFailureText(const db::EngineError& error, win::FileAct act, const QString& folder);

// The words for a station database the disk failed to read (EIO): the disk, never damage, and
// not to replace the file by a copy; as a cause within a sentence ("não foi possível X: %1"), and
// as a message of its own with what to do.
QString diskFailureText(const QString& databasePath);
QString diskFailureMessage(const QString& databasePath);

// Raises db::EngineError, refused as damaged and explained by damagedDatabaseMessage() for
// `databasePath` (the database as the operator names it; `db`'s own file when empty), when the
// engine's check finds a fault in the file `db` reads: nothing (a dated copy, an import, an
// upgrade, a re-key) builds on a damaged file, and the start opens none. Reads every page of the
// file and compares every index with its table (the engine's full integrity check). A read the disk
// failed raises db::EngineError (Refusal::DiskFailure) explained by diskFailureMessage().
void requireSound(db::Database& db, const QString& databasePath = {});

} // namespace veq::common
