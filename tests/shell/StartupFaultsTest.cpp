// What the start-up says when the operator's database cannot be used as it is, and that it then
// leaves every file of the operator as it was: no permission, a full disk, a wrong key, an empty
// or damaged file, a missing file with copies beside it, a link to nothing, a lock file nobody
// holds, a key file others could read.
#include "FileBytes.h"
#include "ShellFixture.h"

#include "FullStatement.h"
#include "app/Application.h"
#include "app/Wiring.h"
#include "common/DatabaseBackup.h"
#include "core/DatabaseBuilder.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/win/Settings.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace veq::test {
namespace {

mode_t modeOf(const QString& path) {
    struct stat s {};
    ::stat(QFile::encodeName(path).constData(), &s);
    return s.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

class StartupFaults : public ShellFixture {
public:
    void TearDown() override {
        ShellFixture::TearDown();
        if (!smallDisk_.isEmpty()) {
            QProcess::execute(QStringLiteral("umount"), {smallDisk_});
            qputenv("VEQ_DATA_DIR", folder.dataDir().toLocal8Bit());
        }
    }

    QString database() const { return win::databasePath(); }

    // The database and the engine's files beside it (the journal of a save cut short, a log and
    // its index), those there: their bytes now.
    using EngineFiles = std::map<QString, QByteArray>;
    EngineFiles engineFilesNow() const {
        EngineFiles files;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            if (const QString file = database() + QLatin1String(suffix); QFileInfo::exists(file))
                files[QLatin1String(suffix)] = bytesOf(file);
        return files;
    }
    // Writes them back, as a program killed while it held them leaves them.
    void putBack(const EngineFiles& files) const {
        for (const auto& [suffix, bytes] : files)
            writeBytes(database() + suffix, bytes);
    }
    void expectUnchanged(const EngineFiles& files) const {
        EXPECT_TRUE(engineFilesNow() == files) << "changed: the database or a file beside it";
    }

    // Every file of the operator's folder and its bytes; the lock and the database's journals,
    // which any open of it makes, aside (journals beside anything else are counted).
    static QStringList operatorFiles() {
        QStringList files;
        QDirIterator it(win::dataDir(), QDir::Files | QDir::System | QDir::Hidden);
        while (it.hasNext()) {
            const QString path = it.next();
            // The lock, and the record of the file as the program left it, are the program's.
            if (path.endsWith(shell::kLockFileName) ||
                path.endsWith(QLatin1String("/VEQ-VUREZ-estado.lst")) ||
                path == win::databasePath() + QLatin1String("-wal") ||
                path == win::databasePath() + QLatin1String("-shm"))
                continue;
            const QFileInfo info(path);
            files << info.fileName() + QLatin1Char(' ') +
                         (info.isSymLink()
                              ? QStringLiteral("-> ") + info.symLinkTarget()
                              : QString::fromLatin1(QCryptographicHash::hash(
                                                        bytesOf(path), QCryptographicHash::Sha256)
                                                        .toHex()));
        }
        files.sort();
        return files;
    }

public:
    using ShellFixture::addStatement;

    // The program killed (SIGKILL) inside a save that had begun to write the file, as a power cut
    // leaves it: the save's journal beside the database.
    static bool killedInsideASave() {
        QProcess program;
        program.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("HeldSaving")});
        QByteArray said;
        while (!said.contains("OPEN") && program.waitForReadyRead(60000))
            said += program.readAllStandardOutput();
        program.kill();
        return program.waitForFinished() && said.contains("OPEN");
    }

