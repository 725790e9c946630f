#pragma once

#include "common/StatementKey.h"

namespace veq::db {
class Database;
}

namespace veq::reg {

// Deletes one whole statement: its rows in every table of a statement, in the registry's
// deletion order (EMPRS last), in one transaction. A table without rows of the statement is no
// error; a row that cannot be deleted fails the whole deletion, which the error routine reports
// and which is rolled back, so that either every row of the statement is gone or none is.
// Returns true when the deletion was committed; then the statement store tells every window that
// holds the statement. Rows of other statements are never touched.
bool excluirDeclaracao(db::Database& db, const common::StatementKey& key);

} // namespace veq::reg
