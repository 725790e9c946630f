// The program killed (SIGKILL: what a power cut leaves) at each call that changes a file of its
// data folder in the middle of an act of the operator's: a form's Ok, a new establishment's Ok, a
// deletion in the statement list, Sair; the restore of a dated copy, the re-key of a database an
// earlier version keyed, an import. Then a start:
// - it opens, and the database holds every save said before the kill and the act cut short whole
//   or not at all (nothing else changed), and passes the full check; words about a save undone
//   are true (the act is not there);
// - the same with the operator's backup copied over the file before that start: the backup's own
//   rows open, or the backup and what lay beside it are kept whole under names the words give;
//   or the start opens nothing and every file stays as it lay.
// The calls inside the program's own work folders (a database built beside) are not counted: a
// kill there leaves the operator's files as they were, and the next start clears the folder.
#include "CrashFixture.h"
#include "FailedCalls.h"
#include "FullStatement.h"
#include "SubmissionLines.h"

#include "common/DatabaseBackup.h"
#include "platform/win/Settings.h"

#include <climits>
#include <functional>

namespace veq::test {
namespace {

class KilledAtEveryCall;

struct Act {
    const char* name;
    std::function<void(KilledAtEveryCall&)> prepare; // the data folder as the act finds it
    const char* program;                             // the act's process
    std::function<QStringList(KilledAtEveryCall&)> arguments;
    std::function<void(QProcessEnvironment&)> environment = {}; // what the act's process needs
    // What the process says once the act is said done (the box that says so, or its end), and
    // how many times it says it when nothing kills it.
    const char* said;
    int times;
    bool pausesBetween = true; // an act unarmed first, then a pause for a line on its input
    bool changesRows = true;   // else it changes the file alone (or nothing)
};

void PrintTo(const Act& act, std::ostream* out) {
    *out << act.name;
}

class KilledAtEveryCall : public CrashFixture, public ::testing::WithParamInterface<Act> {
public:
    using DatabaseFile::addStatement;
    using DatabaseFile::keyDatabaseTheOldWay;
    TestProgramFolder& installation() { return folder; }

    // Statement 100/5 with every section filled (its responsible person JOÃO DA SILVA) and two
    // more statements listed before it.
    void statements() {
        auto db = folder.open();
        storePostoA(*db);
        fillEverySection({db.get(), 100, 5});
        db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES "
                                   "(100, 1, 'POSTO B', 1), (100, 2, 'POSTO C', 1)"));
    }

    // A submission file to import, in a folder of its own.
    QString importFolder() const {
        return QDir(folder.root()).filePath(QStringLiteral("importar"));
    }
    void submissionToImport() {
        statements();
        ASSERT_TRUE(QDir().mkpath(importFolder()));
        QStringList lines =
            submissionHead(123, 45, QStringLiteral("11444777000161"), QStringLiteral("IMPORTADO"));
        lines << QStringLiteral("[TB_POSTOTANQU]");
        for (int t = 1; t <= 40; ++t)
            lines << tankRow(123, 45, QString::number(t));
        writeBytes(QDir(importFolder()).filePath(QStringLiteral("REUNIDO_11444777000161.TXT")),
                   submissionBytes(lines));
    }

protected:
    struct Ran {
        bool killed = false;
        QByteArray said;
        Rows between; // the rows of a copy of the file alone, taken between the two acts
    };

    // The act's process, killed at the `n`-th call that changes a file of the data folder once
    // armed (never, for INT_MAX).
    Ran run(int n) {
        const Act& act = GetParam();
        QProcess process;
        QProcessEnvironment environment =
            failingFileCalls(QStringLiteral(VEQ_FAIL_FILE_CALLS), "change", EIO, n, calls());
        environment.insert(QStringLiteral("VEQ_FAIL_KILL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"),
                           folder.dataDir() + QStringLiteral("/*"));
        environment.insert(QStringLiteral("VEQ_FAIL_SKIP"),
                           folder.dataDir() + QStringLiteral("/transferencia-*"));
        if (act.environment)
            act.environment(environment);
        process.setProcessEnvironment(environment);
        process.start(QString::fromLatin1(act.program), act.arguments(*this));
        Ran ran;
        if (act.pausesBetween) {
            while (!ran.said.contains("DONE 1") && process.waitForReadyRead(60000))
                ran.said += process.readAllStandardOutput();
            EXPECT_TRUE(ran.said.contains("DONE 1"))
                << ran.said.toStdString() << process.readAllStandardError().toStdString();
            // Between the operator's acts a copy of the file alone is the whole database.
            const QString copy = QDir(folder.root()).filePath(QStringLiteral("copia-entre.MDB"));
            QFile::remove(copy);
            EXPECT_TRUE(QFile::copy(database(), copy));
            EXPECT_EQ(db::Database::openAsItLies(copy, kTestDatabaseKey)
                          ->integrityFault(db::Database::Check::Full),
                      QString());
            ran.between = rowsOfFile(copy);
            process.write("go\n");
        }
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        ran.said += process.readAllStandardOutput();
        ran.killed = process.exitStatus() == QProcess::CrashExit;
        if (!ran.killed) {
            EXPECT_EQ(process.exitCode(), 0)
                << ran.said.toStdString() << process.readAllStandardError().toStdString();
        }
        return ran;
    }

