// A start-up that stops midway through what it does to the operator's database (found through
// the environment the test passes on), a re-key or an upgrade: before the named step it says
// "MIDWAY" and waits to be killed. With "Whole" it runs the start to its end (a test may break
// into it from outside) and writes what the operator would be told; "Restore" does the same and
// answers Yes when the start offers to restore a dated copy. With a library that fails file calls
// preloaded (FailFileCalls.cpp), VEQ_FAIL_ARM_AT names where its count starts: "Start", or a step
// ("Backup", "FreshCopy", "CarryOver", "Swap"). "Held" opens the database as the program does,
// says "OPEN" and waits to be killed with it open; "HeldWriting" first saves a statement in it
// (301/7, "POSTO GRAVADO ANTES DA QUEDA"); "HeldWritingMany" saves 24 statements one by one
// (303/1 to 303/24), each a save of its own; "HeldSaving" is killed inside a save instead: a save
// of many statements (302/n) begun, whose pages the engine already wrote into the log, never ended.
// "HeldCheckpointing" saves the 24 statements, then copies the log into the file (a checkpoint),
// with the count of a preloaded library's failures (FailFileCalls.cpp, VEQ_FAIL_KILL: killed at the
// call) started just before: killed inside the checkpoint. "HeldRestarted" saves them, copies the
// log into the file and saves one more (303/25), which starts the log again.
// "HeldAutoCheckpointing" and "HeldClosing" do as "HeldCheckpointing" does, but the checkpoint is
// the engine's own size of the log reached by saves one by one (303/25 on), or the close of the
// program's connection.
// "HeldActing" opens the database as the program does, says "OPEN", then does each act a line of
// its input names, saying "DONE" after each: "Save <n>" saves statement 304/n, "Checkpoint" copies
// the log into the file, "Full" saves a statement large enough for the program's own checkpoint
// (a log of a thousand pages), "Connection" opens and closes a second connection (as an export
// does), "Copy" takes a dated copy. It is killed with the database open. "ReadOnce" is another
// program that reads the database: it opens it with the key, reads one row (of the query its
// second argument names, if any) and closes it, as the engine's own shell would, and says "READ"
// with the row's first value. "AnotherWriting" is another program that works on the database the
// same way: it opens it with the key, says "OPEN", saves statement 306/n for each line "Save <n>"
// of its input, saying "DONE" after each, and keeps its connection open until its input ends; it
// then closes it and says "CLOSED".
// "Import" begins an import into the database as the import screen does (the check before any file
// is read, the new database built beside) and says "READY", or "REFUSED" with the words the import
// screen shows; VEQ_FAIL_ARM_AT "Start" starts the count of a preloaded library's failures there.
//
//   start_until_killed <Backup|FreshCopy|CarryOver|Swap|Whole|Restore|Held|HeldWriting|
//                       HeldWritingMany|HeldSaving|HeldCheckpointing|HeldRestarted|
//                       HeldAutoCheckpointing|HeldClosing|HeldActing|ReadOnce [query]|
//                       AnotherWriting|Import>
#include "common/DatabaseBackup.h"
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"
#include "shell/Startup.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <iostream>
#include <sqlite3.h>
#include <string>

using namespace veq;

