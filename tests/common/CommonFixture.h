#pragma once

#include "ScriptedDialogs.h"
#include "common/SharedState.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace veq::test {

// A fresh shared state, a scripted dialog service and a small real database with a master
// table, a detail table that needs its master row, and a flat table.
class CommonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        common::resetState();
        ASSERT_TRUE(dir.isValid());
        db = db::Database::create(QDir(dir.path()).filePath(QStringLiteral("t.db")),
                                  QStringLiteral("k"));
        db->executeScript(QStringLiteral(
            "CREATE TABLE M (K INTEGER PRIMARY KEY, T TEXT);"
            "CREATE TABLE D (K INTEGER REFERENCES M(K), N INTEGER, PRIMARY KEY (K, N));"
            "CREATE TABLE L (K INTEGER REFERENCES M(K) DEFERRABLE INITIALLY DEFERRED);"));
    }
    void TearDown() override {
        ui::restorePointer();
        common::resetState();
    }

    void insertM(int key) {
        db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {key, QStringLiteral("x")});
    }
    int countM() { return db->scalar(QStringLiteral("SELECT count(*) FROM M")).toInt(); }

    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    DialogScript dialogs;
};

} // namespace veq::test
