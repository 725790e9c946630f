// A failure is told by its cause, the same at every operation: a disk that fails to read the
// database is the disk (never damage, never a copy to put in its place); a folder the user may not
// enter, above the data folder or the key file (or above where a link to either leads), is a
// permission naming that folder (never a folder or a key that is missing, nor a disk not
// connected, nor the file's own permission), and once it is opened the start goes on; a key file
// the program cannot restrict for its mark is named with the mark; a file of another key under the
// newest copy's name is named for what is known of it.
#include "DatabaseFileFixture.h"
#include "Frozen.h"

#include "common/DatabaseBackup.h"
#include "platform/win/Settings.h"

#include <QTemporaryDir>
#include <linux/fs.h>

namespace veq::test {
namespace {

// ------------------------------------------------------------------------------------------------
// A folder the user may not enter, above the data folder or above the key file. Root enters any
// folder: there the test runs again as another user.

enum class Behind {
    DataFolder,          // DATA_DIR, outside the home, below the closed folder
    DataFolderLink,      // the data folder a link to a folder below the closed folder
    DatabaseLink,        // the database a link to a file below the closed folder
    KeyFile,             // the key file (there, and the database's) below the closed folder
    KeyFileLink,         // the key file a link to a file below the closed folder
    KeyFileAtFirstStart, // no key file yet, nor a database: its folder below the closed one
};

struct ClosedCase {
    const char* name;
    Behind behind;
    // The words, with {closed}, {data}, {link}, {database}, {key}.
    const char* says;
};

class ClosedAbove : public DatabaseFile, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedAbove, IsAPermissionThatNamesTheClosedFolder) {
    if (runsAsRoot()) {
        EXPECT_TRUE(passesAsUnprivilegedUser());
        return;
    }
    const ClosedCase& c = GetParam();
    // Outside the home (a disk of its own, for DATA_DIR): /tmp, which every user may write.
    QTemporaryDir outside(QStringLiteral("/tmp/veq-fora-XXXXXX"));
    ASSERT_TRUE(outside.isValid());
    const QString closed = QDir(outside.path()).filePath(QStringLiteral("fechada"));
    const QString inside = QDir(closed).filePath(QStringLiteral("dentro"));
    ASSERT_TRUE(QDir().mkpath(inside));
    QString data = folder.dataDir();
    QString link;
    switch (c.behind) {
    case Behind::DataFolder:
    case Behind::DataFolderLink:
        data = inside;
        ASSERT_TRUE(QFile::copy(folder.databasePath(), QDir(data).filePath("VEQ-VUREZ.MDB")));
        if (c.behind == Behind::DataFolderLink) {
            link = QDir(outside.path()).filePath(QStringLiteral("dados"));
            ASSERT_TRUE(QFile::link(inside, link));
        }
        qputenv("VEQ_DATA_DIR", (link.isEmpty() ? data : link).toLocal8Bit());
        break;
    case Behind::DatabaseLink:
        link = QDir(inside).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
        ASSERT_TRUE(QFile::rename(folder.databasePath(), link));
        ASSERT_TRUE(QFile::link(link, folder.databasePath()));
        break;
    case Behind::KeyFile:
    case Behind::KeyFileAtFirstStart:
        qputenv("VEQ_SETTINGS_FILE",
                QDir(inside).filePath(QStringLiteral("veq.ini")).toLocal8Bit());
        qunsetenv("VEQ_DATABASE_KEY");
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        if (c.behind == Behind::KeyFile)
            db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey,
                                      folder.databasePath(), win::makeDatabaseKey());
        break;
    case Behind::KeyFileLink:
        qunsetenv("VEQ_DATABASE_KEY");
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey,
                                  folder.databasePath(), win::makeDatabaseKey());
        link = QDir(inside).filePath(QStringLiteral("database.key"));
        ASSERT_TRUE(QFile::rename(win::keyFilePath(), link));
        ASSERT_TRUE(QFile::link(link, win::keyFilePath()));
        break;
    }
    const QString key = win::keyFilePath();
    const QByteArray before = bytesOf(folder.databasePath());
    ASSERT_TRUE(QFile::setPermissions(closed, QFile::WriteOwner));
    struct Reopened {
        QString folder;
        ~Reopened() {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } reopened{closed};

    dialogs->expectMessage(QString::fromUtf8(c.says)
                               .replace(QStringLiteral("{closed}"), native(closed))
                               .replace(QStringLiteral("{data}"), native(data))
                               .replace(QStringLiteral("{link}"), native(link))
                               .replace(QStringLiteral("{database}"), native(folder.databasePath()))
                               .replace(QStringLiteral("{key}"), native(key)),
                           ui::Ok, ui::OkOnly | ui::Critical);
    startRefused();
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(bytesOf(folder.databasePath()) == before) << "the database changed";
    if (c.behind == Behind::KeyFileAtFirstStart) {
        EXPECT_FALSE(QFileInfo::exists(key)) << "a key was made";
        EXPECT_FALSE(QFileInfo::exists(folder.databasePath())) << "a database was made";
    }

    // The folder opened, as the words say: the start goes on.
    ASSERT_TRUE(load());
    EXPECT_TRUE(common::state().dbform);
}

