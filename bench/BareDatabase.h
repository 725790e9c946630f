#pragma once

// What the floors share: the operator's database opened bare through SQLCipher with its key, and
// one statement's rows of a table stepped through, with nothing of the program in between.

#include "platform/win/Settings.h"

#include <QByteArray>
#include <QString>
#include <sqlite3.h>
#include <stdexcept>

namespace veq::bench {

class BareDatabase {
public:
    explicit BareDatabase(int flags = SQLITE_OPEN_READWRITE) {
        const QByteArray path = win::databasePath().toUtf8();
        if (sqlite3_open_v2(path.constData(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("the floor cannot open the database");
        }
        const QByteArray key = win::databaseKey().toUtf8();
        sqlite3_key(db_, key.constData(), key.size());
    }
    ~BareDatabase() { sqlite3_close(db_); }
    BareDatabase(const BareDatabase&) = delete;
    BareDatabase& operator=(const BareDatabase&) = delete;

    sqlite3* handle() const { return db_; }

    // Calls row(stmt, columns) for every row of the statement (nmuncp, nseqnc) in `table`.
    template <typename Row> void forEachRow(const QString& table, int nmuncp, int nseqnc, Row&& row) {
        const QByteArray sql =
            QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(table).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_bind_int(stmt, 1, nmuncp);
        sqlite3_bind_int(stmt, 2, nseqnc);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt, columns);
        sqlite3_finalize(stmt);
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace veq::bench
