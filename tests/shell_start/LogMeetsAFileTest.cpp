// The ways a log ("-wal") meets a file at the start: the program records beside the database each
// log by the salt of its header, before the header is written, with the file it was begun on and
// the files its checkpoints left, and marks each checkpoint under way with what it cannot touch;
// it reads a log only into a file that record ties it to. Its own log after a crash, after a kill
// inside a checkpoint (explicit, automatic, the close's), after the log started again, after a
// chmod or a touch of the file, after the program's own replacement of the file, or with the whole
// data folder copied back as it was while the program had it open, is read whole without a word.
// A backup copied over the file after a crash (with the record or without, over a checkpoint cut
// short, as a new file or in place) opens as it was, and the log and its index are set aside byte
// for byte under names the words give. A log whose file the record cannot tell (no record, one
// begun by a session that kept none, a file carried elsewhere and back) is set aside the same way
// with words that say so, and read in when the operator gives it back its names.
#include "DatabaseFileFixture.h"

#include "FailedCalls.h"
#include "common/DatabaseReplacement.h"
#include "common/EarlierLog.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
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
    // The program killed inside a checkpoint (`how`: explicit, the engine's automatic one, the
    // close's): at the second write into the file.
    static bool killedInsideACheckpoint(const char* how = "HeldCheckpointing") {
        QProcess start;
        QProcessEnvironment environment = failingFileCalls(
            QStringLiteral(VEQ_FAIL_FILE_CALLS), "write", EIO, 2, QStringLiteral("/dev/null"));
        environment.insert(QStringLiteral("VEQ_FAIL_KILL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"), QStringLiteral("*/VEQ-VUREZ.MDB"));
        start.setProcessEnvironment(environment);
        start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QString::fromLatin1(how)});
        EXPECT_TRUE(start.waitForFinished(60000));
        EXPECT_EQ(start.exitStatus(), QProcess::CrashExit) << start.readAll().toStdString();
        return start.exitStatus() == QProcess::CrashExit;
    }
    // The files as a kill leaves them, taken while the program's connection is open and put back
    // once it closed.
    QStringList engineFiles() const {
        return {database(), wal(), shm(), common::earlierLogRecordPath(database())};
    }
    std::vector<QByteArray> filesNow() const {
        std::vector<QByteArray> now;
        for (const QString& file : engineFiles())
            now.push_back(QFileInfo::exists(file) ? bytesOf(file) : QByteArray());
        return now;
    }
    void putBack(const std::vector<QByteArray>& files) {
        for (int i = 0; i < engineFiles().size(); ++i) {
            QFile::remove(engineFiles()[i]);
            if (!files[size_t(i)].isEmpty())
                writeBytes(engineFiles()[i], files[size_t(i)]);
        }
    }
    static void save(db::Database& db, int first, int last) {
        for (int n = first; n <= last; ++n)
            db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                      "VALUES (303, ?, ?, 1)"),
                       {n, QStringLiteral("POSTO GRAVADO %1").arg(n)});
    }
    // A session on the database at `path` that keeps no record (an earlier version of the
    // program, another computer's): saves 303/`first`.. up to `last`, its log copied into the
    // file and started again before the last, and a kill.
    void sessionWithoutARecord(const QString& path, int first, int last) {
        std::vector<QByteArray> crashed;
        const QStringList files{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
        {
            auto db = db::Database::open(path, kTestDatabaseKey);
            save(*db, first, last - 1);
            db->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            save(*db, last, last);
            for (const QString& file : files)
                crashed.push_back(bytesOf(file));
        }
        for (int i = 0; i < files.size(); ++i)
            writeBytes(files[i], crashed[size_t(i)]);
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
    InsideTheAutomaticCheckpoint, // saves one by one until the engine's size of the log: killed
    InsideTheClose,               // killed inside the checkpoint of the close (Sair)
    // The whole data folder copied (the database and the record) while the program had it open
    // after 12 saves, 12 more, a crash, and the copy put back over the database and its record.
    WholeFolderTakenOpen,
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
        case Crash::InsideTheAutomaticCheckpoint:
            return killedInsideACheckpoint("HeldAutoCheckpointing");
        case Crash::InsideTheClose:
            return killedInsideACheckpoint("HeldClosing");
        case Crash::WholeFolderTakenOpen:
            return crashedAfterAnOpenCopy();
        }
        return false;
    }
    bool crashedAfterAnOpenCopy() {
        EXPECT_TRUE(load());
        if (!common::state().dbform)
            return false;
        save(*common::state().dbform, 1, 12);
        const std::vector<QByteArray> taken = filesNow();
        save(*common::state().dbform, 13, 24);
        const std::vector<QByteArray> crashed = filesNow();
        screen.reset();
        common::resetState();
        putBack(crashed);
        writeBytes(database(), taken[0]);
        writeBytes(common::earlierLogRecordPath(database()), taken[3]);
        return !crashed[1].isEmpty();
    }
    // The files as a kill leaves them: taken while the connection is open, put back once it
    // closed.
    bool crashedAfterAReplacement() {
        // As the start leaves it.
        {
            common::DatabaseReplacement fresh(database());
            db::Database::copyWithKey(database(), kTestDatabaseKey, fresh.path(), kTestDatabaseKey);
            fresh.swap();
        }
        std::vector<QByteArray> crashed;
        const QStringList files{database(), wal(), shm(), common::earlierLogRecordPath(database())};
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
    if (c.saves > 0) {
        EXPECT_EQ(savedBeforeTheKill(db), c.saves);
    } else { // every save one by one up to the kill
        EXPECT_EQ(
            savedBeforeTheKill(db),
            db.scalar(QStringLiteral("SELECT max(NSEQNC) FROM EMPRS WHERE NMUNCP = 303")).toInt());
    }
    EXPECT_GE(savedBeforeTheKill(db), 24);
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
        Own{"AfterTheProgramReplacedTheFile", Crash::AfterAReplacement, {}, 24},
        Own{"KilledInsideTheAutomaticCheckpoint", Crash::InsideTheAutomaticCheckpoint, {}, -1},
        Own{"KilledInsideTheCloseCheckpoint", Crash::InsideTheClose, {}, 24},
        Own{"TheWholeFolderTakenOpenCopiedBack", Crash::WholeFolderTakenOpen, {}, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup copied over the file after a crash, the log left beside it.
enum class Kill { Writing, InsideACheckpoint, InsideTheAutomaticCheckpoint, InsideTheClose };

struct Backup {
    const char* name;
    // The work in the program between the backup and the day of the crash.
    std::function<void(db::Database&)> between;
    Kill kill = Kill::Writing;
    bool withRecord = false; // the whole data folder: the record copied and put back with it
    bool noRecord = false;   // the first start after a version that kept none
    bool inPlace = false;    // written over the file, not a new file in its place
    bool known = true;       // the record names the log: the words say whose it is
};

class ABackupOverTheFile : public LogMeetsAFile, public ::testing::WithParamInterface<Backup> {
protected:
    bool crashed(Kill kill) {
        switch (kill) {
        case Kill::Writing:
            return killedWithTheDatabaseOpen("HeldWriting");
        case Kill::InsideACheckpoint:
            return killedInsideACheckpoint();
        case Kill::InsideTheAutomaticCheckpoint:
            return killedInsideACheckpoint("HeldAutoCheckpointing");
        case Kill::InsideTheClose:
            return killedInsideACheckpoint("HeldClosing");
        }
        return false;
    }
};

TEST_P(ABackupOverTheFile, OpensAsItWasAndTheLogIsSetAsideNamed) {
    const Backup& c = GetParam();
    const QString backup = QDir(folder.root()).filePath(QStringLiteral("copia-de-seguranca.MDB"));
    const QString recordCopy = QDir(folder.root()).filePath(QStringLiteral("copia-estado.lst"));
    workInTheProgram([](db::Database& db) {
        for (int n = 1; n <= 3; ++n)
            db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                      "VALUES (100, ?, ?, 1)"),
                       {n, QStringLiteral("POSTO %1").arg(n)});
    });
    // Taken with the program closed.
    ASSERT_TRUE(QFile::copy(database(), backup));
    ASSERT_TRUE(QFile::copy(common::earlierLogRecordPath(database()), recordCopy));
    const QStringList rowsOfTheBackup =
        names(*db::Database::openAsItLies(backup, kTestDatabaseKey));
    workInTheProgram(c.between);
    // Another day: changes saved, and the power goes.
    ASSERT_TRUE(crashed(c.kill));
    ASSERT_TRUE(db::Database::logHoldsSavedChanges(database()));
    const QByteArray walBytes = bytesOf(wal());
    const QByteArray shmBytes = bytesOf(shm());

    if (c.inPlace) {
        writeBytes(database(), bytesOf(backup));
    } else {
        ASSERT_TRUE(QFile::remove(database()));
        ASSERT_TRUE(QFile::copy(backup, database()));
    }
    if (c.withRecord) {
        ASSERT_TRUE(QFile::remove(common::earlierLogRecordPath(database())));
        ASSERT_TRUE(QFile::copy(recordCopy, common::earlierLogRecordPath(database())));
    }
    if (c.noRecord)
        ASSERT_TRUE(QFile::remove(common::earlierLogRecordPath(database())));
    dialogs->expectMessageContaining(
        c.known ? QStringLiteral("O arquivo \"%1\", que estava ao lado do banco "
                                 "de dados \"%2\", guarda alterações gravadas "
                                 "num banco de dados que não é o que está lá agora")
                      .arg(native(wal()), native(database()))
                : QStringLiteral("O arquivo \"%1\", que estava ao lado do banco de dados \"%2\", "
                                 "guarda alterações gravadas que não estão no banco de dados (o "
                                 "programa que as gravou foi interrompido sem fechá-lo), e o "
                                 "programa não tem como saber se foram gravadas neste banco de "
                                 "dados")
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

void aLaterDaysWork(db::Database& db) {
    db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                              "CSITU) VALUES (200, 1, 'POSTO INCLUIDO', 1)"));
}

