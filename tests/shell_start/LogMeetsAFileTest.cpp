// The ways a log ("-wal") meets a file at the start: the program records beside the database the
// file as its last checkpoint left it (the digest of its bytes) and marks each checkpoint under
// way, and reads a log only into the file that record names. Its own log after a crash, after a
// kill inside a checkpoint, after the log started again, after a chmod or a touch of the file, or
// after the program's own replacement of the file, is read whole without a word. A backup copied
// over the file after a crash, the log of the file that went left beside it, opens as it was
// (the full integrity check passes), and the log and its index are set aside byte for byte under
// names the words give.
#include "DatabaseFileFixture.h"

#include "FailedCalls.h"
#include "common/DatabaseReplacement.h"
#include "common/LogTie.h"

#include <functional>
#include <sys/stat.h>
#include <utime.h>

namespace veq::test {
namespace {

class LogMeetsAFile : public DatabaseFile {
protected:
    QString database() const { return folder.databasePath(); }
    QString wal() const { return database() + QStringLiteral("-wal"); }
    QString shm() const { return database() + QStringLiteral("-shm"); }

    static QStringList names(db::Database& db) {
        const db::Recordset rows =
            db.query(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS ORDER BY NMUNCP, NSEQNC"));
        QStringList found;
        for (int i = 0; i < rows.recordCount(); ++i)
            found << rows.at(i, 0).toString();
        return found;
    }
    // The statements of the saves before the kill (303/n), by their sequence.
    static int savedBeforeTheKill(db::Database& db) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 303")).toInt();
    }
    // The program started, `work` done on its database, and closed.
    void workInTheProgram(const std::function<void(db::Database&)>& work) {
        ASSERT_TRUE(load());
        ASSERT_TRUE(common::state().dbform);
        work(*common::state().dbform);
        screen.reset();
        common::resetState();
    }
    // The program killed inside a checkpoint: at the second write into the file.
    static bool killedInsideACheckpoint() {
        QProcess start;
        QProcessEnvironment environment = failingFileCalls(
            QStringLiteral(VEQ_FAIL_FILE_CALLS), "write", EIO, 2, QStringLiteral("/dev/null"));
        environment.insert(QStringLiteral("VEQ_FAIL_KILL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"), QStringLiteral("*/VEQ-VUREZ.MDB"));
        start.setProcessEnvironment(environment);
        start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("HeldCheckpointing")});
        EXPECT_TRUE(start.waitForFinished(60000));
        EXPECT_EQ(start.exitStatus(), QProcess::CrashExit) << start.readAll().toStdString();
        return start.exitStatus() == QProcess::CrashExit;
    }
};

// Its own log: every save read, nothing said, nothing set aside.
enum class Crash {
    Writing,           // killed after 24 saves
    InsideACheckpoint, // killed inside a checkpoint after them
    Restarted,         // killed after a checkpoint and one save more, which started the log again
    // The file replaced the program's one way (a restore, a re-key, an upgrade, an import) during
    // a session, then 24 saves and a crash.
    AfterAReplacement,
};

struct Own {
    const char* name;
    Crash crash;
    std::function<void(const QString& database)> after; // what the operator did then
    int saves;
};

class ItsOwnLog : public LogMeetsAFile, public ::testing::WithParamInterface<Own> {
protected:
    bool crashed(Crash crash) {
        switch (crash) {
        case Crash::Writing:
            return killedWithTheDatabaseOpen("HeldWritingMany");
        case Crash::InsideACheckpoint:
            return killedInsideACheckpoint();
        case Crash::Restarted:
            return killedWithTheDatabaseOpen("HeldRestarted");
        case Crash::AfterAReplacement:
            return crashedAfterAReplacement();
        }
        return false;
    }
    // The files as a kill leaves them: taken while the connection is open, put back once it
    // closed.
    bool crashedAfterAReplacement() {
        // As the start leaves it.
        EXPECT_EQ(common::recordFileAsItLies(database()), 0);
        common::watchCheckpoints(database());
        {
            common::DatabaseReplacement fresh(database());
            db::Database::copyWithKey(database(), kTestDatabaseKey, fresh.path(), kTestDatabaseKey);
            fresh.swap();
        }
        std::vector<QByteArray> crashed;
        const QStringList files{database(), wal(), shm(), common::logTieRecordPath(database())};
        {
            auto db = db::Database::open(database(), kTestDatabaseKey);
            for (int n = 1; n <= 24; ++n)
                db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                           "VALUES (303, ?, ?, 1)"),
                            {n, QStringLiteral("POSTO GRAVADO %1").arg(n)});
            for (const QString& file : files)
                crashed.push_back(bytesOf(file));
        }
        for (int i = 0; i < files.size(); ++i)
            writeBytes(files[i], crashed[size_t(i)]);
        return !crashed[1].isEmpty();
    }
};