    // The operator's key file instead of the tests' DATABASE_KEY, and the database keyed with it.
    void useKeyFile() {
        qunsetenv("VEQ_DATABASE_KEY");
        const QString key = win::makeDatabaseKey();
        const QString rekeyed = database() + QStringLiteral(".raw");
        db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey,
                                  rekeyed, key);
        ASSERT_TRUE(QFile::remove(database()));
        ASSERT_TRUE(QFile::rename(rekeyed, database()));
        db::Database::open(database(), key); // as the program left it: in its journal mode
    }

    // Dated copies beside the database, as earlier upgrades or imports left them.
    QStringList keepCopies(int count) {
        QStringList copies;
        // A copy of what the newest copy holds is not taken again: each day's copy holds one
        // statement more than the day before.
        for (int day = 1; day <= count; ++day) {
            addStatement(100, day, QStringLiteral("POSTO DO DIA %1").arg(day));
            copies << common::backupDatabase(database(), kTestDatabaseKey,
                                             QDateTime(QDate(2026, 11, day), QTime(9, 0)));
        }
        return copies;
    }

    // One byte changed in the file's first page, past the engine's own first bytes.
    static void flipFirstPage() {
        QByteArray bytes = bytesOf(win::databasePath());
        bytes[200] = char(bytes[200] ^ 0x5a);
        writeBytes(win::databasePath(), bytes);
    }

    // One byte changed in a page in the middle of the file, none of the first.
    void flipInnerPage() {
        QByteArray bytes = bytesOf(database());
        ASSERT_GT(bytes.size(), 8192);
        const qsizetype at = (bytes.size() / 2 / 1024) * 1024 + 100;
        bytes[at] = char(bytes[at] ^ 0x5a);
        writeBytes(database(), bytes);
    }

    // The operator's folder on a small disk with no space left on it (about `roomLeft` bytes);
    // false where no disk can be mounted here.
    bool fillSmallDisk(qint64 roomLeft = 0) {
        const QString mountPoint = QDir(folder.root()).filePath(QStringLiteral("disco"));
        QDir().mkpath(mountPoint);
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=2m"), QStringLiteral("tmpfs"), mountPoint}) != 0)
            return false;
        smallDisk_ = mountPoint;
        const QString source = database();
        qputenv("VEQ_DATA_DIR", mountPoint.toLocal8Bit());
        EXPECT_TRUE(QFile::copy(source, database()));
        for (const char* journal : {"-journal", "-wal", "-shm"})
            if (QFileInfo::exists(source + QLatin1String(journal))) {
                EXPECT_TRUE(QFile::copy(source + QLatin1String(journal),
                                        database() + QLatin1String(journal)));
            }
        QFile filler(QDir(mountPoint).filePath(QStringLiteral("outros-arquivos")));
        EXPECT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (QStorageInfo(mountPoint).bytesAvailable() > roomLeft &&
               filler.write(block) == block.size() && filler.flush()) {
        }
        return true;
    }

    // A second start while this one runs, which names `lock` as this one's, is refused in a box
    // and ends with a failure status, its main screen never shown.
    void expectASecondStartRefused(const QString& lock) {
        dialogs->expectMessageContaining(
            QStringLiteral("O programa VEQ já está aberto (processo %1) e usa este banco de dados: "
                           "a trava \"%2\" pertence a ele.")
                .arg(QCoreApplication::applicationPid())
                .arg(native(lock)),
            ui::Ok, ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
        shell::F1_TelaPrincipal second;
        EXPECT_NE(app::runMainScreen(second), 0);
        EXPECT_FALSE(second.isVisible());
    }

private:
    QString smallDisk_;
};

// The words for a file that the key in the setting does not open, with no copy to tell a wrong
// key from a damaged beginning.
QString keyOrDamage() {
    return QStringLiteral("\"%1\" não pôde ser aberto: ou a chave da configuração DATABASE_KEY não "
                          "serve para ele, ou o começo do banco de dados está danificado.")
        .arg(native(win::databasePath()));
}

struct Fault {
    const char* name;
    // Makes the fault; false when it cannot be made here (the test is then skipped).
    std::function<bool(StartupFaults&)> arrange;
    // Part of the box the start shows, and its icon; no text: the start goes on without a box.
    std::function<QString()> message;
    int style;
    // The start goes on with the database open.
    bool opens;
    // The fault is one of file permissions, which hold back every user but root.
    bool unprivileged = false;
    // The start first asks whether to restore the newest dated copy (answered No).
    bool asksToRestore = false;
};

