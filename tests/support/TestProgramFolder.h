#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace veq::db {
class Database;
}

namespace veq::test {

// A fresh program folder for one test: a copy of the built database and report templates, an
// empty Windows folder and a settings file of its own, all in a temporary folder, pointed at
// through the environment.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();

    QString programDir() const;
    QString windowsDir() const;
    QString databasePath() const;
    // Opens a new connection to the test's database.
    std::unique_ptr<db::Database> open() const;
    // Path of the database the build made, to copy from.
    static QString builtDatabasePath();

private:
    QTemporaryDir root_;
};

} // namespace veq::test
