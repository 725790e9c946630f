// The desktop session ends the running program from outside: SIGTERM (what a shutdown, a logout
// or `kill` sends) or SIGHUP (the terminal it was started from going away). The program ends as
// Sair ends it, with Sair's status, its database closed whole: the file alone holds every save
// said and passes the full check, and nothing of the engine's is left beside it. Typing not saved
// is asked over first, and kept with the program when the operator says so.
#include "DatabaseFileFixture.h"
#include "RunningProgram.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <csignal>

namespace veq::test {
namespace {

class ProgramEnded : public DatabaseFile {
protected:
    void SetUp() override {
        DatabaseFile::SetUp();
        storePostoA(*folder.open());
    }

    // The database file alone, copied as the operator copies it: what it holds, the rows' first
    // values one per line.
    std::string inTheFileAlone(const QString& sql) {
        const QString alone = QDir(folder.root()).filePath(QStringLiteral("copia-sozinha.MDB"));
        QFile::remove(alone);
        EXPECT_TRUE(QFile::copy(folder.databasePath(), alone));
        auto db = db::Database::openAsItLies(alone, kTestDatabaseKey);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString().toStdString(),
                  "ok");
        const db::Recordset rows = db->query(sql);
        QStringList found;
        for (int r = 0; r < rows.recordCount(); ++r)
            found << rows.at(r, 0).toString();
        return found.join(QLatin1Char('\n')).toStdString();
    }

    // Nothing but the file: no log, no journal, beside it.
    std::string engineFilesBeside() const {
        QStringList files;
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (QFileInfo::exists(folder.databasePath() + QLatin1String(suffix)))
                files << folder.databasePath() + QLatin1String(suffix);
        return files.join(QLatin1Char(' ')).toStdString();
    }

    RunningProgram program;
};

const QString kSaved = QStringLiteral("Sua sugestão foi cadastrada com Sucesso.");
const QString kAltered = QStringLiteral("Sua sugestão foi alterada com Sucesso.");
const QString kSuggestions = QStringLiteral("SELECT SUGESTAO FROM SUGESTOES ORDER BY 1");

struct EndCase {
    const char* name;
    // How it is ended: Sair clicked (0), or the signal.
    int signal;
    // Another program changes a row of the database first, through a connection of its own.
    bool anotherProgramWrote;
};

class EndedAfterSaves : public ProgramEnded, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndedAfterSaves, EndsAsSairEndsItWithEverySaveInTheFile) {
    const EndCase& c = GetParam();
    ASSERT_TRUE(program.start());
    program.tell("Suggest BOM SISTEMA");
    ASSERT_TRUE(program.answer(kSaved, ui::Ok));
    ASSERT_TRUE(program.waitFor("DONE"));
    if (c.anotherProgramWrote) {
        QProcess another;
        another.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("AnotherWriting")});
        another.write("Save 1\n");
        another.closeWriteChannel();
        ASSERT_TRUE(another.waitForFinished(60000));
        ASSERT_TRUE(another.readAll().contains("CLOSED"));
    }
    program.tell("Suggest OUTRA SUGESTAO");
    ASSERT_TRUE(program.answer(kAltered, ui::Ok));
    ASSERT_TRUE(program.waitFor("DONE"));

    if (c.signal == 0)
        program.tell("Sair");
    else
        ASSERT_TRUE(program.signalled(c.signal));
    EXPECT_EQ(program.ended(), 0) << program.heard();
    EXPECT_EQ(engineFilesBeside(), "");
    EXPECT_EQ(inTheFileAlone(kSuggestions), "OUTRA SUGESTAO");
    if (c.anotherProgramWrote)
        EXPECT_EQ(
            inTheFileAlone(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 306")),
            "POSTO DO OUTRO PROGRAMA 1");
}

INSTANTIATE_TEST_SUITE_P(
    Each, EndedAfterSaves,
    ::testing::Values(EndCase{"BySair", 0, false}, EndCase{"BySigterm", SIGTERM, false},
                      EndCase{"BySigtermAfterAnotherProgramsWrite", SIGTERM, true},
                      EndCase{"BySighup", SIGHUP, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing not saved when SIGTERM comes: asked as Sair asks. Cancelar keeps the program with it
// (a second SIGTERM asks again); Sim saves it and the program ends as Sair ends it.
TEST_F(ProgramEnded, TypingNotSavedIsAskedAndTheProgramStaysWhenKept) {
    ASSERT_TRUE(program.start());
    program.tell("Type BOM SISTEMA");
    ASSERT_TRUE(program.waitFor("DONE"));

    ASSERT_TRUE(program.signalled(SIGTERM));
    ASSERT_TRUE(program.answer(ui::kLeaveUnsavedQuestion, ui::Cancel));
    program.tell("Ping");
    ASSERT_TRUE(program.waitFor("PONG"));
    EXPECT_TRUE(program.running());
    EXPECT_EQ(inTheFileAlone(kSuggestions), "");

    ASSERT_TRUE(program.signalled(SIGTERM));
    ASSERT_TRUE(program.answer(ui::kLeaveUnsavedQuestion, ui::Yes));
    ASSERT_TRUE(program.answer(kSaved, ui::Ok));
    EXPECT_EQ(program.ended(), 0) << program.heard();
    EXPECT_EQ(engineFilesBeside(), "");
    EXPECT_EQ(inTheFileAlone(kSuggestions), "BOM SISTEMA");
}

} // namespace
} // namespace veq::test