const Fault kFaults[] = {
    {"NoPermissionToReadTheFile",
     [](StartupFaults&) {
         setMode(win::databasePath(), 0);
         return true;
     },
     [] {
         return QStringLiteral("O seu usuário não tem permissão para ler o banco de dados \"%1\"")
             .arg(native(win::databasePath()));
     },
     ui::OkOnly | ui::Critical, false, true},
    // The start writes nothing into the operator's files: it needs no room (a save is then
    // refused for want of it: OnAFullDiskASaveIsToldWithTheRoomsWords).
    {"FullDisk", [](StartupFaults& t) { return t.fillSmallDisk(); }, [] { return QString(); }, 0,
     true},
    // Without a copy found as the program wrote it, a key that opens no page cannot be told
    // from a damaged first page: the words say both, never that the key is wrong.
    {"WrongKeyInTheSetting",
     [](StartupFaults&) {
         qputenv("VEQ_DATABASE_KEY", "outra chave");
         return true;
     },
     keyOrDamage, ui::OkOnly | ui::Critical, false},
    {"WrongKeyFile",
     [](StartupFaults& t) {
         t.useKeyFile();
         writeBytes(win::keyFilePath(), QByteArray(64, 'a') + '\n');
         return true;
     },
     [] {
         return QStringLiteral("\"%1\" não pôde ser aberto: ou a chave do arquivo \"%2\" não "
                               "serve para ele, ou o começo do banco de dados está danificado.")
             .arg(native(win::databasePath()), native(win::keyFilePath()));
     },
     ui::OkOnly | ui::Critical, false},
    {"FlippedFirstPageWithNoCopy",
     [](StartupFaults& t) {
         t.flipFirstPage();
         return true;
     },
     keyOrDamage, ui::OkOnly | ui::Critical, false},
    // A copy found as written, of other bytes than the database's, that the key does not open
    // either: the key is not the database's.
    {"WrongKeyInTheSettingWithACopy",
     [](StartupFaults& t) {
         t.keepCopies(1);
         t.addStatement(100, 2, QStringLiteral("POSTO DEPOIS DA CÓPIA"));
         qputenv("VEQ_DATABASE_KEY", "outra chave");
         return true;
     },
     [] {
         return QStringLiteral("\"%1\" não pôde ser aberto: a chave da configuração DATABASE_KEY "
                               "não serve para ele. O banco de dados não foi alterado.")
             .arg(native(win::databasePath()));
     },
     ui::OkOnly | ui::Critical, false},
    {"EmptyFile",
     [](StartupFaults&) {
         writeBytes(win::databasePath(), {});
         return true;
     },
     [] {
         return QStringLiteral("O banco de dados \"%1\" está vazio (0 bytes)")
             .arg(native(win::databasePath()));
     },
     ui::OkOnly | ui::Critical, false},
    {"FlippedInnerPage",
     [](StartupFaults& t) {
         t.keepCopies(1);
         t.flipInnerPage();
         return true;
     },
     [] {
         return QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem "
                               "mais ser lidas.\r\nA cópia mais recente dele é \"%2\"")
             .arg(native(win::databasePath()),
                  native(common::databaseBackups(win::databasePath()).last()));
     },
     ui::OkOnly | ui::Critical, false},
    {"FlippedFirstPageWithACopyTheKeyOpens",
     [](StartupFaults& t) {
         t.keepCopies(1);
         t.flipFirstPage();
         return true;
     },
     [] {
         return QStringLiteral("O banco de dados \"%1\" está danificado")
             .arg(native(win::databasePath()));
     },
     ui::OkOnly | ui::Critical, false},
    {"MissingFileWithCopiesNotRestored",
     [](StartupFaults& t) {
         t.keepCopies(2);
         QFile::remove(win::databasePath());
         return true;
     },
     [] {
         return QStringLiteral("O banco de dados \"%1\" não existe. Há 2 cópia(s) dele na pasta "
                               "\"%2\"; a mais recente é \"%3\"")
             .arg(native(win::databasePath()), native(win::dataDir()),
                  native(common::databaseBackups(win::databasePath()).last()));
     },
     ui::OkOnly | ui::Critical, false, false, true},
    {"DanglingLink",
     [](StartupFaults&) {
         QFile::remove(win::databasePath());
         return QFile::link(QStringLiteral("/media/pendrive/VEQ-VUREZ.MDB"), win::databasePath());
     },
     [] {
         return QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) para "
                               "\"/media/pendrive/VEQ-VUREZ.MDB\", que não existe")
             .arg(native(win::databasePath()));
     },
     ui::OkOnly | ui::Critical, false},
    {"LinkToItself",
     [](StartupFaults&) {
         QFile::remove(win::databasePath());
         return QFile::link(QFileInfo(win::databasePath()).fileName(), win::databasePath());
     },
     [] {
         return QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) que leva de "
                               "volta a si mesmo, direto ou por outros atalhos (um ciclo de "
                               "atalhos): ele não chega a nenhum arquivo.\r\nCorrija o atalho")
             .arg(native(win::databasePath()));
     },
     ui::OkOnly | ui::Critical, false},
    {"LinksInALoop",
     [](StartupFaults&) {
         const QString other = QDir(win::dataDir()).filePath(QStringLiteral("outro.MDB"));
         QFile::remove(win::databasePath());
         return QFile::link(other, win::databasePath()) && QFile::link(win::databasePath(), other);
     },
     [] {
         return QStringLiteral("O banco de dados \"%1\" é um atalho (link simbólico) que leva de "
                               "volta a si mesmo")
             .arg(native(win::databasePath()));
     },
     ui::OkOnly | ui::Critical, false},
    {"LockFileWithUnreadableContents",
     [](StartupFaults&) {
         writeBytes(QDir(win::dataDir()).filePath(shell::kLockFileName), "\xff\xfe\x00lixo");
         return true;
     },
     [] { return QString(); }, 0, true},
    {"KeyFileOthersCanRead",
     [](StartupFaults& t) {
         t.useKeyFile();
         setMode(win::keyFilePath(), 0644);
         return true;
     },
     [] {
         return QStringLiteral("O arquivo da chave do banco de dados \"%1\" podia ser lido por "
                               "outros usuários deste computador (permissões 0644); agora só o "
                               "seu usuário pode lê-lo.")
             .arg(native(win::keyFilePath()));
     },
     ui::OkOnly | ui::Exclamation, true},
    {"KeyFolderOthersCanWrite",
     [](StartupFaults& t) {
         t.useKeyFile();
         setMode(win::configDir(), 0777);
         return true;
     },
     [] {
         return QStringLiteral("A pasta \"%1\", que guarda a chave do banco de dados, podia ser "
                               "alterada por outros usuários deste computador (permissões 0777)")
             .arg(native(win::configDir()));
     },
     ui::OkOnly | ui::Exclamation, true},
};

