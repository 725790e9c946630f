#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace veq::db {
class Database;
}

namespace veq::test {

// The database key every test's operator database is keyed with (set as DATABASE_KEY).
inline const QString kTestDatabaseKey = QStringLiteral("chave-dos-testes");

// A fresh installation for one test, all in a temporary folder pointed at through the
// environment: a program folder with the built template database and report templates, an
// empty Windows folder, a settings file of its own, and an operator's folder holding a working
// database keyed with kTestDatabaseKey.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();

    QString root() const;
    QString programDir() const;
    QString windowsDir() const;
    QString dataDir() const;
    // The operator's working database.
    QString databasePath() const;
    // The program folder's template.
    QString templatePath() const;
    // Opens a new connection to the test's operator database.
    std::unique_ptr<db::Database> open() const;
    // Path of the template database the build made, to copy from (not encrypted); the report
    // templates sit beside it. VEQ_TEST_BUILT_DATABASE names another one.
    static QString builtDatabasePath();
    // A copy of it keyed with kTestDatabaseKey, made once per test program, to copy from.
    static QString keyedDatabasePath();

private:
    QTemporaryDir root_;
};

} // namespace veq::test
