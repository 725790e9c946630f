// The start at the edges of the operator's files: a data folder on a disk that is not there,
// what a killed copy or export left, a lock another connection holds, a full disk under each copy
// the start makes, and entries that are not what their names promise.
#include "FileBytes.h"
#include "MountedMedium.h"
#include "ShellFixture.h"

#include "app/Application.h"
#include "common/DatabaseBackup.h"
#include "core/DatabaseBuilder.h"
#include "export/Exporter.h"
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

// Every entry under a folder with a digest of its bytes (folders by name).
QStringList contentsOf(const QString& folder) {
    QStringList contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents << path + QLatin1Char(' ') +
                        (QFileInfo(path).isDir()
                             ? QStringLiteral("<pasta>")
                             : QString::fromLatin1(QCryptographicHash::hash(
                                                       bytesOf(path), QCryptographicHash::Sha256)
                                                       .toHex()));
    }
    contents.sort();
    return contents;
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
        QFile filler(QDir(at).filePath(QStringLiteral("outros-arquivos")));
        EXPECT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (QStorageInfo(at).bytesAvailable() > roomLeft + qint64(block.size()) &&
               filler.write(block) == block.size() && filler.flush()) {
        }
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

// One under the home is the operator's own: it is made as the default one is.
TEST_F(StartupEdges, AMissingDataFolderUnderTheHomeIsMadeAtTheFirstStart) {
    const QString data = QDir::home().filePath(QStringLiteral("dados/veq"));
    ASSERT_FALSE(QFileInfo::exists(data));
    qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath(win::kDatabaseFileName)));
}

// What a copy or an export killed midway left is cleared at the next start; every other file,
// however much it looks like one, stays byte for byte.
TEST_F(StartupEdges, WhatAKilledCopyOrExportLeftIsClearedAndNothingElse) {
    {
        auto db = folder.open();
        db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, CSITU) "
                                   "VALUES (100, 1, 'POSTO', 11222333000181, 1)"));
    }
    const QDir data(win::dataDir());
    const QString copy = common::backupDatabase(database(), kTestDatabaseKey);
    // A copy killed while it was written.
    const QString copyPart =
        QFileInfo(copy).fileName().replace(QStringLiteral("-0001-"), QStringLiteral("-0002-")) +
        QStringLiteral(".part");
    ASSERT_TRUE(QFile::copy(database(), data.filePath(copyPart)));
    // An export killed after its per-table files and while it joined them.
    const QString exportFolder = QDir(folder.root()).filePath(QStringLiteral("envio"));
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    const QDir out(exportFolder);
    writeBytes(out.filePath(QStringLiteral("REUNIDO_11222333000181.TXT")), "envio anterior\r\n");
    const exporting::ExportOutcome run = exporting::exportStatement({100, 1}, exportFolder);
    ASSERT_EQ(run.result, exporting::ExportResult::Exported) << run.message.toStdString();
    ASSERT_FALSE(run.run.files.empty());
    writeBytes(out.filePath(QStringLiteral("REUNIDO_11222333000181.TXT.part")), "[EMPRS]\r\n");
    // The operator's own files, some named much like the program's.
    for (const QString& name : {QStringLiteral("VEQ-VUREZ-copia-notas.MDB.part"),
                                QStringLiteral("outro.part"), QStringLiteral("VEQ-VUREZ.MDB.bak")})
        writeBytes(data.filePath(name), "do operador");
    for (const QString& name :
         {QStringLiteral("EMPRS_99999999000199.TXT"),
          QStringLiteral("EMPRS_99999999000199.TXT.part"), QStringLiteral("planilha.part")})
        writeBytes(out.filePath(name), "do operador");
    QStringList leftovers{data.filePath(copyPart),
                          out.filePath(QStringLiteral("REUNIDO_11222333000181.TXT.part"))};
    for (const exporting::WrittenFile& file : run.run.files)
        leftovers << file.path;
    for (const QString& leftover : leftovers)
        ASSERT_TRUE(QFileInfo::exists(leftover)) << leftover.toStdString();
    QStringList others;
    for (const QString& entry : contentsOf(data.path()) + contentsOf(exportFolder)) {
        const QString path = entry.section(QLatin1Char(' '), 0, -2);
        if (!leftovers.contains(path) && !path.endsWith(QLatin1String(".lst")) &&
            !path.endsWith(QLatin1String("-wal")) && !path.endsWith(QLatin1String("-shm")) &&
            path != database() && !path.endsWith(shell::kLockFileName))
            others << entry;
    }
    ASSERT_EQ(others.size(), 8);

    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    screen.reset();
    for (const QString& leftover : leftovers)
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    for (const QString& entry : others) {
        const QString path = entry.section(QLatin1Char(' '), 0, -2);
        EXPECT_TRUE(contentsOf(QFileInfo(path).absolutePath()).contains(entry))
            << entry.toStdString();
    }
    EXPECT_EQ(common::databaseBackups(database()), QStringList{copy});
    EXPECT_TRUE(data.entryList({QStringLiteral("*.lst")}, QDir::Files).isEmpty());
}

// Another connection holds the database locked for 2 s while the program starts: the start waits
// for it and opens.
TEST_F(StartupEdges, ALockHeldForTwoSecondsIsWaitedFor) {
    {
        // A journal that locks readers out while another writes.
        auto db = folder.open();
        db->executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    auto other = folder.open();
    other->executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
    other->executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    other->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES "
                                  "(200, 1, 'OUTRO PROGRAMA', 1)"));
    std::thread holder([&other] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        other->executeScript(QStringLiteral("COMMIT"));
    });
    const bool loaded = load();
    holder.join();
    other.reset();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(
        common::state()
            .dbform->scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 200"))
            .toString(),
        QStringLiteral("OUTRO PROGRAMA"));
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
    EXPECT_FALSE(QFileInfo::exists(database() + QStringLiteral(".novo")));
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
    EXPECT_TRUE(common::unfinishedBackups(this->database()).isEmpty());
}

} // namespace
} // namespace veq::test
