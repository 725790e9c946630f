// The dated copies of the operator's database: the ones the program took are its own while they
// hold what it wrote, the words that lead back to a copy name only such a copy, and the record of
// the copies, which a kill at any instant leaves whole, keeps every copy the program took until
// it deletes it.
#include "DatabaseFileFixture.h"

#include "common/DatabaseBackup.h"
#include "core/DatabaseBuilder.h"
#include "platform/win/Settings.h"

namespace veq::test {
namespace {

// The copies taken before a restore are still the program's while they hold what it wrote: the
// data folder brought back from the operator's backup (each file made again with its bytes and
// dates), the newest copy restored by the start, then more copies: no more than are kept stay.
TEST_F(DatabaseFile, CopiesTakenBeforeARestoreStayCountedAndPruned) {
    QStringList before;
    for (int day = 1; day <= 3; ++day) {
        addStatement(100, day, QStringLiteral("POSTO DO DIA %1").arg(day));
        before << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                         QDateTime(QDate(2026, 4, day), QTime(9, 0)));
    }
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    for (const QString& copy : before)
        copyBackKeepingTimes(copy);
    dialogs->expectMessage(restoreQuestion(before.last()), ui::Yes, ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    ASSERT_TRUE(common::state().dbform);
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == bytesOf(before.last()));

    QStringList after;
    for (int day = 10; day < 16; ++day) {
        addStatement(100, day, QStringLiteral("POSTO DO DIA %1").arg(day));
        after << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                        QDateTime(QDate(2026, 4, day), QTime(9, 0)));
        common::keepNewestBackups(folder.databasePath(), after.last());
    }
    EXPECT_EQ(common::takenBackups(folder.databasePath()), after.mid(1));
    EXPECT_EQ(common::databaseBackups(folder.databasePath()), after.mid(1));
}

// A newest copy whose bytes are not the ones the program wrote (changed since, as a failing
// medium changes them, cut short, or never the program's) is restored only after words that say
// so, what it means for the database's access and which copy the program took is the next to go
// back to.
enum class Spoiled {
    Changed,  // taken by the program, its bytes changed since with its size and time kept
    CutShort, // taken by the program, cut short, then the copies pruned as an operation ends
    Theirs,   // never the program's
};

struct NotWritten {
    const char* name;
    Spoiled spoiled;
    const char* why; // "{written}": the size the program wrote the copy with
};

// What a copy cut short keeps of its first bytes.
constexpr qint64 kCutShortTo = 8192;

class CopyNotAsWritten : public DatabaseFile, public ::testing::WithParamInterface<NotWritten> {};

