#pragma once

#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "platform/db/Database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace veq::test {

// The user's database (the test program folder's) and a fresh copy of the built database in the
// Windows folder, open as dbDestino.
class CarryOverFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Statement {
        int nmuncp;
        int nseqnc;
        qlonglong cnpj;
        int status;
        bool withMissingValues; // optional columns left empty
    };
    static constexpr Statement kFirst{355, 12, 12345678000195LL, 1, false};
    static constexpr Statement kSecond{100, 7, 98765432000110LL, 3, true};

    // Value of a column for a statement: every kind, accents and both yes/no values; in a
    // statement with missing values about half of the optional columns are empty.
    static QVariant sampleValue(const core::Table& table, int columnIndex, const Statement& s);
    // One row in each of the 41 tables, plus an aboveground tank.
    void insertStatement(db::Database& db, const Statement& s);
    void insertRow(db::Database& db, const QString& table, const Statement& s,
                   const QMap<QString, QVariant>& values = {});
    void insertPurpose(db::Database& db);

    // Every row of every carried table: "TABLE: COLUMN=type:value|...", in key order.
    static QStringList snapshot(db::Database& db);
    static int rowCount(db::Database& db, const QString& table);
    QStringList perTableFiles() const;
    void writeWinIni(const QString& body);

    db::Database& fresh() { return *common_dbDestino(); }
    static db::Database* common_dbDestino();

    TestProgramFolder program;
    std::unique_ptr<db::Database> old;
    QString freshPath;
};

} // namespace veq::test