class StartFault : public StartupFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(StartFault, IsNamedAndTheOperatorsFilesStayAsTheyWere) {
    const Fault& fault = GetParam();
    if (fault.unprivileged && runsAsRoot()) {
        EXPECT_TRUE(passesAsUnprivilegedUser());
        return;
    }
    folder.open(); // as the program left it: in its journal mode
    if (!fault.arrange(*this))
        GTEST_SKIP() << "this fault cannot be made on this machine";
    const QStringList before = operatorFiles();
    if (fault.asksToRestore)
        dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::No,
                                         ui::YesNo | ui::Question);
    const QString message = fault.message();
    if (!message.isEmpty())
        dialogs->expectMessageContaining(message, ui::Ok, fault.style, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_EQ(bool(common::state().dbform), fault.opens);
    EXPECT_TRUE(dialogs->allShown());
    screen.reset();
    common::resetState();
    EXPECT_EQ(operatorFiles().join(QLatin1Char('\n')).toStdString(),
              before.join(QLatin1Char('\n')).toStdString());
    // Nothing else of the start is left beside the database.
    EXPECT_EQ(workLeftBeside(database()), QStringList());
    if (QFileInfo::exists(win::keyFilePath())) {
        EXPECT_EQ(modeOf(win::keyFilePath()), 0600u);
    }
    EXPECT_EQ(modeOf(win::configDir()) & 022, 0u);
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

INSTANTIATE_TEST_SUITE_P(Faults, StartFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupFaults, AMissingDatabaseIsRestoredFromTheNewestCopyWhenTheOperatorSaysSo) {
    const QStringList copies = keepCopies(3);
    const QByteArray newest = bytesOf(copies.last());
    QFile::remove(database());
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(dialogs->shown().front().prompt.contains(native(copies.last())), true);
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(database()) == newest) << "the restored file differs from the copy";
    EXPECT_EQ(common::databaseBackups(database()), copies);
    EXPECT_TRUE(bytesOf(copies.last()) == newest) << "the copy changed";
}