const ClosedCase kClosedCases[] = {
    {"DataFolder", Behind::DataFolder,
     "O seu usuário não tem permissão para entrar na pasta \"{closed}\", acima da pasta de dados "
     "\"{data}\".\r\nPeça ao administrador do computador que dê ao seu usuário permissão para "
     "entrar nessa pasta (ou escolha outra pasta na configuração DATA_DIR) e abra o programa de "
     "novo. Nada foi alterado."},
    {"DataFolderALinkIntoIt", Behind::DataFolderLink,
     "O seu usuário não tem permissão para entrar na pasta \"{closed}\", acima da pasta de dados "
     "\"{link}\" (um atalho para \"{data}\").\r\nPeça ao administrador do computador que dê ao seu "
     "usuário permissão para entrar nessa pasta (ou escolha outra pasta na configuração DATA_DIR) "
     "e abra o programa de novo. Nada foi alterado."},
    {"DatabaseALinkIntoIt", Behind::DatabaseLink,
     "Não foi possível abrir o banco de dados \"{database}\": esse arquivo é um atalho (link "
     "simbólico) para \"{link}\", e o seu usuário não tem permissão para entrar na pasta "
     "\"{closed}\", onde ele fica.\r\nPeça ao "
     "administrador do computador que dê ao seu usuário permissão para entrar nessa pasta e abra "
     "o programa de novo. Nada foi alterado."},
    {"KeyFile", Behind::KeyFile,
     "Não foi possível ler a chave do banco de dados no arquivo \"{key}\": o seu usuário não tem "
     "permissão para entrar na pasta \"{closed}\", onde fica esse arquivo.\r\nPeça ao "
     "administrador do computador que dê ao seu usuário permissão para entrar nessa pasta e abra "
     "o programa de novo. O banco de dados não foi alterado."},
    {"KeyFileALinkIntoIt", Behind::KeyFileLink,
     "Não foi possível ler a chave do banco de dados no arquivo \"{key}\": esse arquivo é um "
     "atalho (link simbólico) para \"{link}\", e o seu usuário não tem permissão para entrar na "
     "pasta \"{closed}\", onde ele fica.\r\nPeça "
     "ao administrador do computador que dê ao seu usuário permissão para entrar nessa pasta e "
     "abra o programa de novo. O banco de dados não foi alterado."},
    {"KeyFileAtTheFirstStart", Behind::KeyFileAtFirstStart,
     "Não foi possível ler a chave do banco de dados no arquivo \"{key}\": o seu usuário não tem "
     "permissão para entrar na pasta \"{closed}\", onde fica esse arquivo.\r\nPeça ao "
     "administrador do computador que dê ao seu usuário permissão para entrar nessa pasta e abra "
     "o programa de novo. O banco de dados não foi alterado."},
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Each, ClosedAbove, ::testing::ValuesIn(kClosedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// Every read of the database failing with EIO from some read on (strace fails the n-th and every
// later read of its file, n the first four, then doubling): each operation that reads it whole
// before it builds on it tells the disk, never damage, or ends whole.

enum class Work { Start, Upgrade, Rekey, Import };

struct DiskCase {
    const char* name;
    Work work;
};

class DiskFailing : public DatabaseFile, public ::testing::WithParamInterface<DiskCase> {
protected:
    // The work in a process of its own whose reads of the database fail from the n-th on; what it
    // printed.
    static QString failingFrom(Work work, const QString& file, int n) {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        startTraced(run,
                    {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                     QStringLiteral("/dev/null"), QStringLiteral("-P"), file, QStringLiteral("-e"),
                     QStringLiteral("trace=pread64"), QStringLiteral("-e"),
                     QStringLiteral("inject=pread64:error=EIO:when=%1+").arg(n)},
                    QStringLiteral(VEQ_START_UNTIL_KILLED),
                    {work == Work::Import ? QStringLiteral("Import") : QStringLiteral("Whole")});
        EXPECT_TRUE(run.waitForFinished(60000));
        return QString::fromUtf8(run.readAll()).trimmed();
    }
};

TEST_P(DiskFailing, IsToldAsTheDiskNeverAsDamage) {
    const DiskCase& c = GetParam();
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    addStatement(100, 1, QStringLiteral("POSTO LIDO"));
    if (c.work == Work::Upgrade)
        installNewerTemplate();
    if (c.work == Work::Rekey)
        keyDatabaseTheOldWay(); // left in its journal mode
    else
        folder.open(); // as the program left it: in its journal mode
    const QString file = folder.databasePath();
    int refused = 0;
    for (int n = 1; n < 1 << 16; n += n < 4 ? 1 : n) {
        SCOPED_TRACE("from read " + std::to_string(n));
        const QByteArray before = bytesOf(file);
        const QString said = failingFrom(c.work, file, n);
        if (!said.startsWith(QLatin1String("REFUSED")) &&
            !(c.work == Work::Upgrade && said.startsWith(QLatin1String("HOW 3"))))
            break; // every read past the work's end: done whole
        ++refused;
        EXPECT_FALSE(said.contains(QStringLiteral("danificad"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("cópia de segurança"))) << said.toStdString();
        // The file did not vanish: an open the disk fails is the disk too.
        EXPECT_FALSE(said.contains(QStringLiteral("sumiu"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("disco"))) << said.toStdString();
        if (said.contains(QStringLiteral("não foi alterado"))) {
            EXPECT_TRUE(bytesOf(file) == before) << "the database changed: " << said.toStdString();
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(refused, 0);
}

const DiskCase kDiskCases[] = {
    {"Start", Work::Start},
    {"Upgrade", Work::Upgrade},
    {"Rekey", Work::Rekey},
    {"Import", Work::Import},
};

void PrintTo(const DiskCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Each, DiskFailing, ::testing::ValuesIn(kDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// The newest copy of a missing database that cannot be read as the restore copies it (strace fails
// the call on it): the copy is named with the cause, never the data folder's permission to write.

struct CopyCase {
    const char* name;
    const char* call;
    const char* error;
    const char* says; // {copy}, {database}
};

class UnreadableCopy : public DatabaseFile, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(UnreadableCopy, IsNamedWithItsCauseAndNothingIsRestored) {
    const CopyCase& c = GetParam();
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    addStatement(100, 1, QStringLiteral("POSTO DA CÓPIA"));
    const QString copy = common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    const QByteArray bytes = bytesOf(copy);
    QProcess start;
    start.setProcessChannelMode(QProcess::MergedChannels);
    startTraced(
        start,
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
         QStringLiteral("/dev/null"), QStringLiteral("-P"), copy, QStringLiteral("-e"),
         QStringLiteral("trace=%1").arg(QLatin1String(c.call)), QStringLiteral("-e"),
         QStringLiteral("inject=%1:error=%2").arg(QLatin1String(c.call), QLatin1String(c.error))},
        QStringLiteral(VEQ_START_UNTIL_KILLED), {QStringLiteral("Restore")});
    ASSERT_TRUE(start.waitForFinished(60000));
    const QString said = QString::fromUtf8(start.readAll()).trimmed();
    EXPECT_EQ(said.toStdString(),
              (QStringLiteral("REFUSED ") +
               QString::fromUtf8(c.says)
                   .replace(QStringLiteral("{copy}"), native(copy))
                   .replace(QStringLiteral("{database}"), native(folder.databasePath())))
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath()));
    EXPECT_TRUE(bytesOf(copy) == bytes) << "the copy changed";
}

const CopyCase kCopyCases[] = {
    {"TheUserMayNotReadIt", "openat", "EACCES",
     "Não foi possível restaurar a cópia \"{copy}\" como banco de dados \"{database}\": o seu "
     "usuário não tem permissão para ler esse arquivo.\r\nPeça ao administrador do computador que "
     "dê ao seu usuário permissão para ler esse arquivo e abra o programa de novo. Nada foi "
     "restaurado: a cópia continua na pasta, e nenhum banco de dados foi criado."},
    {"GoneMeanwhile", "openat", "ENOENT",
     "Não foi possível restaurar a cópia \"{copy}\" como banco de dados \"{database}\": esse "
     "arquivo não está mais na pasta (foi movido ou apagado enquanto o programa o lia).\r\nConfira "
     "essa pasta e abra o programa de novo. Nada foi restaurado, e nenhum banco de dados foi "
     "criado."},
    {"TheDiskFailsToReadIt", "pread64", "EIO",
     "Não foi possível restaurar a cópia \"{copy}\" como banco de dados \"{database}\": o disco "
     "dessa pasta não permitiu ler esse arquivo: erro de leitura na unidade (falha do dispositivo "
     "ou da "
     "mídia).\r\nVerifique o disco (ou a unidade) dessa pasta e abra o programa de novo. "
     "Nada foi restaurado: a cópia continua na pasta, e nenhum banco de dados foi criado."},
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Each, UnreadableCopy, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// A key file others may read, marked immutable: the program may not restrict it, and says why,
// with the chattr line, never "chmod 600", which the mark refuses.
TEST_F(DatabaseFile, AnImmutableKeyFileOthersMayReadIsNamedWithItsMark) {
    qunsetenv("VEQ_DATABASE_KEY");
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey,
                              folder.databasePath(), win::makeDatabaseKey());
    const QString key = win::keyFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0644), 0);
    Frozen frozen(key);
    if (!frozen.frozen())
        GTEST_SKIP() << "the file system of " << key.toStdString()
                     << " keeps no such mark, or this user may not set it (it needs root)";
    dialogs->expectMessage(
        QStringLiteral("O arquivo da chave do banco de dados \"%1\" pode ser lido por outros "
                       "usuários deste computador, e o programa não pode restringi-lo: o arquivo "
                       "está marcado como imutável (atributo i, de chattr +i): o sistema não deixa "
                       "alterá-lo nem substituí-lo, nem mesmo ao administrador. Peça ao "
                       "administrador do computador que retire essa marca (chattr -i \"%1\") e "
                       "abra o programa de novo; ele então deixará o arquivo só para o seu "
                       "usuário.")
            .arg(native(key)),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    frozen.thaw();
    EXPECT_EQ(ownershipOf(key).mode, 0644u);
    // The mark lifted, the next start restricts it and opens the database.
    dialogs->expectMessageContaining(QStringLiteral("agora só o seu usuário pode lê-lo"), ui::Ok);
    ASSERT_TRUE(load());
    EXPECT_TRUE(common::state().dbform);
    EXPECT_EQ(ownershipOf(key).mode, 0600u);
}

// ------------------------------------------------------------------------------------------------
// Another whole database under the newest copy's name, of another key (so that nothing opens it)
// and smaller than the copy the program wrote: named for what is known, its size and that the key
// does not open it, never as a copy cut short, incomplete and damaged.
TEST_F(DatabaseFile, ADatabaseOfAnotherKeyUnderTheNewestCopysNameIsNamedForWhatIsKnown) {
    addStatement(100, 1, QStringLiteral("POSTO DA CÓPIA"));
    const QString copy = common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
    const qint64 written = QFileInfo(copy).size();
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    ASSERT_TRUE(QFile::remove(copy));
    db::Database::create(copy, QStringLiteral("chave-de-outro-computador"))
        ->executeScript(
            QStringLiteral("PRAGMA journal_mode = DELETE; CREATE TABLE notas (texto);"));
    const qint64 size = QFileInfo(copy).size();
    ASSERT_LT(size, written);
    const QString why =
        QStringLiteral("essa cópia foi feita pelo programa, mas não é mais a que ele gravou: tem "
                       "%1 bytes, e ele gravou %2, e ela não abre com a chave deste banco de dados "
                       "(ou ela foi cortada, ou outro arquivo foi posto com esse nome); ela não "
                       "pode servir como está.")
            .arg(size)
            .arg(written);
    expectCopyAnsweredNo(copy, why);
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath()));
}

} // namespace
} // namespace veq::test
