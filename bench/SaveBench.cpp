// Saves one by one into the operator's database through the program's connection (each save its
// own transaction, written through to the file itself with the rollback journal, and checked to be
// written into the file the program opened), beside its floor: the same saves through a bare
// SQLCipher connection with the same journal and synchronous writes. Prints the time of a save,
// program ÷ floor, and the goal: within 1.10× the floor.
//
//   cmake --build build --target benchmarks && build/bench/SaveBench
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "TestProgramFolder.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <cstdio>

using namespace veq;

namespace {

constexpr double kTimeGoal = 1.10;
constexpr int kSaves = 200;

void bareExecute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    const QString path = folder.databasePath();
    auto program = db::Database::open(path, test::kTestDatabaseKey);
    int run = 0;
    const bench::Comparison times = bench::compare(
        7,
        [&] {
            ++run;
            for (int n = 1; n <= kSaves; ++n)
                program->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                                "CSITU) VALUES (?, ?, 'POSTO DA MEDIDA', 1)"),
                                 {1000 + run, n});
        },
        [&] {
            ++run;
            bench::BareDatabase bare;
            bareExecute(bare.handle(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(bare.handle(),
                               "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES "
                               "(?, ?, 'POSTO DA MEDIDA', 1)",
                               -1, &stmt, nullptr);
            for (int n = 1; n <= kSaves; ++n) {
                sqlite3_bind_int(stmt, 1, 1000 + run);
                sqlite3_bind_int(stmt, 2, n);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    throw std::runtime_error(sqlite3_errmsg(bare.handle()));
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        });
    bench::printHeading("200 saves one by one, each in the file itself when it returns",
                        "the same saves through a bare connection, same journal and syncs");
    bench::printTimes("saves' time, runs", 7, times, kTimeGoal);
    return 0;
}