// A copy numbered as high as 18 digits (named by hand) does not hide the copies taken after it.
TEST_F(StartupFaults, TheCopyTakenLastIsOfferedWhateverTheNumbersBeforeIt) {
    const QString high =
        QDir(win::dataDir())
            .filePath(QStringLiteral("VEQ-VUREZ-copia-999999999999999999-20261031-090000.MDB"));
    ASSERT_TRUE(QFile::copy(database(), high));
    const QStringList copies = keepCopies(2);
    ASSERT_EQ(common::databaseBackups(database()), QStringList{high} + copies);
    const QByteArray newest = bytesOf(copies.last());
    QFile::remove(database());
    dialogs->expectMessageContaining(
        QStringLiteral("A mais recente é \"%1\"").arg(native(copies.last())), ui::Yes,
        ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(database()) == newest) << "the restored file is not the copy taken last";
}

TEST_F(StartupFaults, ALinkToTheDatabaseElsewhereStaysALink) {
    const QString elsewhere = QDir(folder.root()).filePath(QStringLiteral("VEQ-elsewhere.MDB"));
    ASSERT_TRUE(QFile::rename(database(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, database()));
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_TRUE(QFileInfo(database()).isSymLink());
}

struct LockInTheWay {
    const char* name;
    // Puts it in the lock's place, with `outside` a folder of the test for what it points to.
    std::function<void(const QString& lock, const QString& outside)> arrange;
    const char* says; // what is in the lock's place, and what to do
};

const LockInTheWay kLocksInTheWay[] = {
    {"ALinkToAFile",
     [](const QString& lock, const QString& outside) {
         const QString notes = QDir(outside).filePath(QStringLiteral("notas.txt"));
         writeBytes(notes, "notas do operador\n");
         ASSERT_TRUE(QFile::link(notes, lock));
     },
     "porque no lugar dela há um atalho (link simbólico).\r\nApague esse atalho"},
    {"ALinkToNothing",
     [](const QString& lock, const QString& outside) {
         ASSERT_TRUE(QFile::link(QDir(outside).filePath(QStringLiteral("nada")), lock));
     },
     "porque no lugar dela há um atalho (link simbólico).\r\nApague esse atalho"},
    {"AFolder",
     [](const QString& lock, const QString&) {
         ASSERT_TRUE(QDir().mkdir(lock));
         writeBytes(QDir(lock).filePath(QStringLiteral("dentro.txt")), "do operador");
     },
     "porque no lugar dela há uma pasta.\r\nTire essa pasta de lá"},
    {"AFifo",
     [](const QString& lock, const QString&) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
     },
     "porque no lugar dela há um arquivo especial"},
};

class LockTakenNot : public StartupFaults, public ::testing::WithParamInterface<LockInTheWay> {};