namespace {

const char* const kStepNames[] = {"Backup", "FreshCopy", "CarryOver", "Swap"};
const shell::UpgradeStep kSteps[] = {shell::UpgradeStep::Backup, shell::UpgradeStep::FreshCopy,
                                     shell::UpgradeStep::CarryOver, shell::UpgradeStep::Swap};

// Starts the count of the preloaded library's failures, when one is preloaded.
void armFailures() {
    using Arm = void (*)();
    if (const auto arm = reinterpret_cast<Arm>(::dlsym(RTLD_DEFAULT, "veq_fail_arm")))
        arm();
}

int runWhole(bool restore) {
    shell::UpgradeObserver observer;
    const char* armAt = std::getenv("VEQ_FAIL_ARM_AT");
    if (armAt && std::strcmp(armAt, "Start") == 0)
        armFailures();
    observer.beforeStep = [armAt](shell::UpgradeStep step) {
        for (int i = 0; armAt && i < 4; ++i)
            if (kSteps[i] == step && std::strcmp(armAt, kStepNames[i]) == 0)
                armFailures();
    };
    if (restore)
        observer.restoreCopy = [](const QString&, const QString&) { return true; };
    try {
        const shell::OperatorDatabase opened = shell::openOperatorDatabase(observer);
        std::printf("HOW %d\n%s\n%s\n%s\n", int(opened.how), opened.failure.toUtf8().constData(),
                    opened.notConfirmed.toUtf8().constData(),
                    opened.ownership.toUtf8().constData());
        return 0;
    } catch (const std::exception& e) {
        std::printf("REFUSED %s\n", e.what());
        return 4;
    }
}

// The program killed while it has its database open: what a crash or a power cut leaves.
enum class Held {
    Open,
    Writing,
    WritingMany,
    Saving,
    Checkpointing,
    Restarted,
    AutoCheckpointing,
    Closing
};

int runHeld(Held held) {
    shell::OperatorDatabase opened = shell::openOperatorDatabase();
    if (held == Held::Writing)
        opened.db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                          "VALUES (301, 7, 'POSTO GRAVADO ANTES DA QUEDA', 1)"));
    const bool many = held == Held::WritingMany || held == Held::Checkpointing ||
                      held == Held::Restarted || held == Held::AutoCheckpointing ||
                      held == Held::Closing;
    for (int n = 1; many && n <= 24; ++n)
        opened.db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                          "VALUES (303, ?, ?, 1)"),
                           {n, QStringLiteral("POSTO GRAVADO %1").arg(n)});
    if (held == Held::Checkpointing) {
        armFailures();
        opened.db->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    if (held == Held::AutoCheckpointing) {
        armFailures();
        for (int n = 25; n <= 5000; ++n)
            opened.db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                              "CSITU) VALUES (303, ?, ?, 1)"),
                               {n, QStringLiteral("POSTO GRAVADO %1").arg(n)});
    }
    if (held == Held::Closing) {
        armFailures();
        opened.db.reset();
    }
    if (held == Held::Restarted) {
        opened.db->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        opened.db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                          "VALUES (303, 25, 'POSTO GRAVADO 25', 1)"));
    }
    if (held == Held::Saving) {
        // A small page cache: the save's pages go into the log long before its end.
        opened.db->executeScript(QStringLiteral("PRAGMA cache_size = 10"));
        opened.db->begin();
        for (int n = 1; n <= 2000; ++n)
            opened.db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                              "CSITU) VALUES (302, ?, 'POSTO DE UMA GRAVAÇÃO "
                                              "INTERROMPIDA', 1)"),
                               {n});
    }
    std::puts("OPEN");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

int runActing() {
    const shell::OperatorDatabase opened = shell::openOperatorDatabase();
    const QString path = win::databasePath();
    std::puts("OPEN");
    std::fflush(stdout);
    for (std::string act; std::getline(std::cin, act);) {
        try {
            if (act.rfind("Save ", 0) == 0)
                opened.db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                                  "CSITU) VALUES (304, ?, ?, 1)"),
                                   {std::stoi(act.substr(5)),
                                    QStringLiteral("POSTO GRAVADO %1").arg(act.substr(5).c_str())});
            else if (act == "Checkpoint")
                opened.db->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            else if (act == "Full")
                opened.db->execute(
                    QStringLiteral("INSERT OR REPLACE INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                   "CSITU) VALUES (305, 1, hex(randomblob(2400000)), 1)"));
            else if (act == "Connection")
                db::Database::open(path, win::databaseKey());
            else if (act == "Copy")
                common::backupDatabase(path, win::databaseKey(), QDateTime::currentDateTime());
            else
                return 2;
        } catch (const std::exception& e) {
            std::printf("FAILED %s\n", e.what());
        }
        std::puts("DONE");
        std::fflush(stdout);
    }
    for (;;)
        QThread::sleep(1);
}

// The database opened with its key as another program opens it, through the engine alone (none
// of the program's own layer): the engine's result.
int openAsAnotherProgram(sqlite3** handle) {
    int rc = sqlite3_open_v2(win::databasePath().toUtf8().constData(), handle,
                             SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = win::databaseKey().toUtf8();
    if (rc == SQLITE_OK)
        rc = sqlite3_key(*handle, key.constData(), int(key.size()));
    return rc;
}

int runReadOnce(const char* sql) {
    sqlite3* handle = nullptr;
    int rc = openAsAnotherProgram(&handle);
    std::string found;
    const auto first = [](void* into, int columns, char** values, char**) {
        if (columns > 0 && values[0])
            *static_cast<std::string*>(into) = values[0];
        return 0;
    };
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, sql, first, &found, nullptr);
    if (rc != SQLITE_OK)
        std::printf("FAILED %s\n", sqlite3_errmsg(handle));
    sqlite3_close_v2(handle);
    std::printf(rc == SQLITE_OK ? "READ %s\n" : "NOT READ\n", found.c_str());
    return rc == SQLITE_OK ? 0 : 1;
}

