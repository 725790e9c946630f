// Another program reads the database (opens it with the key, reads a row, closes it) while the
// program has it open. Whatever the program did just before (a large save, a second
// connection opened and closed as an export does, a dated copy), the save is in the file itself:
// the other program reads it, a copy of the file alone taken then holds it and passes the full
// check, and nothing lies beside the file. Every save is still there after a kill.
#include "CrashFixture.h"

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

class ReadByAnotherProgram : public CrashFixture,
                             public ::testing::WithParamInterface<ActOnTheFile> {
protected:
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        CrashFixture::TearDown();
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

    // What the other program, run whole, read: the last statement the program saved.
    static QByteArray lastReadByAnother() {
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QStringLiteral(VEQ_START_UNTIL_KILLED),
                    {QStringLiteral("ReadOnce"),
                     QStringLiteral("SELECT max(NSEQNC) FROM EMPRS WHERE NMUNCP = 304")});
        EXPECT_TRUE(other.waitForFinished(60000));
        return other.readAll().trimmed();
    }

    // The saves (304/n) a copy of the file alone holds, taken now.
    std::vector<int> inACopyOfTheFile() {
        const QString copy = QDir(folder.root()).filePath(QStringLiteral("copia.MDB"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(database(), copy));
        auto db = db::Database::openAsItLies(copy, kTestDatabaseKey);
        EXPECT_EQ(db->integrityFault(db::Database::Check::Full), QString());
        std::vector<int> saved;
        const db::Recordset rows = db->query(
            QStringLiteral("SELECT NSEQNC FROM EMPRS WHERE NMUNCP = 304 ORDER BY NSEQNC"));
        for (int i = 0; i < rows.recordCount(); ++i)
            saved.push_back(rows.at(i, 0).toInt());
        return saved;
    }

    QProcess program;
};

TEST_P(ReadByAnotherProgram, EverySaveIsInTheFileItselfThroughAKill) {
    program.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("HeldActing")});
    tell({}, "OPEN");
    tell("Save 1");
    std::vector<int> said{1};
    for (int n = 2; n <= 3; ++n) {
        tell(GetParam().act);
        EXPECT_EQ(lastReadByAnother(), "READ " + QByteArray::number(n - 1));
        tell("Save " + QByteArray::number(n));
        said.push_back(n);
        EXPECT_EQ(lastReadByAnother(), "READ " + QByteArray::number(n));
        EXPECT_EQ(inACopyOfTheFile(), said);
        for (const QString& beside : {journal(), wal()})
            EXPECT_FALSE(QFileInfo::exists(beside)) << beside.toStdString();
        EXPECT_EQ(databaseFilesRemovedWhileOpen(QString::number(program.processId())),
                  QStringList());
    }
    program.kill();
    ASSERT_TRUE(program.waitForFinished());

    std::vector<int> saved;
    const db::Recordset rows = folder.open()->query(
        QStringLiteral("SELECT NSEQNC FROM EMPRS WHERE NMUNCP = 304 ORDER BY NSEQNC"));
    for (int i = 0; i < rows.recordCount(); ++i)
        saved.push_back(rows.at(i, 0).toInt());
    EXPECT_EQ(saved, said);
}

INSTANTIATE_TEST_SUITE_P(After, ReadByAnotherProgram,
                         ::testing::Values( // A save of a thousand pages, its journal as large.
                             ActOnTheFile{"ALargeSave", "Full"},
                             // As an export, an import's look or a form's own connection does.
                             ActOnTheFile{"AnotherConnectionClosed", "Connection"},
                             ActOnTheFile{"ADatedCopy", "Copy"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
