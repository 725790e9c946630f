// What keeps the start from the operator's files is named for what it is, with the file as the
// operator knows it (a link and the file it leads to) and what stayed as it was: a file or folder
// marked immutable or append-only, with the chattr line that lifts the mark; a disk that fails to
// read or write; no room; a permission. The database, the key file, the restore of a dated copy
// and the re-key of a database keyed the old way each meet them; nothing of the engine's or the
// system's English reaches the operator.
#include "DatabaseFileFixture.h"
#include "FailedCalls.h"
#include "Frozen.h"
#include "FullStatement.h"
#include "MountedMedium.h"

#include "common/DatabaseBackup.h"
#include "common/StartClearing.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/win/Settings.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <linux/fs.h>

namespace veq::test {
namespace {

// The mark's own words, as the operator reads them for the file or folder `path`.
QString markWords(const QString& path, int flag, bool folder) {
    const bool immutable = flag == FS_IMMUTABLE_FL;
    const QString what =
        immutable
            ? (folder ? QStringLiteral("está marcada como imutável (atributo i, de chattr +i): "
                                       "o sistema não deixa criar, substituir nem apagar "
                                       "arquivos nela")
                      : QStringLiteral("está marcado como imutável (atributo i, de chattr +i): "
                                       "o sistema não deixa alterá-lo nem substituí-lo, nem "
                                       "mesmo ao administrador"))
            : (folder ? QStringLiteral("só aceita arquivos novos (atributo a, de chattr +a): o "
                                       "sistema não deixa substituir arquivos nela")
                      : QStringLiteral("só aceita acréscimos no fim (atributo a, de chattr "
                                       "+a): o sistema não deixa substituí-lo"));
    return QStringLiteral("%1. Peça ao administrador do computador que retire essa marca (chattr "
                          "-%2 \"%3\")")
        .arg(what, immutable ? QStringLiteral("i") : QStringLiteral("a"), native(path));
}

class Causes : public DatabaseFile {
protected:
    // The operator's key file instead of the tests' DATABASE_KEY, and the database keyed with it.
    void useKeyFile() {
        qunsetenv("VEQ_DATABASE_KEY");
        const QString key = win::makeDatabaseKey();
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey,
                                  folder.databasePath(), key);
    }

    // Before the program's first start: no database and no key file.
    void firstStart() {
        qunsetenv("VEQ_DATABASE_KEY");
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        QFile::remove(win::keyFilePath());
    }

    // A dated copy beside the database, and the database gone.
    QString copyAndNoDatabase() {
        addStatement(100, 1, QStringLiteral("POSTO DA CÓPIA"));
        const QString copy = common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
        EXPECT_TRUE(QFile::remove(folder.databasePath()));
        return copy;
    }

    // The start in a process of its own (`mode`: Whole or Restore) with a library preloaded that
    // fails the `n`th `call` on a file with `error`, counted from `armAt`; what it printed, and
    // whether the call was failed (false: the start made fewer such calls).
    // `onlyOn`: when given, only the calls on that file are counted (a pattern, `*` matching `/`
    // too); `onwards`: the n-th and every later one fail, as a disk that keeps failing.
    QString startFailing(const char* mode, const char* call, int error, const char* armAt, int n,
                         bool& failed, const QString& onlyOn = {}, bool onwards = false) {
        QTemporaryDir logs;
        const QString log = QDir(logs.path()).filePath(QStringLiteral("failed.log"));
        QProcessEnvironment environment =
            failingFileCalls(QStringLiteral(VEQ_FAIL_FILE_CALLS), call, error, n, log);
        if (onwards)
            environment.insert(QStringLiteral("VEQ_FAIL_AT"), QString::number(n) + u'+');
        environment.insert(QStringLiteral("VEQ_FAIL_ARM_AT"), QLatin1String(armAt));
        if (!onlyOn.isEmpty())
            environment.insert(QStringLiteral("VEQ_FAIL_PATH"), onlyOn);
        QProcess start;
        start.setProcessEnvironment(environment);
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QLatin1String(mode)});
        EXPECT_TRUE(start.waitForFinished(60000));
        failed = bytesOf(log).contains("INJECTED");
        return QString::fromUtf8(start.readAll());
    }

    // The start as a process of its own, under strace with `arguments`; what it printed.
    QString startTraced(const char* mode, const QStringList& arguments) {
        QProcess start;
        start.setProcessChannelMode(QProcess::MergedChannels);
        test::startTraced(start,
                          QStringList{QStringLiteral("-f"), QStringLiteral("-qq"),
                                      QStringLiteral("-o"), QStringLiteral("/dev/null")} +
                              arguments,
                          QStringLiteral(VEQ_START_UNTIL_KILLED), {QLatin1String(mode)});
        EXPECT_TRUE(start.waitForFinished(60000));
        return QString::fromUtf8(start.readAll());
    }

    // Nothing the operator reads is the engine's or the system's English.
    static void expectNoEnglish(const QString& said) {
        for (const char* english :
             {"Unexpected", "engine error", "disk I/O", "malformed", "cannot", "could not"})
            EXPECT_FALSE(said.contains(QLatin1String(english))) << said.toStdString();
    }
};