int runAnotherWriting() {
    sqlite3* handle = nullptr;
    int rc = openAsAnotherProgram(&handle);
    // Waits for the program's own writes as the engine's shell does when told to.
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(handle, 30000);
    sqlite3_stmt* save = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(handle,
                                "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                "VALUES (306, ?1, 'POSTO DO OUTRO PROGRAMA ' || ?1, 1)",
                                -1, &save, nullptr);
    if (rc != SQLITE_OK) {
        std::printf("FAILED %s\n", sqlite3_errmsg(handle));
        sqlite3_close_v2(handle);
        return 1;
    }
    std::puts("OPEN");
    std::fflush(stdout);
    for (std::string act; std::getline(std::cin, act);) {
        if (act.rfind("Save ", 0) != 0)
            return 2;
        sqlite3_bind_int(save, 1, std::stoi(act.substr(5)));
        if (sqlite3_step(save) != SQLITE_DONE)
            std::printf("FAILED %s\n", sqlite3_errmsg(handle));
        sqlite3_reset(save);
        std::puts("DONE");
        std::fflush(stdout);
    }
    sqlite3_finalize(save);
    sqlite3_close_v2(handle);
    std::puts("CLOSED");
    return 0;
}

int runImport() {
    if (const char* armAt = std::getenv("VEQ_FAIL_ARM_AT");
        armAt && std::strcmp(armAt, "Start") == 0)
        armFailures();
    const QString path = win::databasePath();
    try {
        auto current = db::Database::open(path, win::databaseKey());
        import::ImportBatch batch(*current, path, win::databaseKey());
        std::puts("READY");
        return 0;
    } catch (const std::exception& e) {
        std::printf(
            "REFUSED %s\n",
            import::databaseWriteFailure(e, QFileInfo(path).absolutePath()).toUtf8().constData());
        return 4;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[1], "ReadOnce") == 0))
        return 2;
    if (std::strcmp(argv[1], "Whole") == 0 || std::strcmp(argv[1], "Restore") == 0)
        return runWhole(std::strcmp(argv[1], "Restore") == 0);
    if (std::strcmp(argv[1], "Import") == 0)
        return runImport();
    if (std::strcmp(argv[1], "Held") == 0)
        return runHeld(Held::Open);
    if (std::strcmp(argv[1], "HeldWriting") == 0)
        return runHeld(Held::Writing);
    if (std::strcmp(argv[1], "HeldWritingMany") == 0)
        return runHeld(Held::WritingMany);
    if (std::strcmp(argv[1], "HeldSaving") == 0)
        return runHeld(Held::Saving);
    if (std::strcmp(argv[1], "HeldCheckpointing") == 0)
        return runHeld(Held::Checkpointing);
    if (std::strcmp(argv[1], "HeldAutoCheckpointing") == 0)
        return runHeld(Held::AutoCheckpointing);
    if (std::strcmp(argv[1], "HeldClosing") == 0)
        return runHeld(Held::Closing);
    if (std::strcmp(argv[1], "HeldRestarted") == 0)
        return runHeld(Held::Restarted);
    if (std::strcmp(argv[1], "HeldActing") == 0)
        return runActing();
    if (std::strcmp(argv[1], "AnotherWriting") == 0)
        return runAnotherWriting();
    if (std::strcmp(argv[1], "ReadOnce") == 0)
        return runReadOnce(argc > 2 ? argv[2] : "SELECT count(*) FROM EMPRS");
    int named = -1;
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(argv[1], kStepNames[i]) == 0)
            named = i;
    if (named < 0)
        return 2;
    const shell::UpgradeStep stop = kSteps[named];
    shell::UpgradeObserver observer;
    observer.beforeStep = [stop](shell::UpgradeStep step) {
        if (step != stop)
            return;
        std::puts("MIDWAY");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    shell::openOperatorDatabase(observer);
    return 3; // the database needed neither a re-key nor an upgrade
}