    QString calls() const { return QDir(folder.root()).filePath(QStringLiteral("chamadas.log")); }
    // The call the last kill came at, as the library told it.
    std::string lastCall() const {
        const QList<QByteArray> lines = bytesOf(calls()).trimmed().split('\n');
        return lines.isEmpty() ? std::string() : lines.last().toStdString();
    }

    // A start in this process, every box answered (a question about restoring a missing database
    // with Sim); its boxes' words. False when no database opened.
    bool start(QStringList& told) {
        const size_t before = dialogs->shown().size();
        if (!QFileInfo::exists(database()))
            dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"),
                                             ui::Yes, ui::YesNo | ui::Question);
        dialogs->answerEveryMessage();
        load();
        EXPECT_TRUE(dialogs->allShown());
        told = shownSince(before);
        return bool(common::state().dbform);
    }
};

// The words of a save undone: its journal read in, the file and the journal kept first.
const QString kUndone = QStringLiteral("Essa gravação não tinha sido concluída e foi desfeita");

TEST_P(KilledAtEveryCall, LosesNothingSaidAndOpensWholeOrKeepsWhatLay) {
    const Act& act = GetParam();
    act.prepare(*this);
    // The operator's backup: the database as the act found it (its copy, where it is missing).
    const QByteArray backup = QFileInfo::exists(database())
                                  ? bytesOf(database())
                                  : bytesOf(common::databaseBackups(database()).last());
    const Files prepared = dataFiles();

    // Once through, unharmed: the rows before the act and after it.
    const Ran whole = run(INT_MAX);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.said.count(act.said), act.times) << whole.said.toStdString();
    Rows before = whole.between;
    QStringList told;
    ASSERT_TRUE(start(told)) << told.join('\n').toStdString();
    const Rows after = rowsOf(*common::state().dbform);
    closeTheProgram();
    if (!act.pausesBetween) {
        putBack(prepared);
        ASSERT_TRUE(start(told)) << told.join('\n').toStdString();
        before = rowsOf(*common::state().dbform);
        closeTheProgram();
    }
    ASSERT_EQ(before == after, !act.changesRows)
        << "the act changed" << tablesChanged(before, after);
    putBack(prepared);
    ASSERT_TRUE(start(told));
    const Rows ofTheBackup = rowsOf(*common::state().dbform);
    closeTheProgram();

    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(QStringLiteral("killed at the %1th call").arg(n).toStdString());
        putBack(prepared);
        const Ran ran = run(n);
        if (!ran.killed)
            break;
        const std::string at = lastCall();
        const Files crashed = dataFiles();
        const bool saidDone = ran.said.count(act.said) >= act.times;

        // The start after the kill.
        ASSERT_TRUE(start(told)) << at << '\n' << told.join('\n').toStdString();
        auto& db = *common::state().dbform;
        EXPECT_EQ(db.integrityFault(db::Database::Check::Full), QString()) << at;
        const Rows opened = rowsOf(db);
        if (saidDone) {
            EXPECT_TRUE(opened == after)
                << at << ": said done, not there:" << tablesChanged(opened, after);
        } else {
            EXPECT_TRUE(opened == before || opened == after)
                << at << ": neither before nor after the act:" << tablesChanged(opened, before)
                << " /" << tablesChanged(opened, after);
        }
        const QString words = told.join(QLatin1Char('\n'));
        if (words.contains(kUndone)) {
            EXPECT_TRUE(opened == before) << at << ": told undone, yet there";
        }
        for (const QString& kept : interrupted())
            EXPECT_TRUE(words.contains(native(kept))) << at << ' ' << kept.toStdString();
        closeTheProgram();
        if (!told.isEmpty()) {
            // What the act cut short is settled once: a second start says nothing more.
            const QStringList keptOnce = interrupted();
            ASSERT_TRUE(start(told)) << at;
            EXPECT_EQ(told, QStringList()) << at;
            EXPECT_TRUE(rowsOf(*common::state().dbform) == opened) << at;
            closeTheProgram();
            EXPECT_EQ(interrupted(), keptOnce) << at;
        }

        // The same kill, then the operator's backup copied over the file before the start (where
        // something lies beside the file for the start to settle: else the backup is but a file).
        if (!crashed.count(QStringLiteral("VEQ-VUREZ.MDB-journal")) &&
            !crashed.count(QStringLiteral("VEQ-VUREZ.MDB-wal")))
            continue;
        putBack(crashed);
        QFile::remove(database());
        writeBytes(database(), backup);
        const Files asItLay = dataFiles();
        if (start(told)) {
            auto& restored = *common::state().dbform;
            EXPECT_EQ(restored.integrityFault(db::Database::Check::Full), QString()) << at;
            const Rows rows = rowsOf(restored);
            closeTheProgram();
            if (rows != ofTheBackup) {
                // What lay beside was read into the backup: the backup as it lay is kept whole,
                // and the words name it.
                bool keptWhole = false;
                for (const QString& kept : interrupted())
                    keptWhole = keptWhole ||
                                (kept.endsWith(QLatin1String(".MDB")) && bytesOf(kept) == backup &&
                                 told.join(' ').contains(native(kept)));
                EXPECT_TRUE(keptWhole)
                    << at << ": the backup's rows changed:" << tablesChanged(rows, ofTheBackup)
                    << '\n'
                    << told.join('\n').toStdString();
            }
        } else {
            closeTheProgram();
            EXPECT_EQ(changedBetween(asItLay, dataFiles()), "") << at;
            EXPECT_FALSE(told.isEmpty()) << at;
        }
    }
    EXPECT_GT(n, 1) << "the act changed no file";
}