// ------------------------------------------------------------------------------------------------
// Marks: every user, root too, is kept from writing the file or folder until the mark is lifted.

enum class Marked {
    Database,              // the database itself
    DatabaseBehindALink,   // the file the database's link leads to
    DataFolder,            // the data folder
    FolderBehindALink,     // the folder of the file the database's link leads to
    RestoreFolder,         // the data folder, where a dated copy waits to be restored
    DatabaseKeyedTheOldWay // a database the start would re-key
};

struct MarkCase {
    const char* name;
    Marked on;
    int flag;
};

class MarkedPlace : public Causes, public ::testing::WithParamInterface<MarkCase> {};

// The start names the mark, the file or folder as the operator knows it and the chattr line,
// says that nothing was changed, and changes nothing: no copy taken, nothing restored.
TEST_P(MarkedPlace, IsNamedWithItsChattrLineAndNothingChanges) {
    const MarkCase& c = GetParam();
    folder.open(); // as the program left it: in its journal mode
    const QString database = native(folder.databasePath());
    QString target;
    QString said;
    switch (c.on) {
    case Marked::Database:
        target = folder.databasePath();
        said = QStringLiteral("O banco de dados \"%1\" ").arg(database);
        break;
    case Marked::DatabaseBehindALink:
        target = moveDatabaseBehindALink();
        said = QStringLiteral("O banco de dados \"%1\" (um atalho para \"%2\") ")
                   .arg(database, native(target));
        break;
    case Marked::DataFolder:
        target = folder.dataDir();
        said = QStringLiteral("A pasta de dados \"%1\" ").arg(native(target));
        break;
    case Marked::FolderBehindALink: {
        const QString file = moveDatabaseBehindALink();
        target = QFileInfo(file).absolutePath();
        said = QStringLiteral("A pasta \"%1\", onde fica o banco de dados \"%2\" (um atalho para "
                              "\"%3\"), ")
                   .arg(native(target), database, native(file));
        break;
    }
    case Marked::RestoreFolder:
        copyAndNoDatabase();
        target = folder.dataDir();
        said = QStringLiteral("A pasta de dados \"%1\" ").arg(native(target));
        break;
    case Marked::DatabaseKeyedTheOldWay:
        keyDatabaseTheOldWay();
        target = folder.databasePath();
        said = QStringLiteral("O banco de dados \"%1\" ").arg(database);
        break;
    }
    const bool isFolder = QFileInfo(target).isDir();
    said += markWords(target, c.flag, isFolder) +
            QStringLiteral(" e abra o programa de novo. Nada foi alterado.");
    const QByteArray bytes = bytesOf(target);
    const QStringList entries = dataFolder();
    Frozen frozen(target, c.flag);
    if (!frozen.frozen())
        GTEST_SKIP() << "the file system of " << target.toStdString()
                     << " keeps no such mark, or this user may not set it (it needs root)";
    dialogs->expectMessage(said, ui::Ok, ui::OkOnly | ui::Critical);
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    frozen.thaw();
    if (!isFolder) {
        EXPECT_TRUE(bytesOf(target) == bytes) << "the database changed";
    }
    EXPECT_EQ(dataFolder(), entries);
    EXPECT_EQ(workLeftBeside(target), QStringList());
}

