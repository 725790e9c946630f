// Another program reads the database (opens it with the key, reads a row, closes it) while the
// program has it open. Whatever the program did to the file just before (a checkpoint, a second
// connection closed, a dated copy), its connection still holds the engine's lock: the other
// program never takes itself for the last one, never folds the log into the file and removes it.
// Every save the program made is then in the database, even after a kill.
#include "DatabaseFileFixture.h"
#include "FileBytes.h"

#include <unistd.h>

namespace veq::test {
namespace {

struct ActOnTheFile {
    const char* name;
    const char* act; // as start_until_killed's HeldActing takes it
};

void PrintTo(const ActOnTheFile& act, std::ostream* os) {
    *os << act.name;
}

class ReadByAnotherProgram : public DatabaseFile,
                             public ::testing::WithParamInterface<ActOnTheFile> {
protected:
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        DatabaseFile::TearDown();
    }

    // What the program said until `word`, after the act `line` was sent (none: at its start).
    QByteArray tell(const QByteArray& line, const QByteArray& word = "DONE") {
        if (!line.isEmpty())
            program.write(line + '\n');
        QByteArray said;
        while (!said.contains(word) && program.waitForReadyRead(60000))
            said += program.readAllStandardOutput();
        EXPECT_TRUE(said.contains(word)) << line.toStdString() << ": " << said.toStdString()
                                         << program.readAllStandardError().toStdString();
        EXPECT_FALSE(said.contains("FAILED")) << line.toStdString() << ": " << said.toStdString();
        return said;
    }

    // The other program, run whole.
    static void readByAnother() {
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("ReadOnce")});
        ASSERT_TRUE(other.waitForFinished(60000));
        EXPECT_TRUE(other.readAll().startsWith("READ "));
    }

    QProcess program;
};

TEST_P(ReadByAnotherProgram, EverySaveStaysInTheDatabaseThroughAKill) {
    const QString wal = folder.databasePath() + QStringLiteral("-wal");
    program.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("HeldActing")});
    tell({}, "OPEN");
    tell("Save 1");
    for (int n = 2; n <= 3; ++n) {
        tell(GetParam().act);
        readByAnother();
        EXPECT_TRUE(QFileInfo::exists(wal)) << "the log was removed after the other program read";
        EXPECT_EQ(databaseFilesRemovedWhileOpen(QString::number(program.processId())),
                  QStringList());
        tell("Save " + QByteArray::number(n));
        readByAnother();
    }
    program.kill();
    ASSERT_TRUE(program.waitForFinished());

    std::vector<int> saved;
    const db::Recordset rows = folder.open()->query(
        QStringLiteral("SELECT NSEQNC FROM EMPRS WHERE NMUNCP = 304 ORDER BY NSEQNC"));
    for (int i = 0; i < rows.recordCount(); ++i)
        saved.push_back(rows.at(i, 0).toInt());
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    After, ReadByAnotherProgram,
    ::testing::Values(ActOnTheFile{"AnExplicitCheckpoint", "Checkpoint"},
                      // A log of a thousand pages: the program's own checkpoint at the commit.
                      ActOnTheFile{"TheProgramsOwnCheckpoint", "Full"},
                      // As an export, an import's look or a form's own connection does.
                      ActOnTheFile{"AnotherConnectionClosed", "Connection"},
                      ActOnTheFile{"ADatedCopy", "Copy"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
