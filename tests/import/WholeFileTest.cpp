// The operator's database is replaced only by a whole new set of statements: an import process
// killed midway, a refused commit and a disk that fills leave it byte for byte as it was, and
// the next start clears what a killed import left beside it. What the import puts in place is
// whole: the file alone passes the engine's full check, in the journal every connection writes
// it in, and it was flushed to the disk before it took the database's name.
#include "ImportFixture.h"
#include "Tracer.h"
#include "WorkLeft.h"

#include "common/DatabaseBackup.h"
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/win/Settings.h"
#include "shell/Startup.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>

using namespace veq;
using namespace veq::import;
using veq::test::ImportFixture;

namespace {

const QString kFirst = QStringLiteral("REUNIDO_11444777000161.TXT");
const QString kSecond = QStringLiteral("REUNIDO_11222333000181.TXT");

class WholeFileTest : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        db->execute("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST, CSITU) VALUES "
                    "(1, 9, 'Antiga', 191, '2001-01-01', 1)");
        db->execute("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST, CSITU) VALUES "
                    "(1, 10, 'Outra antiga', 11444777000161, '2001-01-01', 2)");
        write(kFirst, bytes(head(100, 1, "11444777000161", "Primeiro")));
        // A statement with many tanks and compartments and a suggestion.
        QStringList lines = head(123, 45, "11222333000181", "Posto");
        lines << "[TB_POSTOTANQU]";
        for (int t = 1; t <= 2000; ++t)
            lines << tank(t);
        lines << "[TB_POSTOTANQUCOMPR]";
        for (int t = 1; t <= 2000; ++t)
            lines << compartment(t, 1);
        lines << "[SUGESTOES]" << row({"123", "45", "Posto", "Mais prazo", "1"}) << "";
        write(kSecond, bytes(lines));
    }

    // The operator's database on the disk, with nothing of the test's connection pending.
    QByteArray operatorFile() {
        db.reset();
        QFile file(folder.databasePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // What the import's work left beside the operator's database (its new database among it).
    QStringList leftBeside() const { return veq::test::workLeftBeside(folder.databasePath()); }

    // A whole batch over both files, as the import screen runs it.
    void importsBothAfterwards() {
        db = folder.open();
        {
            ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
            for (const QString& name : {kFirst, kSecond}) {
                const ListedFile file = batch.examine(dirImp(), name);
                ASSERT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
                const FileOutcome outcome = batch.import(file.state);
                ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
            }
            db.reset();
            batch.replace();
        }
        db = folder.open();
        EXPECT_EQ(count("EMPRS"), 2);
        EXPECT_EQ(count("TB_POSTOTANQU"), 2000);
        EXPECT_EQ(count("TB_POSTOTANQUCOMPR"), 2000);
        EXPECT_EQ(count("SUGESTOES"), 1);
    }
};

TEST_F(WholeFileTest, AnImportKilledMidwayLeavesTheDatabaseAsItWasAndTheNextStartClearsUp) {
    const QByteArray before = operatorFile();
    QProcess import;
    import.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    import.start(QStringLiteral(VEQ_IMPORT_UNTIL_KILLED), {dirImp(), kFirst, kSecond});
    ASSERT_TRUE(import.waitForStarted(10000));
    QByteArray said;
    while (!said.contains("MIDWAY") && import.waitForReadyRead(60000))
        said += import.readAllStandardOutput();
    ASSERT_TRUE(said.contains("MIDWAY")) << "the import process ended: " << import.exitCode();
    // Midway through the second file: the first is in the new database beside the operator's.
    EXPECT_FALSE(leftBeside().isEmpty());
    import.kill();
    ASSERT_TRUE(import.waitForFinished(10000));

    EXPECT_EQ(operatorFile(), before);
    EXPECT_FALSE(leftBeside().isEmpty());
    // The next start finds the database as it was and clears what the import left.
    shell::OperatorDatabase started = shell::openOperatorDatabase();
    EXPECT_EQ(started.how, shell::DatabaseStart::Opened);
    started.db.reset();
    EXPECT_EQ(leftBeside(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath() + "-wal"));
    EXPECT_EQ(operatorFile(), before);
    importsBothAfterwards();
}

// A database whose name is a link (to a file on a network disk, say) stays a link: the import
// replaces the file it points to, beside it, where its dated copy goes too.
TEST_F(WholeFileTest, ADatabaseThatIsALinkStaysALinkAndItsFileHoldsTheImport) {
    const QByteArray before = operatorFile();
    const QString network = QDir(folder.root()).filePath(QStringLiteral("rede"));
    ASSERT_TRUE(QDir().mkpath(network));
    const QString target = QDir(network).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
    ASSERT_TRUE(QFile::rename(folder.databasePath(), target));
    ASSERT_TRUE(QFile::link(target, folder.databasePath()));

    importsBothAfterwards();
    db.reset();

    EXPECT_EQ(QFileInfo(folder.databasePath()).symLinkTarget(), target);
    const QStringList copies = common::databaseBackups(target);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QFileInfo(copies.first()).absolutePath(), network);
    QFile copy(copies.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == before) << "the dated copy is not the database as it was";
    EXPECT_EQ(veq::test::workLeftBeside(target), QStringList());
    EXPECT_EQ(
        QDir(folder.dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QFileInfo(folder.databasePath()).fileName()});
}

