// What the program makes for its work is recorded when it is made, and only what a process killed
// midway recorded, and still is exactly that, is removed afterwards: never a file of the
// operator's, however it is named, never anything through a link.
#include "FileBytes.h"
#include "MountedMedium.h"

#include "common/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace veq::test {
namespace {

class OwnFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        const QDir top(root.path());
        for (const char* name : {"dados", "fotos", "envio"})
            ASSERT_TRUE(top.mkdir(QString::fromLatin1(name)));
        data = top.filePath(QStringLiteral("dados"));
        photos = top.filePath(QStringLiteral("fotos"));
        exportFolder = top.filePath(QStringLiteral("envio"));
        database = QDir(data).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
        writeBytes(database, "banco de dados");
        writeBytes(QDir(photos).filePath(QStringLiteral("praia.jpg")), "\xff\xd8 praia");
    }

    // Runs `work` in a child process that is killed (SIGKILL) at its end, as a run killed
    // midway is: nothing it made goes by its own hand.
    static void killedAfter(const std::function<void()>& work) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            work();
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    // The one work folder a killed run left in `folder` (found by what the test knows of it).
    static QString workFolderIn(const QString& folder) {
        const QStringList names = QDir(folder).entryList({QStringLiteral("transferencia-??????")},
                                                         QDir::Dirs | QDir::NoDotAndDotDot);
        return names.size() == 1 ? QDir(folder).filePath(names.first()) : QString();
    }

    QString record() const {
        return QDir(data).filePath(QStringLiteral("trabalho-em-andamento.lst"));
    }

    QTemporaryDir root;
    QString data;
    QString photos;
    QString exportFolder;
    QString database;
};

// The operator's folder named like the program's, a link named like it to a folder of photos,
// files named like its own: all stay byte for byte; what the killed run made goes.
TEST_F(OwnFiles, WhatAKilledRunMadeGoesAndNothingOfTheOperators) {
    const QDir folder(data);
    ASSERT_TRUE(folder.mkdir(QStringLiteral("transferencia-bancaria")));
    writeBytes(folder.filePath(QStringLiteral("transferencia-bancaria/extrato.pdf")),
               "%PDF extrato");
    ASSERT_TRUE(QFile::link(photos, folder.filePath(QStringLiteral("transferencia-fotos"))));
    for (const char* name :
         {"VEQ-VUREZ.MDB.novo", "planilha.part", "VEQ-VUREZ-copia-0002-20260301-100000.MDB.part"})
        writeBytes(folder.filePath(QString::fromLatin1(name)), "do operador");
    writeBytes(QDir(exportFolder).filePath(QStringLiteral("leiame.TXT")), "do operador");
    writeBytes(QDir(exportFolder).filePath(QStringLiteral("EMPRS_12345678000195.TXT")),
               "do operador");
    const QStringList operators = contentsOf(data) + contentsOf(photos) + contentsOf(exportFolder);

    killedAfter([&] {
        common::WorkFolder* work = new common::WorkFolder(data, database); // never destroyed
        writeBytes(work->filePath(QStringLiteral("VEQ-VUREZ.MDB")), "novo");
        QDir(work->path()).mkdir(QStringLiteral("origem"));
        writeBytes(work->filePath(QStringLiteral("origem/origem.MDB")), "origem");
        // A link inside the program's own folder goes as a link: its target stays.
        QFile::link(photos, work->filePath(QStringLiteral("fotos")));
        // An export's files, named as the operator's are, in a folder of its own.
        auto* exported = new common::WorkFolder(exportFolder, database);
        writeBytes(exported->filePath(QStringLiteral("EMPRS_12345678000195.TXT")), "100\xac");
    });
    const QString left = workFolderIn(data);
    const QString exportLeft = workFolderIn(exportFolder);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(exportLeft.isEmpty());

    common::clearUnfinishedWork(database);

    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(exportLeft));
    EXPECT_FALSE(QFileInfo::exists(record()));
    EXPECT_EQ(contentsOf(data) + contentsOf(photos) + contentsOf(exportFolder), operators);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("transferencia-fotos"))).isSymLink());
}

// What ended by its own hand leaves nothing, not even the record, whether removed when done or
// when it goes.
TEST_F(OwnFiles, WorkThatEndsLeavesNothing) {
    const QStringList before = contentsOf(data);
    {
        common::WorkFolder work(data, database);
        ASSERT_TRUE(work.isValid());
        writeBytes(work.filePath(QStringLiteral("VEQ-VUREZ.MDB")), "novo");
        ASSERT_TRUE(QFileInfo::exists(record()));
    }
    EXPECT_EQ(contentsOf(data), before);

    common::WorkFolder first(data, database);
    common::WorkFolder second(data, database);
    const QString firstPath = first.path();
    ASSERT_TRUE(QDir(firstPath).mkdir(QStringLiteral("origem")));
    writeBytes(first.filePath(QStringLiteral("origem/origem.MDB")), "origem");
    EXPECT_TRUE(first.remove());
    EXPECT_FALSE(first.isValid());
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    // The other folder stays recorded until it goes too.
    EXPECT_TRUE(QFileInfo::exists(record()));
    EXPECT_TRUE(second.remove());
    EXPECT_EQ(contentsOf(data), before);
}

