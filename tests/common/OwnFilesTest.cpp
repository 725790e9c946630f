// What the program makes for its work is recorded before it is made, and a start removes, item
// by item, only what a killed run recorded and still is that: the run's files in its own folder
// (the folder's token checked), then the folder when nothing else is left in it. Never a file of
// the operator's, however it is named, never anything through a link; the record is whole or not
// there whatever instant a kill comes at.
#include "FileBytes.h"
#include "Frozen.h"
#include "LoopMedium.h"
#include "MountedMedium.h"

#include "common/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veq::test {
namespace {

const QString kRecordName = QStringLiteral("trabalho-em-andamento.lst");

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
        common::setOperatorNotice([this](const QString& words) { notices << words; });
    }

    void TearDown() override {
        common::setOperatorNotice({});
        common::setFileCallHook({});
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

    // Runs `work` in a child process killed at the `call`th call to the system that writes or
    // removes what the record keeps; true when it was killed there, false when it ended first.
    static bool killedAtCall(int call, const std::function<void()>& work) {
        const pid_t child = ::fork();
        if (child == 0) {
            int calls = 0;
            common::setFileCallHook([&](const char*) {
                if (++calls == call)
                    ::raise(SIGKILL);
            });
            work();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The one work folder a killed run left in `folder` (found by what the test knows of it).
    static QString workFolderIn(const QString& folder) {
        const QStringList names = QDir(folder).entryList({QStringLiteral("transferencia-??????")},
                                                         QDir::Dirs | QDir::NoDotAndDotDot);
        return names.size() == 1 ? QDir(folder).filePath(names.first()) : QString();
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // Writes a file of the run's whole and records what it holds, as the export does.
    static void writeWhole(const common::WorkFolder& work, const QString& path,
                           const QByteArray& bytes) {
        write(path, bytes);
        common::FileDigest digest(bytes);
        work.fileWritten(path, digest);
    }

    QString record() const { return QDir(data).filePath(kRecordName); }

    // Whatever the record is after a kill: not there, or whole (the program's first line and
    // only whole lines after it).
    void expectWholeOrGone() const {
        if (!QFileInfo::exists(record()))
            return;
        const QByteArray bytes = bytesOf(record());
        EXPECT_TRUE(bytes.startsWith("VEQ: registro das pastas e arquivos de trabalho"))
            << bytes.toStdString();
        EXPECT_TRUE(bytes.endsWith('\n')) << bytes.toStdString();
    }

    QTemporaryDir root;
    QString data;
    QString photos;
    QString exportFolder;
    QString database;
    QStringList notices;
};

// The operator's folder named like the program's, a link named like it to a folder of photos,
// files named like its own: all stay byte for byte; what the killed run made goes, with the
// engine's journals beside a database it made.
TEST_F(OwnFiles, WhatAKilledRunMadeGoesAndNothingOfTheOperators) {
    const QDir folder(data);
    ASSERT_TRUE(folder.mkdir(QStringLiteral("transferencia-bancaria")));
    writeBytes(folder.filePath(QStringLiteral("transferencia-bancaria/extrato.pdf")),
               "%PDF extrato");
    ASSERT_TRUE(QFile::link(photos, folder.filePath(QStringLiteral("transferencia-fotos"))));
    for (const char* name :
         {"VEQ-VUREZ.MDB.novo", "planilha.part", "VEQ-VUREZ-copia-0002-20260301-100000.MDB.part",
          "trabalho-em-andamento.lst.antigo"})
        writeBytes(folder.filePath(QString::fromLatin1(name)), "do operador");
    writeBytes(QDir(exportFolder).filePath(QStringLiteral("leiame.TXT")), "do operador");
    writeBytes(QDir(exportFolder).filePath(QStringLiteral("EMPRS_12345678000195.TXT")),
               "do operador");
    const QStringList operators = contentsOf(data) + contentsOf(photos) + contentsOf(exportFolder);

    killedAfter([&] {
        auto* work = new common::WorkFolder(data, database); // never destroyed
        const QString fresh = work->filePath(QStringLiteral("VEQ-VUREZ.MDB"));
        write(fresh, "novo");
        for (const char* journal : {"-wal", "-shm", "-journal"})
            write(fresh + QLatin1String(journal), "diário do banco");
        write(work->filePath(QStringLiteral("origem.MDB")), "origem");
        // An export's files, named as the operator's are, in a folder of its own: one written
        // whole, one cut short by the kill.
        auto* exported = new common::WorkFolder(exportFolder, database);
        const QString whole = exported->filePath(QStringLiteral("EMPRS_12345678000195.TXT"));
        writeWhole(*exported, whole, "100\xac");
        write(exported->filePath(QStringLiteral("TB_VUREZ_12345678000195.TXT")), "10");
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
    EXPECT_EQ(notices, QStringList());
}

// What ended by its own hand leaves nothing, not even the record, whether removed when done or
// when it goes.
TEST_F(OwnFiles, WorkThatEndsLeavesNothing) {
    const QStringList before = contentsOf(data);
    {
        common::WorkFolder work(data, database);
        ASSERT_TRUE(work.isValid());
        write(work.filePath(QStringLiteral("VEQ-VUREZ.MDB")), "novo");
        ASSERT_TRUE(QFileInfo::exists(record()));
    }
    EXPECT_EQ(contentsOf(data), before);

    common::WorkFolder first(data, database);
    common::WorkFolder second(data, database);
    const QString firstPath = first.path();
    const QString part = first.filePath(QStringLiteral("EMPRS_1.TXT"));
    writeWhole(first, part, "1");
    write(first.filePath(QStringLiteral("origem.MDB")), "origem");
    EXPECT_TRUE(first.remove());
    EXPECT_FALSE(first.isValid());
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    // The other folder stays recorded until it goes too.
    EXPECT_TRUE(QFileInfo::exists(record()));
    EXPECT_TRUE(second.remove());
    EXPECT_EQ(contentsOf(data), before);
}

// A killed export's folder into which the operator put files of their own meanwhile (on another
// computer, say), one of them in place of a file the run had written whole: the run's other
// files go; the operator's stay, and the folder with them, no longer the program's.
TEST_F(OwnFiles, WhatTheOperatorPutInTheRunsFolderStaysAndTheFolderWithIt) {
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        for (const char* name : {"EMPRS_1.TXT", "TB_VUREZ_1.TXT"}) {
            const QString path = work->filePath(QString::fromLatin1(name));
            writeWhole(*work, path, QByteArray("do programa: ") + name);
        }
        write(work->filePath(QStringLiteral("TB_POSTOTANQU_1.TXT")), "cortado");
    });
    const QString left = workFolderIn(exportFolder);
    ASSERT_FALSE(left.isEmpty());
    const QDir run(left);
    writeBytes(run.filePath(QStringLiteral("praia.jpg")), "\xff\xd8 praia");
    ASSERT_TRUE(run.mkdir(QStringLiteral("viagem")));
    writeBytes(run.filePath(QStringLiteral("viagem/serra.jpg")), "\xff\xd8 serra");
    ASSERT_TRUE(QFile::remove(run.filePath(QStringLiteral("EMPRS_1.TXT"))));
    writeBytes(run.filePath(QStringLiteral("EMPRS_1.TXT")), "do operador");

    common::clearUnfinishedWork(database);

    EXPECT_EQ(run.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("EMPRS_1.TXT"), QStringLiteral("praia.jpg"),
                           QStringLiteral("viagem")}));
    EXPECT_EQ(bytesOf(run.filePath(QStringLiteral("EMPRS_1.TXT"))), "do operador");
    EXPECT_EQ(bytesOf(run.filePath(QStringLiteral("viagem/serra.jpg"))), "\xff\xd8 serra");
    EXPECT_FALSE(QFileInfo::exists(record()));
    // The file the run wrote and that holds other bytes now is named, with what to do.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(
        QStringLiteral("\"%1\"").arg(run.filePath(QStringLiteral("EMPRS_1.TXT")))))
        << notices.first().toStdString();
    EXPECT_TRUE(notices.first().contains(QStringLiteral("se não for seu, apague-o")));
    // A later start leaves the folder as it is: it is the operator's now; nothing is told again.
    const QStringList theirs = contentsOf(exportFolder);
    common::clearUnfinishedWork(database);
    EXPECT_EQ(contentsOf(exportFolder), theirs);
    EXPECT_EQ(notices.size(), 1);
}

