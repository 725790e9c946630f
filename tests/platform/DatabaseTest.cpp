#include "platform/db/Database.h"
#include "FileBytes.h"
#include "TestProgramFolder.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>

// Another program's connection with the key (the engine's own call, outside the program's layer).
extern "C" int sqlite3_key(sqlite3* db, const void* key, int bytes);

using namespace veq::db;
using veq::test::bytesOf;
using veq::test::writeBytes;

namespace {

// A small schema of a master, a detail that depends on it, and typed columns.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::create(path(), QStringLiteral("test-key"));
        db->executeScript(QStringLiteral(
            "CREATE TABLE M (K INTEGER PRIMARY KEY, T TEXT);"
            "CREATE TABLE D (K INTEGER REFERENCES M(K), N INTEGER, PRIMARY KEY (K, N));"
            "CREATE TABLE V (T TEXT, I INTEGER, R REAL, A TEXT, H TEXT, S INTEGER);"));
    }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("x.db")); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

int errorNumberOf(const std::function<void()>& action, QString* description = nullptr) {
    try {
        action();
    } catch (const EngineError& e) {
        if (description)
            *description = e.description();
        EXPECT_EQ(e.source(), kEngineSource);
        return e.number();
    }
    return 0;
}

TEST_F(DatabaseTest, EngineErrorsCarryTheNumbersAndWordsTheErrorRoutineClassifies) {
    db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1, QStringLiteral("a")});
    db->execute(QStringLiteral("INSERT INTO D VALUES (?, ?)"), {1, 1});

    QString description;
    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1, QStringLiteral("b")}); }, &description),
              kDuplicateKey);
    EXPECT_TRUE(description.contains(QStringLiteral("PRIMARY KEY")));

    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("DELETE FROM M WHERE K = ?"), {1}); }, &description),
              kRowHasDependants);
    EXPECT_TRUE(description.contains(QStringLiteral("COLUMN REFERENCE")));

    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("INSERT INTO D VALUES (?, ?)"), {9, 1}); }, &description),
              kNoMasterRow);
    EXPECT_TRUE(description.contains(QStringLiteral("FOREIGN KEY")));

    EXPECT_EQ(errorNumberOf([&] { db->execute(QStringLiteral("INSERT INTO Nowhere VALUES (1)")); }),
              kUnexpectedEngineError);
    // Nothing of the refused statements was written.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM M")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM D")).toInt(), 1);
}

TEST_F(DatabaseTest, GuardRollsBackUnlessCommitted) {
    {
        TransactionGuard guard(*db);
        db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1, QStringLiteral("a")});
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM M")).toInt(), 0);
    {
        TransactionGuard guard(*db);
        db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {2, QStringLiteral("b")});
        guard.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM M")).toInt(), 1);
}