// Something in the lock's place that is not a lock file refuses a second start while the first
// runs (an upgrade under way), naming it and what to do; nothing is touched: the first start's
// work, the operator's files, what a link points to.
TEST_P(LockTakenNot, RefusesTheStartAndTouchesNothing) {
    const QString lock = QDir(win::dataDir()).filePath(shell::kLockFileName);
    const QString outside = QDir(folder.root()).filePath(QStringLiteral("fora"));
    ASSERT_TRUE(QDir().mkpath(outside));
    GetParam().arrange(lock, outside);
    installNewerTemplate();
    const std::unique_ptr<QProcess> first = startStoppedBefore("CarryOver");
    ASSERT_TRUE(first);
    ASSERT_FALSE(workLeftBeside(database()).isEmpty());
    const QStringList before = contentsOf(folder.root());
    dialogs->expectMessageContaining(
        QStringLiteral("O programa VEQ não pode ser aberto: ele não pode usar a trava \"%1\", que "
                       "impede que seja aberto duas vezes sobre os mesmos dados, %2")
            .arg(native(lock), QString::fromUtf8(GetParam().says)),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    shell::F1_TelaPrincipal second;
    EXPECT_NE(app::runMainScreen(second), 0);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    EXPECT_EQ(contentsOf(folder.root()), before);
    first->kill();
    first->waitForFinished();
}

void PrintTo(const LockInTheWay& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(InItsPlace, LockTakenNot, ::testing::ValuesIn(kLocksInTheWay),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of that name the program did not make is locked as it is: its content stays while the
// program runs and after it ends, and it still keeps a second start out.
TEST_F(StartupFaults, ALockFileTheProgramDidNotMakeIsNeitherEmptiedNorRemoved) {
    const QString lock = QDir(win::dataDir()).filePath(shell::kLockFileName);
    writeBytes(lock, "notas do operador\n");
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(bytesOf(lock), "notas do operador\n");
    dialogs->expectMessageContaining(
        QStringLiteral("O programa VEQ já está aberto e usa este banco de dados: a trava \"%1\" "
                       "pertence a ele.")
            .arg(native(lock)),
        ui::Ok, ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    shell::F1_TelaPrincipal second;
    EXPECT_NE(app::runMainScreen(second), 0);
    screen.reset();
    common::resetState();
    EXPECT_EQ(bytesOf(lock), "notas do operador\n");
}

// What a crash left beside the database on a disk with too little room for the start to settle
// it (a copy of the file and of what lay beside it, to read it in; a copy of both kept whole): the
// start opens nothing and says so, with the room as it is when the words are shown and all the
// room it needs; the files stay byte for byte, nothing of the start is left beside them. Room
// made, the next start settles it.
struct Leftover {
    const char* name;
    std::function<void(StartupFaults&)> crash;
    const char* leftover;       // the file beside the database the words name
    const char* onceRoomIsMade; // what the next start says then
    bool opensOnceRoomIsMade;   // else it refuses, every file as it lay
};

class ALeftoverOnAFullDisk : public StartupFaults,
                             public ::testing::WithParamInterface<Leftover> {};

TEST_P(ALeftoverOnAFullDisk, IsToldWithAllTheRoomItNeedsAndNothingIsWritten) {
    const Leftover& c = GetParam();
    c.crash(*this);
    const EngineFiles files = engineFilesNow();
    ASSERT_TRUE(files.count(QString::fromLatin1(c.leftover))) << "nothing left beside";
    const qint64 copies =
        files.at(QString()).size() + files.at(QString::fromLatin1(c.leftover)).size();
    // Room for about one of the copies, not for all.
    if (!fillSmallDisk(copies / 2))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const EngineFiles onTheDisk = engineFilesNow();
    const QStringList before = operatorFiles();
    dialogs->expectMessageContaining(
        QStringLiteral("o arquivo \"%1%2\"").arg(native(database()), QLatin1String(c.leftover)),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    ASSERT_FALSE(dialogs->shown().empty());
    const QString said = dialogs->shown().back().prompt;
    EXPECT_TRUE(said.contains(QStringLiteral("Libere espaço"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Nada foi alterado"))) << said.toStdString();
    // "(livres: 48,2 kB; é preciso pelo menos 290,8 kB)": the free room as it is now, and at least
    // the copies' room.
    const QRegularExpressionMatch room =
        QRegularExpression(QStringLiteral("livres: ([0-9,.]+) (bytes|kB|MB); é preciso pelo "
                                          "menos ([0-9,.]+) (bytes|kB|MB)\\)"))
            .match(said);
    ASSERT_TRUE(room.hasMatch()) << said.toStdString();
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    const auto bytes = [&](int number, int unit) {
        const double scale = room.captured(unit) == QLatin1String("MB")   ? 1e6
                             : room.captured(unit) == QLatin1String("kB") ? 1e3
                                                                          : 1;
        return qint64(portuguese.toDouble(room.captured(number)) * scale);
    };
    EXPECT_EQ(room.captured(1) + QLatin1Char(' ') + room.captured(2),
              portuguese.formattedDataSize(QStorageInfo(win::dataDir()).bytesAvailable(), 1,
                                           QLocale::DataSizeSIFormat))
        << said.toStdString();
    EXPECT_GE(bytes(3, 4), copies) << said.toStdString();
    EXPECT_LT(bytes(1, 2), bytes(3, 4)) << said.toStdString();
    screen.reset();
    common::resetState();
    expectUnchanged(onTheDisk);
    EXPECT_EQ(operatorFiles(), before);
    EXPECT_EQ(workLeftBeside(database()), QStringList());

    // Room made: the next start settles it.
    ASSERT_TRUE(QFile::remove(QDir(win::dataDir()).filePath(QStringLiteral("outros-arquivos"))));
    dialogs->expectMessageContaining(QString::fromUtf8(c.onceRoomIsMade), ui::Ok);
    load();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(bool(common::state().dbform), c.opensOnceRoomIsMade);
    screen.reset();
    common::resetState();
    if (c.opensOnceRoomIsMade) {
        EXPECT_FALSE(QFileInfo::exists(database() + QLatin1String(c.leftover)));
    } else {
        expectUnchanged(onTheDisk);
    }
}

void PrintTo(const Leftover& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Each, ALeftoverOnAFullDisk,
    ::testing::Values(
        // A save cut short after it began to write the file: its journal is read in.
        Leftover{"ASaveCutShort",
                 [](StartupFaults& t) {
                     t.addStatement(500, 1, QStringLiteral("POSTO GRAVADO ANTES DA QUEDA"));
                     ASSERT_TRUE(StartupFaults::killedInsideASave());
                 },
                 "-journal", "Essa gravação não tinha sido concluída e foi desfeita", true},
        // A newer version stopped without closing the database left its new version in its log:
        // the version is told once the log can be read, and nothing is changed then either.
        Leftover{
            "ANewerVersionsLog",
            [](StartupFaults& t) {
                std::map<QString, QByteArray> crashed;
                {
                    auto newer = db::Database::openAsItIs(t.database(), kTestDatabaseKey);
                    newer->executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
                    newer->executeScript(
                        QStringLiteral("PRAGMA user_version = %1").arg(core::kSchemaVersion + 1));
                    newer->executeScript(
                        QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, "
                                       "CSITU) VALUES (500, 1, 'POSTO NOVO', 1)"));
                    crashed = t.engineFilesNow();
                }
                t.putBack(crashed);
            },
            "-wal", "foi criado ou atualizado por uma versão mais nova do programa", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A data folder on a disk with no room left: the start opens, and the form's Ok is refused with the
// room's words, nothing stored and nothing left beside the file.
TEST_F(StartupFaults, OnAFullDiskASaveIsToldWithTheRoomsWords) {
    {
        auto db = folder.open();
        storePostoA(*db);
        fillEverySection({db.get(), 100, 5});
    }
    if (!fillSmallDisk())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const EngineFiles before = engineFilesNow();
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    app::installHooks(*screen);
    auto& form = shownOnPostoA<forms::station::frmVurezRespnContt>();
    click(form.cmdAlterar);
    select(form.txtDRESPN, Selection::AllByKeys);
    QTest::keyClicks(form.txtDRESPN, QStringLiteral("MARIA"));
    settle();
    dialogs->expectMessageContaining(
        QStringLiteral("não há espaço livre no disco da pasta \"%1\"").arg(native(win::dataDir())));
    click(form.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(common::state()
                  .dbform
                  ->scalar(QStringLiteral(
                      "SELECT DRESPN FROM TB_POSTORESPN WHERE NMUNCP = 100 AND NSEQNC = 5"))
                  .toString()
                  .toStdString(),
              "JOÃO DA SILVA");
    ui::destroyFormInstances();
    app::removeHooks();
    screen.reset();
    common::resetState();
    expectUnchanged(before);
}

// A lock file this user cannot open that no process here holds (another user's, or its
// permissions taken away; on a shared folder another machine's live lock looks the same): the
// start is refused, naming it and what to do, and the file stays as it was.
TEST_F(StartupFaults, ALockFileTheUserCannotOpenRefusesTheStartAndStays) {
    if (runsAsRoot()) {
        EXPECT_TRUE(passesAsUnprivilegedUser());
        return;
    }
    const QString lock = QDir(win::dataDir()).filePath(shell::kLockFileName);
    writeBytes(lock, "4321\n");
    setMode(lock, 0);
    const QStringList before = contentsOf(folder.root());
    dialogs->expectMessageContaining(
        QStringLiteral("O programa VEQ não pode ser aberto: ele não pode usar a trava \"%1\", que "
                       "impede que seja aberto duas vezes sobre os mesmos dados, porque o seu "
                       "usuário não tem permissão para abrir o arquivo da trava (ela pertence a "
                       "outro usuário ou teve as permissões retiradas)")
            .arg(native(lock)),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    shell::F1_TelaPrincipal refused;
    EXPECT_NE(app::runMainScreen(refused), 0);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(
        QStringLiteral("Se nenhum programa VEQ estiver aberto sobre esses dados")));
    EXPECT_FALSE(common::state().dbform);
    EXPECT_EQ(modeOf(lock), 0u);
    setMode(lock, 0600);
    EXPECT_EQ(bytesOf(lock), "4321\n");
    setMode(lock, 0);
    EXPECT_EQ(contentsOf(folder.root()), before);
}

// Two data folders whose databases link to one file: while the program runs on one, a start on
// the other is refused, naming the lock beside that file, and nothing is touched.
TEST_F(StartupFaults, TwoDataFoldersLinkingOneDatabaseNeverRunSideBySide) {
    const QString file = moveDatabaseBehindALink();
    const QString other = QDir(folder.root()).filePath(QStringLiteral("outros-dados"));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QFile::link(file, QDir(other).filePath(QFileInfo(file).fileName())));
    ASSERT_TRUE(load()); // the first instance, on the data folder
    ASSERT_TRUE(common::state().dbform);
    const QString lock = QDir(QFileInfo(file).absolutePath()).filePath(shell::kLockFileName);
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_FALSE(QFileInfo::exists(QDir(win::dataDir()).filePath(shell::kLockFileName)));
    const QStringList before = contentsOf(folder.root());

    const QByteArray first = qgetenv("VEQ_DATA_DIR");
    qputenv("VEQ_DATA_DIR", other.toLocal8Bit());
    expectASecondStartRefused(lock);
    qputenv("VEQ_DATA_DIR", first);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(contentsOf(folder.root()), before);
}

TEST_F(StartupFaults, ASecondStartIsRefusedNamingTheLockAndEndsWithAFailureStatus) {
    ASSERT_TRUE(load()); // the first instance
    const QString lock = QDir(win::dataDir()).filePath(shell::kLockFileName);
    expectASecondStartRefused(lock);
}

} // namespace
} // namespace veq::test
