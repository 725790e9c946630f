// The program killed while it had its database open (a crash, a power cut) leaves every save it
// said done in the file, and, killed inside a save that had begun to write the file, the journal
// of that save beside it. A start that then refuses the database (a page damaged, so that it
// passes the full check neither with the journal read in nor without it; another key in the key
// file) leaves the file and the journal byte for byte as they were, and writes nothing beside
// them; the page mended or the key put back, the next start opens the database with every save
// said before the kill and nothing of the save cut short.
#include "CrashFixture.h"

#include "common/DatabaseBackup.h"
#include "platform/win/Settings.h"

#include <functional>
#include <set>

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

// 16 bytes inside a page of a table that the journal beside the file does not hold: with the
// journal read in or without it, the file does not pass the check.
std::function<void()> damageAPageTheJournalDoesNotHold() {
    const QString database = win::databasePath();
    const QByteArray journal = bytesOf(database + QStringLiteral("-journal"));
    const auto at = [&](qsizetype offset) {
        return qsizetype(
            quint32(quint8(journal[offset])) << 24 | quint32(quint8(journal[offset + 1])) << 16 |
            quint32(quint8(journal[offset + 2])) << 8 | quint32(quint8(journal[offset + 3])));
    };
    // Its header: the pages it holds, its sector and its page size; then each page, with its
    // number before it and a checksum after.
    const qsizetype pageSize = at(24);
    std::set<qsizetype> held;
    for (qsizetype n = 0, record = at(20); n < at(8); ++n, record += pageSize + 8)
        held.insert(at(record));
    const QByteArray whole = bytesOf(database);
    for (qsizetype page = whole.size() / pageSize; page > 1; --page) {
        if (held.count(page))
            continue;
        QByteArray file = whole;
        for (qsizetype i = (page - 1) * pageSize + 200; i < (page - 1) * pageSize + 216; ++i)
            file[i] = char(~file[i]);
        writeBytes(database, file);
        try {
            if (!db::Database::integrityFaultAsItLies(database, win::databaseKey()).isEmpty())
                return [database, whole] { writeBytes(database, whole); };
        } catch (const db::EngineError&) {
            // a page the open reads
        }
    }
    writeBytes(database, whole);
    ADD_FAILURE() << "no page to damage";
    return [] {};
}

std::function<void()> putAnotherKey() {
    const QByteArray key = bytesOf(win::keyFilePath());
    writeBytes(win::keyFilePath(), QByteArray(64, 'b') + '\n');
    return [key] { writeBytes(win::keyFilePath(), key); };
}

const char* const kDamaged =
    "O banco de dados \"{database}\" está danificado: partes dele não podem mais ser lidas.";
const char* const kAnotherKey = "O banco de dados \"{database}\" não pôde ser aberto: a chave do "
                                "arquivo \"{key}\" não serve para ele. O banco de dados não foi "
                                "alterado.";

const char* const kNoneSound =
    "O banco de dados \"{database}\" não pôde ser aberto: ele não passa na conferência completa, "
    "nem com o arquivo \"{database}-journal\" que uma gravação interrompida deixou ao lado dele, "
    "nem sem esse arquivo. Nada foi alterado: o banco de dados e o arquivo \"{database}-journal\" "
    "continuam como estavam.";

const Refused kRefusals[] = {
    {"DamagedFirstPageAfterASave", "HeldWriting", damageFirstPage, kDamaged},
    // The first page is among those the journal holds (every save changes it), which reading the
    // journal in would mend: a page it does not hold.
    {"DamagedInsideAfterAKillInsideASave", "HeldSaving", damageAPageTheJournalDoesNotHold,
     kNoneSound},
    {"AnotherKeyAfterASave", "HeldWriting", putAnotherKey, kAnotherKey},
    {"AnotherKeyAfterAKillInsideASave", "HeldSaving", putAnotherKey, kAnotherKey},
};

void PrintTo(const Refused& r, std::ostream* out) {
    *out << r.name;
}

