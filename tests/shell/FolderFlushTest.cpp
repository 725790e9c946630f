// A disk that does not confirm the data folder after a rename (its flush fails, as a failing disk
// or a network disk that went away makes it fail) is told on every path of the start: what is in
// place, what switching the computer off now may undo, and what to do. A dated copy it does not
// confirm stops what was to follow, before the database is touched.
#include "FileBytes.h"
#include "ShellFixture.h"

#include "common/DatabaseBackup.h"
#include "common/OwnFiles.h"

#include <cerrno>
#include <functional>

namespace veq::test {
namespace {

struct FlushCase {
    const char* name;
    // Makes the start take that path; may expect the boxes that come before the warning.
    std::function<void(ShellFixture&, DialogScript&)> arrange;
    int failingFlush;              // which flush of the data folder fails (1: the first)
    std::function<QString()> says; // the start of the box's words
    int style;
    bool opens;
    bool unchanged; // the operator's database is byte for byte as it was
    // The folder whose flush fails: the data folder when none.
    std::function<QString()> failingFolder = {};
};

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString database() {
    return native(win::databasePath());
}

// What every such box says of the disk.
QString diskWords() {
    return QStringLiteral("mas o disco não confirmou a gravação da pasta \"%1\" (erro de gravação "
                          "na unidade (falha do dispositivo ou da mídia)): se o "
                          "computador for desligado agora, ")
        .arg(native(win::dataDir()));
}

class FolderFlush : public ShellFixture, public ::testing::WithParamInterface<FlushCase> {
protected:
    void TearDown() override {
        common::setFolderFlushFault({});
        ShellFixture::TearDown();
    }
};

const FlushCase kCases[] = {
    {"KeyFileAtTheFirstStart",
     [](ShellFixture&, DialogScript&) {
         qunsetenv("VEQ_DATABASE_KEY");
         QFile::remove(win::databasePath());
     },
     1,
     [] {
         return QStringLiteral(
                    "O arquivo da chave do banco de dados \"%1\" foi criado, mas o disco "
                    "não confirmou a gravação da pasta \"%2\" (erro de gravação na "
                    "unidade (falha do dispositivo ou da mídia)): se o "
                    "computador for desligado agora, ele pode não estar lá quando o "
                    "programa for aberto de novo, e sem ele o banco de dados não abre."
                    "\r\nVerifique o disco (ou a unidade) dessa pasta antes de lançar dados, "
                    "com o programa fechado pelo botão Sair.")
             .arg(native(win::keyFilePath()), native(win::configDir()));
     },
     ui::OkOnly | ui::Exclamation, true, false, [] { return win::configDir(); }},
    {"FirstStart", [](ShellFixture&, DialogScript&) { QFile::remove(win::databasePath()); }, 1,
     [] {
         return QStringLiteral("O banco de dados \"%1\" foi criado, ").arg(database()) +
                diskWords() +
                QStringLiteral("ele pode não estar lá quando o programa for aberto de novo.\r\n"
                               "Verifique o disco (ou a unidade) dessa pasta antes de lançar "
                               "dados, com o programa fechado pelo botão Sair.");
     },
     ui::OkOnly | ui::Exclamation, true, false},
    {"Upgrade",
     [](ShellFixture& t, DialogScript& dialogs) {
         t.installNewerTemplate();
         dialogs->expectMessageContaining(QStringLiteral("O banco de dados foi atualizado"), ui::Ok,
                                          ui::OkOnly | ui::Information);
     },
     2,
     [] {
         return QStringLiteral("O banco de dados \"%1\" foi atualizado para a nova versão do "
                               "programa, ")
                    .arg(database()) +
                diskWords() + QStringLiteral("ele pode voltar a ser o anterior");
     },
     ui::OkOnly | ui::Exclamation, true, false},
    {"DatedCopyOfTheUpgrade", [](ShellFixture& t, DialogScript&) { t.installNewerTemplate(); }, 1,
     [] {
         return QStringLiteral("Não foi possível atualizar o banco de dados para a nova versão do "
                               "programa: O disco não confirmou a gravação da pasta \"%1\" (erro "
                               "de gravação na unidade (falha do dispositivo ou da mídia)), onde "
                               "foi gravada a cópia do banco de dados")
             .arg(native(win::dataDir()));
     },
     ui::OkOnly | ui::Exclamation, true, true},
    {"Restore",
     [](ShellFixture&, DialogScript& dialogs) {
         common::backupDatabase(win::databasePath(), kTestDatabaseKey);
         QFile::remove(win::databasePath());
         dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"), ui::Yes,
                                          ui::YesNo | ui::Question);
     },
     1,
     [] {
         return QStringLiteral("A cópia \"%1\" foi restaurada como banco de dados \"%2\", ")
                    .arg(native(common::databaseBackups(win::databasePath()).last()), database()) +
                diskWords() + QStringLiteral("o banco de dados pode voltar a faltar");
     },
     ui::OkOnly | ui::Exclamation, true, false},
    {"Rekey", [](ShellFixture& t, DialogScript&) { t.keyDatabaseTheOldWay(); }, 2,
     [] {
         return QStringLiteral("O banco de dados \"%1\" foi preparado para esta versão do "
                               "programa, ")
                    .arg(database()) +
                diskWords() + QStringLiteral("ele pode voltar à forma anterior");
     },
     ui::OkOnly | ui::Exclamation, true, false},
    {"DatedCopyOfTheRekey",
     [](ShellFixture& t, DialogScript&) {
         t.keyDatabaseTheOldWay();
         // As an earlier version may have left it: in the engine's own journal mode.
         db::Database::open(win::databasePath(), win::databaseKeyOldForm())
             ->executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
     },
     1,
     [] {
         return QStringLiteral("Não foi possível preparar o banco de dados \"%1\" para esta "
                               "versão do programa: O disco não confirmou a gravação da pasta "
                               "\"%2\" (erro de gravação na unidade (falha do dispositivo ou da "
                               "mídia)), onde foi gravada a cópia do banco de dados")
             .arg(database(), native(win::dataDir()));
     },
     ui::OkOnly | ui::Critical, false, true},
};

TEST_P(FolderFlush, IsToldWithTheStateOfTheFilesAndWhatToDo) {
    const FlushCase& c = GetParam();
    folder.open(); // as the program left it: in its journal mode
    c.arrange(*this, dialogs);
    ASSERT_FALSE(QFileInfo::exists(win::databasePath() + QStringLiteral("-wal")));
    const QByteArray before = bytesOf(win::databasePath());
    const QString failing =
        QDir(c.failingFolder ? c.failingFolder() : win::dataDir()).absolutePath();
    int flushes = 0;
    common::setFolderFlushFault([&](const QString& folder) {
        return QDir(folder).absolutePath() == failing && ++flushes == c.failingFlush ? EIO : 0;
    });
    dialogs->expectMessageContaining(c.says(), ui::Ok, c.style, QStringLiteral("VEQ"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(bool(common::state().dbform), c.opens);
    EXPECT_GE(flushes, c.failingFlush);
    common::state().dbform.reset();
    screen.reset();
    if (c.unchanged) {
        EXPECT_TRUE(bytesOf(win::databasePath()) == before) << "the database changed";
    }
    EXPECT_EQ(workLeftBeside(win::databasePath()), QStringList());
}

void PrintTo(const FlushCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(AtEachPath, FolderFlush, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
