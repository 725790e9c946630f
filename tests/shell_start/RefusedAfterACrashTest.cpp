// The program killed while it had its database open (a crash, a power cut) leaves beside the
// database its log, with the saves not yet in the file, and the log's index. A start that then
// refuses the database (its first page damaged, another key in the key file) leaves all three byte
// for byte as they were, and its words say what the log holds and how its saves come back: the
// page mended or the key put back, the next start opens the database with them.
#include "DatabaseFileFixture.h"

#include "common/DatabaseBackup.h"
#include "platform/win/Settings.h"

#include <functional>

namespace veq::test {
namespace {

struct Refused {
    const char* name;
    const char* killed; // as start_until_killed takes it: "HeldWriting" saved a statement (301/7),
                        // "HeldSaving" was killed inside a save (302/n) never ended
    // Spoils what the start reads; gives what mends it.
    std::function<std::function<void()>()> spoil;
    // The refusal's first words, with {database} and {key} (the key file).
    const char* says;
};

// The file's first 1024 bytes changed, the engine's own first bytes among them.
std::function<void()> damageFirstPage() {
    const QString database = win::databasePath();
    QByteArray bytes = bytesOf(database);
    const QByteArray first = bytes.left(1024);
    for (qsizetype i = 0; i < first.size(); ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    writeBytes(database, bytes);
    return [database, first] {
        QByteArray mended = bytesOf(database);
        mended.replace(0, first.size(), first);
        writeBytes(database, mended);
    };
}

std::function<void()> putAnotherKey() {
    const QByteArray key = bytesOf(win::keyFilePath());
    writeBytes(win::keyFilePath(), QByteArray(64, 'b') + '\n');
    return [key] { writeBytes(win::keyFilePath(), key); };
}

const Refused kRefusals[] = {
    {"DamagedFirstPage", "HeldWriting", damageFirstPage,
     "O banco de dados \"{database}\" está danificado: partes dele não podem mais ser lidas."},
    {"AnotherKeyInTheKeyFile", "HeldWriting", putAnotherKey,
     "O banco de dados \"{database}\" não pôde ser aberto: a chave do arquivo \"{key}\" não serve "
     "para ele. O "
     "banco de dados não foi alterado."},
    {"AnotherKeyAfterAKillInsideASave", "HeldSaving", putAnotherKey,
     "O banco de dados \"{database}\" não pôde ser aberto: a chave do arquivo \"{key}\" não serve "
     "para ele. O "
     "banco de dados não foi alterado."},
};

void PrintTo(const Refused& r, std::ostream* out) {
    *out << r.name;
}

class RefusedAfterACrash : public DatabaseFile, public ::testing::WithParamInterface<Refused> {
protected:
    static std::string digestOf(const QString& path) {
        return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    }
};

TEST_P(RefusedAfterACrash, LeavesTheDatabaseItsLogAndItsIndexAsTheyWere) {
    const Refused& c = GetParam();
    const bool saved = c.killed == std::string("HeldWriting");
    const QString database = folder.databasePath();
    const QStringList engineFiles{database, database + QStringLiteral("-wal"),
                                  database + QStringLiteral("-shm")};
    // The operator's key file, and a copy an upgrade took before: with it the words tell a damaged
    // first page from another key.
    qunsetenv("VEQ_DATABASE_KEY");
    ASSERT_TRUE(QFile::remove(database));
    db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey, database,
                              win::makeDatabaseKey());
    common::backupDatabase(database, win::databaseKey());
    ASSERT_TRUE(killedWithTheDatabaseOpen(c.killed));
    ASSERT_GT(QFileInfo(engineFiles[1]).size(), 0);
    ASSERT_TRUE(QFileInfo::exists(engineFiles[2]));
    const std::function<void()> mend = c.spoil();
    std::vector<std::string> digests;
    for (const QString& file : engineFiles)
        digests.push_back(digestOf(file));
    const QStringList entries = dataFolder();

    const QString said = QString::fromUtf8(c.says)
                             .replace(QStringLiteral("{database}"), native(database))
                             .replace(QStringLiteral("{key}"), native(win::keyFilePath()));
    dialogs->expectMessageContaining(said, ui::Ok, ui::OkOnly | ui::Critical);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    EXPECT_FALSE(common::state().dbform);
    screen.reset();
    common::resetState();
    for (int i = 0; i < engineFiles.size(); ++i)
        EXPECT_EQ(digestOf(engineFiles[i]), digests[size_t(i)])
            << engineFiles[i].toStdString() << " changed";
    EXPECT_EQ(dataFolder().join(u'\n').toStdString(), entries.join(u'\n').toStdString());

    // The log is named for what it holds: saved changes, kept with the database until it opens
    // with it beside; never so for the pages of a save that never ended.
    const QString refusal = dialogs->shown().front().prompt;
    EXPECT_EQ(refusal.contains(QStringLiteral("alterações gravadas")), saved)
        << refusal.toStdString();
    if (saved) {
        EXPECT_TRUE(refusal.endsWith(
            QStringLiteral("\r\nO arquivo \"%1\", ao lado do banco de dados, não foi alterado: ele "
                           "guarda alterações gravadas que ainda não estão no arquivo \"%2\" (o "
                           "programa que as gravou foi interrompido sem fechá-lo). Não o apague: "
                           "guarde-o sempre junto com o banco de dados; essas alterações voltam "
                           "quando o banco de dados for aberto com esse arquivo ao lado, na mesma "
                           "pasta, com os nomes \"VEQ-VUREZ.MDB-wal\" (esse arquivo) e "
                           "\"VEQ-VUREZ.MDB\" (o banco de dados).")
                .arg(native(engineFiles[1]), native(database))))
            << refusal.toStdString();
    }

    // Seen from outside, a refused start neither opens one of the three for writing nor writes,
    // cuts, renames or removes one.
    if (!straceProgram().isEmpty()) {
        const QString log = QDir(folder.root()).filePath(QStringLiteral("chamadas.log"));
        QStringList traced{QStringLiteral("-o"), log, QStringLiteral("-e"),
                           QStringLiteral("trace=open,openat,openat2,%1,truncate")
                               .arg(fileChangingCalls().join(QLatin1Char(',')))};
        for (const QString& file : engineFiles)
            traced << QStringLiteral("-P") << file;
        QProcess start;
        const QString refused = startInProcess(traced, start);
        EXPECT_TRUE(refused.startsWith(QStringLiteral("REFUSED ") + said)) << refused.toStdString();
        const QByteArray calls = bytesOf(log);
        EXPECT_TRUE(calls.contains("O_RDONLY")) << calls.toStdString();
        for (const QByteArray& call : calls.split('\n'))
            EXPECT_TRUE(call.isEmpty() || call.contains("O_RDONLY") || call.contains("ENOENT"))
                << call.toStdString();
        for (int i = 0; i < engineFiles.size(); ++i)
            EXPECT_EQ(digestOf(engineFiles[i]), digests[size_t(i)])
                << engineFiles[i].toStdString() << " changed";
    }

    // Mended, the next start opens it with what was saved before the kill, and nothing of the save
    // that never ended.
    mend();
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    auto& db = *common::state().dbform;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 301"))
                  .toString()
                  .toStdString(),
              saved ? "POSTO GRAVADO ANTES DA QUEDA" : "");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 302")).toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(Each, RefusedAfterACrash, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A backup of the operator's own put in the place of the damaged database. The refusal's words
// lead there by moving the damaged file away with its log and the log's index first. Followed as
// they used to be read (the backup copied over the file, the log of saved changes and its index
// left beside it), the log, written on the file that went, is never read into the backup: it is
// set aside byte for byte with its index under the names the words give, the backup opens whole,
// and no later start touches them; beside the file it was written on, it gives its saves back.
struct Backup {
    const char* name;
    bool atTheFirstStart; // else taken after statements were saved
};

class ABackupInItsPlace : public DatabaseFile, public ::testing::WithParamInterface<Backup> {
protected:
    static QStringList names(db::Database& db) {
        const db::Recordset rows =
            db.query(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS ORDER BY 1"));
        QStringList found;
        for (int i = 0; i < rows.recordCount(); ++i)
            found << rows.at(i, 0).toString();
        return found;
    }
};

TEST_P(ABackupInItsPlace, OpensWholeAndTheOtherFilesLogGoesAsideNamed) {
    const QString database = folder.databasePath();
    const QString wal = database + QStringLiteral("-wal");
    const QString shm = database + QStringLiteral("-shm");
    const QString backup = QDir(folder.root()).filePath(QStringLiteral("copia-de-seguranca.MDB"));
    // Work saved between the backup and the crash, enough to grow the tables by pages the
    // backup does not have.
    const auto saveMany = [&](int from) {
        auto db = folder.open();
        for (int n = from; n < from + 200; ++n)
            db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, "
                                       "CSITU) VALUES (304, ?, ?, ?, 1)"),
                        {n, QStringLiteral("POSTO SALVO %1").arg(n), QString(60, u'R')});
    };
    if (GetParam().atTheFirstStart) {
        ASSERT_TRUE(QFile::copy(database, backup));
    }
    saveMany(1);
    if (!GetParam().atTheFirstStart) {
        ASSERT_TRUE(QFile::copy(database, backup));
    }
    saveMany(201);
    const QStringList rowsOfTheBackup =
        names(*db::Database::openAsItLies(backup, kTestDatabaseKey));
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldWritingMany"));
    ASSERT_TRUE(db::Database::logHoldsSavedChanges(database));
    const QByteArray asTheCrashLeftIt = bytesOf(database);
    damageFirstPage();
    const QByteArray walBytes = bytesOf(wal);
    const QByteArray shmBytes = bytesOf(shm);
    ASSERT_FALSE(shmBytes.isEmpty());