TEST_F(WholeFileTest, ARefusedCommitStoresNothingOfTheFileAndTheBatchGoesOn) {
    const QByteArray before = operatorFile();
    db = folder.open();
    {
        ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
        const ListedFile file = batch.examine(dirImp(), kSecond);
        ASSERT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
        batch.session().database().failCommitsForTesting(true);
        const FileOutcome outcome = batch.import(file.state);
        EXPECT_FALSE(outcome.imported);
        EXPECT_TRUE(outcome.message.startsWith(
            QStringLiteral("O Arquivo REUNIDO_11222333000181.TXT não foi importado: ao concluir a "
                           "gravação; nenhum registro deste arquivo foi gravado.")))
            << outcome.message.toStdString();
        EXPECT_EQ(batch.session().database().scalar("SELECT COUNT(*) FROM EMPRS").toInt(), 0);
        batch.session().database().failCommitsForTesting(false);
        EXPECT_TRUE(batch.import(batch.examine(dirImp(), kSecond).state).imported);
        EXPECT_EQ(batch.imported(), 1);
        // Dropped without replace(): the operator's database stays and nothing is left beside it.
    }
    EXPECT_EQ(operatorFile(), before);
    EXPECT_EQ(leftBeside(), QStringList());
    importsBothAfterwards();
}

TEST_F(WholeFileTest, ADiskThatFillsWhileStoringSaysSoAndChangesNothing) {
    const QByteArray before = operatorFile();
    db = folder.open();
    {
        ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
        // The new database may grow by a few pages only: the disk is full long before the end.
        db::Database& fresh = batch.session().database();
        const int pages = fresh.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        fresh.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 5));
        const FileOutcome outcome = batch.import(batch.examine(dirImp(), kSecond).state);
        EXPECT_FALSE(outcome.imported);
        EXPECT_TRUE(outcome.diskFull);
        EXPECT_TRUE(outcome.message.contains(
            QStringLiteral("Não há espaço livre no disco da pasta \"%1\"")
                .arg(QDir::toNativeSeparators(folder.dataDir()))))
            << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("disk is full")));
        // One full stop ends the message.
        EXPECT_TRUE(outcome.message.endsWith(
            QString::fromUtf8("Libere espaço nesse disco e importe de novo.")))
            << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("..")));
    }
    EXPECT_EQ(operatorFile(), before);
    EXPECT_EQ(leftBeside(), QStringList());
    importsBothAfterwards();
}