TEST_F(DatabaseTest, TransactionsAreNeverNested) {
    db->begin();
    EXPECT_THROW(db->begin(), EngineError);
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DatabaseTest, TypedParametersAreStoredAndReadBackUnchanged) {
    const QString text = QStringLiteral("D'ÁGUA ¬ AÇÃO é");
    db->execute(QStringLiteral("INSERT INTO V VALUES (?, ?, ?, ?, ?, ?)"),
                {text, 1234567890123LL, 12.5, QDate(2026, 2, 28), QTime(7, 5), Param::yesNo(true)});
    db->execute(QStringLiteral("INSERT INTO V VALUES (?, ?, ?, ?, ?, ?)"),
                {QString(""), Param(), Param(), QDate(), QTime(), Param::yesNo(false)});

    Recordset rs = db->query(QStringLiteral("SELECT t, I, r, a, h, s FROM V ORDER BY rowid"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs[QStringLiteral("T")].toString(), text);
    EXPECT_EQ(rs[QStringLiteral("i")].toLongLong(), 1234567890123LL);
    EXPECT_DOUBLE_EQ(rs[QStringLiteral("R")].toDouble(), 12.5);
    EXPECT_EQ(rs[QStringLiteral("A")].toString(), QStringLiteral("2026-02-28"));
    EXPECT_EQ(rs[QStringLiteral("A")].toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(rs[QStringLiteral("H")].toTime(), QTime(7, 5));
    EXPECT_EQ(rs[QStringLiteral("S")].value().toInt(), -1);
    EXPECT_TRUE(rs[QStringLiteral("S")].toYesNo());

    rs.moveNext();
    EXPECT_FALSE(rs[0].isNull()); // empty text is not NULL
    EXPECT_EQ(rs[0].toString(), QString());
    EXPECT_TRUE(rs[1].isNull());
    EXPECT_TRUE(rs[3].isNull()); // an empty date is stored as NULL
    EXPECT_TRUE(rs[4].isNull());
    EXPECT_EQ(rs[5].value().toInt(), 0);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

// A time keeps the seconds it carries; one without them is stored as the forms type it.
TEST_F(DatabaseTest, ATimeIsStoredWithItsSecondsOnlyWhenItHasThem) {
    db->execute(QStringLiteral("INSERT INTO V (h) VALUES (?)"), {QTime(17, 45, 10)});
    db->execute(QStringLiteral("INSERT INTO V (h) VALUES (?)"), {QTime(17, 45)});
    Recordset rs = db->query(QStringLiteral("SELECT h FROM V ORDER BY rowid"));
    EXPECT_EQ(rs[0].value().toString(), QStringLiteral("17:45:10"));
    EXPECT_EQ(rs[0].toTime(), QTime(17, 45, 10));
    rs.moveNext();
    EXPECT_EQ(rs[0].value().toString(), QStringLiteral("17:45"));
    EXPECT_EQ(rs[0].toTime(), QTime(17, 45));
}

TEST_F(DatabaseTest, ApostropheInATextCannotChangeTheStatement) {
    db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1, QStringLiteral("x")});
    const QString hostile = QStringLiteral("x' OR '1'='1");
    Recordset rs = db->query(QStringLiteral("SELECT K FROM M WHERE T = ?"), {hostile});
    EXPECT_TRUE(rs.isEmpty());
}

TEST_F(DatabaseTest, WrongParameterCountIsAnEngineError) {
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1}), EngineError);
}

TEST_F(DatabaseTest, FileIsEncryptedAndAWrongKeyIsRefusedClearly) {
    db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1, QStringLiteral("segredo")});
    db.reset();

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("segredo"));

    try {
        Database::open(path(), QStringLiteral("wrong-key"));
        FAIL() << "a wrong key opened the database";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("key is wrong")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("test-key")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("wrong-key")));
    }
    EXPECT_NO_THROW(Database::open(path(), QStringLiteral("test-key")));
}

TEST_F(DatabaseTest, MissingFileIsNotCreatedSilently) {
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("none.db"));
    EXPECT_THROW(Database::open(missing, QStringLiteral("k")), EngineError);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(DatabaseTest, TwoConnectionsWorkSideBySide) {
    auto second = Database::open(path(), QStringLiteral("test-key"));
    db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1, QStringLiteral("a")});
    EXPECT_EQ(second->scalar(QStringLiteral("SELECT T FROM M WHERE K = 1")).toString(), QStringLiteral("a"));
    second->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {2, QStringLiteral("b")});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM M")).toInt(), 2);
}

