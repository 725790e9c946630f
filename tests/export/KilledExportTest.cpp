// A real export process killed at each of its stages, then the next start: the export's own files
// go, and nothing else in the export folder changes.
#include "ExportProcess.h"
#include "FileBytes.h"
#include "LoopMedium.h"
#include "MountedMedium.h"
#include "StatementFixture.h"
#include "WorkLeft.h"

#include "export/Exporter.h"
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

    // Starts the export process into `folder` and waits until it stops at `stage`; false when
    // it did not.
    static bool startStopped(QProcess& run, const QString& folder, const char* stage) {
        run.start(QStringLiteral(VEQ_EXPORT_AND_MERGE),
                  {folder, QStringLiteral("100"), QStringLiteral("5"), QString::fromLatin1(stage)});
        QByteArray said;
        while (!said.contains("MIDWAY") && run.waitForReadyRead(60000))
            said += run.readAllStandardOutput();
        EXPECT_TRUE(said.contains("MIDWAY")) << said.toStdString();
        return said.contains("MIDWAY");
    }

    // Runs the export process and kills it at `kill`; false when it could not be done here.
    bool runKilled(const Kill& kill) {
        QProcess run;
        if (*kill.stage == '\0') {
            if (straceProgram().isEmpty())
                return false;
            startExportWithMergeFault(run, f, "signal=KILL");
            EXPECT_TRUE(run.waitForFinished(60000));
            EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << run.readAll().toStdString();
            return true;
        }
        startStopped(run, f.folder(), kill.stage);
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

// A killed export whose pen drive stays away, then 50 exports that end: the record beside the
// database holds no more than the lines of the run that waits for its pen, however many came
// after it.
TEST_F(KilledExport, FiftyExportsAfterAPendingOneLeaveTheRecordNoLargerThanItsLines) {
    const QString pen = QDir(f.program().root()).filePath(QStringLiteral("PENDRIVE"));
    const QString onThePen = QDir(pen).filePath(QStringLiteral("envio"));
    ASSERT_TRUE(QDir().mkpath(onThePen));
    {
        QProcess run;
        ASSERT_TRUE(startStopped(run, onThePen, "tables"));
        run.kill();
        ASSERT_TRUE(run.waitForFinished());
    }
    // Taken away, its mount point gone with it.
    ASSERT_TRUE(QDir().rename(pen, pen + QStringLiteral("-fora")));
    nextStart();
    const QString record = QFileInfo(f.program().databasePath())
                               .dir()
                               .filePath(QStringLiteral("trabalho-em-andamento.lst"));
    const QByteArray pending = bytesOf(record);
    ASSERT_TRUE(pending.contains("EMPRS")) << pending.toStdString();

    for (int run = 0; run < 50; ++run) {
        const exporting::ExportOutcome outcome =
            exporting::exportStatement({100, 5}, f.folder(), exporting::ExportOptions());
        ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
        exporting::mergeSubmission(outcome.run);
    }

    EXPECT_EQ(bytesOf(record), pending);
}

struct Pen {
    const char* name;
    bool pulledWhileItRuns; // pulled out before the process is killed, not after
    bool operatorAddsFiles; // the operator puts files of their own in the run's folder meanwhile
    bool runsOn = false;    // pulled out while it writes, and the process runs on to its end
    // The export folder is the pen itself, mounted at a folder that stays when it is pulled out
    // (a fixed /mnt/pen): its place is then reachable, on the disk beneath.
    bool fixedMountPoint = false;
};

const Pen kPens[] = {
    {"KilledThenPulled", false, false},
    {"PulledWhileItRuns", true, false},
    {"BackWithTheOperatorsFilesAdded", false, true},
    {"PulledWhileItWritesTheProcessRunningOn", true, false, true},
    {"PulledUnderAMountPointThatStaysTheProcessRunningOn", true, false, true, true},
};

class PenDrive : public KilledExport, public ::testing::WithParamInterface<Pen> {};

// The export folder on a pen drive mounted at a folder of its own, as a desktop mounts one (it
// makes the mount point and removes it on unmount), or the pen itself mounted at a folder that
// stays (a fixed /mnt/pen). The export is killed midway and the pen
// pulled out (or the pen pulled out while the export writes, and the export runs on to tell the
// operator the folder is not available): the run, and the start, that cannot reach the run's
// folder keep it recorded; once the pen is plugged back at its mount point made again, the next
// start removes the run's own files, and nothing of the operator's (the files added to the
// run's folder meanwhile stay, and the folder with them).
TEST_P(PenDrive, TheRunsFilesAreClearedOnceThePenIsBackAndNothingOfTheOperators) {
    const QString mountPoint = QDir(f.program().root()).filePath(QStringLiteral("PENDRIVE"));
    LoopMedium pen(QDir(f.program().root()).filePath(QStringLiteral("pendrive.img")));
    if (!pen.plugIn(mountPoint))
        GTEST_SKIP() << "no loop-mounted medium (root, a loop device and mkfs.ext4) here";
    const QString folder = GetParam().fixedMountPoint
                               ? mountPoint
                               : QDir(mountPoint).filePath(QStringLiteral("envio"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(QDir(folder).filePath(perTable("EMPRS")), "do operador\r");
    writeBytes(QDir(folder).filePath(QStringLiteral("leiame.TXT")), "do operador\r\n");
    const QStringList before = contentsOf(mountPoint);

    {
        QProcess run;
        ASSERT_TRUE(startStopped(run, folder, GetParam().runsOn ? "tables-20-on" : "tables-20"));
        if (GetParam().pulledWhileItRuns) {
            // Pulled out under the running process: the system lets go of the medium once the
            // process is gone.
            ASSERT_EQ(
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint}), 0);
        }
        if (GetParam().runsOn) {
            run.write("\n");
            ASSERT_TRUE(run.waitForFinished(60000));
            const QByteArray said = run.readAllStandardOutput();
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
            EXPECT_TRUE(said.contains("não está disponível")) << said.toStdString();
            EXPECT_FALSE(workLeftBeside(f.program().databasePath()).isEmpty())
                << "the run forgot its folder on the pen pulled out";
        } else {
            run.kill();
            ASSERT_TRUE(run.waitForFinished());
        }
    }
    pen.takeAway();
    if (GetParam().fixedMountPoint) {
        // The run's place is there, on the disk beneath, and holds nothing. (A start made now
        // would take the folder for one the operator removed from a pen plugged into another
        // port, and settle it: none is made before the pen is back.)
        EXPECT_EQ(contentsOf(mountPoint), QStringList());
    } else {
        ASSERT_TRUE(QDir().rmdir(mountPoint)) << "the mount point is not empty";
        nextStart();
        EXPECT_FALSE(workLeftBeside(f.program().databasePath()).isEmpty())
            << "the run's folder was forgotten while its pen was away";
    }

    ASSERT_TRUE(pen.plugIn(mountPoint));
    const QStringList runs =
        QDir(folder).entryList({QStringLiteral("transferencia-*")}, QDir::Dirs);
    ASSERT_EQ(runs.size(), 1);
    const QDir run(QDir(folder).filePath(runs.first()));
    ASSERT_FALSE(run.entryList({QStringLiteral("*.TXT")}, QDir::Files).isEmpty());
    QStringList operators = before;
    if (GetParam().operatorAddsFiles) {
        writeBytes(run.filePath(QStringLiteral("praia.jpg")), "\xff\xd8 praia");
        ASSERT_TRUE(run.mkdir(QStringLiteral("viagem")));
        writeBytes(run.filePath(QStringLiteral("viagem/serra.jpg")), "\xff\xd8 serra");
        operators = contentsOf(mountPoint);
        operators.removeIf([&](const QString& entry) {
            const QString name = QFileInfo(entry.section(QLatin1Char(' '), 0, 0)).fileName();
            return entry.startsWith(run.path() + QLatin1Char('/')) &&
                   !entry.startsWith(run.filePath(QStringLiteral("viagem"))) &&
                   name != QStringLiteral("praia.jpg");
        });
    }

    nextStart();

    EXPECT_EQ(contentsOf(mountPoint), operators);
    EXPECT_EQ(QFileInfo::exists(run.path()), GetParam().operatorAddsFiles);
    EXPECT_EQ(workLeftBeside(f.program().databasePath()), QStringList());
    EXPECT_EQ(f.status(100, 5), 1);
}

void PrintTo(const Pen& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pens, PenDrive, ::testing::ValuesIn(kPens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
