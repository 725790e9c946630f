// The start at the edges of the operator's files: a data folder on a disk that is not there,
// what a killed upgrade left, a lock another connection holds, a full disk under each copy
// the start makes, and entries that are not what their names promise.
#include "FileBytes.h"
#include "MountedMedium.h"
#include "ShellFixture.h"

#include "app/Application.h"
#include "common/DatabaseBackup.h"
#include "core/DatabaseBuilder.h"
#include "platform/ui/Form.h"
#include "platform/win/Settings.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QStorageInfo>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace veq::test {
namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

class StartupEdges : public ShellFixture {
protected:
    void TearDown() override {
        ShellFixture::TearDown();
        medium_.reset();
        qputenv("VEQ_DATA_DIR", folder.dataDir().toLocal8Bit());
    }

    QString database() const { return win::databasePath(); }

    // The operator's folder on a small disk of its own holding `database` (none: no database),
    // with only `roomLeft` bytes free; false where no disk can be mounted here.
    bool smallDisk(const QByteArray& bytes, qint64 roomLeft) {
        const QString at = QDir(folder.root()).filePath(QStringLiteral("disco"));
        QDir().mkpath(at);
        medium_ = std::make_unique<MountedMedium>(at, "size=8m");
        if (!medium_->mounted())
            return false;
        qputenv("VEQ_DATA_DIR", at.toLocal8Bit());
        if (!bytes.isNull())
            writeBytes(database(), bytes);
        medium_->fillLeaving(roomLeft);
        return true;
    }

    std::unique_ptr<MountedMedium> medium_;
};