TEST_P(CopyNotAsWritten, IsRestoredOnlyAfterWordsThatSaySo) {
    ASSERT_EQ(::chmod(QFile::encodeName(folder.databasePath()).constData(), 0640), 0);
    addStatement(100, 1, QStringLiteral("POSTO DO DIA 1"));
    const QString good = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                                QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    addStatement(100, 2, QStringLiteral("POSTO DO DIA 2"));
    QString newest;
    qint64 written = 0;
    if (GetParam().spoiled == Spoiled::Theirs) {
        newest = QDir(folder.dataDir())
                     .filePath(QStringLiteral("VEQ-VUREZ-copia-0007-20260402-090000.MDB"));
        ASSERT_TRUE(QFile::copy(folder.databasePath(), newest));
    } else {
        newest = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                        QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        written = QFileInfo(newest).size();
        if (GetParam().spoiled == Spoiled::Changed) {
            changeKeepingSizeAndTime(newest);
        } else {
            ASSERT_EQ(::truncate(QFile::encodeName(newest).constData(), kCutShortTo), 0);
            common::keepNewestBackups(folder.databasePath(), newest);
        }
    }
    const QByteArray bytes = bytesOf(newest);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    dialogs->expectMessage(
        restoreQuestion(
            newest,
            QStringLiteral("Atenção: %1 Se ela for restaurada, o banco de dados ficará só para o "
                           "seu usuário (permissões 0600, sem ACL): as permissões, o grupo e a "
                           "ACL que ele tinha não voltam, pois só uma cópia que o programa fez e "
                           "que continua como ele a gravou os guarda. A cópia mais recente que "
                           "pode servir em vez dela é \"%2\": para restaurá-la, responda Não, "
                           "mova a cópia \"%3\" para outra pasta e abra o programa de novo.\r\n")
                .arg(QString::fromUtf8(GetParam().why)
                         .replace(QStringLiteral("{written}"), QString::number(written)),
                     native(good), native(newest))),
        ui::Yes, ui::YesNo | ui::Question);
    // Restored, a copy cut short or changed is a damaged database (the changed one is found so by
    // the start's full check of the file): the words lead back to the good copy.
    if (GetParam().spoiled != Spoiled::Theirs)
        dialogs->expectMessageContaining(
            QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais "
                           "ser lidas.\r\nA cópia mais recente dele que pode servir é \"%2\" (a "
                           "cópia \"%3\" tem o mesmo conteúdo que ele).")
                .arg(native(folder.databasePath()), native(good), native(newest)),
            ui::Ok, ui::OkOnly | ui::Critical);
    ASSERT_TRUE(load());
    EXPECT_TRUE(allBoxesShown());
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == bytes);
    EXPECT_EQ(ownershipOf(folder.databasePath()).mode, 0600u);
    EXPECT_TRUE(bytesOf(newest) == bytes) << "the copy changed";
}

INSTANTIATE_TEST_SUITE_P(
    Each, CopyNotAsWritten,
    ::testing::Values(
        NotWritten{"ChangedWithItsSizeAndTimeKept", Spoiled::Changed,
                   "essa cópia foi feita pelo programa, mas não é mais a que ele gravou: o que "
                   "ela contém mudou depois (um disco com defeito faz isso, ou alguém a alterou), "
                   "e ela pode estar danificada."},
        NotWritten{"CutShortThenPruned", Spoiled::CutShort,
                   "essa cópia foi feita pelo programa, mas não é mais a que ele gravou: tem "
                   "8192 bytes, e ele gravou {written}, e ela não abre com a chave deste banco de "
                   "dados (ou ela foi cortada, ou outro arquivo foi posto com esse nome); ela não "
                   "pode servir como está."},
        NotWritten{"NeverTheProgramsOwn", Spoiled::Theirs,
                   "essa cópia não foi feita pelo programa (ou ele não a registrou, como as de "
                   "outro computador ou de uma versão anterior): ele não sabe o que ela contém."}),
    [](const auto& info) { return std::string(info.param.name); });

// A restored copy found damaged: the words send the operator to the copy before it, never back
// to the one just restored, or say that none serves.
struct DamagedRestore {
    const char* name;
    bool firstPage; // the damage is in the first page (found as the key is tried), else in a
                    // page inside (found by the start's full check)
    bool olderCopy; // a good copy was taken before the damaged one
};

class DamagedRestoreWords : public DatabaseFile,
                            public ::testing::WithParamInterface<DamagedRestore> {};

