// Another program (the engine's own, with the key) has the database open as the program starts,
// switched to the engine's log ("-wal"), its saves still there, not yet in the file. That log is
// no crash's: it is that program's work, which this program, keeping every save in the file
// itself, cannot share. The start is refused with words that name it and say to close that
// program; the file, the log and its index stay byte for byte, and the other program goes on
// saving. Once it is closed, the next start opens the database with every save it made.
#include "CrashFixture.h"

#include <sys/stat.h>

namespace veq::test {
namespace {

class AnotherProgramsLog : public CrashFixture {
protected:
    void TearDown() override {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
        }
        CrashFixture::TearDown();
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

    QProcess other;
};

TEST_F(AnotherProgramsLog, RefusesTheStartUntilItIsClosedAndTouchesNothing) {
    other.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("AnotherWriting")});
    tell({}, "OPEN");
    tell("Wal");
    tell("Save 1");
    tell("Save 2");
    ASSERT_GT(QFileInfo(wal()).size(), 32) << "the other program's saves are not in its log";
    const Files before = dataFiles();

    dialogs->expectMessage(
        QStringLiteral("O banco de dados \"%1\" está aberto por outro programa, que grava nele "
                       "pelo arquivo \"%2\". Este programa grava cada alteração no próprio banco "
                       "de dados e não pode usá-lo ao mesmo tempo que esse outro.\r\nFeche o "
                       "outro programa e abra este de novo. Nada foi alterado.")
            .arg(native(database()), native(wal())),
        ui::Ok, ui::OkOnly | ui::Critical);
    startRefused();
    Files after = dataFiles();
    after.erase(shell::kLockFileName);
    EXPECT_EQ(changedBetween(before, after), "");

    // It goes on saving; closed, its saves are in the file.
    tell("Save 3");
    other.closeWriteChannel();
    tell({}, "CLOSED");
    ASSERT_TRUE(other.waitForFinished(60000));

    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    auto& db = *common::state().dbform;
    EXPECT_EQ(savedByTheOther(db), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(db.integrityFault(db::Database::Check::Full), QString());
    // The program's own save is in the file itself, nothing beside it.
    db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                              "VALUES (100, 1, 'POSTO DO PROGRAMA', 1)"));
    EXPECT_FALSE(QFileInfo::exists(wal()));
    EXPECT_EQ(rowsOfFile(database())[QStringLiteral("EMPRS")]
                  .filter(QStringLiteral("POSTO DO "
                                         "PROGRAMA"))
                  .size(),
              1);
}

} // namespace
} // namespace veq::test
