// The record of the copies the program took ("VEQ-VUREZ-copias.lst") when what is in its place, or
// in the place it is written under ("VEQ-VUREZ-copias.lst.novo"), is not the program's record: a
// copy is never made unrecorded (it would never be pruned, and a restore would call it foreign);
// the work that takes one is refused with words that name the very file to move (a link itself,
// never where it leads) and, once it is moved, goes through with its copy recorded. An empty
// record, as a power cut leaves the program's own, is begun anew and the operator told. A restore
// that finds the record unreadable says so, and why, instead of calling the copy foreign.
#include "DatabaseWorkFixture.h"

#include "common/DatabaseBackup.h"

namespace veq::test {
namespace {

// What is in the way, and where.
enum class InTheWay {
    Link,         // a link in the record's place, to a file of the operator's
    Folder,       // a folder in the record's place
    OtherBytes,   // a file of the operator's in the record's place
    StagingBytes, // a file of the operator's under the name the record is written under
    StagingLink,  // a link there
};

struct InTheWayCase {
    const char* name;
    InTheWay what;
};

class CopiesRecord : public DatabaseWork {
protected:
    QString record() const { return QDir(folder.dataDir()).filePath(kCopiesRecord); }
    QString staging() const { return record() + QStringLiteral(".novo"); }
    QString theirs() const { return QDir(folder.root()).filePath(QStringLiteral("notas.txt")); }

    // Puts it there; the file the operator is to move.
    QString put(InTheWay what) {
        writeBytes(theirs(), "notas do operador\n");
        switch (what) {
        case InTheWay::Link:
            EXPECT_TRUE(QFile::link(theirs(), record()));
            return record();
        case InTheWay::Folder:
            EXPECT_TRUE(QDir().mkpath(record()));
            return record();
        case InTheWay::OtherBytes:
            writeBytes(record(), "cópias: as de segunda-feira\n");
            return record();
        case InTheWay::StagingBytes:
            writeBytes(staging(), "rascunho\n");
            return staging();
        case InTheWay::StagingLink:
            EXPECT_TRUE(QFile::link(theirs(), staging()));
            return staging();
        }
        return {};
    }

    // What each entry of the data folder is (a link's target, a folder, a file's bytes).
    QStringList inTheFolder() const {
        QStringList entries;
        for (const QFileInfo& entry : QDir(folder.dataDir())
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name))
            entries << entry.fileName() + QLatin1Char(' ') +
                           (entry.isSymLink() ? QStringLiteral("-> ") + entry.symLinkTarget()
                            : entry.isDir()
                                ? QStringLiteral("(pasta)")
                                : QString::fromLatin1(bytesOf(entry.filePath()).toHex().left(16)));
        return entries;
    }
};

class InTheRecordsWay : public CopiesRecord, public ::testing::WithParamInterface<InTheWayCase> {};

// An import takes its copy first: refused with the file named, nothing changed; once that file is
// moved as the words say, the import goes through and its copy is recorded.
TEST_P(InTheRecordsWay, TheImportNamesTheFileToMoveAndOnceMovedRecordsItsCopy) {
    const InTheWayCase& c = GetParam();
    storePostoA(*folder.open());
    const QString toMove = put(c.what);
    ASSERT_TRUE(load());
    const QStringList before = inTheFolder();
    importAFolder(7, QStringLiteral("POSTO IMPORTADO"), [&] {
        dialogs->expectMessageContaining(
            QStringLiteral("Os arquivos foram lidos, mas o banco de dados não pôde ser "
                           "substituído: Não foi possível guardar uma cópia do banco de dados"),
            ui::Ok, ui::OkOnly | ui::Critical);
    });
    ASSERT_FALSE(dialogs->shown().empty());
    const QString said = dialogs->shown().back().prompt;
    for (const QString& words :
         {QStringLiteral("Tire \"%1\" da pasta \"%2\" (mova-o para outro lugar")
              .arg(native(toMove), native(folder.dataDir())),
          QStringLiteral("O banco de dados não foi alterado.")})
        EXPECT_TRUE(said.contains(words))
            << said.toStdString() << "\n  lacks: " << words.toStdString();
    // Named as it is: a link, never the file it leads to.
    EXPECT_FALSE(said.contains(theirs())) << said.toStdString();
    EXPECT_EQ(inTheFolder(), before);
    EXPECT_EQ(statements(*folder.open()), QStringList{QStringLiteral("POSTO A")});

    const QString moved = QDir(folder.root()).filePath(QStringLiteral("movido"));
    ASSERT_TRUE(QFile::rename(toMove, moved));
    importAFolder(7, QStringLiteral("POSTO IMPORTADO"), [&] {
        dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
    });
    const QStringList copies = common::databaseBackups(folder.databasePath());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(common::takenBackups(folder.databasePath()), copies);
    closeProgram();
}

INSTANTIATE_TEST_SUITE_P(Each, InTheRecordsWay,
                         ::testing::Values(InTheWayCase{"Link", InTheWay::Link},
                                           InTheWayCase{"Folder", InTheWay::Folder},
                                           InTheWayCase{"OtherBytes", InTheWay::OtherBytes},
                                           InTheWayCase{"StagingBytes", InTheWay::StagingBytes},
                                           InTheWayCase{"StagingLink", InTheWay::StagingLink}),
                         [](const auto& info) { return std::string(info.param.name); });

// The upgrade at a start takes its copy first: refused with the file to move named, the program
// opens on the database as it was; once the file is moved, the next start upgrades.
TEST_F(CopiesRecord, AFileInTheWayOfAnUpgradeIsNamedAndOnceMovedTheNextStartUpgrades) {
    storePostoA(*folder.open());
    const QString toMove = put(InTheWay::StagingBytes);
    installNewerTemplate();
    dialogs->expectMessageContaining(
        QStringLiteral("Tire \"%1\" da pasta \"%2\" (mova-o para outro lugar")
            .arg(native(toMove), native(folder.dataDir())),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::UpgradeFailed);
    closeProgram();

    ASSERT_TRUE(QFile::rename(toMove, QDir(folder.root()).filePath(QStringLiteral("movido"))));
    dialogs->expectMessageContaining(QStringLiteral("1 VEQ(s) transferido(s)"));
    ASSERT_TRUE(load());
    EXPECT_EQ(screen->inicioBanco, shell::DatabaseStart::Upgraded);
    EXPECT_EQ(common::takenBackups(folder.databasePath()),
              common::databaseBackups(folder.databasePath()));
    closeProgram();
}

// The record emptied, as a power cut leaves the program's own: the import's copy begins a new
// record, and the operator is told, with the copies taken before, which the program no longer
// counts and never deletes.
TEST_F(CopiesRecord, AnEmptyRecordIsBegunAnewAndTheOperatorTold) {
    storePostoA(*folder.open());
    QStringList earlier;
    for (int day = 1; day <= 2; ++day) {
        addStatement(200, day, QStringLiteral("POSTO DO DIA %1").arg(day));
        earlier << common::backupDatabase(folder.databasePath(), kTestDatabaseKey,
                                          QDateTime(QDate(2026, 4, day), QTime(9, 0)));
    }
    writeBytes(record(), "");
    ASSERT_TRUE(load());
    importAFolder(7, QStringLiteral("POSTO IMPORTADO"), [&] {
        dialogs->expectMessageContaining(
            QStringLiteral("O arquivo \"%1\", em que o programa anota as cópias que faz do banco "
                           "de dados, estava vazio, como um desligamento do computador enquanto "
                           "ele era gravado o deixa; o programa começou um novo com a cópia")
                .arg(native(record())),
            ui::Ok, ui::OkOnly | ui::Exclamation);
        dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
    });
    const QString told = dialogs->shown().at(dialogs->shown().size() - 2).prompt;
    for (const QString& copy : earlier)
        EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(native(copy))))
            << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("nunca as apaga"))) << told.toStdString();
    const QStringList copies = common::databaseBackups(folder.databasePath());
    ASSERT_EQ(copies.size(), 3);
    EXPECT_EQ(common::takenBackups(folder.databasePath()), copies.mid(2));
    closeProgram();
}