class RefusedAfterACrash : public CrashFixture, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedAfterACrash, LeavesTheDatabaseAndItsJournalAsTheyWere) {
    const Refused& c = GetParam();
    const bool cutShort = c.killed == std::string("HeldSaving");
    // The operator's key file, and a copy an upgrade took before: with it the words tell a damaged
    // first page from another key.
    qunsetenv("VEQ_DATABASE_KEY");
    ASSERT_TRUE(QFile::remove(database()));
    db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey, database(),
                              win::makeDatabaseKey());
    common::backupDatabase(database(), win::databaseKey());
    ASSERT_TRUE(killedWithTheDatabaseOpen(c.killed));
    ASSERT_EQ(QFileInfo(journal()).size() > 0, cutShort);
    const std::function<void()> mend = c.spoil();
    const Files before = dataFiles();

    const QString said = QString::fromUtf8(c.says)
                             .replace(QStringLiteral("{database}"), native(database()))
                             .replace(QStringLiteral("{key}"), native(win::keyFilePath()));
    dialogs->expectMessageContaining(said, ui::Ok, ui::OkOnly | ui::Critical);
    startRefused();
    // The lock of the start refused goes with it.
    Files after = dataFiles();
    after.erase(shell::kLockFileName);
    Files expected = before;
    expected.erase(shell::kLockFileName);
    EXPECT_EQ(changedBetween(expected, after), "");
    // A journal holds no save of the operator's: none is said to be in it.
    EXPECT_FALSE(dialogs->shown().front().prompt.contains(QStringLiteral("alterações gravadas")));

    // Seen from outside, a refused start neither opens the file or its journal for writing nor
    // writes, cuts, renames or removes one.
    if (!straceProgram().isEmpty()) {
        const QString log = QDir(folder.root()).filePath(QStringLiteral("chamadas.log"));
        QStringList traced{QStringLiteral("-o"), log, QStringLiteral("-e"),
                           QStringLiteral("trace=open,openat,openat2,%1,truncate")
                               .arg(fileChangingCalls().join(QLatin1Char(',')))};
        for (const QString& file : {database(), journal()})
            traced << QStringLiteral("-P") << file;
        QProcess start;
        const QString refused = startInProcess(traced, start);
        EXPECT_TRUE(refused.startsWith(QStringLiteral("REFUSED ") + said)) << refused.toStdString();
        const QByteArray calls = bytesOf(log);
        EXPECT_TRUE(calls.contains("O_RDONLY")) << calls.toStdString();
        for (const QByteArray& call : calls.split('\n'))
            EXPECT_TRUE(call.isEmpty() || call.contains("O_RDONLY") || call.contains("ENOENT"))
                << call.toStdString();
        Files traced_ = dataFiles();
        traced_.erase(shell::kLockFileName);
        EXPECT_EQ(changedBetween(expected, traced_), "");
    }

    // Mended, the next start opens it with what was saved before the kill, and nothing of the save
    // that never ended (told undone, the file and its journal kept whole first).
    mend();
    if (cutShort)
        dialogs->expectMessageContaining(
            QStringLiteral("Essa gravação não tinha sido concluída e foi desfeita"), ui::Ok,
            ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    auto& db = *common::state().dbform;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 301"))
                  .toString()
                  .toStdString(),
              cutShort ? "" : "POSTO GRAVADO ANTES DA QUEDA");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 302")).toInt(),
              0);
    EXPECT_EQ(db.integrityFault(db::Database::Check::Full), QString());
}