// A run's file whose bytes changed (a medium pulled out before its cache was written) in a folder
// that stays recorded (another file of the run's cannot go yet, its medium read-only): it is
// named once, and no later start names it again; the rest goes once the medium writes again.
TEST_F(OwnFiles, ARunsFileWhoseBytesChangedIsNamedOnce) {
    MountedMedium medium(exportFolder, "size=64k");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QByteArray at = QFile::encodeName(exportFolder);
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        for (const char* name : {"EMPRS_1.TXT", "TB_VUREZ_1.TXT"})
            writeWhole(*work, work->filePath(QString::fromLatin1(name)), "do programa");
    });
    const QString left = workFolderIn(exportFolder);
    ASSERT_FALSE(left.isEmpty());
    const QString changed = QDir(left).filePath(QStringLiteral("EMPRS_1.TXT"));
    writeBytes(changed, QByteArray(11, '\0')); // its size, not its bytes
    ASSERT_EQ(::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);

    common::clearUnfinishedWork(database);

    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(QStringLiteral("\"%1\"").arg(changed)))
        << notices.first().toStdString();
    EXPECT_FALSE(bytesOf(record()).contains("EMPRS_1.TXT"));
    EXPECT_TRUE(bytesOf(record()).contains("TB_VUREZ_1.TXT"));
    common::clearUnfinishedWork(database);
    EXPECT_EQ(notices.size(), 1) << "told again";
    ASSERT_EQ(::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT, "size=64k"), 0);
    common::clearUnfinishedWork(database);
    EXPECT_EQ(QDir(left).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("EMPRS_1.TXT")});
    EXPECT_EQ(bytesOf(changed), QByteArray(11, '\0'));
    EXPECT_FALSE(QFileInfo::exists(record()));
    EXPECT_EQ(notices.size(), 1);
}