const MarkCase kMarkCases[] = {
    {"ImmutableDatabase", Marked::Database, FS_IMMUTABLE_FL},
    {"AppendOnlyDatabase", Marked::Database, FS_APPEND_FL},
    {"ImmutableDatabaseBehindALink", Marked::DatabaseBehindALink, FS_IMMUTABLE_FL},
    {"AppendOnlyDatabaseBehindALink", Marked::DatabaseBehindALink, FS_APPEND_FL},
    {"ImmutableDataFolder", Marked::DataFolder, FS_IMMUTABLE_FL},
    {"AppendOnlyDataFolder", Marked::DataFolder, FS_APPEND_FL},
    {"ImmutableFolderBehindALink", Marked::FolderBehindALink, FS_IMMUTABLE_FL},
    {"AppendOnlyFolderBehindALink", Marked::FolderBehindALink, FS_APPEND_FL},
    {"ImmutableFolderOfACopyToRestore", Marked::RestoreFolder, FS_IMMUTABLE_FL},
    {"ImmutableDatabaseToRekey", Marked::DatabaseKeyedTheOldWay, FS_IMMUTABLE_FL},
    {"AppendOnlyDatabaseToRekey", Marked::DatabaseKeyedTheOldWay, FS_APPEND_FL},
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Each, MarkedPlace, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The key file's folder marked immutable at the first start: the key cannot be written, and the
// words name the folder's mark; once it is lifted, the next start makes the database.
TEST_F(Causes, AnImmutableKeyFolderAtTheFirstStartIsNamedWithItsChattrLine) {
    firstStart();
    const QString keyFolder = win::configDir();
    Frozen frozen(keyFolder);
    if (!frozen.frozen())
        GTEST_SKIP() << "the file system of " << keyFolder.toStdString()
                     << " keeps no such mark, or this user may not set it (it needs root)";
    dialogs->expectMessage(
        QStringLiteral("Não foi possível gravar a chave do banco de dados no arquivo \"%1\": a "
                       "pasta \"%2\" %3.\r\nCorrija isso e abra o programa de novo. Nenhum banco "
                       "de dados foi criado.")
            .arg(native(win::keyFilePath()), native(keyFolder),
                 markWords(keyFolder, FS_IMMUTABLE_FL, true)),
        ui::Ok, ui::OkOnly | ui::Critical);
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    frozen.thaw();
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath()));
    EXPECT_FALSE(QFileInfo::exists(win::keyFilePath()));
    ASSERT_TRUE(load());
    EXPECT_TRUE(common::state().dbform);
}

// ------------------------------------------------------------------------------------------------
// A call on one file failed by the system, from outside (strace): the words name the cause and
// the file, and what stayed as it was.

enum class Then { DatabaseUnchanged, NoDatabaseNorKey };

class InjectedFault;

struct InjectedCase {
    const char* name;
    void (*arrange)(InjectedFault&);
    // strace's arguments (the paths filled in from the installation).
    QStringList (*strace)();
    // The words, with {database}, {key}, {keyFolder} and {dataFolder}.
    const char* says;
    Then then;
};

QString keyNew() {
    return win::keyFilePath() + QStringLiteral(".new");
}

QStringList failing(const QString& path, const char* call, const char* error) {
    return {QStringLiteral("-P"),
            path,
            QStringLiteral("-e"),
            QStringLiteral("trace=%1").arg(QLatin1String(call)),
            QStringLiteral("-e"),
            QStringLiteral("inject=%1:error=%2").arg(QLatin1String(call), QLatin1String(error))};
}

class InjectedFault : public Causes, public ::testing::WithParamInterface<InjectedCase> {
public:
    using Causes::firstStart;
    using Causes::useKeyFile;
};

TEST_P(InjectedFault, IsNamedWithTheFileAndWhatStayed) {
    const InjectedCase& c = GetParam();
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    folder.open(); // as the program left it: in its journal mode
    c.arrange(*this);
    const QString file = win::databasePath();
    const QByteArray before = bytesOf(file);
    const QString said = startTraced("Whole", c.strace());
    const QString says = QString::fromUtf8(c.says)
                             .replace(QStringLiteral("{database}"), native(win::databasePath()))
                             .replace(QStringLiteral("{key}"), native(win::keyFilePath()))
                             .replace(QStringLiteral("{keyFolder}"), native(win::configDir()))
                             .replace(QStringLiteral("{dataFolder}"), native(win::dataDir()));
    EXPECT_EQ(said.trimmed().toStdString(), (QStringLiteral("REFUSED ") + says).toStdString());
    expectNoEnglish(said);
    switch (c.then) {
    case Then::DatabaseUnchanged:
        EXPECT_TRUE(bytesOf(file) == before) << "the database changed";
        break;
    case Then::NoDatabaseNorKey:
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(win::keyFilePath()));
        EXPECT_FALSE(QFileInfo::exists(keyNew()));
        break;
    }
    common::clearUnfinishedWork(file);
    EXPECT_EQ(workLeftBeside(file), QStringList());
}