INSTANTIATE_TEST_SUITE_P(Each, RefusedAfterACrash, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A backup of the operator's own put in the place of a database refused as damaged (a page of it
// that the journal beside it does not hold). The refusal's words lead there by moving the damaged
// file away with its journal first. Followed as they may be misread (the backup copied over the
// file, the journal of the save cut short left beside it), the start opens a database that passes
// the full check: the backup as it was, the journal set aside byte for byte under the name the
// words give; or the journal read in, after the backup as it lay is kept whole under the name the
// words give. No later start touches what was kept. Beside the file it was written on (its page
// mended), the journal undoes the save cut short and leaves every save said before it.
struct Backup {
    const char* name;
    bool atTheFirstStart; // else taken after statements were saved
};

class ABackupInItsPlace : public CrashFixture, public ::testing::WithParamInterface<Backup> {};

TEST_P(ABackupInItsPlace, OpensWholeAndKeepsWhatLayNamed) {
    const QString backup = QDir(folder.root()).filePath(QStringLiteral("copia-de-seguranca.MDB"));
    // Work saved between the backup and the crash, enough to grow the tables by pages the backup
    // does not have.
    const auto saveMany = [&](int from) {
        auto db = folder.open();
        for (int n = from; n < from + 200; ++n)
            db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, "
                                       "CSITU) VALUES (304, ?, ?, ?, 1)"),
                        {n, QStringLiteral("POSTO SALVO %1").arg(n), QString(60, u'R')});
    };
    if (GetParam().atTheFirstStart) {
        ASSERT_TRUE(QFile::copy(database(), backup));
    }
    saveMany(1);
    if (!GetParam().atTheFirstStart) {
        ASSERT_TRUE(QFile::copy(database(), backup));
    }
    saveMany(201);
    const Rows ofTheBackup = rowsOfFile(backup);
    ASSERT_TRUE(killedWithTheDatabaseOpen("HeldSaving"));
    const QByteArray asTheCrashLeftIt = bytesOf(database());
    damageAPageTheJournalDoesNotHold();
    const QByteArray journalBytes = bytesOf(journal());
    ASSERT_FALSE(journalBytes.isEmpty());

    // Refused, and the way back moves the damaged file with its journal, deleting nothing.
    dialogs->expectMessageContaining(
        QStringLiteral("mova para outra pasta o arquivo \"%1\" com o arquivo \"%2\", se estiver "
                       "ao lado dele (é parte dele: uma gravação interrompida o deixou)")
            .arg(native(database()), native(journal())),
        ui::Ok, ui::OkOnly | ui::Critical);
    startRefused();

    // The backup copied over the file; the journal left beside it.
    ASSERT_TRUE(QFile::remove(database()));
    ASSERT_TRUE(QFile::copy(backup, database()));
    dialogs->answerEveryMessage();
    const size_t shown = dialogs->shown().size();
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->integrityFault(db::Database::Check::Full), QString());
    const Rows opened = rowsOf(*common::state().dbform);
    closeTheProgram();
    const QStringList told = shownSince(shown);
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    const QStringList kept = interrupted();
    if (opened == ofTheBackup) {
        // Left out: set aside byte for byte and named.
        ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
        EXPECT_TRUE(bytesOf(kept[0]) == journalBytes);
        EXPECT_TRUE(told[0].contains(native(kept[0]))) << told[0].toStdString();
    } else {
        // Read in: the backup as it lay kept whole, named as the way back.
        ASSERT_EQ(kept.size(), 2) << kept.join(' ').toStdString();
        EXPECT_TRUE(bytesOf(kept[0]) == bytesOf(backup));
        EXPECT_TRUE(bytesOf(kept[1]) == journalBytes);
        EXPECT_TRUE(told[0].contains(
            QStringLiteral("dê ao arquivo \"%1\" o nome \"VEQ-VUREZ.MDB\"").arg(native(kept[0]))))
            << told[0].toStdString();
    }

    // No later start touches them.
    std::vector<QByteArray> keptBytes;
    for (const QString& file : kept)
        keptBytes.push_back(bytesOf(file));
    ASSERT_TRUE(load());
    EXPECT_EQ(shownSince(shown + 1), QStringList());
    closeTheProgram();
    EXPECT_EQ(interrupted(), kept);
    for (size_t i = 0; i < keptBytes.size(); ++i)
        EXPECT_TRUE(bytesOf(kept[qsizetype(i)]) == keptBytes[i]);

    // Beside the file it was written on (its page mended), the journal undoes the save cut short
    // and leaves every save said before it.
    const QString back = QDir(folder.root()).filePath(QStringLiteral("de-volta"));
    ASSERT_TRUE(QDir().mkpath(back));
    const QString written = QDir(back).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
    writeBytes(written, asTheCrashLeftIt);
    writeBytes(written + QStringLiteral("-journal"), journalBytes);
    auto undone = db::Database::open(written, kTestDatabaseKey);
    EXPECT_EQ(undone->integrityFault(db::Database::Check::Full), QString());
    EXPECT_EQ(
        undone->scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 304")).toInt(),
        400);
    EXPECT_EQ(
        undone->scalar(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 302")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, ABackupInItsPlace,
                         ::testing::Values(Backup{"TakenAtTheFirstStart", true},
                                           Backup{"TakenLater", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