// What could not be removed (another medium mounted inside the folder) stays recorded, and a
// start clears it once it can.
TEST_F(OwnFiles, AFolderThatCouldNotBeRemovedStaysRecorded) {
    auto work = std::make_unique<common::WorkFolder>(data, database);
    const QString path = work->path();
    const QString inner = work->filePath(QStringLiteral("disco"));
    ASSERT_TRUE(QDir().mkdir(inner));
    writeBytes(work->filePath(QStringLiteral("EMPRS_1.TXT")), "1");
    {
        MountedMedium medium(inner, "size=64k");
        if (!medium.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        writeBytes(QDir(inner).filePath(QStringLiteral("de-outro-disco.txt")), "outro");
        EXPECT_FALSE(work->remove());
        work.reset();
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(QFileInfo::exists(record()));
        EXPECT_EQ(bytesOf(QDir(inner).filePath(QStringLiteral("de-outro-disco.txt"))), "outro");
    }
    common::clearUnfinishedWork(database);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(record()));
}

// Recorded items the operator replaced meanwhile (another folder or file under the same name, a
// link in the folder's place) are not the program's: they stay, and so do the links' targets.
TEST_F(OwnFiles, AnItemReplacedAfterTheKillIsLeftAlone) {
    killedAfter([&] {
        new common::WorkFolder(data, database);
        new common::WorkFolder(exportFolder, database);
    });
    const QString work = workFolderIn(data);
    const QString exportWork = workFolderIn(exportFolder);
    ASSERT_FALSE(work.isEmpty());
    ASSERT_FALSE(exportWork.isEmpty());
    // The operator's own under the same names.
    ASSERT_TRUE(QDir(work).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(work));
    writeBytes(QDir(work).filePath(QStringLiteral("notas.txt")), "do operador");
    ASSERT_TRUE(QDir().rmdir(exportWork));
    ASSERT_TRUE(QFile::link(photos, exportWork));
    ASSERT_TRUE(QFileInfo::exists(record()));
    QStringList before = contentsOf(data) + contentsOf(photos) + contentsOf(exportFolder);
    before.removeIf([this](const QString& entry) { return entry.startsWith(record()); });

    common::clearUnfinishedWork(database);

    EXPECT_EQ(contentsOf(data) + contentsOf(photos) + contentsOf(exportFolder), before);
    EXPECT_FALSE(QFileInfo::exists(record()));
}

// A file of that name that the program did not write is neither taken for its record nor removed.
TEST_F(OwnFiles, ARecordTheProgramDidNotWriteIsNeitherReadNorRemoved) {
    const QString folder = QDir(data).filePath(QStringLiteral("transferencia-abc123"));
    ASSERT_TRUE(QDir().mkdir(folder));
    writeBytes(record(), "+ d 0 0 0.0 " + QFile::encodeName(folder) + "\n");
    const QStringList before = contentsOf(data);
    common::clearUnfinishedWork(database);
    EXPECT_EQ(contentsOf(data), before);
    // Nor a link in its place to a record elsewhere.
    const QString elsewhere = QDir(root.path()).filePath(QStringLiteral("registro.lst"));
    ASSERT_TRUE(QFile::rename(record(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, record()));
    {
        const common::WorkFolder unrecorded(data, database);
        EXPECT_TRUE(unrecorded.isValid());
    }
    common::clearUnfinishedWork(database);
    EXPECT_TRUE(QFileInfo(record()).isSymLink());
    EXPECT_EQ(bytesOf(elsewhere), "+ d 0 0 0.0 " + QFile::encodeName(folder) + "\n");
    EXPECT_TRUE(QFileInfo::exists(folder));
}

// A database whose name is a link keeps its record beside the file it points to, whichever name
// the run and the start use.
TEST_F(OwnFiles, TheRecordOfADatabaseThatIsALinkIsBesideItsFile) {
    const QString network = QDir(root.path()).filePath(QStringLiteral("rede"));
    ASSERT_TRUE(QDir().mkdir(network));
    const QString target = QDir(network).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
    ASSERT_TRUE(QFile::rename(database, target));
    ASSERT_TRUE(QFile::link(target, database));
    EXPECT_EQ(common::databaseFile(database), target);
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        writeBytes(work->filePath(QStringLiteral("EMPRS_1.TXT")), "1");
    });
    const QString left = workFolderIn(exportFolder);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(record()));
    EXPECT_TRUE(QFileInfo::exists(QDir(network).filePath(QFileInfo(record()).fileName())));
    common::clearUnfinishedWork(target);
    EXPECT_FALSE(QFileInfo::exists(left));
}

// Another medium mounted over the export folder holds nothing of the run's, even a folder of the
// same name: it stays, and the run's folder stays recorded until its own medium is back.
TEST_F(OwnFiles, ItemsOfAMediumNotMountedWaitForIt) {
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        writeBytes(work->filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
    });
    const QString left = workFolderIn(exportFolder);
    ASSERT_FALSE(left.isEmpty());
    {
        MountedMedium other(exportFolder, "size=1m");
        if (!other.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        ASSERT_TRUE(QDir().mkdir(left));
        writeBytes(QDir(left).filePath(QStringLiteral("EMPRS_1.TXT")), "de outro disco");
        const QStringList theirs = contentsOf(exportFolder);
        common::clearUnfinishedWork(database);
        EXPECT_EQ(contentsOf(exportFolder), theirs);
        EXPECT_TRUE(QFileInfo::exists(record()));
    }
    EXPECT_EQ(bytesOf(QDir(left).filePath(QStringLiteral("EMPRS_1.TXT"))), "do programa");
    common::clearUnfinishedWork(database);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(record()));
}

} // namespace
} // namespace veq::test