// A file the disk refused midway leaves nothing of itself in the database put in place, though the
// engine had written part of it into the file already (a file larger than the engine's cache, here
// made small), the files after it are there, and the database file alone, copied as the operator
// copies it, is whole: it passes the full check and is in the rollback journal, with nothing
// beside it that it needs.
TEST_F(WholeFileTest, WhatTheImportPutsInPlaceIsWholeAfterAFileThatFailedMidway) {
    {
        ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
        db::Database& fresh = batch.session().database();
        fresh.executeScript(QStringLiteral("PRAGMA cache_size = 10"));
        const int pages = fresh.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        fresh.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 40));
        const FileOutcome refused = batch.import(batch.examine(dirImp(), kSecond).state);
        ASSERT_FALSE(refused.imported);
        ASSERT_TRUE(refused.diskFull) << refused.message.toStdString();
        fresh.execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        const ListedFile first = batch.examine(dirImp(), kFirst);
        ASSERT_EQ(first.result, ListedFile::Result::Accepted) << first.message.toStdString();
        ASSERT_TRUE(batch.import(first.state).imported);
        db.reset();
        batch.replace();
    }
    for (const char* beside : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(folder.databasePath() + QLatin1String(beside))) << beside;
    const QString copy = QDir(folder.root()).filePath(QStringLiteral("copia.MDB"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), copy));
    {
        const auto copied = db::Database::openAsItIs(copy, win::databaseKey());
        EXPECT_EQ(copied->scalar(QStringLiteral("PRAGMA journal_mode")).toString().toStdString(),
                  "delete");
        EXPECT_EQ(copied->integrityFault(db::Database::Check::Full).toStdString(), "");
        EXPECT_EQ(copied->scalar(QStringLiteral("SELECT group_concat(DRAZAOSOCIL) FROM EMPRS"))
                      .toString()
                      .toStdString(),
                  "Primeiro");
        for (const char* table : {"TB_POSTOTANQU", "TB_POSTOTANQUCOMPR", "SUGESTOES"})
            EXPECT_EQ(copied->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
                          .toInt(),
                      0)
                << table;
    }
    importsBothAfterwards();
}

// The new database is flushed to the disk after the last byte written into it and before it takes
// the database's name, so that a power cut after the import is said done finds it whole (its own
// saves are not flushed one by one). Seen from outside, under strace.
TEST_F(WholeFileTest, TheNewDatabaseIsFlushedAfterItsLastWriteBeforeItTakesTheName) {
    if (test::straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    db.reset();
    const QString log = QDir(folder.root()).filePath(QStringLiteral("chamadas.log"));
    QProcess import;
    test::startTraced(import,
                      {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"),
                       QStringLiteral("-o"), log, QStringLiteral("-e"),
                       QStringLiteral("trace=write,writev,pwrite64,pwritev,fsync,fdatasync,rename,"
                                      "renameat,renameat2")},
                      QStringLiteral(VEQ_IMPORT_UNTIL_KILLED),
                      {QStringLiteral("--whole"), dirImp(), kFirst, kSecond});
    ASSERT_TRUE(import.waitForFinished(120000));
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    QFile traced(log);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    const std::vector<test::TracedCall> calls = test::tracedCalls(traced.readAll());
    const auto named = std::find_if(calls.begin(), calls.end(), [&](const test::TracedCall& c) {
        return c.name.startsWith(QLatin1String("rename")) && c.path == folder.databasePath();
    });
    ASSERT_NE(named, calls.end()) << "the new database never took the name";
    const QString built = named->from;
    auto lastWrite = calls.end();
    for (auto call = calls.begin(); call != named; ++call)
        if (call->path == built && call->name.contains(QLatin1String("write")))
            lastWrite = call;
    ASSERT_NE(lastWrite, calls.end()) << "nothing was written into " << built.toStdString();
    EXPECT_TRUE(
        std::any_of(lastWrite, named,
                    [&](const test::TracedCall& c) { return test::flushes(c) && c.path == built; }))
        << built.toStdString() << " was not flushed after its last write";
    db = folder.open();
    EXPECT_EQ(count("EMPRS"), 2);
    EXPECT_EQ(count("TB_POSTOTANQU"), 2000);
}

} // namespace
