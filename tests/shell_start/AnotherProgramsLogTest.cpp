// Another program (the engine's own, with the key) has the database open as the program starts,
// its saves still in the log, not yet copied into the file. That log is no crash's: the start
// reads the database with it as it is, says nothing, and neither renames, copies nor removes the
// log or its index. The other program's saves are there, and it goes on saving beside the program.
#include "DatabaseFileFixture.h"

#include <sys/stat.h>

namespace veq::test {
namespace {

class AnotherProgramsLog : public DatabaseFile {
protected:
    void TearDown() override {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
        }
        DatabaseFile::TearDown();
    }

    // What the other program said until `word`, after the line `line` was sent (none: at its
    // start).
    void tell(const QByteArray& line, const QByteArray& word = "DONE") {
        if (!line.isEmpty())
            other.write(line + '\n');
        QByteArray said;
        while (!said.contains(word) && other.waitForReadyRead(60000))
            said += other.readAllStandardOutput();
        EXPECT_TRUE(said.contains(word)) << line.toStdString() << ": " << said.toStdString()
                                         << other.readAllStandardError().toStdString();
        EXPECT_FALSE(said.contains("FAILED")) << line.toStdString() << ": " << said.toStdString();
    }

    // The other program's statements (306/n) the database holds, by their sequence.
    static std::vector<int> savedByTheOther(db::Database& db) {
        std::vector<int> saved;
        const db::Recordset rows =
            db.query(QStringLiteral("SELECT NSEQNC FROM EMPRS WHERE NMUNCP = 306 ORDER BY NSEQNC"));
        for (int i = 0; i < rows.recordCount(); ++i)
            saved.push_back(rows.at(i, 0).toInt());
        return saved;
    }

    // The file's identity on disk: a file renamed away, or another put in its place, has another.
    static ino_t inodeOf(const QString& path) {
        struct stat about {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &about), 0) << path.toStdString();
        return about.st_ino;
    }

    // The files of the data folder named as a log or its index (the two beside the database
    // among them), by name.
    std::string logsInTheFolder() const {
        return QDir(folder.dataDir())
            .entryList({QStringLiteral("*-wal*"), QStringLiteral("*-shm*")}, QDir::Files,
                       QDir::Name)
            .join(u' ')
            .toStdString();
    }

    QString wal() const { return folder.databasePath() + QStringLiteral("-wal"); }
    QString shm() const { return folder.databasePath() + QStringLiteral("-shm"); }

    QProcess other;
};

TEST_F(AnotherProgramsLog, IsReadAsItIsAndTheOtherProgramGoesOnSaving) {
    // The record a start keeps beside the database, as every start after the first finds it.
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    screen.reset();
    common::resetState();
    ASSERT_FALSE(QFileInfo::exists(wal()));

    other.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("AnotherWriting")});
    tell({}, "OPEN");
    tell("Save 1");
    tell("Save 2");
    ASSERT_GT(QFileInfo(wal()).size(), 32) << "the other program's saves are not in the log";
    ASSERT_TRUE(QFileInfo::exists(shm()));
    const ino_t walFile = inodeOf(wal());
    const ino_t shmFile = inodeOf(shm());

    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(savedByTheOther(*common::state().dbform), (std::vector<int>{1, 2}));
    EXPECT_EQ(logsInTheFolder(), "VEQ-VUREZ.MDB-shm VEQ-VUREZ.MDB-wal");
    EXPECT_EQ(inodeOf(wal()), walFile) << "the log was moved";
    EXPECT_EQ(inodeOf(shm()), shmFile) << "the log's index was moved";

    // Its next save, beside the program's own.
    tell("Save 3");
    common::state().dbform->execute(
        QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                       "VALUES (100, 1, 'POSTO DO PROGRAMA', 1)"));
    EXPECT_EQ(savedByTheOther(*common::state().dbform), (std::vector<int>{1, 2, 3}));
    screen.reset();
    common::resetState();
    tell("Save 4");
    other.closeWriteChannel();
    tell({}, "CLOSED");
    ASSERT_TRUE(other.waitForFinished(60000));

    // Every save in the database, and nothing for the next start to say.
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    auto& db = *common::state().dbform;
    EXPECT_EQ(savedByTheOther(db), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 100"))
                  .toString()
                  .toStdString(),
              "POSTO DO PROGRAMA");
    EXPECT_EQ(db.integrityFault(db::Database::Check::Full), QString());
    EXPECT_EQ(logsInTheFolder(), "VEQ-VUREZ.MDB-shm VEQ-VUREZ.MDB-wal");
}

} // namespace
} // namespace veq::test