const InjectedCase kInjected[] = {
    {"DatabaseThatTheDiskFailsToRead", [](InjectedFault&) {},
     [] { return failing(win::databasePath(), "pread64", "EIO"); },
     "O banco de dados \"{database}\" não pôde ser aberto: o disco da pasta \"{dataFolder}\" não "
     "permitiu ler o banco de dados (erro de leitura na unidade: falha do dispositivo ou da "
     "mídia).\r\nVerifique o disco dessa pasta e abra o programa de novo. O banco de dados não "
     "foi alterado.",
     Then::DatabaseUnchanged},
    {"KeyFileTheUserMayNotRead", [](InjectedFault& t) { t.useKeyFile(); },
     [] { return failing(win::keyFilePath(), "openat", "EACCES"); },
     "Não foi possível ler a chave do banco de dados no arquivo \"{key}\": o seu usuário não tem "
     "permissão para ler esse arquivo.\r\nPeça ao administrador do computador que dê ao seu "
     "usuário, e só a "
     "ele, permissão para ler esse arquivo (chmod 600 \"{key}\") e abra o programa de novo. O "
     "banco de dados não foi alterado.",
     Then::DatabaseUnchanged},
    {"KeyFileTheDiskFailsToRead", [](InjectedFault& t) { t.useKeyFile(); },
     [] { return failing(win::keyFilePath(), "read", "EIO"); },
     "Não foi possível ler a chave do banco de dados no arquivo \"{key}\": o disco dessa pasta não "
     "permitiu ler esse arquivo: erro de leitura na unidade (falha do dispositivo ou da "
     "mídia).\r\nVerifique o disco (ou a unidade) dessa pasta; se esse arquivo não puder mais ser "
     "lido, coloque no lugar dele a cópia do arquivo da chave que "
     "acompanha este banco de dados e abra o programa de novo. O banco de dados não foi alterado.",
     Then::DatabaseUnchanged},
    {"KeyFileWithoutRoomAtTheFirstStart", [](InjectedFault& t) { t.firstStart(); },
     [] { return failing(keyNew(), "write", "ENOSPC"); },
     "Não foi possível gravar a chave do banco de dados no arquivo \"{key}\": não há espaço livre "
     "na unidade da pasta \"{keyFolder}\".\r\nLibere espaço nessa unidade e abra o programa de "
     "novo. Nenhum banco de dados foi criado.",
     Then::NoDatabaseNorKey},
    {"KeyFileTheDiskFailsToFlushAtTheFirstStart", [](InjectedFault& t) { t.firstStart(); },
     [] { return failing(keyNew(), "fsync", "EIO"); },
     "Não foi possível gravar a chave do banco de dados no arquivo \"{key}\": o arquivo \"{key}\" "
     "não pôde ser gravado: erro de gravação na unidade (falha do dispositivo ou da "
     "mídia).\r\nVerifique o disco (ou a unidade) dessa pasta e abra o programa de novo. Nenhum "
     "banco de dados foi criado.",
     Then::NoDatabaseNorKey},
    {"KeyFolderTheUserMayNotWriteAtTheFirstStart", [](InjectedFault& t) { t.firstStart(); },
     [] { return failing(keyNew(), "openat", "EACCES"); },
     "Não foi possível gravar a chave do banco de dados no arquivo \"{key}\": o seu usuário não "
     "tem "
     "permissão para gravar na pasta \"{keyFolder}\".\r\nPeça essa permissão ao administrador do "
     "computador e abra o programa de novo. Nenhum banco de dados foi criado.",
     Then::NoDatabaseNorKey},
};