    // Refused, and the way back moves the damaged file with its engine's files, deleting nothing.
    dialogs->expectMessageContaining(
        QStringLiteral("mova para outra pasta o arquivo \"%1\" com os arquivos \"%2\" e \"%3\", se "
                       "estiverem ao lado dele (são parte dele: o programa os grava enquanto o "
                       "usa), sem apagar nenhum deles")
            .arg(native(database), native(wal), native(shm)),
        ui::Ok, ui::OkOnly | ui::Critical);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_FALSE(common::state().dbform);
    screen.reset();
    common::resetState();

    // The backup copied over the file; the log and its index left beside it.
    ASSERT_TRUE(QFile::remove(database));
    ASSERT_TRUE(QFile::copy(backup, database));
    dialogs->expectMessageContaining(QStringLiteral("guarda alterações gravadas num banco de dados "
                                                    "que não é o que está lá agora"),
                                     ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(names(*common::state().dbform), rowsOfTheBackup);
    EXPECT_EQ(common::state().dbform->integrityFault(), QString());
    screen.reset();
    common::resetState();

    const QStringList aside = expectLogSetAsideWhole(walBytes, shmBytes);
    ASSERT_EQ(aside.size(), 2);

    // No later start touches them.
    ASSERT_TRUE(load());
    ASSERT_TRUE(allBoxesShown());
    screen.reset();
    common::resetState();
    EXPECT_EQ(setAside(), aside);
    EXPECT_TRUE(bytesOf(aside[1]) == walBytes);

    // Beside the file it was written on (its first page mended), under the names the words give,
    // the log gives its saves back.
    const QString back = QDir(folder.root()).filePath(QStringLiteral("de-volta"));
    ASSERT_TRUE(QDir().mkpath(back));
    const QString written = QDir(back).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
    writeBytes(written, asTheCrashLeftIt);
    ASSERT_TRUE(QFile::copy(aside[1], written + QStringLiteral("-wal")));
    const QStringList rows = names(*db::Database::open(written, kTestDatabaseKey));
    for (const char* saved : {"POSTO SALVO 400", "POSTO GRAVADO 1", "POSTO GRAVADO 24"})
        EXPECT_TRUE(rows.contains(QString::fromLatin1(saved))) << saved;
}

INSTANTIATE_TEST_SUITE_P(Each, ABackupInItsPlace,
                         ::testing::Values(Backup{"TakenAtTheFirstStart", true},
                                           Backup{"TakenLater", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
