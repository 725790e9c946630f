#pragma once

// The test folder's database keyed as an operator's installation keys it (the key file's bits as
// a raw key), for the benchmarks that start the program as the operator does.

#include "TestProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QFile>

namespace veq::bench {

inline void keyAsInstalled(const test::TestProgramFolder& folder) {
    qunsetenv("VEQ_DATABASE_KEY");
    const QString rawKeyed = folder.databasePath() + QStringLiteral(".raw");
    db::Database::copyWithKey(test::TestProgramFolder::keyedDatabasePath(), test::kTestDatabaseKey,
                              rawKeyed, win::makeDatabaseKey());
    QFile::remove(folder.databasePath());
    QFile::rename(rawKeyed, folder.databasePath());
}

} // namespace veq::bench