// On a file system that keeps no birth time and gives a freed inode number again (ext4 with
// 128-byte inodes), a recorded folder removed and made again under its name, holding the
// operator's files (some named as the run's were, one with the very bytes the run wrote): all
// stays as it is.
TEST_F(OwnFiles, AFolderMadeAgainUnderItsNameIsNotTheProgramsWithoutBirthTime) {
    LoopMedium medium(QDir(root.path()).filePath(QStringLiteral("pen.img")));
    if (!medium.plugIn(exportFolder))
        GTEST_SKIP() << "no loop-mounted ext4 medium (root, a loop device and mkfs.ext4) here";
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        const QString whole = work->filePath(QStringLiteral("EMPRS_1.TXT"));
        writeWhole(*work, whole, "do programa");
        write(work->filePath(QStringLiteral("TB_VUREZ_1.TXT")), "cortado");
    });
    const QString left = workFolderIn(exportFolder);
    ASSERT_FALSE(left.isEmpty());
    struct statx about {};
    ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(left).constData(), 0, STATX_BTIME, &about), 0);
    EXPECT_FALSE(about.stx_mask & STATX_BTIME) << "this medium keeps birth times";
    ASSERT_TRUE(QDir(left).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(left));
    writeBytes(QDir(left).filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
    writeBytes(QDir(left).filePath(QStringLiteral("TB_VUREZ_1.TXT")), "do operador");
    writeBytes(QDir(left).filePath(QStringLiteral("foto.jpg")), "\xff\xd8 foto");
    const QStringList theirs = contentsOf(exportFolder);

    common::clearUnfinishedWork(database);

    EXPECT_EQ(contentsOf(exportFolder), theirs);
    EXPECT_FALSE(QFileInfo::exists(record()));
}