// The database gone, its copies taken by the program, and then its record not readable: the
// restore's words say that the record cannot be read and why, never that the copy is not the
// program's.
struct UnreadCase {
    const char* name;
    std::function<void(const QString& record)> spoil;
    const char* why;
};

class RecordUnreadAtARestore : public CopiesRecord,
                               public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(RecordUnreadAtARestore, SaysSoInsteadOfCallingTheCopyForeign) {
    const UnreadCase& c = GetParam();
    storePostoA(*folder.open());
    const QString copy = common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
    ASSERT_EQ(common::takenBackups(folder.databasePath()), QStringList{copy});
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    ASSERT_TRUE(QFile::remove(record()));
    c.spoil(record());
    const QString words =
        QStringLiteral("essa cópia pode ser uma das que o programa fez, mas ele não pode ler o "
                       "arquivo \"%1\", em que as anota (%2), e não sabe o que ela contém.")
            .arg(native(record()), QString::fromUtf8(c.why));
    dialogs->expectMessageContaining(words, ui::No, ui::YesNo | ui::Question);
    dialogs->expectMessageContaining(words, ui::Ok, ui::OkOnly | ui::Critical);
    load();
    ASSERT_TRUE(dialogs->allShown());
    for (const auto& shown : dialogs->shown())
        EXPECT_FALSE(shown.prompt.contains(QStringLiteral("não foi feita pelo programa")))
            << shown.prompt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Each, RecordUnreadAtARestore,
    ::testing::Values(
        UnreadCase{"Empty", [](const QString& record) { writeBytes(record, ""); },
                   "ele está vazio, como um desligamento do computador enquanto ele era gravado "
                   "o deixa"},
        UnreadCase{"OtherBytes",
                   [](const QString& record) { writeBytes(record, "minhas cópias\n"); },
                   "ele não está como o programa o escreve: foi alterado ou danificado"},
        UnreadCase{"Link",
                   [](const QString& record) {
                       ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), record));
                   },
                   "no lugar dele há um atalho (link simbólico), que o programa não segue"},
        UnreadCase{"Folder", [](const QString& record) { ASSERT_TRUE(QDir().mkpath(record)); },
                   "no lugar dele há uma pasta"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
