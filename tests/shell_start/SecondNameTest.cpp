// A second name of the database file (a hard link) in another data folder: each folder has a lock
// file of its own, but the program open on one name keeps a start on the other out as a second
// start on one folder is kept out, with the same words; and so it does on every new file the
// program puts in the database's place (a restore, an upgrade, a re-key, an import).
#include "DatabaseWorkFixture.h"
#include "RunningProgram.h"

#include "common/DatabaseBackup.h"

#include <unistd.h>

namespace veq::test {
namespace {

class SecondName : public DatabaseWork {
protected:
    // A data folder of its own whose database is a second name of this one's file.
    QString linkedFolder() {
        const QString other = QDir(folder.root()).filePath(QStringLiteral("outra-pasta"));
        EXPECT_TRUE(QDir().mkpath(other));
        const QString link = QDir(other).filePath(QFileInfo(folder.databasePath()).fileName());
        QFile::remove(link);
        EXPECT_EQ(::link(QFile::encodeName(folder.databasePath()).constData(),
                         QFile::encodeName(link).constData()),
                  0);
        return other;
    }

    // A start on that folder, in a process of its own, refused with the second instance's words
    // and its status; nothing of it left in that folder.
    void expectSecondStartRefused(const QString& other) {
        RunningProgram second;
        second.launch(other);
        const QString file = QDir(other).filePath(QFileInfo(folder.databasePath()).fileName());
        ASSERT_TRUE(second.answer(
            QStringLiteral("O programa VEQ já está aberto e usa este banco de dados: o arquivo "
                           "\"%1\" está aberto nele, com este nome ou com outro (de outra pasta "
                           "de dados, cujo banco de dados é este mesmo arquivo).\r\nUse a janela "
                           "que já está aberta; para abrir o programa de novo, feche-a antes.")
                .arg(native(file)),
            ui::Ok));
        EXPECT_EQ(second.ended(), 1) << second.heard();
        EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(file).fileName()});
    }
};

// Two programs, each started as the operator starts it: the second is refused while the first
// runs, and starts once the first has ended.
TEST_F(SecondName, AStartOnAHardLinkInAnotherFolderIsRefusedWhileTheProgramRuns) {
    storePostoA(*folder.open());
    const QString other = linkedFolder();
    RunningProgram first;
    ASSERT_TRUE(first.start());

    expectSecondStartRefused(other);

    first.tell("Sair");
    EXPECT_EQ(first.ended(), 0) << first.heard();
    RunningProgram again;
    ASSERT_TRUE(again.start(other));
    again.tell("Sair");
    EXPECT_EQ(again.ended(), 0) << again.heard();
}

// The program put a new file in the database's place: the lock is on that file now.
enum class Replaced { Restored, Upgraded, Rekeyed, Imported };

struct ReplacedCase {
    const char* name;
    Replaced how;
};

class SecondNameOfANewFile : public SecondName,
                             public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(SecondNameOfANewFile, IsRefusedToo) {
    const ReplacedCase& c = GetParam();
    storePostoA(*folder.open());
    switch (c.how) {
    case Replaced::Restored: {
        common::backupDatabase(folder.databasePath(), kTestDatabaseKey);
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes);
        break;
    }
    case Replaced::Upgraded:
        installNewerTemplate();
        dialogs->expectMessageContaining(QStringLiteral("1 VEQ(s) transferido(s)"));
        break;
    case Replaced::Rekeyed:
        keyDatabaseTheOldWay();
        break;
    case Replaced::Imported:
        break;
    }
    struct stat before {};
    ::stat(QFile::encodeName(folder.databasePath()).constData(), &before);
    ASSERT_TRUE(load());
    ASSERT_TRUE(dialogs->allShown());
    if (c.how == Replaced::Imported)
        importAFolder(1, QStringLiteral("POSTO IMPORTADO"), [&] {
            dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
        });
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.databasePath()).constData(), &after), 0);
    ASSERT_NE(after.st_ino, before.st_ino) << "the database was not replaced";

    expectSecondStartRefused(linkedFolder());
    closeProgram();
}

INSTANTIATE_TEST_SUITE_P(Each, SecondNameOfANewFile,
                         ::testing::Values(ReplacedCase{"Restored", Replaced::Restored},
                                           ReplacedCase{"Upgraded", Replaced::Upgraded},
                                           ReplacedCase{"Rekeyed", Replaced::Rekeyed},
                                           ReplacedCase{"Imported", Replaced::Imported}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