// A DATA_DIR outside the home that does not exist is a disk not connected: the start refuses,
// names the folder and makes nothing, and the program ends with a failure status.
TEST_F(StartupEdges, ADataFolderOnADiskThatIsNotThereIsRefusedAndNothingIsMade) {
    const QString disk = QDir(folder.root()).filePath(QStringLiteral("disco-externo"));
    const QString data = QDir(disk).filePath(QStringLiteral("veq"));
    qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
    const QStringList before = contentsOf(folder.root());
    dialogs->expectMessageContaining(
        QStringLiteral("A pasta de dados \"%1\" (configuração DATA_DIR) não existe: talvez o disco "
                       "onde ela fica não esteja conectado ou montado.\r\nConecte esse disco (ou "
                       "corrija a configuração DATA_DIR) e abra o programa de novo.")
            .arg(native(data)),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    shell::F1_TelaPrincipal start;
    EXPECT_NE(app::runMainScreen(start), 0);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(QFileInfo::exists(disk));
    EXPECT_EQ(contentsOf(folder.root()), before);
    EXPECT_FALSE(common::state().dbform);
}

// An empty data folder where the key file shows a database was made before (the mount point of
// a disk not mounted, say): the start says so, and makes a new database only on the answer Yes.
class EmptyFolderWithAKey : public StartupEdges,
                            public ::testing::WithParamInterface<ui::MsgResult> {};

TEST_P(EmptyFolderWithAKey, GetsANewDatabaseOnlyOnYes) {
    const ui::MsgResult answer = GetParam();
    qunsetenv("VEQ_DATABASE_KEY");
    win::makeDatabaseKey();
    const QString data = QDir(folder.root()).filePath(QStringLiteral("disco-externo"));
    ASSERT_TRUE(QDir().mkpath(data));
    qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
    const QString path = QDir(data).filePath(win::kDatabaseFileName);
    dialogs->expectMessageContaining(
        QStringLiteral("A pasta de dados \"%1\" não tem o banco de dados \"%2\", mas o arquivo da "
                       "chave \"%3\" mostra que um banco de dados já foi criado antes neste "
                       "computador: talvez a pasta fique num disco que não está conectado ou "
                       "montado agora.\r\nDeseja criar um banco de dados novo, vazio, nessa pasta?")
            .arg(native(data), native(path), native(win::keyFilePath())),
        answer, ui::YesNo | ui::Question | ui::DefaultButton2, QStringLiteral("VEQ"));
    if (answer == ui::No)
        dialogs->expectMessageContaining(
            QStringLiteral("Conecte esse disco (ou corrija a configuração DATA_DIR) e abra o "
                           "programa de novo; para começar com um banco de dados novo, vazio, abra "
                           "o programa e responda Sim à pergunta. Nenhum banco de dados novo foi "
                           "criado."),
            ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(bool(common::state().dbform), answer == ui::Yes);
    common::state().dbform.reset();
    screen.reset();
    EXPECT_EQ(QFileInfo::exists(path), answer == ui::Yes);
    if (answer == ui::No) {
        EXPECT_EQ(contentsOf(data), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Answered, EmptyFolderWithAKey, ::testing::Values(ui::No, ui::Yes),
                         [](const auto& info) { return info.param == ui::Yes ? "Yes" : "No"; });

struct DataFolderInTheWay {
    const char* name;
    // Puts it where DATA_DIR points (under `under`) and returns that path.
    std::function<QString(const QString& under)> arrange;
    // The words, the path at %1 (and the link's target at %2).
    const char* says;
};

const DataFolderInTheWay kDataFoldersInTheWay[] = {
    {"AFile",
     [](const QString& under) {
         const QString file = QDir(under).filePath(QStringLiteral("dados.txt"));
         writeBytes(file, "notas do operador\n");
         return file;
     },
     "No lugar da pasta de dados \"%1\" há um arquivo, não uma pasta: o programa não o usa nem o "
     "altera.\r\nTire esse arquivo de lá (ou escolha outra pasta na configuração DATA_DIR) e "
     "abra o programa de novo."},
    {"ALinkToAMissingDisk",
     [](const QString& under) {
         const QString link = QDir(under).filePath(QStringLiteral("dados"));
         EXPECT_TRUE(QFile::link(QStringLiteral("/media/disco-ausente/veq"), link));
         return link;
     },
     "A pasta de dados \"%1\" é um atalho (link simbólico) para \"%2\", que não existe: talvez o "
     "disco onde ela fica não esteja conectado ou montado.\r\nConecte esse disco (ou corrija o "
     "atalho ou a configuração DATA_DIR) e abra o programa de novo. Nenhuma pasta nem banco de "
     "dados foi criado."},
};

class DataFolder : public StartupEdges, public ::testing::WithParamInterface<DataFolderInTheWay> {};

// Something else where the data folder should be, outside the home or under it, is named for
// what it is; the start ends and nothing is made or changed.
TEST_P(DataFolder, InTheWayIsNamedAndNothingIsMade) {
    // A folder of the test's own under the home: other tests leave theirs there.
    const QTemporaryDir home(QDir::home().filePath(QStringLiteral("pasta-XXXXXX")));
    ASSERT_TRUE(home.isValid());
    for (const QString& under : {folder.root(), home.path()}) {
        SCOPED_TRACE(under.toStdString());
        const QString data = GetParam().arrange(under);
        qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
        const QStringList before = contentsOf(under);
        QString says = QString::fromUtf8(GetParam().says).arg(native(data));
        if (says.contains(QLatin1String("%2")))
            says = says.arg(native(QFileInfo(data).symLinkTarget()));
        dialogs->expectMessage(says, ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
        shell::F1_TelaPrincipal start;
        EXPECT_NE(app::runMainScreen(start), 0);
        EXPECT_TRUE(dialogs->allShown());
        EXPECT_FALSE(common::state().dbform);
        EXPECT_EQ(contentsOf(under), before);
    }
}

void PrintTo(const DataFolderInTheWay& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Where, DataFolder, ::testing::ValuesIn(kDataFoldersInTheWay),
                         [](const auto& info) { return std::string(info.param.name); });

// One under the home is the operator's own: it is made as the default one is.
TEST_F(StartupEdges, AMissingDataFolderUnderTheHomeIsMadeAtTheFirstStart) {
    // A folder of the test's own under the home, gone with the test: the next run finds none.
    const QTemporaryDir home(QDir::home().filePath(QStringLiteral("pasta-XXXXXX")));
    ASSERT_TRUE(home.isValid());
    const QString data = QDir(home.path()).filePath(QStringLiteral("dados/veq"));
    ASSERT_FALSE(QFileInfo::exists(data));
    qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath(win::kDatabaseFileName)));
}

// A data folder that is the operator's documents folder: a folder of the operator's named like
// the program's work folders, a link named like them to a folder of photos, files named like the
// program's own stay byte for byte and the link a link; what a killed upgrade left goes.
TEST_F(StartupEdges, OnlyWhatTheProgramMadeIsClearedAtTheStart) {
    const QDir data(win::dataDir());
    ASSERT_TRUE(data.mkdir(QStringLiteral("transferencia-bancaria")));
    writeBytes(data.filePath(QStringLiteral("transferencia-bancaria/extrato.pdf")),
               "%PDF-1.4 extrato");
    const QString photos = QDir(folder.root()).filePath(QStringLiteral("Fotos"));
    ASSERT_TRUE(QDir().mkpath(photos + QStringLiteral("/viagem")));
    writeBytes(photos + QStringLiteral("/praia.jpg"), "\xff\xd8 praia");
    writeBytes(photos + QStringLiteral("/viagem/serra.jpg"), "\xff\xd8 serra");
    ASSERT_TRUE(QFile::link(photos, data.filePath(QStringLiteral("transferencia-fotos"))));
    for (const char* name : {"VEQ-VUREZ.MDB.novo", "VEQ-VUREZ-copia-0002-20260301-100000.MDB.part",
                             "outro.part", "EMPRS_11222333000181.TXT"})
        writeBytes(data.filePath(QString::fromLatin1(name)), "do operador");
    // The operator's files: all but the database, its journals, the lock, the copies and their
    // record.
    const auto operators = [&] {
        QStringList entries = contentsOf(data.path()) + contentsOf(photos);
        entries.removeIf([&](const QString& entry) {
            const QString path = entry.section(QLatin1Char(' '), 0, 0);
            return path.startsWith(database()) || path.endsWith(shell::kLockFileName) ||
                   common::databaseBackups(database()).contains(path) ||
                   path == data.filePath(QStringLiteral("VEQ-VUREZ-copias.lst")) ||
                   path == data.filePath(QStringLiteral("VEQ-VUREZ-estado.lst"));
        });
        return entries;
    };
    const QStringList before = operators();
    installNewerTemplate();
    ASSERT_TRUE(startKilledBefore("CarryOver"));
    const QStringList theirs{QStringLiteral("transferencia-bancaria"),
                             QStringLiteral("transferencia-fotos")};
    QStringList left = workLeftBeside(database());
    left.removeIf([&](const QString& name) { return theirs.contains(name); });
    ASSERT_FALSE(left.isEmpty()) << "the upgrade left nothing to clear";

    dialogs->expectMessageContaining(QStringLiteral("O banco de dados foi atualizado"), ui::Ok,
                                     ui::OkOnly | ui::Information);
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    screen.reset();
    EXPECT_EQ(operators(), before);
    EXPECT_TRUE(QFileInfo(data.filePath(QStringLiteral("transferencia-fotos"))).isSymLink());
    EXPECT_EQ(workLeftBeside(database()), theirs);
}

// A record of the program's work that it cannot read (here, cut in its head) is set aside at the
// start under a new name, byte for byte, and the operator is told in a box what it is, where it
// went and what to do; the start goes on, and so does the next without a word.
TEST_F(StartupEdges, ARecordTheProgramCannotReadIsSetAsideAndTheOperatorTold) {
    const QString record =
        QDir(win::dataDir()).filePath(QStringLiteral("trabalho-em-andamento.lst"));
    const QByteArray cut = "s de trabalho que o programa cria; ao abrir\nP 01 2 transferencia-x\n";
    writeBytes(record, cut);
    dialogs->expectMessageContaining(
        QStringLiteral("O arquivo \"%1\", em que o programa anota as pastas e arquivos de "
                       "trabalho que cria, não pôde ser lido: ele não está como o programa o "
                       "escreve")
            .arg(native(record)),
        ui::Ok, ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    const QStringList aside =
        QDir(win::dataDir()).entryList({QStringLiteral("trabalho-em-andamento-ilegivel-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(bytesOf(QDir(win::dataDir()).filePath(aside.first())), cut);
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(
        QStringLiteral("foi guardado como \"%1\"")
            .arg(native(QDir(win::dataDir()).filePath(aside.first())))));
    EXPECT_FALSE(QFileInfo::exists(record));
    common::state().dbform.reset();
    screen.reset();
    common::resetState();
    ASSERT_TRUE(load());
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

// A data folder renamed after a killed upgrade carries the record of what the upgrade left in
// it: the first start of the folder under its new name clears it, and upgrades.
TEST_F(StartupEdges, ADataFolderRenamedAfterAKilledUpgradeIsClearedByItsNextStart) {
    installNewerTemplate();
    ASSERT_TRUE(startKilledBefore("CarryOver"));
    ASSERT_FALSE(workLeftBeside(database()).isEmpty());
    const QString renamed = QDir(folder.root()).filePath(QStringLiteral("dados-2026"));
    ASSERT_TRUE(QDir().rename(win::dataDir(), renamed));
    qputenv("VEQ_DATA_DIR", renamed.toLocal8Bit());
    ASSERT_FALSE(workLeftBeside(database()).isEmpty());

    dialogs->expectMessageContaining(QStringLiteral("O banco de dados foi atualizado"), ui::Ok,
                                     ui::OkOnly | ui::Information);
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    screen.reset();
    EXPECT_EQ(workLeftBeside(database()), QStringList());
}

// Another program holds the database locked for 2 s while the program starts: the start waits for
// it and opens with its save.
TEST_F(StartupEdges, ALockHeldForTwoSecondsIsWaitedFor) {
    // Another program (the engine's own, with the key) in the middle of a save that locks readers
    // out, its journal beside the file: no crash's, and left to it.
    QProcess other;
    other.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("AnotherWriting")});
    other.write("Hold\n");
    QByteArray said;
    while (!said.contains("HELD") && other.waitForReadyRead(60000))
        said += other.readAllStandardOutput();
    ASSERT_TRUE(said.contains("HELD")) << said.toStdString();
    const bool loaded = load();
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(60000));
    said += other.readAllStandardOutput();
    EXPECT_TRUE(said.contains("DONE") && !said.contains("FAILED")) << said.toStdString();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(
        common::state()
            .dbform->scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 200"))
            .toString(),
        QStringLiteral("OUTRO PROGRAMA"));
    // Its journal was neither read nor kept nor removed by the start.
    EXPECT_EQ(
        QDir(folder.dataDir()).entryList({QStringLiteral("VEQ-VUREZ-interrompido-*")}, QDir::Files),
        QStringList());
}

// After a first start and Sair, no journal stays beside the database: every connection is closed.
TEST_F(StartupEdges, SairLeavesNoJournalBesideTheDatabase) {
    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    clickLabel(screen->lblSair);
    // What the program does once its main loop has ended.
    ui::destroyFormInstances();
    shell::destroyMdiFrame();
    screen.reset();
    common::resetState();
    EXPECT_TRUE(QFileInfo::exists(database()));
    EXPECT_FALSE(QFileInfo::exists(database() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(database() + QStringLiteral("-shm")));
}

// A FIFO in the database's place is named for what it is, not as an empty database, and the start
// neither hangs on it nor changes it.
TEST_F(StartupEdges, AFifoInTheDatabasesPlaceIsNamedForWhatItIs) {
    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(database()).constData(), 0600), 0);
    dialogs->expectMessageContaining(
        QStringLiteral("No lugar do banco de dados \"%1\" há um canal (FIFO), não um arquivo")
            .arg(native(database())),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_FALSE(common::state().dbform);
    EXPECT_TRUE(dialogs->allShown());
    struct stat entry {};
    ASSERT_EQ(::stat(QFile::encodeName(database()).constData(), &entry), 0);
    EXPECT_TRUE(S_ISFIFO(entry.st_mode));
}

struct KeyFileCase {
    const char* name;
    // Puts it in the key file's place.
    std::function<void(const QString& keyFile)> arrange;
    const char* says;
};

const KeyFileCase kKeyFiles[] = {
    {"Empty", [](const QString& file) { writeBytes(file, {}); }, "\"%1\" está vazio."},
    {"WithABom",
     [](const QString& file) { writeBytes(file, "\xef\xbb\xbf" + QByteArray(64, 'a') + '\n'); },
     "\"%1\" foi salvo por um editor de texto com uma marca de codificação (BOM) no início"},
    {"TooShort", [](const QString& file) { writeBytes(file, QByteArray(63, 'a') + '\n'); },
     "\"%1\" tem 63 caractere(s), e a chave tem 64 algarismos hexadecimais (0-9, a-f)"},
    {"NotHex", [](const QString& file) { writeBytes(file, QByteArray(64, 'g') + '\n'); },
     "A chave do banco de dados está danificada no arquivo \"%1\": ela tem caracteres que não "
     "são algarismos hexadecimais"},
};

class KeyFile : public StartupEdges, public ::testing::WithParamInterface<KeyFileCase> {};

// A key file that holds no usable key says what is wrong with it and what to do; the database is
// not touched.
TEST_P(KeyFile, SaysWhatIsWrongAndWhatToDo) {
    qunsetenv("VEQ_DATABASE_KEY");
    win::makeDatabaseKey();
    const QString keyFile = win::keyFilePath();
    ASSERT_TRUE(QFile::remove(keyFile));
    GetParam().arrange(keyFile);
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), 0600), 0);
    const QByteArray before = bytesOf(database());
    dialogs->expectMessageContaining(QString::fromUtf8(GetParam().says).arg(native(keyFile)),
                                     ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(
        QStringLiteral("Coloque no lugar dele a cópia do arquivo da chave")));
    EXPECT_EQ(bytesOf(database()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyFile, ::testing::ValuesIn(kKeyFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder in the key file's place is neither opened up to others' eyes nor called a file.
TEST_F(StartupEdges, AFolderInTheKeyFilesPlaceIsLeftAsItIs) {
    qunsetenv("VEQ_DATABASE_KEY");
    win::makeDatabaseKey();
    const QString keyFile = win::keyFilePath();
    ASSERT_TRUE(QFile::remove(keyFile));
    ASSERT_TRUE(QDir().mkdir(keyFile));
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), 0755), 0);
    dialogs->expectMessageContaining(
        QStringLiteral("No lugar do arquivo da chave do banco de dados \"%1\" há uma pasta, não um "
                       "arquivo.")
            .arg(native(keyFile)),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    struct stat entry {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &entry), 0);
    EXPECT_TRUE(S_ISDIR(entry.st_mode));
    EXPECT_EQ(entry.st_mode & 07777, 0755u);
}

// A full disk under each copy the start makes is named as such, whatever code the engine gave.
TEST_F(StartupEdges, AFullDiskAtTheFirstStartIsNamed) {
    if (!smallDisk(QByteArray(), 16 * 1024))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    dialogs->expectMessageContaining(
        QStringLiteral("Não há espaço livre no disco da pasta de dados \"%1\"")
            .arg(native(win::dataDir())),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    EXPECT_FALSE(QFileInfo::exists(database()));
    EXPECT_EQ(workLeftBeside(database()), QStringList());
}

TEST_F(StartupEdges, AFullDiskAtTheUpgradeIsNamedAndTheDatabaseKept) {
    folder.open(); // as the program left it: in its journal mode
    const QByteArray database = bytesOf(folder.databasePath());
    {
        auto templateDb = db::Database::open(folder.templatePath(), QString());
        templateDb->executeScript(
            QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA user_version = %1")
                .arg(core::kSchemaVersion + 1));
    }
    // Room for the dated copy, none for the new database.
    if (!smallDisk(database, database.size() + database.size() / 4))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    dialogs->expectMessageContaining(
        QStringLiteral("Não foi possível atualizar o banco de dados para a nova versão do "
                       "programa: não há espaço livre no disco da pasta de dados \"%1\"")
            .arg(native(win::dataDir())),
        ui::Ok, ui::OkOnly | ui::Exclamation, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->userVersion(), core::kSchemaVersion);
    common::state().dbform.reset();
    screen.reset();
    common::resetState();
    EXPECT_EQ(bytesOf(this->database()), database);
}

TEST_F(StartupEdges, AFullDiskAtTheRekeyIsNamedAndTheDatabaseKept) {
    qunsetenv("VEQ_DATABASE_KEY");
    win::makeDatabaseKey();
    const QString oldKey = win::databaseKeyOldForm();
    const QString oldKeyed = QDir(folder.root()).filePath(QStringLiteral("antigo.MDB"));
    db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey, oldKeyed,
                              oldKey);
    db::Database::open(oldKeyed, oldKey); // as an earlier version left it: in its journal mode
    const QByteArray database = bytesOf(oldKeyed);
    if (!smallDisk(database, database.size() / 2))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    dialogs->expectMessageContaining(
        QStringLiteral("Não há espaço livre no disco da pasta de dados \"%1\"")
            .arg(native(win::dataDir())),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    EXPECT_EQ(bytesOf(this->database()), database);
    EXPECT_TRUE(common::databaseBackups(this->database()).isEmpty());
    EXPECT_EQ(workLeftBeside(this->database()), QStringList());
}

} // namespace
} // namespace veq::test