// A window reading through one connection learns that what it read changed, by that connection
// or by another; reads, and a write that changed no row, leave the mark as it was.
TEST_F(DatabaseTest, TheChangeMarkMovesWithEveryWriteAndOnlyThen) {
    auto other = Database::open(path(), QStringLiteral("test-key"));
    Database::ChangeMark seen = db->changeMark();
    const auto changed = [&] {
        const Database::ChangeMark now = db->changeMark();
        return !(std::exchange(seen, now) == now);
    };
    db->scalar(QStringLiteral("SELECT count(*) FROM M"));
    other->scalar(QStringLiteral("SELECT count(*) FROM M"));
    EXPECT_FALSE(changed()) << "reads";
    db->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"), {1, QStringLiteral("a")});
    EXPECT_TRUE(changed()) << "a row written here";
    other->execute(QStringLiteral("UPDATE M SET T = ? WHERE K = 1"), {QStringLiteral("b")});
    EXPECT_TRUE(changed()) << "a row written by the other connection";
    other->begin();
    other->execute(QStringLiteral("DELETE FROM M"));
    EXPECT_FALSE(changed()) << "the other's transaction not committed yet";
    other->commit();
    EXPECT_TRUE(changed()) << "the other's transaction committed";
    db->execute(QStringLiteral("UPDATE M SET T = 'c' WHERE K = 9"));
    EXPECT_FALSE(changed()) << "a write that changed no row";
}