TEST_P(ItsOwnLog, IsReadWholeWithoutAWord) {
    const Own& c = GetParam();
    ASSERT_TRUE(crashed(c.crash));
    ASSERT_TRUE(QFileInfo::exists(wal()));
    if (c.after)
        c.after(database());
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    auto& db = *common::state().dbform;
    EXPECT_EQ(savedBeforeTheKill(db), c.saves);
    EXPECT_EQ(db.integrityFault(db::Database::Check::Full), QString());
    screen.reset();
    common::resetState();
    EXPECT_EQ(setAside(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Each, ItsOwnLog,
    ::testing::Values(
        Own{"AfterACrash", Crash::Writing, {}, 24},
        Own{"KilledInsideACheckpoint", Crash::InsideACheckpoint, {}, 24},
        Own{"KilledJustAfterTheLogStartedAgain", Crash::Restarted, {}, 25},
        Own{"TheFileChmodedAfterTheCrash", Crash::Writing,
            [](const QString& database) {
                ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0640), 0);
            },
            24},
        Own{"TheFileTouchedAfterTheCrash", Crash::Writing,
            [](const QString& database) {
                ASSERT_EQ(::utime(QFile::encodeName(database).constData(), nullptr), 0);
            },
            24},
        // The first start after a version that kept no record: its log is read as before.
        Own{"WithoutARecordYet", Crash::Writing,
            [](const QString& database) {
                ASSERT_TRUE(QFile::remove(common::logTieRecordPath(database)));
            },
            24},
        Own{"AfterTheProgramReplacedTheFile", Crash::AfterAReplacement, {}, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup copied over the file after a crash, the log left beside it.
struct Backup {
    const char* name;
    // The work in the program between the backup and the day of the crash.
    std::function<void(db::Database&)> between;
};

class ABackupOverTheFile : public LogMeetsAFile, public ::testing::WithParamInterface<Backup> {};

TEST_P(ABackupOverTheFile, OpensAsItWasAndTheLogIsSetAsideNamed) {
    const QString backup = QDir(folder.root()).filePath(QStringLiteral("copia-de-seguranca.MDB"));
    workInTheProgram([](db::Database& db) {
        for (int n = 1; n <= 3; ++n)
            db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                      "VALUES (100, ?, ?, 1)"),
                       {n, QStringLiteral("POSTO %1").arg(n)});
    });
    // Taken with the program closed.
    ASSERT_TRUE(QFile::copy(database(), backup));
    const QStringList rowsOfTheBackup =
        names(*db::Database::openAsItLies(backup, kTestDatabaseKey));
    workInTheProgram(GetParam().between);
    // Another day: two changes saved, and the power goes.
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWriting"));
    ASSERT_TRUE(db::Database::logHoldsSavedChanges(database()));
    const QByteArray walBytes = bytesOf(wal());
    const QByteArray shmBytes = bytesOf(shm());

    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_TRUE(QFile::copy(backup, database()));
    dialogs->expectMessageContaining(
        QStringLiteral("O arquivo \"%1\", que estava ao lado do banco "
                       "de dados \"%2\", guarda alterações gravadas "
                       "num banco de dados que não é o que está lá agora")
            .arg(native(wal()), native(database())),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(names(*common::state().dbform), rowsOfTheBackup);
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    screen.reset();
    common::resetState();

    const QStringList aside = expectLogSetAsideWhole(walBytes, shmBytes);
    ASSERT_EQ(aside.size(), 2);

    // No later start names them again, nor touches them; the backup keeps what it was given.
    workInTheProgram([](db::Database& db) {
        db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                  "VALUES (100, 9, 'DEPOIS DA COPIA', 1)"));
    });
    ASSERT_TRUE(allBoxesShown());
    EXPECT_EQ(setAside(), aside);
    EXPECT_TRUE(bytesOf(aside[1]) == walBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ABackupOverTheFile,
    ::testing::Values(
        Backup{"ALaterDaysWork",
               [](db::Database& db) {
                   db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                             "CSITU) VALUES (200, 1, 'POSTO INCLUIDO', 1)"));
               }},
        Backup{"ItsStationsRenamedSince",
               [](db::Database& db) {
                   db.execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'RENOMEADO ' || "
                                             "NSEQNC WHERE NMUNCP = 100"));
               }},
        Backup{"AFewChangesAfterMany",
               [](db::Database& db) {
                   for (int n = 1; n <= 54; ++n)
                       db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                                 "DLOGRD, CSITU) VALUES (304, ?, ?, ?, 1)"),
                                  {n, QStringLiteral("POSTO SALVO %1").arg(n), QString(60, u'R')});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