void PrintTo(const InjectedCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Each, InjectedFault, ::testing::ValuesIn(kInjected),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// Each read, write, flush or rename of a restore or a re-key failed in turn with no room, a failing
// disk or a refused permission (a library preloaded into the start fails the n-th such call on a
// file and no other call; the first four, or more where the case says, then one at each doubling,
// up to the last): each failure is told as that cause, naming the file as the operator knows it,
// with what stayed as it was, or the work is done whole (a call past its end).

struct FailingWork {
    const char* name;
    bool restore;     // else a re-key
    bool behindALink; // the database's name is a link to its file
    const char* call;
    int error;
    const char* armAt = nullptr; // where the count starts: the start (restore) or the re-keyed
                                 // copy, unless named
    int eachUpTo = 4;            // every call is failed in turn up to this one, then at doublings
    bool onTheDatabase = false;  // only the calls on the database's own file are counted
};

class FailingCalls : public Causes, public ::testing::WithParamInterface<FailingWork> {
protected:
    // The words that name the cause: a failing disk by what it failed to do.
    static bool namesTheCause(const QString& said, int error, const char* call) {
        if (error == EIO && std::strcmp(call, "read") == 0)
            return said.contains(QStringLiteral("erro de leitura")) &&
                   !said.contains(QStringLiteral("gravação na unidade"));
        switch (error) {
        case ENOSPC:
            return said.contains(QStringLiteral("espaço livre"));
        case EFBIG:
            // Room is left on the disk: no want of it, and no room measured.
            return said.contains(QStringLiteral("Use uma unidade que aceite arquivos desse "
                                                "tamanho")) &&
                   !said.contains(QStringLiteral("espaço livre")) &&
                   !said.contains(QStringLiteral("livres:"));
        case EIO:
            return !said.contains(QStringLiteral("espaço livre")) &&
                   (said.contains(QStringLiteral("falha do dispositivo ou da mídia")) ||
                    said.contains(QStringLiteral("o disco")));
        default:
            return said.contains(QStringLiteral("permissão"));
        }
    }
};

TEST_P(FailingCalls, AreToldAsTheirCauseAndLeaveTheFilesWhole) {
    const FailingWork& w = GetParam();
    int failures = 0;
    for (int n = 1; n < 4096; n += n < w.eachUpTo ? 1 : n) {
        SCOPED_TRACE(std::string(w.call) + " " + std::to_string(n));
        for (const QString& place : {folder.dataDir(), QDir(folder.root()).filePath("rede")})
            for (const QString& name :
                 QDir(place).entryList(QDir::Files | QDir::System | QDir::Hidden))
                QFile::remove(QDir(place).filePath(name));
        ASSERT_TRUE(QFile::copy(TestProgramFolder::keyedDatabasePath(), folder.databasePath()));
        QString copy;
        if (w.restore)
            copy = copyAndNoDatabase();
        else
            keyDatabaseTheOldWay();
        const QString file = w.behindALink ? moveDatabaseBehindALink() : folder.databasePath();
        const QString known = w.behindALink ? QStringLiteral("\"%1\" (um atalho para \"%2\")")
                                                  .arg(native(folder.databasePath()), native(file))
                                            : QStringLiteral("\"%1\"").arg(native(file));
        const QByteArray before = bytesOf(w.restore ? copy : file);
        bool failed = false;
        const QString said = startFailing(w.restore ? "Restore" : "Whole", w.call, w.error,
                                          w.armAt     ? w.armAt
                                          : w.restore ? "Start"
                                                      : "FreshCopy",
                                          n, failed, w.onTheDatabase ? file : QString());
        if (!failed)
            break;
        ++failures;
        expectNoEnglish(said);
        if (said.startsWith(QLatin1String("REFUSED"))) {
            EXPECT_TRUE(namesTheCause(said, w.error, w.call)) << said.toStdString();
            EXPECT_TRUE(said.contains(known)) << said.toStdString();
            // Refused before the work took the database's place, with nothing changed; or after
            // (opening what took its place), and the words say what it is now.
            const bool done = said.contains(w.restore ? QStringLiteral("foi restaurada no lugar")
                                                      : QStringLiteral("foi preparado para esta "
                                                                       "versão do programa"));
            EXPECT_TRUE(done || said.contains(w.restore ? QStringLiteral("Nada foi restaurado")
                                                        : QStringLiteral("O banco de dados não "
                                                                         "foi alterado")))
                << said.toStdString();
            if (w.restore) {
                EXPECT_EQ(QFileInfo::exists(file), done);
                EXPECT_TRUE(bytesOf(copy) == before) << "the copy changed";
            } else if (!done) {
                EXPECT_TRUE(bytesOf(file) == before) << "the database changed";
            }
        } else {
            // Past the work's end: done, and a folder the disk did not confirm told as such.
            ASSERT_TRUE(said.startsWith(QLatin1String("HOW"))) << said.toStdString();
            if (w.restore) {
                EXPECT_TRUE(bytesOf(file) == before) << "not the copy restored";
            }
        }
        common::clearUnfinishedWork(file);
        EXPECT_EQ(workLeftBeside(file), QStringList());
        if (HasFailure())
            return;
    }
    EXPECT_GT(failures, 0);
}

const FailingWork kFailingWork[] = {
    {"RestoreWriteWithoutRoom", true, false, "write", ENOSPC},
    {"RestoreWriteOnAFailingDisk", true, false, "write", EIO},
    {"RestoreFlushWithoutRoom", true, false, "fsync", ENOSPC},
    {"RestoreFlushOnAFailingDisk", true, false, "fsync", EIO},
    {"RestoreRenameRefused", true, false, "rename", EACCES},
    {"RestoreWriteTooLargeForTheDisk", true, false, "write", EFBIG},
    {"RekeyWriteWithoutRoom", false, false, "write", ENOSPC},
    {"RekeyWriteTooLargeForTheDisk", false, false, "write", EFBIG},
    {"RekeyFlushOnAFailingDisk", false, false, "fsync", EIO},
    // The dated copy's own writes come after those of the work folder and the record.
    {"RekeyCopyWriteOnAFailingDisk", false, false, "write", EIO, "Backup", 16},
    {"RekeyRenameRefused", false, false, "rename", EACCES},
    {"RekeyBehindALinkRenameRefused", false, true, "rename", EACCES},
    // A read of the database the disk fails is told as a read, whatever the re-key was about to
    // write.
    {"RekeyReadOnAFailingDisk", false, false, "read", EIO, nullptr, 4, true},
    {"RekeyCopyReadOnAFailingDisk", false, false, "read", EIO, "Backup", 8, true},
};

void PrintTo(const FailingWork& w, std::ostream* out) {
    *out << w.name;
}

INSTANTIATE_TEST_SUITE_P(Each, FailingCalls, ::testing::ValuesIn(kFailingWork),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// The start's own checks (the program's template, the data folder, the database, the key file)
// refused by the system for a cause that is no permission: told by that cause, with what to do
// about it, never as a permission, a key that is missing or a program installed in part.

enum class Checked { Template, DataFolder, Database, KeyFile };

struct CheckCase {
    Checked what;
    int error;
};

std::string errorName(int error) {
    switch (error) {
    case EIO:
        return "EIO";
    case ESTALE:
        return "ESTALE";
    case ENOTCONN:
        return "ENOTCONN";
    case EMFILE:
        return "EMFILE";
    case ENODEV:
        return "ENODEV";
    case EFBIG:
        return "EFBIG";
    default:
        return std::to_string(error);
    }
}

std::string nameOf(const CheckCase& c) {
    static const char* const checks[] = {"Template", "DataFolder", "Database", "KeyFile"};
    return std::string(checks[int(c.what)]) + "_" + errorName(c.error);
}

// The words the operator reads for each cause: what happened, and what to do.
QStringList causeWords(int error) {
    switch (error) {
    case EIO:
        return {QStringLiteral("erro de leitura na unidade (falha do dispositivo ou da mídia)"),
                QStringLiteral("Verifique o disco")};
    case ESTALE:
    case ENOTCONN:
        return {QStringLiteral("a unidade (de rede ou removível) não está mais acessível"),
                QStringLiteral("Conecte essa unidade de novo")};
    case EMFILE:
        return {QStringLiteral("há arquivos abertos demais no sistema"),
                QStringLiteral("Feche os programas que não estiver usando (ou reinicie o "
                               "computador)")};
    case ENODEV:
        return {QStringLiteral("a unidade não está conectada ou foi retirada"),
                QStringLiteral("Conecte essa unidade")};
    default: // EFBIG
        return {QStringLiteral("maior do que a unidade aceita"),
                QStringLiteral("Use uma unidade que aceite arquivos desse tamanho")};
    }
}

class CheckRefused : public Causes, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckRefused, IsToldByItsCauseNeverAsAPermission) {
    const CheckCase& c = GetParam();
    folder.open(); // as the program left it: in its journal mode
    if (c.what == Checked::KeyFile)
        useKeyFile();
    const QString database = folder.databasePath();
    const QByteArray before = bytesOf(database);
    // The call each check makes first, on its own file or folder: the template's open, the
    // folder's and the database's access, the key file's lstat; refused from then on, as a
    // failing disk or a drive gone refuses every later one.
    const char* call = c.what == Checked::Template  ? "open"
                       : c.what == Checked::KeyFile ? "stat"
                                                    : "access";
    const QString on = c.what == Checked::Template     ? win::templateDatabasePath()
                       : c.what == Checked::DataFolder ? win::dataDir()
                       : c.what == Checked::Database   ? database
                                                       : win::keyFilePath();
    const QString lead =
        c.what == Checked::Template
            ? QStringLiteral("O programa VEQ não pode ler o banco de dados do programa \"%1\"")
                  .arg(native(on))
        : c.what == Checked::DataFolder
            ? QStringLiteral("Não foi possível ler a pasta de dados \"%1\": ").arg(native(on))
        : c.what == Checked::Database
            ? QStringLiteral("Não foi possível ler o banco de dados \"%1\": ").arg(native(on))
            : QStringLiteral("Não foi possível ler a chave do banco de dados no arquivo \"%1\": ")
                  .arg(native(on));
    bool failed = false;
    const QString said = startFailing("Whole", call, c.error, "Start", 1, failed, on, true);
    ASSERT_TRUE(failed) << "the start made no such call: " << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("REFUSED ") + lead)) << said.toStdString();
    for (const QString& words : causeWords(c.error))
        EXPECT_TRUE(said.contains(words))
            << said.toStdString() << "\n  lacks: " << words.toStdString();
    for (const char* wrong : {"permissão", "espaço livre", "livres:", "não foi encontrada",
                              "instalado por inteiro", "Corrija isso", "do sistema de arquivos"})
        EXPECT_FALSE(said.contains(QString::fromUtf8(wrong)))
            << said.toStdString() << "\n  has: " << wrong;
    expectNoEnglish(said);
    EXPECT_TRUE(bytesOf(database) == before) << "the database changed";
}

