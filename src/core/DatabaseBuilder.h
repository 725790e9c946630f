#pragma once

#include <QString>

namespace veq::core {

// The schema version the shipped database carries (PRAGMA user_version). Raise it with every
// change of the station tables: an operator's database of a lower version is then carried over
// into a fresh copy of the template at the next start.
// 2: the date and time checks are named after their columns.
// 3: a time keeps the seconds a file brought ('HH:mm:ss').
inline constexpr int kSchemaVersion = 3;

// Creates the shipped database at `path`, the template of every operator's database: every
// table of the schema and the lookup rows of `dataDir`/lookups, stamped with kSchemaVersion.
// It holds no statement and is not encrypted (each operator's copy is keyed with a key of its
// own). Throws on any failure.
void buildDatabase(const QString& path, const QString& dataDir);

} // namespace veq::core