// The run's own folder on a medium that became read-only (as one does after a write error): its
// files cannot be removed, so it stays recorded; a start clears it once the medium writes again.
TEST_F(OwnFiles, AFolderThatCouldNotBeEmptiedStaysRecorded) {
    MountedMedium medium(exportFolder, "size=64k");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QByteArray at = QFile::encodeName(exportFolder);
    auto work = std::make_unique<common::WorkFolder>(exportFolder, database);
    const QString path = work->path();
    write(work->filePath(QStringLiteral("EMPRS_1.TXT")), "1");
    ASSERT_EQ(::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    EXPECT_FALSE(work->remove());
    work.reset();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(record()));
    common::clearUnfinishedWork(database);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(::mount("tmpfs", at.constData(), "tmpfs", MS_REMOUNT, "size=64k"), 0);
    common::clearUnfinishedWork(database);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(record()));
}

// A recorded folder the operator replaced meanwhile by a link to a folder of photos: the link
// stays a link and the photos stay.
TEST_F(OwnFiles, AFolderReplacedByALinkIsLeftAlone) {
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        write(work->filePath(QStringLiteral("praia.jpg")), "do programa");
    });
    const QString exportWork = workFolderIn(exportFolder);
    ASSERT_FALSE(exportWork.isEmpty());
    ASSERT_TRUE(QDir(exportWork).removeRecursively());
    ASSERT_TRUE(QFile::link(photos, exportWork));
    const QStringList before = contentsOf(photos) + contentsOf(exportFolder);

    common::clearUnfinishedWork(database);

    EXPECT_EQ(contentsOf(photos) + contentsOf(exportFolder), before);
    EXPECT_TRUE(QFileInfo(exportWork).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(record()));
}

struct Unreadable {
    const char* name;
    // Puts it in the record's place; `outside` is a file of the test's elsewhere.
    std::function<void(const QString& record, const QString& outside)> arrange;
    const char* why; // what the operator is told of it
};

const Unreadable kUnreadable[] = {
    {"Garbage",
     [](const QString& record, const QString&) {
         writeBytes(record, QByteArray("\x00\xff lixo\n+ d 0 0 0.0 /tmp\n", 23));
     },
     "ele não está como o programa o escreve"},
    {"CutInItsHead",
     [](const QString& record, const QString&) {
         writeBytes(record, "de trabalho que o programa cria; ao abrir, ele apaga o que um "
                            "trabalho interrompido deixou.\nP 0123\n");
     },
     "ele não está como o programa o escreve"},
    {"Empty", [](const QString& record, const QString&) { writeBytes(record, {}); },
     "ele está vazio"},
    {"ALinkToAFileElsewhere",
     [](const QString& record, const QString& outside) {
         ASSERT_TRUE(QFile::link(outside, record));
     },
     "no lugar dele há um atalho (link simbólico)"},
    {"AFolder",
     [](const QString& record, const QString&) {
         ASSERT_TRUE(QDir().mkdir(record));
         writeBytes(record + QStringLiteral("/notas.txt"), "do operador");
     },
     "no lugar dele há uma pasta"},
    {"AFifo",
     [](const QString& record, const QString&) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
     },
     "no lugar dele há um arquivo especial"},
};

class UnreadableRecord : public OwnFiles, public ::testing::WithParamInterface<Unreadable> {};

