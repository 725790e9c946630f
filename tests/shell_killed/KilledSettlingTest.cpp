// A start killed (SIGKILL: what a power cut leaves) at each call that changes a file of the data
// folder while it settles what a crash left beside the database: the journal of a save cut short,
// read in after the file and the journal are kept whole; the log of an earlier version whose record
// is gone, read in after the same; the log of an earlier version whose record names another file (a
// backup copied over the file), left out and set aside. Then a start: it opens the same rows a
// start nothing stopped opens, and the database passes the full check; what was kept is kept once,
// each kept file whole (byte for byte a file the start found under the database's names), and the
// kept files the words name are there. The calls inside the program's own work folders are
// not counted: a kill there leaves the operator's files as they were.
#include "CrashFixture.h"
#include "FailedCalls.h"

#include <QRegularExpression>
#include <climits>
#include <functional>
#include <set>

namespace veq::test {
namespace {

class KilledSettling;

struct Settling {
    const char* name;
    std::function<void(KilledSettling&)> crash; // what the crash left
    bool keeps;                                 // the start keeps the file and what lay beside
};

void PrintTo(const Settling& c, std::ostream* out) {
    *out << c.name;
}

class KilledSettling : public CrashFixture, public ::testing::WithParamInterface<Settling> {
public:
    using CrashFixture::addStatement;
    using CrashFixture::earlierRecord;
    using CrashFixture::earlierVersionKilled;
    using CrashFixture::killedWithTheDatabaseOpen;
    using CrashFixture::logSalt;
    using CrashFixture::sha256;
    QString databasePath() const { return database(); }

protected:
    // A start in a process of its own, killed at the `n`-th call that changes a file of the data
    // folder; false when it ran to its end.
    bool startKilledAt(int n) {
        QProcess start;
        QProcessEnvironment environment = failingFileCalls(
            QStringLiteral(VEQ_FAIL_FILE_CALLS), "change", EIO, n, QStringLiteral("/dev/null"));
        environment.insert(QStringLiteral("VEQ_FAIL_KILL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"),
                           folder.dataDir() + QStringLiteral("/*"));
        environment.insert(QStringLiteral("VEQ_FAIL_SKIP"),
                           folder.dataDir() + QStringLiteral("/transferencia-*"));
        environment.insert(QStringLiteral("VEQ_FAIL_ARM_AT"), QStringLiteral("Start"));
        start.setProcessEnvironment(environment);
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("Whole")});
        EXPECT_TRUE(start.waitForFinished(60000));
        const bool killed = start.exitStatus() == QProcess::CrashExit;
        if (!killed) {
            EXPECT_EQ(start.exitCode(), 0) << start.readAll().toStdString();
        }
        return killed;
    }

    // A start in this process, every box answered; its boxes' words. False when no database
    // opened.
    bool start(QStringList& told) {
        const size_t before = dialogs->shown().size();
        dialogs->answerEveryMessage();
        load();
        told = shownSince(before);
        return bool(common::state().dbform);
    }
};

TEST_P(KilledSettling, KeepsOnceAndLosesNothing) {
    const Settling& c = GetParam();
    c.crash(*this);
    const Files crashed = dataFiles();
    // The bytes the crash left: every file kept must be one of them, whole.
    std::set<QByteArray> asTheCrashLeftThem;
    for (const auto& [name, bytes] : crashed)
        if (!name.endsWith(QLatin1Char('/')))
            asTheCrashLeftThem.insert(bytes);

    // A start nothing stops: the rows it opens, and how many files it keeps.
    QStringList told;
    ASSERT_TRUE(start(told)) << told.join('\n').toStdString();
    const Rows rows = rowsOf(*common::state().dbform);
    closeTheProgram();
    EXPECT_EQ(!interrupted().isEmpty(), c.keeps) << interrupted().join(' ').toStdString();

    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(QStringLiteral("killed at the %1th call").arg(n).toStdString());
        putBack(crashed);
        if (!startKilledAt(n))
            break;
        const Files killed = dataFiles();
        // The files a start may keep: those the crash left, or the killed start left under the
        // database's own names (the file it put in place), each whole.
        std::set<QByteArray> whole = asTheCrashLeftThem;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            if (const auto it =
                    killed.find(QStringLiteral("VEQ-VUREZ.MDB") + QLatin1String(suffix));
                it != killed.end())
                whole.insert(it->second);
        ASSERT_TRUE(start(told)) << told.join('\n').toStdString();
        auto& db = *common::state().dbform;
        EXPECT_EQ(db.integrityFault(db::Database::Check::Full), QString());
        EXPECT_TRUE(rowsOf(db) == rows) << tablesChanged(rowsOf(db), rows) << '\n'
                                        << changedBetween(crashed, killed);
        closeTheProgram();
        std::set<QByteArray> once;
        for (const QString& file : interrupted()) {
            const QByteArray bytes = bytesOf(file);
            EXPECT_TRUE(whole.count(bytes)) << file.toStdString() << " is not whole";
            EXPECT_TRUE(once.insert(bytes).second) << file.toStdString() << " kept twice";
            // A log's index is kept beside the log it goes with.
            if (file.endsWith(QLatin1String("-shm"))) {
                EXPECT_TRUE(interrupted().contains(file.chopped(4) + QStringLiteral("-wal")))
                    << file.toStdString() << " kept apart from its log";
            }
        }
        // The kept files the words name are there.
        static const QRegularExpression named(QStringLiteral("\"([^\"]*-interrompido-[^\"]*)\""));
        for (auto it = named.globalMatch(told.join(QLatin1Char('\n'))); it.hasNext();) {
            const QString file = it.next().captured(1);
            EXPECT_TRUE(interrupted().contains(file)) << file.toStdString() << " named, not kept";
        }
        EXPECT_EQ(workLeftBeside(database()), QStringList());
    }
    EXPECT_GT(n, 1) << "the start changed no file";
}

const Settling kSettlings[] = {
    // A save killed after it began to write the file: its journal holds pages the file needs.
    {"AJournalReadIn",
     [](KilledSettling& t) {
         t.addStatement(100, 1, QStringLiteral("POSTO GRAVADO ANTES"));
         ASSERT_TRUE(KilledSettling::killedWithTheDatabaseOpen("HeldSaving"));
     },
     true},
    // An earlier version killed with its saves in its log, its record gone: read in, the file and
    // the log kept first.
    {"AnEarlierVersionsLogWithoutItsRecord",
     [](KilledSettling& t) { t.earlierVersionKilled(1, 24); }, true},
    // The same log, its record naming it, the operator's backup copied over the file after the
    // crash: the file alone first; the log set aside.
    {"AnEarlierVersionsLogOfAnotherFile",
     [](KilledSettling& t) {
         const QByteArray backup = bytesOf(t.databasePath());
         const QByteArray file = t.earlierVersionKilled(1, 24);
         t.earlierRecord({"diario " + t.logSalt() + ' ' + file});
         QFile::remove(t.databasePath());
         writeBytes(t.databasePath(), backup);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Each, KilledSettling, ::testing::ValuesIn(kSettlings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
