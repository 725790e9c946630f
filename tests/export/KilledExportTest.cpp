// A real export process killed at each of its stages, then the next start: the export's own files
// go, and nothing else in the export folder changes.
#include "ExportProcess.h"
#include "FileBytes.h"
#include "MountedMedium.h"
#include "StatementFixture.h"
#include "WorkLeft.h"

#include "export/Merger.h"
#include "platform/db/Database.h"
#include "shell/Startup.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace veq::test {
namespace {

using exporting::submissionFileName;

struct Kill {
    const char* name;
    const char* stage; // where the process stops to be killed (none: strace kills it)
};

const Kill kKills[] = {
    {"AfterItsWorkIsRecorded", "tables"},
    {"WhileItWritesTheTables", "tables-20"},
    {"BeforeTheMerge", "merge"},
    {"WhileItMerges", ""},
};

QString perTable(const char* table) {
    return QString::fromLatin1(table) + QLatin1Char('_') + StatementFixture::cnpj() +
           QStringLiteral(".TXT");
}

class KilledExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The statement has rows in EMPRS and TB_VUREZ only. The operator's files of the same
        // CNPJ, of those tables and of others, are no export's: none is replaced or removed.
        f.insertStatement(100, 5, 1);
        for (const char* table : {"TB_POSTOTANQU", "TB_POSTOBOMBA", "SUGESTOES"})
            f.write(perTable(table), QByteArray("do operador: ") + table + "\r");
        f.write(perTable("EMPRS"), "EMPRS de antes\r");
        f.write(QStringLiteral("leiame.TXT"), "do operador\r\n");
        f.write(submissionFileName(StatementFixture::cnpj()), "[EMPRS]\r\nO ENVIO ANTERIOR\r\n");
    }

    // Runs the export process and kills it at `kill`; false when it could not be done here.
    bool runKilled(const Kill& kill) {
        QProcess run;
        const QStringList arguments{f.folder(), QStringLiteral("100"), QStringLiteral("5")};
        if (*kill.stage == '\0') {
            if (straceProgram().isEmpty())
                return false;
            startExportWithMergeFault(run, f, "signal=KILL");
            EXPECT_TRUE(run.waitForFinished(60000));
            EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << run.readAll().toStdString();
            return true;
        }
        run.start(QStringLiteral(VEQ_EXPORT_AND_MERGE),
                  arguments + QStringList{QString::fromLatin1(kill.stage)});
        QByteArray said;
        while (!said.contains("MIDWAY") && run.waitForReadyRead(60000))
            said += run.readAllStandardOutput();
        EXPECT_TRUE(said.contains("MIDWAY")) << said.toStdString();
        run.kill(); // SIGKILL
        EXPECT_TRUE(run.waitForFinished());
        return true;
    }

    // The next start of the program, as far as the operator's files go.
    static void nextStart() { shell::openOperatorDatabase().db.reset(); }

    StatementFixture f;
};

class KilledAtEachStage : public KilledExport, public ::testing::WithParamInterface<Kill> {};

// Another disk mounted at the export folder's path at the next start (the export's disk not
// connected), holding a folder of the name the run's own folder has: left as it is, and the run's
// folder cleared by the start that finds its disk again. Then the folder is as it was before the
// export, byte for byte.
TEST_P(KilledAtEachStage, TheNextStartRemovesTheExportsOwnFilesAndNothingElse) {
    const QStringList before = contentsOf(f.folder());
    if (!runKilled(GetParam()))
        GTEST_SKIP() << "strace is not installed";
    const QStringList killed = contentsOf(f.folder());
    ASSERT_NE(killed, before) << "the export left nothing to clear";
    const QStringList itsOwn =
        QDir(f.folder())
            .entryList({QStringLiteral("transferencia-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(itsOwn.size(), 1) << killed.join(QLatin1Char('\n')).toStdString();
    {
        MountedMedium other(f.folder(), "size=1m");
        if (other.mounted()) {
            ASSERT_TRUE(QDir(f.folder()).mkdir(itsOwn.first()));
            for (const char* table : {"EMPRS", "TB_VUREZ", "TB_POSTOTANQU"}) {
                f.write(perTable(table), QByteArray("de outro disco: ") + table + "\r");
                f.write(itsOwn.first() + QLatin1Char('/') + perTable(table), "de outro disco\r");
            }
            f.write(QStringLiteral("leiame.TXT"), "de outro disco\r\n");
            const QStringList onTheOtherDisk = contentsOf(f.folder());
            nextStart();
            EXPECT_EQ(contentsOf(f.folder()), onTheOtherDisk);
            EXPECT_FALSE(workLeftBeside(f.program().databasePath()).isEmpty());
        }
    }
    EXPECT_EQ(contentsOf(f.folder()), killed);

    nextStart();

    EXPECT_EQ(contentsOf(f.folder()), before);
    EXPECT_EQ(workLeftBeside(f.program().databasePath()), QStringList());
    EXPECT_EQ(f.status(100, 5), 1);
}

void PrintTo(const Kill& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Stages, KilledAtEachStage, ::testing::ValuesIn(kKills),
                         [](const auto& info) { return std::string(info.param.name); });

// With a database whose name is a link, the run records its files beside the file the link
// points to, where the start looks for them.
TEST_F(KilledExport, ADatabaseThatIsALinkKeepsTheRunsRecordBesideItsFile) {
    // What the fixture's connection holds goes into the file before it moves.
    f.db().executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString network = QDir(f.program().root()).filePath(QStringLiteral("rede"));
    ASSERT_TRUE(QDir().mkpath(network));
    const QString file = QDir(network).filePath(QFileInfo(f.program().databasePath()).fileName());
    ASSERT_TRUE(QFile::rename(f.program().databasePath(), file));
    ASSERT_TRUE(QFile::link(file, f.program().databasePath()));
    const QStringList before = contentsOf(f.folder());
    ASSERT_TRUE(runKilled(kKills[2]));
    EXPECT_FALSE(workLeftBeside(file).isEmpty());
    EXPECT_EQ(workLeftBeside(f.program().databasePath()), QStringList());

    nextStart();

    EXPECT_EQ(contentsOf(f.folder()), before);
    EXPECT_EQ(workLeftBeside(file), QStringList());
    EXPECT_TRUE(QFileInfo(f.program().databasePath()).isSymLink());
}

} // namespace
} // namespace veq::test