// A record the program cannot read is set aside under a new name, as it was, and the operator
// told once, naming it, its new name and what to do; later runs are recorded anew and cleared.
// Whatever a link in its place points to stays.
TEST_P(UnreadableRecord, IsSetAsideTheOperatorToldAndLaterRunsCleared) {
    const QString outside = QDir(root.path()).filePath(QStringLiteral("registro.lst"));
    writeBytes(outside, "do operador");
    GetParam().arrange(record(), outside);
    const QStringList was = contentsOf(data);

    common::clearUnfinishedWork(database);

    ASSERT_EQ(notices.size(), 1);
    const QStringList aside =
        QDir(data).entryList({QStringLiteral("trabalho-em-andamento-ilegivel-*.lst")},
                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1);
    QStringList now = contentsOf(data);
    for (QString& entry : now)
        entry.replace(QDir(data).filePath(aside.first()), record());
    EXPECT_EQ(now, was) << "what was in the record's place changed";
    EXPECT_EQ(bytesOf(outside), "do operador");
    const QString& told = notices.first();
    EXPECT_TRUE(told.contains(QStringLiteral("O arquivo \"%1\"").arg(record())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().why))) << told.toStdString();
    EXPECT_TRUE(told.contains(
        QStringLiteral("foi guardado como \"%1\"").arg(QDir(data).filePath(aside.first()))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("confira-as e apague as que não forem suas")));

    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        write(work->filePath(QStringLiteral("EMPRS_1.TXT")), "1");
    });
    ASSERT_FALSE(workFolderIn(exportFolder).isEmpty());
    common::clearUnfinishedWork(database);
    EXPECT_TRUE(workFolderIn(exportFolder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(record()));
    EXPECT_EQ(notices.size(), 1) << "told again";
}

// A run that finds such a record (no start came between) sets it aside the same way and is
// recorded anew.
TEST_F(OwnFiles, ARunThatFindsARecordItCannotReadSetsItAsideAndIsRecorded) {
    writeBytes(record(), "notas do operador\n");
    killedAfter([&] {
        common::setOperatorNotice({});
        auto* work = new common::WorkFolder(exportFolder, database);
        write(work->filePath(QStringLiteral("EMPRS_1.TXT")), "1");
    });
    const QStringList aside =
        QDir(data).entryList({QStringLiteral("trabalho-em-andamento-ilegivel-*.lst")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(bytesOf(QDir(data).filePath(aside.first())), "notas do operador\n");
    common::clearUnfinishedWork(database);
    EXPECT_TRUE(workFolderIn(exportFolder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(record()));
}

// A record the program can neither read nor set aside (its folder refuses every change): no work
// is made unrecorded, each is refused with words naming the record, the operator is told once;
// once the folder takes changes again, the record is set aside and the work goes on.
TEST_F(OwnFiles, ARecordThatCannotBeSetAsideRefusesTheWorkWithWords) {
    writeBytes(record(), "notas do operador\n");
    Frozen frozen(data);
    if (!frozen.frozen())
        GTEST_SKIP() << "no folder can be made immutable here";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const common::WorkFolder refused(exportFolder, database);
        EXPECT_FALSE(refused.isValid());
        EXPECT_TRUE(refused.inRecord());
        EXPECT_TRUE(refused.failure().contains(QStringLiteral("\"%1\"").arg(record())))
            << refused.failure().toStdString();
    }
    EXPECT_TRUE(workFolderIn(exportFolder).isEmpty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(QStringLiteral("nem guardado com outro nome")))
        << notices.first().toStdString();
    EXPECT_TRUE(
        notices.first().contains(QStringLiteral("Tire esse arquivo da pasta \"%1\"").arg(data)));
    frozen.thaw();
    {
        const common::WorkFolder work(exportFolder, database);
        EXPECT_TRUE(work.isValid());
    }
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices.last().contains(QStringLiteral("foi guardado como")));
    EXPECT_FALSE(QFileInfo::exists(record()));
}

INSTANTIATE_TEST_SUITE_P(InItsPlace, UnreadableRecord, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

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
        write(work->filePath(QStringLiteral("EMPRS_1.TXT")), "1");
    });
    const QString left = workFolderIn(exportFolder);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(record()));
    EXPECT_TRUE(QFileInfo::exists(QDir(network).filePath(kRecordName)));
    common::clearUnfinishedWork(target);
    EXPECT_FALSE(QFileInfo::exists(left));
}