// Work on pages the saves of the crash do not touch again: what tells the backup from the file a
// checkpoint was cut on.
void manyPagesOfWork(db::Database& db) {
    for (int n = 1; n <= 200; ++n)
        db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, CSITU) "
                                  "VALUES (200, ?, ?, ?, 1)"),
                   {n, QStringLiteral("POSTO INCLUIDO %1").arg(n), QString(60, u'R')});
}

INSTANTIATE_TEST_SUITE_P(
    Each, ABackupOverTheFile,
    ::testing::Values(
        Backup{"ALaterDaysWork", aLaterDaysWork},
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
               }},
        // The whole data folder, taken with the program closed, put back after the crash: the
        // record names the file as it was, not the log begun since.
        Backup{"TheWholeFolderTakenClosed", aLaterDaysWork, Kill::Writing, true, false, false,
               false},
        Backup{"TheWholeFolderWrittenInPlace", aLaterDaysWork, Kill::Writing, true, false, true,
               false},
        // The first start after a version that kept no record, a backup over its crash's log.
        Backup{"WithoutARecordYet", aLaterDaysWork, Kill::Writing, false, true, false, false},
        // A kill inside a checkpoint, then the backup: the mark names what that checkpoint was
        // cut on, which the backup is not.
        Backup{"OverACheckpointCutShort", manyPagesOfWork, Kill::InsideACheckpoint},
        Backup{"WrittenInPlaceOverACheckpointCutShort", manyPagesOfWork, Kill::InsideACheckpoint,
               false, false, true},
        Backup{"OverTheAutomaticCheckpointCutShort", manyPagesOfWork,
               Kill::InsideTheAutomaticCheckpoint},
        Backup{"OverTheClosesCheckpointCutShort", manyPagesOfWork, Kill::InsideTheClose, false,
               false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A log whose file the record cannot tell, the file's own: set aside whole with words that say
// what is known and how to read it in; the operator does as told (closes the program, gives the
// two files their names back, starts again), and the program reads it in after a dated copy of
// the file as it lay.
struct Untold {
    const char* name;
    std::function<void(LogMeetsAFile&)> after; // after the crash of 24 saves (303/1..24)
    int inFile; // the saves in the database as it opens without the log
    int all;    // the saves once the log is read in
};

class ALogTheRecordCannotTell : public LogMeetsAFile, public ::testing::WithParamInterface<Untold> {
public:
    using LogMeetsAFile::database;
    using LogMeetsAFile::sessionWithoutARecord;
};

TEST_P(ALogTheRecordCannotTell, IsSetAsideNamedAndReadInOnceGivenBack) {
    const Untold& c = GetParam();
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWritingMany"));
    c.after(*this);
    ASSERT_TRUE(db::Database::logHoldsSavedChanges(database()));
    const QByteArray walBytes = bytesOf(wal());
    const QByteArray shmBytes = bytesOf(shm());
    const QByteArray fileBytes = bytesOf(database());

    dialogs->expectMessageContaining(
        QStringLiteral("e o programa não tem como saber se foram gravadas neste banco de dados, "
                       "alterado depois disso por algo que não é este programa"),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(savedBeforeTheKill(*common::state().dbform), c.inFile);
    screen.reset();
    common::resetState();
    const QStringList aside = expectLogSetAsideWhole(walBytes, shmBytes);
    ASSERT_EQ(aside.size(), 2);
    const QString told = dialogs->shown().back().prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("feche o programa sem gravar nada, dê a esses dois "
                                             "arquivos de novo os nomes \"VEQ-VUREZ.MDB-wal\" e "
                                             "\"VEQ-VUREZ.MDB-shm\", na mesma pasta, e abra o "
                                             "programa de novo")))
        << told.toStdString();
    EXPECT_TRUE(bytesOf(database()) == fileBytes) << "the database changed";

    // As told: the names given back, and the program started again.
    ASSERT_TRUE(QFile::rename(aside[1], wal()));
    ASSERT_TRUE(QFile::rename(aside[0], shm()));
    dialogs->expectMessageContaining(
        QStringLiteral("O arquivo \"%1\", posto de volta ao lado do banco de dados \"%2\", foi "
                       "reconhecido e lido nele")
            .arg(native(wal()), native(database())),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(savedBeforeTheKill(*common::state().dbform), c.all);
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    screen.reset();
    common::resetState();
    const QStringList copies =
        QDir(folder.dataDir())
            .entryList({QStringLiteral("VEQ-VUREZ-antes-do-wal-*.MDB")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(bytesOf(QDir(folder.dataDir()).filePath(copies.first())) == fileBytes);
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(
        native(QDir(folder.dataDir()).filePath(copies.first()))));
    EXPECT_EQ(setAside(), QStringList());

    // Read in, it is the file's own from then on: a later start says nothing.
    workInTheProgram([](db::Database&) {});
    ASSERT_TRUE(allBoxesShown());
}

INSTANTIATE_TEST_SUITE_P(
    Each, ALogTheRecordCannotTell,
    ::testing::Values(
        // The first start after a version that kept no record.
        Untold{"WithoutARecordYet",
               [](LogMeetsAFile& test) {
                   ASSERT_TRUE(QFile::remove(common::earlierLogRecordPath(
                       static_cast<ALogTheRecordCannotTell&>(test).database())));
               },
               0, 24},
        // A session of an earlier version on the folder (it keeps no record of its logs),
        // killed: its checkpoint copied the 24 saves and 3 of its own into the file.
        Untold{"AnEarlierVersionsSessionKilled",
               [](LogMeetsAFile& test) {
                   auto& t = static_cast<ALogTheRecordCannotTell&>(test);
                   t.sessionWithoutARecord(t.database(), 25, 28);
               },
               27, 28},
        // The database carried to another computer with its log and its index, worked on there,
        // killed, and carried back.
        Untold{"CarriedElsewhereAndBack",
               [](LogMeetsAFile& test) {
                   auto& t = static_cast<ALogTheRecordCannotTell&>(test);
                   const QString there = QDir(QFileInfo(t.database()).absolutePath())
                                             .filePath(QStringLiteral("../outro-computador"));
                   ASSERT_TRUE(QDir().mkpath(there));
                   const QString carried = QDir(there).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
                   for (const QString& suffix :
                        {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                       ASSERT_TRUE(QFile::copy(t.database() + suffix, carried + suffix));
                   t.sessionWithoutARecord(carried, 25, 26);
                   for (const QString& suffix :
                        {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
                       ASSERT_TRUE(QFile::remove(t.database() + suffix));
                       ASSERT_TRUE(QFile::copy(carried + suffix, t.database() + suffix));
                   }
               },
               25, 26}),
    [](const auto& info) { return std::string(info.param.name); });

// The record beside the database cannot be written (the disk full, the user's quota, a record of
// another user's in a shared folder the system keeps each user's files in) when the start is to
// set aside a log that is not the file's: the act is not done, and the start is refused with the
// cause; the database, its log, its index and the record stay byte for byte.
struct RecordRefused {
    const char* name;
    int error; // given by a preloaded library; 0: the record is another user's (root's), in a
               // shared folder (sticky, as /tmp is), and the start runs as "nobody"
    const char* says;
};

class TheRecordRefusedAtTheStart : public LogMeetsAFile,
                                   public ::testing::WithParamInterface<RecordRefused> {
protected:
    // The data folder shared as /tmp is (every user writes in it, none removes or replaces
    // another's files), the database and its engine files the operator's ("nobody"), the record
    // root's (as the program writes it, for its owner alone); the folders above open to all.
    void shareTheFolderWithTheRecordOfAnotherUser() {
        for (QString up = folder.dataDir();
             up != QStringLiteral("/") && up.startsWith(folder.root());
             up = QFileInfo(up).absolutePath())
            ASSERT_EQ(::chmod(QFile::encodeName(up).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.dataDir()).constData(), 01777), 0);
        // The program's folder as an installation leaves it: every user reads it.
        for (const QString& dir : {folder.programDir(), folder.windowsDir()}) {
            ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
            for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files))
                ASSERT_EQ(::chmod(QFile::encodeName(file.filePath()).constData(), 0644), 0);
        }
        for (const QString& file : {database(), wal(), shm()})
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    }
};

TEST_P(TheRecordRefusedAtTheStart, LeavesEveryFileAsItWasAndSaysWhy) {
    const RecordRefused& c = GetParam();
    if (c.error == 0 && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give the record to another user";
    if (c.error == 0) {
        // The program as another user runs it: a build in a folder only root may enter cannot be.
        ASSERT_EQ(::seteuid(65534), 0);
        const bool reachable =
            ::faccessat(AT_FDCWD, VEQ_START_UNTIL_KILLED, X_OK, AT_EACCESS) == 0 &&
            ::faccessat(AT_FDCWD,
                        QFile::encodeName(QFileInfo(folder.root()).absolutePath()).constData(),
                        X_OK, AT_EACCESS) == 0;
        ASSERT_EQ(::seteuid(0), 0);
        if (!reachable)
            GTEST_SKIP() << "another user cannot run " VEQ_START_UNTIL_KILLED " or reach "
                         << folder.root().toStdString();
    }
    const QString backup = QDir(folder.root()).filePath(QStringLiteral("copia-de-seguranca.MDB"));
    workInTheProgram([](db::Database& db) { save(db, 1, 3); });
    ASSERT_TRUE(QFile::copy(database(), backup));
    workInTheProgram([](db::Database& db) { save(db, 4, 5); });
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWriting"));
    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_TRUE(QFile::copy(backup, database()));
    const std::vector<QByteArray> before = filesNow();
    ASSERT_FALSE(before[1].isEmpty());

    QProcess start;
    if (c.error) {
        QProcessEnvironment environment = failingFileCalls(
            QStringLiteral(VEQ_FAIL_FILE_CALLS), "write", c.error, 1, QStringLiteral("/dev/null"));
        environment.insert(QStringLiteral("VEQ_FAIL_AT"), QStringLiteral("1+"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"),
                           QStringLiteral("*/VEQ-VUREZ-estado.lst*"));
        environment.insert(QStringLiteral("VEQ_FAIL_ARM_AT"), QStringLiteral("Start"));
        start.setProcessEnvironment(environment);
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("Whole")});
    } else {
        shareTheFolderWithTheRecordOfAnotherUser();
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"), QStringLiteral(VEQ_START_UNTIL_KILLED),
                     QStringLiteral("Whole")});
    }
    ASSERT_TRUE(start.waitForFinished(60000));
    const QString said = QString::fromUtf8(start.readAll());
    EXPECT_TRUE(said.startsWith(QLatin1String("REFUSED"))) << said.toStdString();
    for (const QString& words :
         {QString::fromUtf8(c.says).replace(QStringLiteral("%1"), native(folder.dataDir())),
          QStringLiteral("gravar o arquivo \"%1\", ao lado do banco de dados")
              .arg(native(common::earlierLogRecordPath(database()))),
          QStringLiteral("Nada foi alterado")})
        EXPECT_TRUE(said.contains(words))
            << said.toStdString() << "\n  lacks: " << words.toStdString();
    const std::vector<QByteArray> after = filesNow();
    for (int i = 0; i < engineFiles().size(); ++i)
        EXPECT_TRUE(after[size_t(i)] == before[size_t(i)]) << engineFiles()[i].toStdString();
    EXPECT_EQ(setAside(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    ByCause, TheRecordRefusedAtTheStart,
    ::testing::Values(RecordRefused{"ENOSPC", ENOSPC, "há espaço livre no disco"},
                      RecordRefused{"EDQUOT", EDQUOT, "cota de espaço do seu usuário"},
                      RecordRefused{"AnotherUsersRecordInASharedFolder", 0,
                                    "é do usuário \"root\", e a pasta \"%1\" é compartilhada de "
                                    "modo que cada usuário só pode substituir ou apagar os "
                                    "próprios arquivos nela.\r\nPeça a esse usuário (ou ao "
                                    "administrador do computador) que tire esse arquivo dessa "
                                    "pasta ou passe a posse dele ao seu usuário"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of the operator's that bears the record's name is never written over: the start says
// which file is in the way and what to do, every file stays as it was, and once it is moved the
// program starts with every save.
TEST_F(LogMeetsAFile, AFileNotTheProgramsInTheRecordsPlaceIsNeverWrittenOver) {
    workInTheProgram([](db::Database& db) { save(db, 1, 3); });
    const QString record = common::earlierLogRecordPath(database());
    const QByteArray theirs = "anotações do operador\n";
    ASSERT_TRUE(QFile::remove(record));
    writeBytes(record, theirs);
    const std::vector<QByteArray> before = filesNow();

    dialogs->expectMessageContaining(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\", ao lado do banco de dados "
                       "\"%2\", antes de abri-lo: o arquivo \"%1\" não pôde ser gravado: no "
                       "lugar dele, ou do arquivo com \".novo\" no fim do nome que o programa usa "
                       "para gravá-lo, há um arquivo, uma pasta ou um atalho que não é do "
                       "programa.\r\nTire esse arquivo de lá (mova-o para outra pasta) e abra o "
                       "programa de novo.")
            .arg(native(record), native(database())),
        ui::Ok, ui::OkOnly | ui::Critical);
    startRefused();
    EXPECT_TRUE(filesNow() == before);
    EXPECT_EQ(bytesOf(record), theirs);

    ASSERT_TRUE(QFile::rename(record, record + QStringLiteral(".meu")));
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(names(*common::state().dbform).size(), 3);
    EXPECT_EQ(bytesOf(record + QStringLiteral(".meu")), theirs);
}

} // namespace
} // namespace veq::test