TEST_F(DatabaseTest, APlainFilesVersionIsReadFromItsHeaderAndAnyOtherFileHasNone) {
    const auto file = [&](const char* name) { return QDir(dir.path()).filePath(QString::fromLatin1(name)); };
    {
        auto plain = Database::create(file("plain.db"), QString());
        plain->setUserVersion(70000); // more than one byte, so the byte order shows
    }
    {
        db->setUserVersion(3);
        db.reset();
    }
    QFile text(file("text.db"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("SQLite format 3");
    text.close();

    const struct {
        const char* name;
        std::optional<int> version;
    } cases[] = {{"plain.db", 70000}, {"x.db", std::nullopt}, {"text.db", std::nullopt},
                 {"none.db", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(Database::plainFileUserVersion(file(c.name)), c.version) << c.name;
    EXPECT_FALSE(QFile::exists(file("none.db")));
}

// The log an earlier version that stopped without closing the database left beside it: whether it
// holds a saved change is what the engine itself reads into the database with it, however it was
// cut; the program's connection reads it in and goes on with the file alone.
TEST_F(DatabaseTest, ALogHoldsSavedChangesWhenTheEngineReadsASaveFromIt) {
    db.reset(); // the schema folded into the file
    QByteArray database;
    QByteArray log;
    {
        // One save by a version that kept its saves in the log, and the files as that program
        // killed then leaves them.
        auto stopped = Database::openAsItIs(path(), QStringLiteral("test-key"));
        stopped->executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        stopped->execute(QStringLiteral("INSERT INTO M VALUES (?, ?)"),
                         {1, QStringLiteral("salvo")});
        database = bytesOf(path());
        log = bytesOf(path() + QStringLiteral("-wal"));
    }
    ASSERT_GT(log.size(), 32);
    QByteArray changed = log;
    changed[log.size() - 100] = char(changed[log.size() - 100] ^ 0x5a);

    const struct {
        const char* name;
        QByteArray log;
        bool saved;
    } cases[] = {{"Whole", log, true},
                 {"CutInsideItsLastPage", log.chopped(1), false},
                 {"OneByteOfItsLastPageChanged", changed, false},
                 {"HeaderAlone", log.left(32), false},
                 {"Empty", QByteArray(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString left = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + ".db");
        writeBytes(left, database);
        writeBytes(left + QStringLiteral("-wal"), c.log);
        EXPECT_EQ(Database::logHoldsSavedChanges(left), c.saved);
        EXPECT_EQ(Database::open(left, QStringLiteral("test-key"))
                      ->scalar(QStringLiteral("SELECT count(*) FROM M"))
                      .toInt(),
                  c.saved ? 1 : 0);
    }
    EXPECT_FALSE(
        Database::logHoldsSavedChanges(QDir(dir.path()).filePath(QStringLiteral("none.db"))));
}

// A log damaged in its middle: the engine reads the saves before the damage, and none from it on;
// the whole saves after the damage are counted, so that the start keeps the log that holds them.
// Damage at its last save leaves none after it, as a kill inside that save does.
TEST_F(DatabaseTest, ALogDamagedInItsMiddleHoldsWholeSavesAfterTheDamage) {
    db.reset(); // the schema folded into the file
    QByteArray database;
    QByteArray log;
    {
        // Six saves of a page each by a version that kept its saves in the log, and the files as
        // that program killed then leaves them.
        auto stopped = Database::openAsItIs(path(), QStringLiteral("test-key"));
        stopped->executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        // Written as that version wrote them: a page each, no count of the program's saves.
        for (int n = 1; n <= 6; ++n)
            stopped->executeScript(QStringLiteral("INSERT INTO M VALUES (%1, 'salvo')").arg(n));
        database = bytesOf(path());
        log = bytesOf(path() + QStringLiteral("-wal"));
    }
    const auto bigEndian = [&](qsizetype at) {
        return quint32(quint8(log[at])) << 24 | quint32(quint8(log[at + 1])) << 16 |
               quint32(quint8(log[at + 2])) << 8 | quint32(quint8(log[at + 3]));
    };
    const qsizetype frame = 24 + qsizetype(bigEndian(8));
    ASSERT_EQ((log.size() - 32) % frame, 0);
    ASSERT_EQ((log.size() - 32) / frame, 6) << "a save is not one page";
    // 16 bytes of the page the n-th save (from 1) wrote, inverted.
    const auto damagedAt = [&](int save) {
        QByteArray damaged = log;
        const qsizetype page = 32 + (save - 1) * frame + 24;
        for (qsizetype i = page + 100; i < page + 116; ++i)
            damaged[i] = char(~damaged[i]);
        return damaged;
    };

    const struct {
        const char* name;
        QByteArray log;
        int read;
        int afterDamage;
    } cases[] = {{"Whole", log, 6, 0},
                 {"AtTheFirstSave", damagedAt(1), 0, 5},
                 {"AtTheFourthSave", damagedAt(4), 3, 2},
                 {"AtTheLastSave", damagedAt(6), 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString left = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + ".db");
        writeBytes(left, database);
        writeBytes(left + QStringLiteral("-wal"), c.log);
        const Database::LogSaves saves = Database::savesInLog(left);
        EXPECT_EQ(saves.read, c.read);
        EXPECT_EQ(saves.afterDamage, c.afterDamage);
        EXPECT_EQ(saves.damaged(), c.afterDamage > 0);
        EXPECT_EQ(Database::open(left, QStringLiteral("test-key"))
                      ->scalar(QStringLiteral("SELECT count(*) FROM M"))
                      .toInt(),
                  c.read);
    }
}

// Every save is in the file itself when it returns: a copy of the file alone, taken with the
// connection open and idle, holds it and passes the full check, and nothing lies beside the file.
TEST_F(DatabaseTest, ASaveIsInTheFileItselfWhenItReturns) {
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copia.db"));
    const std::function<void()> saves[] = {
        [&] { db->execute(QStringLiteral("INSERT INTO M VALUES (1, 'salvo')")); },
        [&] {
            TransactionGuard save(*db);
            db->execute(QStringLiteral("INSERT INTO M VALUES (2, 'salvo')"));
            db->execute(QStringLiteral("INSERT INTO D VALUES (2, 1)"));
            save.commit();
        },
        [&] {
            PreparedStatement update(*db, QStringLiteral("UPDATE M SET T = ? WHERE K = ?"));
            update.execute({QStringLiteral("alterado"), 1});
        },
        [&] { db->execute(QStringLiteral("DELETE FROM D")); },
    };
    int n = 0;
    for (const auto& save : saves) {
        SCOPED_TRACE(++n);
        save();
        for (const char* beside : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(QFile::exists(path() + QLatin1String(beside))) << beside;
        QFile::remove(copy);
        writeBytes(copy, bytesOf(path()));
        auto read = Database::openAsItLies(copy, QStringLiteral("test-key"));
        EXPECT_EQ(read->integrityFault(Database::Check::Full), QString());
        EXPECT_EQ(read->scalar(QStringLiteral("SELECT group_concat(K || T, ',') FROM M "
                                              "ORDER BY K")),
                  db->scalar(QStringLiteral("SELECT group_concat(K || T, ',') FROM M ORDER BY K")));
        EXPECT_EQ(read->scalar(QStringLiteral("SELECT count(*) FROM D")),
                  db->scalar(QStringLiteral("SELECT count(*) FROM D")));
    }
}

// The file under the database's name replaced while a connection has it open: the next save is
// refused as a replacement and goes nowhere, by a lone statement and by a transaction alike; a
// copy of the very state the program left, copied back, is no replacement, nor is another
// program's change to a row.
TEST_F(DatabaseTest, AFileReplacedUnderTheConnectionRefusesTheNextSave) {
    const QString key = QStringLiteral("test-key");
    db->execute(QStringLiteral("INSERT INTO M VALUES (1, 'primeiro')"));
    const QByteArray older = bytesOf(path());
    db->execute(QStringLiteral("INSERT INTO M VALUES (2, 'segundo')"));
    const QByteArray current = bytesOf(path());
    const QString beside = QDir(dir.path()).filePath(QStringLiteral("outro.db"));
    const struct {
        const char* name;
        std::function<void()> replace;
        bool refused;
    } cases[] = {
        {"RenamedOver",
         [&] {
             writeBytes(beside, current);
             ASSERT_EQ(::rename(QFile::encodeName(beside).constData(),
                                QFile::encodeName(path()).constData()),
                       0);
         },
         true},
        {"OlderCopyCopiedInPlace", [&] { writeBytes(path(), older); }, true},
        {"Removed", [&] { ASSERT_TRUE(QFile::remove(path())); }, true},
        {"SameStateCopiedBack", [&] { writeBytes(path(), current); }, false},
        {"AnotherProgramChangesARow",
         [&] {
             // Another program with the key: a connection of its own, outside this process's
             // count of its saves.
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path()).constData(), &other,
                                       SQLITE_OPEN_READWRITE, nullptr),
                       SQLITE_OK);
             const QByteArray bytes = key.toUtf8();
             sqlite3_key(other, bytes.constData(), bytes.size());
             EXPECT_EQ(sqlite3_exec(other, "UPDATE M SET T = 'outro programa' WHERE K = 1", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(other);
         },
         false},
    };
    for (const auto& c : cases) {
        for (const bool transaction : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (transaction ? " in a transaction" : " alone"));
            QFile::remove(path());
            writeBytes(path(), current);
            db = Database::open(path(), key);
            c.replace();
            const auto save = [&] {
                if (!transaction) {
                    db->execute(QStringLiteral("INSERT INTO M VALUES (3, 'terceiro')"));
                    return;
                }
                TransactionGuard guard(*db);
                db->execute(QStringLiteral("INSERT INTO M VALUES (3, 'terceiro')"));
                guard.commit();
            };
            if (!c.refused) {
                EXPECT_NO_THROW(save());
                continue;
            }
            try {
                save();
                ADD_FAILURE() << "saved into a file that is no longer under the name";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.refusal(), EngineError::Refusal::Replaced);
            }
            db.reset();
            if (QFile::exists(path()))
                EXPECT_EQ(Database::openAsItLies(path(), key)
                              ->scalar(QStringLiteral("SELECT count(*) FROM M WHERE K = 3"))
                              .toInt(),
                          0);
        }
    }
}

TEST(BuiltDatabase, OpensWithTheConfiguredKeyOnly) {
    veq::test::TestProgramFolder folder;
    EXPECT_NO_THROW(folder.open());
    EXPECT_THROW(Database::open(folder.databasePath(), QStringLiteral("not-the-key")), EngineError);
}

} // namespace
