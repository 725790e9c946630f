// A start killed at each of its file calls while it acts on a log: setting another file's log
// aside (a backup copied over the file after a crash) or keeping a copy of a damaged one. Each act
// is recorded before it is done, so the next start finishes it and names every file it left: none
// empty, none named like a whole copy without being one, no copy twice, the log's bytes whole.
#include "DatabaseFileFixture.h"

#include "FailedCalls.h"
#include "common/EarlierLog.h"

#include <map>

namespace veq::test {
namespace {

struct Acting {
    const char* name;
    bool another; // else a damaged log
    const char* call;
};

void PrintTo(const Acting& a, std::ostream* out) {
    *out << a.name;
}

class KilledActingOnALog : public DatabaseFile, public ::testing::WithParamInterface<Acting> {
protected:
    QString database() const { return folder.databasePath(); }
    QStringList engineFiles() const {
        return {database(), database() + QStringLiteral("-wal"),
                database() + QStringLiteral("-shm"), common::earlierLogRecordPath(database())};
    }
    QStringList beside(const QString& pattern) const {
        QStringList found;
        for (const QString& name : QDir(folder.dataDir()).entryList({pattern}, QDir::Files))
            found << QDir(folder.dataDir()).filePath(name);
        return found;
    }
    // The files as the crash left them, before any start acted on the log.
    void putBack(const std::map<QString, QByteArray>& files) {
        for (const QString& pattern : {QStringLiteral("VEQ-VUREZ-interrompido-*"),
                                       QStringLiteral("*.parcial"), QStringLiteral("*.novo")})
            for (const QString& file : beside(pattern))
                ASSERT_TRUE(QFile::remove(file));
        for (const auto& [path, bytes] : files)
            writeBytes(path, bytes);
    }
    // A start in a process of its own, killed at the `n`-th `call` on the files the acts name;
    // false when it ran to its end.
    static bool killedAt(const char* call, int n) {
        QProcess start;
        QProcessEnvironment environment = failingFileCalls(
            QStringLiteral(VEQ_FAIL_FILE_CALLS), call, EIO, n, QStringLiteral("/dev/null"));
        environment.insert(QStringLiteral("VEQ_FAIL_KILL"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VEQ_FAIL_PATH"), QStringLiteral("*/VEQ-VUREZ-*"));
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
};

TEST_P(KilledActingOnALog, TheNextStartNamesEveryFileLeftNoneEmpty) {
    const Acting& c = GetParam();
    const QString wal = database() + QStringLiteral("-wal");
    if (c.another) {
        const QString backup = QDir(folder.root()).filePath(QStringLiteral("copia.MDB"));
        ASSERT_TRUE(QFile::copy(database(), backup));
        addStatement(100, 1, QStringLiteral("POSTO DEPOIS DA COPIA"));
        ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWriting"));
        ASSERT_TRUE(QFile::remove(database()));
        ASSERT_TRUE(QFile::copy(backup, database()));
    } else {
        ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWritingMany"));
        // A frame damaged past the log's middle: whole saves come after it.
        QByteArray bytes = bytesOf(wal);
        for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
            bytes[i] = char(~bytes[i]);
        writeBytes(wal, bytes);
        ASSERT_TRUE(db::Database::savesInLog(database()).damaged());
    }
    const QByteArray walBytes = bytesOf(wal);
    std::map<QString, QByteArray> crashed;
    for (const QString& file : engineFiles())
        crashed[file] = bytesOf(file);
    const QString says = c.another
                             ? QStringLiteral("num banco de dados que não é o que está lá agora")
                             : QStringLiteral("mas uma parte dele está danificada");

    bool killed = true;
    for (int n = 1; killed && n <= 40; ++n) {
        putBack(crashed);
        killed = killedAt(c.call, n);
        dialogs->expectMessageContaining(says, ui::Ok, ui::OkOnly | ui::Exclamation);
        ASSERT_TRUE(load()) << n;
        ASSERT_TRUE(allBoxesShown()) << n;
        screen.reset();
        common::resetState();

        const QString told = dialogs->shown().back().prompt;
        const QStringList left = beside(QStringLiteral("VEQ-VUREZ-interrompido-*"));
        for (const QString& file : left) {
            EXPECT_GT(QFileInfo(file).size(), 0) << n << ' ' << file.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(native(file))))
                << n << ' ' << file.toStdString() << '\n'
                << told.toStdString();
        }
        EXPECT_EQ(beside(QStringLiteral("*.parcial")), QStringList()) << n;
        const QStringList logs = beside(QStringLiteral("VEQ-VUREZ-interrompido-*.MDB-wal"));
        ASSERT_EQ(logs.size(), 1) << n << ' ' << left.join(' ').toStdString();
        EXPECT_TRUE(bytesOf(logs.first()) == walBytes) << n;
        EXPECT_EQ(left.size(), c.another ? 2 : 1) << n << ' ' << left.join(' ').toStdString();
    }
    EXPECT_FALSE(killed) << "the start still made calls after the 40th";
}

INSTANTIATE_TEST_SUITE_P(Each, KilledActingOnALog,
                         ::testing::Values(Acting{"AnotherFilesLogAtEachOpen", true, "open"},
                                           Acting{"AnotherFilesLogAtEachWrite", true, "write"},
                                           Acting{"AnotherFilesLogAtEachFlush", true, "fsync"},
                                           Acting{"AnotherFilesLogAtEachRename", true, "rename"},
                                           Acting{"ADamagedLogAtEachOpen", false, "open"},
                                           Acting{"ADamagedLogAtEachWrite", false, "write"},
                                           Acting{"ADamagedLogAtEachFlush", false, "fsync"},
                                           Acting{"ADamagedLogAtEachRename", false, "rename"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