std::vector<CheckCase> everyCheck() {
    std::vector<CheckCase> cases;
    for (const Checked what :
         {Checked::Template, Checked::DataFolder, Checked::Database, Checked::KeyFile})
        for (const int error : {EIO, ESTALE, ENOTCONN, EMFILE, ENODEV, EFBIG})
            cases.push_back({what, error});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ByCause, CheckRefused, ::testing::ValuesIn(everyCheck()),
                         [](const auto& info) { return nameOf(info.param); });

// ------------------------------------------------------------------------------------------------
// A disk whose entries for files (inodes) are all taken while bytes are left (a real one: a small
// tmpfs, where the machine lets the test mount it): whatever the start has to make there is told
// as that, with what to do, never as no room (with the room left), a permission or the disk.

enum class MadeThere {
    FirstDatabase, // the first start makes the database
    DataFolder,    // the start makes the data folder, in the home
};

struct EntriesCase {
    const char* name;
    MadeThere made;
};

class NoEntriesLeft : public Causes, public ::testing::WithParamInterface<EntriesCase> {};

TEST_P(NoEntriesLeft, IsToldAsTheLimitOfFilesWithWhatToDo) {
    const EntriesCase& c = GetParam();
    const QString disk = QDir::home().filePath(QStringLiteral("disco-cheio"));
    ASSERT_TRUE(QDir().mkpath(disk));
    MountedMedium medium(disk, "size=16m,nr_inodes=64");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (it needs root)";
    const QString data = QDir(disk).filePath(QStringLiteral("dados"));
    if (c.made != MadeThere::DataFolder) {
        ASSERT_TRUE(QDir().mkpath(data));
    }
    if (c.made == MadeThere::FirstDatabase) {
        firstStart();
    }
    qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
    // Every entry taken by small files of the operator's own.
    for (int n = 0; n < 1000; ++n) {
        QFile small(QDir(disk).filePath(QStringLiteral("arquivo-%1").arg(n)));
        if (!small.open(QIODevice::WriteOnly))
            break;
    }
    ASSERT_GT(QStorageInfo(disk).bytesAvailable(), 8 << 20);
    bool failed = false;
    const QString said = startFailing("Whole", "write", 0, "Never", 1, failed);
    qputenv("VEQ_DATA_DIR", folder.dataDir().toLocal8Bit());
    EXPECT_TRUE(said.startsWith(QLatin1String("REFUSED"))) << said.toStdString();
    for (const char* words : {"entradas livres para arquivos novos (inodes)",
                              "chegou ao limite de quantidade de arquivos"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(words)))
            << said.toStdString() << "\n  lacks: " << words;
    for (const char* wrong : {"Não há espaço livre", "não há espaço livre", "livres:", "permiss",
                              "falha do dispositivo", "Libere espaço"})
        EXPECT_FALSE(said.contains(QString::fromUtf8(wrong)))
            << said.toStdString() << "\n  has: " << wrong;
    expectNoEnglish(said);
}