QStringList the(const char* mode) {
    return {QString::fromLatin1(mode)};
}

const Act kActs[] = {
    {"AFormsOk",
     [](KilledAtEveryCall& t) { t.statements(); },
     VEQ_ACT_UNTIL_KILLED,
     [](KilledAtEveryCall&) { return the("Form"); },
     {},
     "BOX Responsável Alterado com Sucesso",
     2},
    {"AnEstablishmentsOk",
     [](KilledAtEveryCall& t) { t.statements(); },
     VEQ_ACT_UNTIL_KILLED,
     [](KilledAtEveryCall&) { return the("Establishment"); },
     {},
     "DONE",
     2},
    {"ADeletion",
     [](KilledAtEveryCall& t) { t.statements(); },
     VEQ_ACT_UNTIL_KILLED,
     [](KilledAtEveryCall&) { return the("Deletion"); },
     {},
     "DONE",
     2},
    {"Sair",
     [](KilledAtEveryCall& t) { t.statements(); },
     VEQ_ACT_UNTIL_KILLED,
     [](KilledAtEveryCall&) { return the("Sair"); },
     {},
     "END",
     1,
     true,
     false},
    {"TheRestoreOfACopy",
     [](KilledAtEveryCall& t) {
         t.statements();
         common::backupDatabase(t.installation().databasePath(), kTestDatabaseKey);
         ASSERT_TRUE(QFile::remove(t.installation().databasePath()));
     },
     VEQ_START_UNTIL_KILLED, [](KilledAtEveryCall&) { return the("Restore"); },
     [](QProcessEnvironment& e) {
         e.insert(QStringLiteral("VEQ_FAIL_ARM_AT"), QStringLiteral("Start"));
     },
     "HOW", 1, false, false},
    {"TheRekey", [](KilledAtEveryCall& t) { t.keyDatabaseTheOldWay(); }, VEQ_START_UNTIL_KILLED,
     [](KilledAtEveryCall&) { return the("Whole"); },
     [](QProcessEnvironment& e) {
         e.insert(QStringLiteral("VEQ_FAIL_ARM_AT"), QStringLiteral("Start"));
     },
     "HOW", 1, false, false},
    {"AnImport", [](KilledAtEveryCall& t) { t.submissionToImport(); }, VEQ_IMPORT_UNTIL_KILLED,
     [](KilledAtEveryCall& t) {
         return QStringList{t.importFolder(), QStringLiteral("REUNIDO_11444777000161.TXT")};
     },
     [](QProcessEnvironment& e) {
         e.insert(QStringLiteral("VEQ_IMPORT_WHOLE"), QStringLiteral("1"));
     },
     "IMPORTED", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Each, KilledAtEveryCall, ::testing::ValuesIn(kActs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
