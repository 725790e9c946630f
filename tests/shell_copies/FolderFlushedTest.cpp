// Every file the program gives its final name has its folder flushed right after, before the
// program changes anything elsewhere: the key file linked to its name at the first start, the
// record of the copies at every rewrite (the pruning's too). Seen from outside, under strace.
#include "DatabaseFileFixture.h"

#include "common/DatabaseBackup.h"
#include "platform/win/Settings.h"

namespace veq::test {
namespace {

// The file followed.
enum class Named {
    KeyFile,      // linked to its name at the first start
    CopiesRecord, // replaced at a copy and at the pruning of an upgrade
};

struct Flushed {
    const char* name;
    Named file;
    int namings; // how many times, at least, the start gives the file its name
};

void PrintTo(const Flushed& c, std::ostream* os) {
    *os << c.name;
}

class FolderFlushed : public DatabaseFile, public ::testing::WithParamInterface<Flushed> {};

TEST_P(FolderFlushed, RightAfterTheFileTakesItsName) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const Flushed& c = GetParam();
    QString file;
    if (c.file == Named::KeyFile) {
        qunsetenv("VEQ_DATABASE_KEY");
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        file = win::keyFilePath();
        ASSERT_FALSE(QFileInfo::exists(file));
    } else {
        // As many copies as are kept, then an upgrade, which takes one more and prunes the
        // oldest.
        for (int day = 1; day <= common::kBackupsKept; ++day) {
            addStatement(200, day, QStringLiteral("POSTO DO DIA %1").arg(day));
            common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                   QDateTime(QDate(2026, 4, day), QTime(9, 0)));
        }
        addStatement(300, 1, QStringLiteral("POSTO DEPOIS DAS CÓPIAS"));
        installNewerTemplate();
        file = QDir(folder.dataDir()).filePath(kCopiesRecord);
    }
    const QString folderOfFile = QFileInfo(file).absolutePath();
    const QString log = QDir(folder.root()).filePath(QStringLiteral("chamadas.log"));
    QProcess start;
    const QString said = startInProcess(
        {QStringLiteral("-o"), log, QStringLiteral("-y"), QStringLiteral("-e"),
         QStringLiteral("trace=link,linkat,rename,renameat,renameat2,unlink,unlinkat,mkdir,"
                        "mkdirat,rmdir,fsync,fdatasync")},
        start);
    ASSERT_EQ(start.exitCode(), 0) << said.toStdString();
    const std::vector<TracedCall> calls = tracedCalls(bytesOf(log));
    int namings = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const bool naming = (calls[i].name.startsWith(QLatin1String("rename")) ||
                             calls[i].name.startsWith(QLatin1String("link"))) &&
                            calls[i].path == file;
        if (!naming)
            continue;
        ++namings;
        // Up to its folder's flush, only that folder's own entries change.
        bool flushed = false;
        for (std::size_t j = i + 1; j < calls.size() && !flushed; ++j) {
            if (flushes(calls[j])) {
                flushed = calls[j].path == folderOfFile;
                continue;
            }
            if (QFileInfo(calls[j].path).absolutePath() != folderOfFile) {
                ADD_FAILURE() << "naming " << namings << " of " << file.toStdString() << ": "
                              << calls[j].name.toStdString() << " " << calls[j].path.toStdString()
                              << " before its folder's flush";
                break;
            }
        }
        EXPECT_TRUE(flushed) << "naming " << namings << " of " << file.toStdString();
    }
    EXPECT_GE(namings, c.namings) << bytesOf(log).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Each, FolderFlushed,
                         ::testing::Values(Flushed{"TheKeyFileAtTheFirstStart", Named::KeyFile, 1},
                                           Flushed{"TheRecordOfTheCopiesAtEveryRewrite",
                                                   Named::CopiesRecord, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