// A data folder renamed after a killed run carries its record: what the run left beside the
// database is cleared by the start of the folder under its new name.
TEST_F(OwnFiles, ARenamedDataFolderCarriesItsRecord) {
    killedAfter([&] {
        auto* work = new common::WorkFolder(data, database);
        write(work->filePath(QStringLiteral("VEQ-VUREZ.MDB")), "novo");
    });
    ASSERT_FALSE(workFolderIn(data).isEmpty());
    const QString renamed = QDir(root.path()).filePath(QStringLiteral("dados-2026"));
    ASSERT_TRUE(QDir().rename(data, renamed));
    const QStringList before = QDir(renamed).entryList(QDir::Files);

    common::clearUnfinishedWork(QDir(renamed).filePath(QStringLiteral("VEQ-VUREZ.MDB")));

    EXPECT_TRUE(workFolderIn(renamed).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(renamed).filePath(kRecordName)));
    QStringList operators = before;
    operators.removeAll(kRecordName);
    EXPECT_EQ(QDir(renamed).entryList(QDir::Files), operators);
}

// Another medium mounted over the export folder holds nothing of the run's, even a folder of the
// same name: it stays, and the run's folder stays recorded until its own medium is back.
TEST_F(OwnFiles, ItemsOfAMediumNotMountedWaitForIt) {
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        write(work->filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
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

// A record the user cannot read (mode 000) is said to be unreadable, not to be in a folder the
// user cannot write. Root reads whatever the mode: there the start runs as another user.
TEST_F(OwnFiles, ARecordTheUserCannotReadIsSaidToBeUnreadable) {
    writeBytes(record(), "VEQ: registro das pastas e arquivos de trabalho que o programa cria");
    ASSERT_TRUE(QFile::setPermissions(record(), {}));
    ASSERT_TRUE(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(told[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        common::setOperatorNotice([&](const QString& words) {
            const QByteArray bytes = words.toUtf8() + '\n';
            if (::write(told[1], bytes.constData(), size_t(bytes.size())) < 0)
                ::_exit(3);
        });
        common::clearUnfinishedWork(database);
        ::_exit(0);
    }
    ::close(told[1]);
    QByteArray words;
    char chunk[4096];
    for (ssize_t n; (n = ::read(told[0], chunk, sizeof chunk)) > 0;)
        words.append(chunk, n);
    ::close(told[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const QString text = QString::fromUtf8(words);
    EXPECT_TRUE(text.contains(QStringLiteral("não pôde ser lido")) &&
                text.contains(QStringLiteral("o seu usuário não tem permissão para lê-lo")))
        << text.toStdString();
}

// A run whose folder cannot be reached at its end (its medium pulled out while it wrote, its
// mount point gone, the program running on) keeps it recorded; the first start that reaches it
// clears the run's files.
TEST_F(OwnFiles, AWorkWhoseFolderIsOutOfReachAtItsEndWaitsForAStart) {
    const QString pen = QDir(root.path()).filePath(QStringLiteral("pen"));
    const QString away = QDir(root.path()).filePath(QStringLiteral("pen-fora"));
    const QString penFolder = QDir(pen).filePath(QStringLiteral("envio"));
    ASSERT_TRUE(QDir().mkpath(penFolder));
    writeBytes(QDir(penFolder).filePath(QStringLiteral("leiame.TXT")), "do operador");
    const QStringList before = contentsOf(pen);
    {
        common::WorkFolder work(penFolder, database);
        writeWhole(work, work.filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
        write(work.filePath(QStringLiteral("TB_VUREZ_1.TXT")), "cort");
        ASSERT_TRUE(QDir().rename(pen, away));
        EXPECT_FALSE(work.remove());
    }
    EXPECT_TRUE(QFileInfo::exists(record())) << "the run's folder was forgotten";
    common::clearUnfinishedWork(database);
    EXPECT_TRUE(QFileInfo::exists(record()));
    ASSERT_TRUE(QDir().rename(away, pen));

    common::clearUnfinishedWork(database);

    EXPECT_EQ(contentsOf(pen), before);
    EXPECT_FALSE(QFileInfo::exists(record()));
    EXPECT_EQ(notices, QStringList());
}

// A run whose medium is pulled out under a mount point that stays (a fixed /mnt/pen): at its end
// the folder's place is there, on the disk beneath, and the folder is not; that place is on
// another device than the one the folder was made on, so the run keeps it recorded. Plugged back
// (the same content, a bind mount of a tmpfs kept aside), one start clears the run's files and
// nothing else.
TEST_F(OwnFiles, AWorkWhosePenIsPulledUnderAMountPointThatStaysWaitsForItsReturn) {
    const QString store = QDir(root.path()).filePath(QStringLiteral("pen-conteudo"));
    const QString pen = QDir(root.path()).filePath(QStringLiteral("pen"));
    ASSERT_TRUE(QDir().mkpath(store) && QDir().mkpath(pen));
    MountedMedium medium(store, "size=1m");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Plugged {
        QByteArray at;
        bool in = false;
        bool plugIn(const QString& from) {
            in = ::mount(QFile::encodeName(from).constData(), at.constData(), nullptr, MS_BIND,
                         nullptr) == 0;
            return in;
        }
        void pull() {
            if (in)
                ::umount2(at.constData(), MNT_DETACH);
            in = false;
        }
        ~Plugged() { pull(); }
    } plugged{QFile::encodeName(pen)};
    ASSERT_TRUE(plugged.plugIn(store));
    writeBytes(QDir(pen).filePath(QStringLiteral("leiame.TXT")), "do operador");
    const QStringList before = contentsOf(pen);
    {
        common::WorkFolder work(pen, database);
        writeWhole(work, work.filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
        write(work.filePath(QStringLiteral("TB_VUREZ_1.TXT")), "cort");
        plugged.pull();
        ASSERT_TRUE(QFileInfo(pen).isDir()) << "the mount point went with the pen";
        EXPECT_FALSE(work.remove());
    }
    EXPECT_TRUE(QFileInfo::exists(record())) << "the run's folder was forgotten";
    EXPECT_EQ(contentsOf(pen), QStringList());
    ASSERT_TRUE(plugged.plugIn(store));
    ASSERT_NE(contentsOf(pen), before) << "the run's files are not on the pen";

    common::clearUnfinishedWork(database);

    EXPECT_EQ(contentsOf(pen), before);
    EXPECT_FALSE(QFileInfo::exists(record()));
    EXPECT_EQ(notices, QStringList());
}

// A killed run's folder on a medium that comes back under another device number (a pen drive
// plugged into another port), which the operator removed meanwhile: settled by the start.
TEST_F(OwnFiles, AFolderGoneFromAMediumBackUnderAnotherNumberIsSettled) {
    killedAfter([&] {
        auto* work = new common::WorkFolder(exportFolder, database);
        write(work->filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
    });
    ASSERT_FALSE(workFolderIn(exportFolder).isEmpty());
    MountedMedium other(exportFolder, "size=1m");
    if (!other.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    writeBytes(QDir(exportFolder).filePath(QStringLiteral("leiame.TXT")), "do operador");
    const QStringList theirs = contentsOf(exportFolder);

    common::clearUnfinishedWork(database);

    EXPECT_EQ(contentsOf(exportFolder), theirs);
    EXPECT_FALSE(QFileInfo::exists(record()));
}

// One run pending for a medium that is away, then 50 runs that end: the record holds no more
// than the pending run's lines, whatever number of runs came after it.
TEST_F(OwnFiles, FiftyRunsAfterAPendingOneLeaveTheRecordNoLargerThanItsLines) {
    const QString pen = QDir(root.path()).filePath(QStringLiteral("pen"));
    const QString penFolder = QDir(pen).filePath(QStringLiteral("envio"));
    ASSERT_TRUE(QDir().mkpath(penFolder));
    killedAfter([&] {
        auto* work = new common::WorkFolder(penFolder, database);
        writeWhole(*work, work->filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
        write(work->filePath(QStringLiteral("TB_VUREZ_1.TXT")), "cort");
    });
    ASSERT_TRUE(QDir().rename(pen, QDir(root.path()).filePath(QStringLiteral("pen-fora"))));
    common::clearUnfinishedWork(database);
    const QByteArray pending = bytesOf(record());
    ASSERT_TRUE(pending.contains("TB_VUREZ_1.TXT"));

    for (int run = 0; run < 50; ++run) {
        common::WorkFolder work(exportFolder, database);
        for (const char* table : {"EMPRS", "TB_VUREZ", "TB_POSTOTANQU", "TB_POSTOBOMBA"})
            writeWhole(work, work.filePath(QString::fromLatin1(table) + QStringLiteral("_1.TXT")),
                       QByteArray(100, 'x'));
        ASSERT_GT(bytesOf(record()).size(), pending.size());
        ASSERT_TRUE(work.remove());
    }

    EXPECT_EQ(bytesOf(record()), pending);
    EXPECT_TRUE(workFolderIn(exportFolder).isEmpty());
}

// A run making and removing work, killed at each call to the system that writes its record,
// its folders and their tokens (the record's making, its first line, each line appended, its
// removal): the record is whole or not there, the operator is told nothing, and the next start
// clears every item made, leaving the folders as they were before the run.
TEST_F(OwnFiles, AKillAtEveryCallLeavesTheRecordWholeOrGoneAndTheNextStartClearsAll) {
    writeBytes(QDir(exportFolder).filePath(QStringLiteral("EMPRS_1.TXT")), "do operador");
    const QStringList before = contentsOf(data) + contentsOf(exportFolder);
    const auto run = [&] {
        auto* fresh = new common::WorkFolder(data, database);
        const QString file = fresh->filePath(QStringLiteral("VEQ-VUREZ.MDB"));
        write(file, "novo");
        write(file + QStringLiteral("-journal"), "diário");
        auto* exported = new common::WorkFolder(exportFolder, database);
        const QString table = exported->filePath(QStringLiteral("EMPRS_1.TXT"));
        writeWhole(*exported, table, "do programa");
        {
            common::WorkFolder copy(data, database);
            write(copy.filePath(QStringLiteral("copia.MDB")), "cópia");
        }
        write(exported->filePath(QStringLiteral("TB_VUREZ_1.TXT")), "do programa");
        delete exported;
        delete fresh;
    };
    int call = 1;
    for (; killedAtCall(call, run); ++call) {
        SCOPED_TRACE(call);
        expectWholeOrGone();
        common::clearUnfinishedWork(database);
        EXPECT_EQ(contentsOf(data) + contentsOf(exportFolder), before);
        if (HasFailure())
            break;
    }
    EXPECT_GT(call, 40) << "the run made fewer calls than it should";
    EXPECT_EQ(notices, QStringList());
}

// The start that clears what it can and writes the record again with what waits for its medium,
// killed at each call: the record still names what waits, whole, and once the medium is back a
// start clears it.
TEST_F(OwnFiles, AKillWhileTheStartWritesTheRecordAgainLosesNothingThatWaits) {
    const QString pen = QDir(root.path()).filePath(QStringLiteral("pen"));
    const QString away = QDir(root.path()).filePath(QStringLiteral("pen-fora"));
    const QString penFolder = QDir(pen).filePath(QStringLiteral("envio"));
    int call = 1;
    for (;; ++call) {
        SCOPED_TRACE(call);
        ASSERT_TRUE(QDir().mkpath(penFolder));
        killedAfter([&] {
            auto* here = new common::WorkFolder(data, database);
            write(here->filePath(QStringLiteral("VEQ-VUREZ.MDB")), "novo");
            auto* there = new common::WorkFolder(penFolder, database);
            write(there->filePath(QStringLiteral("EMPRS_1.TXT")), "do programa");
        });
        ASSERT_TRUE(QDir().rename(pen, away)); // the medium taken away, its mount point gone
        const bool killed = killedAtCall(call, [&] { common::clearUnfinishedWork(database); });
        expectWholeOrGone();
        ASSERT_TRUE(QFileInfo::exists(record())) << "what waits for its medium was forgotten";
        ASSERT_TRUE(QDir().rename(away, pen));
        common::clearUnfinishedWork(database);
        EXPECT_TRUE(workFolderIn(data).isEmpty());
        EXPECT_TRUE(workFolderIn(penFolder).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(record()));
        ASSERT_TRUE(QDir(pen).removeRecursively());
        if (!killed || HasFailure())
            break;
    }
    EXPECT_GT(call, 5);
}

} // namespace
} // namespace veq::test
