#pragma once

namespace veq::db {

class Database;

// Raises, as every save of `db` does before it writes (Refusal::Replaced), when the file under its
// name is no longer the one it opened as the program last left it: another file put in its place,
// or an older copy written over it. Takes no lock on the file: a check for work that writes
// elsewhere first.
void requireOwnFile(Database& db);

} // namespace veq::db