const EntriesCase kEntriesCases[] = {
    {"FirstDatabase", MadeThere::FirstDatabase},
    {"DataFolder", MadeThere::DataFolder},
};

void PrintTo(const EntriesCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Each, NoEntriesLeft, ::testing::ValuesIn(kEntriesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The disk's entries taken while the program is open: the journal the engine makes beside the
// database for the operator's save cannot be made. Told as the limit of files, with what to do,
// and nothing stored; once an entry is free again, the next Ok saves.
TEST_F(Causes, ASaveOnADiskWithNoEntriesLeftIsToldAsTheLimitOfFiles) {
    const QString disk = QDir::home().filePath(QStringLiteral("disco-cheio"));
    ASSERT_TRUE(QDir().mkpath(disk));
    MountedMedium medium(disk, "size=16m,nr_inodes=64");
    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs may be mounted here (it needs root)";
    const QString data = QDir(disk).filePath(QStringLiteral("dados"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString database = QDir(data).filePath(QFileInfo(folder.databasePath()).fileName());
    ASSERT_TRUE(QFile::copy(folder.databasePath(), database));
    {
        auto db = db::Database::open(database, kTestDatabaseKey);
        storePostoA(*db);
        fillEverySection({db.get(), 100, 5});
    }
    const auto storedName = [&] {
        return db::Database::openAsItLies(database, kTestDatabaseKey)
            ->scalar(QStringLiteral("SELECT DRESPN FROM TB_POSTORESPN WHERE NMUNCP = 100 AND "
                                    "NSEQNC = 5"))
            .toString();
    };
    qputenv("VEQ_DATA_DIR", data.toLocal8Bit());
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    app::installHooks(*screen);
    auto& form = shownOnPostoA<forms::station::frmVurezRespnContt>();
    click(form.cmdAlterar);
    select(form.txtDRESPN, Selection::AllByKeys);
    QTest::keyClicks(form.txtDRESPN, QStringLiteral("MARIA"));
    // Every entry taken by small files of the operator's own.
    QStringList small;
    for (int n = 0; n < 1000; ++n) {
        small << QDir(disk).filePath(QStringLiteral("arquivo-%1").arg(n));
        QFile file(small.last());
        if (!file.open(QIODevice::WriteOnly)) {
            small.removeLast();
            break;
        }
    }
    ASSERT_GT(QStorageInfo(disk).bytesAvailable(), 8 << 20);

    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    click(form.cmdOk);
    QStringList told;
    for (size_t i = before; i < dialogs->shown().size(); ++i)
        told << dialogs->shown()[i].prompt;
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    for (const char* words : {"entradas livres para arquivos novos (inodes)",
                              "chegou ao limite de quantidade de arquivos"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(words)))
            << said.toStdString() << "\n  lacks: " << words;
    for (const char* wrong : {"Não há espaço livre", "não há espaço livre", "livres:", "permiss",
                              "falha do dispositivo", "Libere espaço", "não previsto"})
        EXPECT_FALSE(said.contains(QString::fromUtf8(wrong)))
            << said.toStdString() << "\n  has: " << wrong;
    expectNoEnglish(said);
    EXPECT_EQ(storedName(), QStringLiteral("JOÃO DA SILVA"));

    ASSERT_TRUE(QFile::remove(small.takeLast()));
    click(form.cmdOk);
    EXPECT_EQ(dialogs->shown().back().prompt, QStringLiteral("Responsável Alterado com Sucesso"));
    EXPECT_EQ(dialogs->shown().size(), before + 2);
    EXPECT_EQ(storedName(), QStringLiteral("MARIA"));
    // The program closed before its disk goes.
    ui::destroyFormInstances();
    app::removeHooks();
    screen.reset();
    shell::destroyMdiFrame();
    common::resetState();
    qputenv("VEQ_DATA_DIR", folder.dataDir().toLocal8Bit());
}

// ------------------------------------------------------------------------------------------------
// An import whose new database grows past the size one file may have on the disk (EFBIG on every
// write from the first): told as that, with no room measured, never as a disk with no room.
TEST_F(Causes, AnImportPastTheSizeAFileMayHaveIsToldSo) {
    folder.open();
    for (int n = 1; n < 64; n *= 2) {
        SCOPED_TRACE("writes refused from the " + std::to_string(n) + "th");
        bool failed = false;
        const QString said = startFailing("Import", "write", EFBIG, "Start", n, failed, {}, true);
        if (!failed)
            break;
        ASSERT_TRUE(said.startsWith(QLatin1String("REFUSED"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Use uma unidade que aceite arquivos desse "
                                                 "tamanho")))
            << said.toStdString();
        for (const char* wrong : {"espaço livre", "livres:", "Libere espaço"})
            EXPECT_FALSE(said.contains(QString::fromUtf8(wrong))) << said.toStdString();
        expectNoEnglish(said);
        common::clearUnfinishedWork(folder.databasePath());
    }
}

// ------------------------------------------------------------------------------------------------
// An upgrade on a disk that fails every read of the database from the upgrade's first on: the
// upgrade's own failure is told with its cause, then the open after it, which fails too.
TEST_F(Causes, AnUpgradeOnAFailingDiskIsToldWithItsOwnCause) {
    addStatement(100, 1, QStringLiteral("POSTO LIDO"));
    installNewerTemplate();
    folder.open();
    const QByteArray before = bytesOf(folder.databasePath());
    bool failed = false;
    const QString said =
        startFailing("Whole", "read", EIO, "Backup", 1, failed, folder.databasePath(), true);
    ASSERT_TRUE(failed) << said.toStdString();
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("REFUSED Não foi possível atualizar o banco de dados \"%1\" para a nova "
                       "versão do programa: ")
            .arg(native(folder.databasePath()))))
        << said.toStdString();
    // The upgrade's cause (the copy it takes first could not read the database), then the open's.
    const qsizetype reopen =
        said.indexOf(QStringLiteral("O banco de dados \"%1\" não pôde ser aberto")
                         .arg(native(folder.databasePath())));
    ASSERT_GT(reopen, 0) << said.toStdString();
    const QString upgrade = said.left(reopen);
    EXPECT_TRUE(upgrade.contains(QStringLiteral("erro de leitura na unidade")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("danificad"))) << said.toStdString();
    expectNoEnglish(said);
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before) << "the database changed";
    common::clearUnfinishedWork(folder.databasePath());
}

// ------------------------------------------------------------------------------------------------
// A whole database of another's put under the name of the newest copy, smaller than the copy the
// program wrote there, is called another database, not a copy cut short.
TEST_F(Causes, AnotherWholeDatabaseUnderTheNewestCopysNameIsCalledSo) {
    const QString copy = copyAndNoDatabase();
    const qint64 written = QFileInfo(copy).size();
    ASSERT_TRUE(QFile::remove(copy));
    db::Database::create(copy, kTestDatabaseKey)
        ->executeScript(
            QStringLiteral("PRAGMA journal_mode = DELETE; CREATE TABLE notas (texto);"));
    const qint64 size = QFileInfo(copy).size();
    ASSERT_LT(size, written);
    const QString why =
        QStringLiteral("essa cópia foi feita pelo programa, mas no lugar dela há agora outro banco "
                       "de dados, inteiro, que não é o que ele gravou (tem %1 bytes, e ele gravou "
                       "%2): alguém o copiou ou o restaurou com esse nome, e ele pode não ter os "
                       "dados que a cópia tinha.")
            .arg(size)
            .arg(written);
    expectCopyAnsweredNo(copy, why);
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath()));
}

} // namespace
} // namespace veq::test