TEST_P(DamagedRestoreWords, PointAtTheCopyBeforeItOrSayThereIsNone) {
    const DamagedRestore& c = GetParam();
    addStatement(100, 1, QStringLiteral("POSTO DO DIA 1"));
    QString good;
    if (c.olderCopy)
        good = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                      QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    addStatement(100, 2, QStringLiteral("POSTO DO DIA 2"));
    QString restored;
    if (c.firstPage) {
        // No copy of a damaged file is taken: the operator's own.
        QByteArray damaged = bytesOf(folder.databasePath());
        damaged[200] = char(damaged[200] ^ 0x5a);
        writeBytes(folder.databasePath(), damaged);
        restored = QDir(folder.dataDir())
                       .filePath(QStringLiteral("VEQ-VUREZ-copia-0007-20260402-090000.MDB"));
        ASSERT_TRUE(QFile::copy(folder.databasePath(), restored));
    } else {
        // A copy the program took, damaged since by a failing disk.
        restored = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                          QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        changeKeepingSizeAndTime(restored);
    }
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    const QString advice =
        c.olderCopy
            ? QStringLiteral("A cópia mais recente dele que pode servir é \"%1\" (a cópia \"%2\" "
                             "tem o mesmo conteúdo que ele). Para voltar a ela, feche o programa, "
                             "mova para outra pasta o arquivo \"%3\" com o arquivo \"%3-journal\", "
                             "se estiver ao lado dele (é parte dele: uma gravação interrompida o "
                             "deixou), e a cópia \"%2\", e abra o programa de novo: ele oferecerá "
                             "restaurar essa cópia.")
                  .arg(native(good), native(restored), native(folder.databasePath()))
            : QStringLiteral(
                  "Nenhuma cópia dele na pasta \"%1\" pode servir (a cópia \"%2\" tem "
                  "o mesmo conteúdo que ele): para voltar a uma cópia de segurança sua, feche o "
                  "programa, mova para outra pasta o arquivo \"%3\" com o arquivo "
                  "\"%3-journal\", se estiver ao lado dele (é parte dele: uma gravação "
                  "interrompida o deixou), sem apagá-lo, copie a sua cópia de segurança para a "
                  "pasta \"%1\" com o nome \"VEQ-VUREZ.MDB\" e abra o programa de novo.")
                  .arg(native(folder.dataDir()), native(restored), native(folder.databasePath()));
    dialogs->expectMessageContaining(
        QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais ser "
                       "lidas.\r\n%2")
            .arg(native(folder.databasePath()), advice),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_TRUE(allBoxesShown());
    common::state().dbform.reset();
    // The copies were read as they lie: nothing of the engine's is left beside them.
    for (const QString& copy : common::databaseBackups(folder.databasePath()))
        for (const char* journal : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(copy + QLatin1String(journal))) << copy.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedRestoreWords,
                         ::testing::Values(DamagedRestore{"InsideWithACopyBefore", false, true},
                                           DamagedRestore{"FirstPageWithACopyBefore", true, true},
                                           DamagedRestore{"InsideWithNoOtherCopy", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------------
// Whatever became of the newer copies (cut short, changed with their size and time kept, found
// changed by a pruning), the words that lead back from a database gone or damaged name as the
// copy that may serve only one whose bytes are still those the program wrote, name the others
// for what they are (never as another's), and following them restores that copy.

enum class Act {
    Take,         // a copy taken, a statement more than the one before
    TakeAndPrune, // the same, then the copies pruned as the operation that took it ends
    CutShort,     // the copy `copy` cut short
    Change,       // the copy `copy` changed with its size and time kept, as a failing disk does
};

struct CopyAct {
    Act act;
    int copy = 0; // by the order the copies were taken: 1 the first
};

enum class Lost { Removed, FirstPage, InnerPage };

struct WayBack {
    const char* name;
    std::vector<CopyAct> acts;
    Lost lost;
    int serves;              // the copy the words lead back to
    std::vector<int> passed; // the copies to move aside with it, newest first
    const char* newestWhy;   // for a database gone: why the newest copy, offered, is not as written
    const char* why;         // why the copies passed over (the newest apart, for a database gone)
                             // cannot serve; "{n}": the copy n's name
    std::vector<int> toldOnce; // the copies the operator is told, once, were found changed
};

void PrintTo(const WayBack& c, std::ostream* os) {
    *os << c.name;
}

class WordsThatLeadBack : public DatabaseFile, public ::testing::WithParamInterface<WayBack> {
protected:
    void TearDown() override {
        common::setOperatorNotice({});
        DatabaseFile::TearDown();
    }
};

TEST_P(WordsThatLeadBack, NameOnlyACopyFoundAsWrittenAndLeadToIt) {
    const WayBack& c = GetParam();
    QStringList told;
    common::setOperatorNotice([&](const QString& words) { told << words; });
    QStringList copies;
    for (const CopyAct& step : c.acts) {
        if (step.act == Act::Take || step.act == Act::TakeAndPrune) {
            const int n = int(copies.size()) + 1;
            addStatement(100, n, QStringLiteral("POSTO DO DIA %1").arg(n));
            copies << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                             QDateTime(QDate(2026, 5, n), QTime(9, 0)));
            if (step.act == Act::TakeAndPrune)
                common::keepNewestBackups(folder.databasePath(), copies.last());
        } else if (step.act == Act::CutShort) {
            ASSERT_EQ(
                ::truncate(QFile::encodeName(copies.at(step.copy - 1)).constData(), kCutShortTo),
                0);
        } else {
            changeKeepingSizeAndTime(copies.at(step.copy - 1));
        }
    }
    ASSERT_EQ(common::databaseBackups(folder.databasePath()), copies);
    ASSERT_EQ(told.size(), c.toldOnce.empty() ? 0 : 1) << told.join(u'\n').toStdString();
    for (const int n : c.toldOnce)
        EXPECT_TRUE(told.first().contains(native(copies.at(n - 1)))) << n;

    const auto named = [&](const char* words) {
        QString text = QString::fromUtf8(words);
        for (int n = 1; n <= copies.size(); ++n)
            text.replace(QStringLiteral("{%1}").arg(n),
                         QStringLiteral("\"%1\"").arg(native(copies.at(n - 1))));
        return text;
    };
    QStringList aside;
    for (const int n : c.passed)
        aside << QStringLiteral("\"%1\"").arg(native(copies.at(n - 1)));
    const QString last = aside.takeLast();
    const QString passed =
        aside.isEmpty()
            ? QStringLiteral("a cópia ") + last
            : QStringLiteral("as cópias %1 e %2").arg(aside.join(QStringLiteral(", ")), last);
    const QString serves = native(copies.at(c.serves - 1));
    const QString database = native(folder.databasePath());
    if (c.lost == Lost::Removed) {
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        const QString newestWhy =
            QStringLiteral("Atenção: %1 ").arg(QString::fromUtf8(c.newestWhy));
        dialogs->expectMessage(
            restoreQuestion(
                copies.last(),
                newestWhy +
                    QStringLiteral("Se ela for restaurada, o banco de dados ficará só para o seu "
                                   "usuário (permissões 0600, sem ACL): as permissões, o grupo e a "
                                   "ACL que ele tinha não voltam, pois só uma cópia que o programa "
                                   "fez e que continua como ele a gravou os guarda. A cópia mais "
                                   "recente que pode servir em vez dela é \"%1\" (%2): para "
                                   "restaurá-la, responda Não, mova %3 para outra pasta e abra o "
                                   "programa de novo.\r\n")
                        .arg(serves, named(c.why), passed)),
            ui::No, ui::YesNo | ui::Question);
        dialogs->expectMessageContaining(
            newestWhy + QStringLiteral("A cópia mais recente que pode servir em vez dela é \"%1\" "
                                       "(%2): para restaurá-la, mova %3 para outra pasta e abra o "
                                       "programa de novo. Nenhum banco de dados novo foi criado.")
                            .arg(serves, named(c.why), passed),
            ui::Ok, ui::OkOnly | ui::Critical);
    } else {
        QByteArray damaged = bytesOf(folder.databasePath());
        const qsizetype at =
            c.lost == Lost::FirstPage ? 200 : (damaged.size() / 2 / 1024) * 1024 + 100;
        damaged[at] = char(damaged[at] ^ 0x5a);
        writeBytes(folder.databasePath(), damaged);
        dialogs->expectMessage(
            QStringLiteral(
                "O banco de dados \"%1\" está danificado: partes dele não podem mais "
                "ser lidas.\r\nA cópia mais recente dele que pode servir é \"%2\" (%3). "
                "Para voltar a ela, feche o programa, mova para outra pasta o arquivo "
                "\"%1\" com o arquivo \"%1-journal\", se estiver ao lado dele (é parte dele: "
                "uma gravação interrompida o deixou), e %4, e abra o "
                "programa de novo: ele oferecerá restaurar essa cópia.")
                .arg(database, serves, named(c.why), passed),
            ui::Ok, ui::OkOnly | ui::Critical);
    }
    load();
    ASSERT_TRUE(allBoxesShown());
    common::state().dbform.reset();
    screen.reset();
    common::resetState();

    // As the words say: the database and the copies passed over go to another folder, and the
    // next start offers the copy that may serve, as the program wrote it.
    const QDir elsewhere(folder.root());
    ASSERT_TRUE(elsewhere.mkdir(QStringLiteral("de-lado")));
    QStringList moved = {folder.databasePath()};
    for (const int n : c.passed)
        moved << copies.at(n - 1);
    for (const QString& file : moved)
        if (QFileInfo::exists(file)) {
            ASSERT_TRUE(QFile::rename(
                file, elsewhere.filePath(QStringLiteral("de-lado/") + QFileInfo(file).fileName())));
        }
    dialogs->expectMessage(restoreQuestion(copies.at(c.serves - 1)), ui::Yes,
                           ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform);
    EXPECT_EQ(common::state().dbform->scalar(QStringLiteral("SELECT count(*) FROM EMPRS")).toInt(),
              c.serves);
    common::state().dbform.reset();
    EXPECT_TRUE(bytesOf(folder.databasePath()) == bytesOf(copies.at(c.serves - 1)));
    // A copy the program took is never called another's.
    for (const ScriptedDialogs::Shown& box : dialogs->shown())
        EXPECT_FALSE(box.prompt.contains(QStringLiteral("não foi feita pelo programa")))
            << box.prompt.toStdString();
}

const char* const kChangedNewest =
    "essa cópia foi feita pelo programa, mas não é mais a que ele gravou: o que ela contém mudou "
    "depois (um disco com defeito faz isso, ou alguém a alterou), e ela pode estar danificada.";

// Three copies, the second cut short, a fourth, then the third and the fourth changed.
const std::vector<CopyAct> kCutThenTwoChanged = {{Act::Take},        {Act::Take}, {Act::Take},
                                                 {Act::CutShort, 2}, {Act::Take}, {Act::Change, 3},
                                                 {Act::Change, 4}};

INSTANTIATE_TEST_SUITE_P(
    Each, WordsThatLeadBack,
    ::testing::Values(
        WayBack{"ACutCopyThenTwoNewerChangedAndTheDatabaseGone",
                kCutThenTwoChanged,
                Lost::Removed,
                1,
                {4, 3, 2},
                kChangedNewest,
                "a cópia {3} não é mais a que o programa gravou; a cópia {2} é menor do que o "
                "programa a gravou: não é mais a que ele gravou",
                {}},
        WayBack{"ACutCopyThenTwoNewerChangedAndTheFirstPageDamaged",
                kCutThenTwoChanged,
                Lost::FirstPage,
                1,
                {4, 3, 2},
                "",
                "as cópias {4} e {3} não são mais as que o programa gravou; a cópia {2} é menor "
                "do que o programa a gravou: não é mais a que ele gravou",
                {}},
        WayBack{"FourFoundChangedByThePruningThenTheNewestAndAPageInsideDamaged",
                {{Act::Take},
                 {Act::Take},
                 {Act::Take},
                 {Act::Take},
                 {Act::Take},
                 {Act::Change, 2},
                 {Act::Change, 3},
                 {Act::Change, 4},
                 {Act::Change, 5},
                 {Act::TakeAndPrune},
                 {Act::Change, 6}},
                Lost::InnerPage,
                1,
                {6, 5, 4, 3, 2},
                "",
                "as cópias {6}, {5}, {4}, {3} e {2} não são mais as que o programa gravou",
                {2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// An earlier version took its copies without checking the database first: a copy that still holds
// the bytes it wrote, of a database damaged already, is never named as the way back, but for what
// it is.
TEST_F(DatabaseFile, AnEarlierVersionsCopyOfADamagedDatabaseIsNotTheWayBack) {
    addStatement(100, 1, QStringLiteral("POSTO DO DIA 1"));
    const QString good = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                                QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    addStatement(100, 2, QStringLiteral("POSTO DO DIA 2"));
    const QString earlier = common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                                   QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    // As that version recorded it: its line names the damaged bytes it wrote, and bears no mark.
    asAnEarlierVersionRecordedThem(earlier);
    QByteArray database = bytesOf(folder.databasePath());
    database[200] = char(database[200] ^ 0x5a);
    writeBytes(folder.databasePath(), database);

    dialogs->expectMessage(
        QStringLiteral(
            "O banco de dados \"%1\" está danificado: partes dele não podem mais ser "
            "lidas.\r\nA cópia mais recente dele que pode servir é \"%2\" (a cópia "
            "\"%3\" foi feita de um banco de dados que já estava danificado e também "
            "está danificada). Para voltar a ela, feche o programa, mova para outra "
            "pasta o arquivo \"%1\" com o arquivo \"%1-journal\", se estiver ao lado dele (é "
            "parte dele: uma gravação interrompida o deixou), e a cópia \"%3\", e abra o "
            "programa de novo: ele oferecerá restaurar essa cópia.")
            .arg(native(folder.databasePath()), native(good), native(earlier)),
        ui::Ok, ui::OkOnly | ui::Critical);
    load();
    EXPECT_TRUE(allBoxesShown());
    // Read as they lie: nothing of the engine's is left beside the copies.
    for (const QString& copy : {good, earlier})
        for (const char* journal : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(copy + QLatin1String(journal))) << copy.toStdString();
}

// A copy the program did not take (the operator's, from another computer) says nothing of who
// used the database: restored, it is readable by its owner alone.
TEST_F(DatabaseFile, ACopyTheProgramDidNotTakeIsRestoredForItsOwnerAlone) {
    const QString theirs =
        QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-copia-20200101-000000.MDB"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), theirs));
    ASSERT_TRUE(QFile::setPermissions(theirs, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther));
    const QByteArray bytes = bytesOf(theirs);
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                     ui::YesNo | ui::Question);
    ASSERT_TRUE(load());
    common::state().dbform.reset();
    EXPECT_EQ(ownershipOf(folder.databasePath()).mode, 0600u);
    EXPECT_TRUE(bytesOf(theirs) == bytes) << "the operator's copy changed";
}

// ------------------------------------------------------------------------------------------------
// The copies the program prunes are those its record names and that still hold what it wrote; the
// record is replaced whole, so that a kill at any instant of an upgrade that prunes leaves it
// whole, and the next start keeps no more copies than after a success and every file of the
// operator's.

class CopiesRecordKilled : public DatabaseFile {
protected:
    // The data folder as an upgrade that prunes finds it: the database with a statement, the
    // operator's own file named like a copy, and as many copies of the program's as it keeps.
    void prepare() {
        QDir data(folder.dataDir());
        for (const QString& name :
             data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QFileInfo entry(data.filePath(name));
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                data.remove(name);
        }
        ASSERT_TRUE(QFile::copy(TestProgramFolder::keyedDatabasePath(), folder.databasePath()));
        addStatement(123, 45, QStringLiteral("POSTO"));
        writeBytes(operators(), "cópia do operador, de outro computador");
        for (int day = 1; day <= common::kBackupsKept; ++day) {
            addStatement(200, day, QStringLiteral("POSTO DO DIA %1").arg(day));
            common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                   QDateTime(QDate(2026, 4, day), QTime(9, 0)));
        }
        addStatement(300, 1, QStringLiteral("POSTO DEPOIS DAS CÓPIAS"));
        ASSERT_EQ(common::takenBackups(folder.databasePath()).size(), common::kBackupsKept);
    }

    QString operators() const {
        return QDir(folder.dataDir())
            .filePath(QStringLiteral("VEQ-VUREZ-copia-20200101-000000.MDB"));
    }

    // The record is the program's, whole: its first line, then whole lines.
    void expectWholeRecord() {
        const QByteArray record = bytesOf(QDir(folder.dataDir()).filePath(kCopiesRecord));
        EXPECT_TRUE(record.startsWith("VEQ: cópias do banco de dados que o programa fez"))
            << record.toStdString();
        EXPECT_TRUE(record.endsWith('\n')) << record.toStdString();
    }
};

TEST_F(CopiesRecordKilled, AtEveryRenameAndDeletionOfAnUpgradeThatPrunes) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    installNewerTemplate();
    // Every rename of the start (the record's, the copy's, the database's); the deletion of the
    // pruned copy (the others are the engine's and the work folders'); every opening of the
    // record and every write into it.
    struct Break {
        const char* call;
        enum { Any, PrunedCopy, Record } on;
    };
    const Break breaks[] = {{"rename", Break::Any},          {"renameat", Break::Any},
                            {"renameat2", Break::Any},       {"unlink", Break::PrunedCopy},
                            {"unlinkat", Break::PrunedCopy}, {"openat", Break::Record},
                            {"write", Break::Record},        {"ftruncate", Break::Record}};
    const QString record = QDir(folder.dataDir()).filePath(kCopiesRecord);
    int kills = 0;
    for (const Break& at : breaks) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(at.call) + " " + std::to_string(n));
            prepare();
            const QString call = QString::fromLatin1(at.call);
            QStringList arguments{QStringLiteral("-e"), QStringLiteral("trace=") + call,
                                  QStringLiteral("-e"),
                                  QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n)};
            if (at.on == Break::PrunedCopy)
                arguments << QStringLiteral("-P")
                          << common::takenBackups(folder.databasePath()).first();
            if (at.on == Break::Record)
                arguments << QStringLiteral("-P") << record;
            QProcess start;
            const QString said = startInProcess(arguments, start);
            const bool killed = start.exitStatus() == QProcess::CrashExit;
            if (!killed) {
                ASSERT_TRUE(said.startsWith(
                    QStringLiteral("HOW %1").arg(int(shell::DatabaseStart::Upgraded))))
                    << said.toStdString();
            }
            kills += killed;
            expectWholeRecord();

            // The next start clears what the killed one left and ends the upgrade.
            shell::OperatorDatabase next = shell::openOperatorDatabase();
            ASSERT_TRUE(next.db);
            EXPECT_EQ(next.db->userVersion(), core::kSchemaVersion + 1);
            EXPECT_EQ(next.db->scalar(QStringLiteral("SELECT count(*) FROM EMPRS")).toInt(),
                      common::kBackupsKept + 2);
            next.db.reset();
            expectWholeRecord();
            // A start killed once the database was replaced, before it pruned, leaves one copy
            // more, which the next upgrade or import prunes.
            const QStringList taken = common::takenBackups(folder.databasePath());
            EXPECT_GE(taken.size(), common::kBackupsKept);
            EXPECT_LE(taken.size(), common::kBackupsKept + (killed ? 1 : 0));
            // Every copy is the program's and counted, but the operator's, untouched.
            EXPECT_EQ(common::databaseBackups(folder.databasePath()),
                      QStringList{operators()} + taken);
            EXPECT_EQ(bytesOf(operators()), QByteArray("cópia do operador, de outro computador"));
            EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
            if (!killed || ::testing::Test::HasFatalFailure())
                break;
        }
    }
    // The record's, the copy's, the database's and the pruned record's renames, the pruning, the
    // record read.
    EXPECT_GE(kills, 6);
}

} // namespace
} // namespace veq::test
