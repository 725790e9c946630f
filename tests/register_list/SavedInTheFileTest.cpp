// What the program says is saved is in the database file itself, under its name.
// - After every kind of save said (a form's "Sucesso", the establishment record, a deletion, the
//   end of an import, an export's mark, the e-mail's status, a restore and a re-key at the start),
//   with the program open and idle, a copy of the database file alone, taken as the operator takes
//   one, holds it and passes the full integrity check; nothing lies beside the file.
// - The database replaced under the open program by an older copy of it (renamed over, as file
//   managers put a copy in place, or copied over it in place): the next save, by any act, is
//   refused with words that say so and to open the program again, and nothing is said saved; the
//   file under the name is the copy, untouched. Another program's change to a row is no
//   replacement: the act saves.
#include "FileBytes.h"
#include "SmtpTestServer.h"
#include "StatementsFixture.h"
#include "SubmissionLines.h"

#include "common/DatabaseBackup.h"
#include "import/ui/FolderLists.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoDir.h"

#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sqlite3.h>
#include <tuple>

// Another program's connection with the key (the engine's own call, outside the program's layer).
extern "C" int sqlite3_key(sqlite3* db, const void* key, int bytes);

namespace veq::test {
namespace {

using import::ui::frmImportacao;
using import::ui::frmImportacaoDir;

const QString kReplacedWords =
    QStringLiteral("foi trocado por outro, ou tirado de lá, enquanto o programa estava aberto");
const QString kOpenAgain = QStringLiteral("Feche o programa e abra-o de novo");

// The file at `from` copied to `to` by another program, as the operator copies it (a process of
// its own, which the program's locks do not concern).
void copyAsTheOperatorDoes(const QString& from, const QString& to) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {from, to}), 0) << from.toStdString();
}

// The acts that save, each as the operator does it.
enum class Act {
    FormOk,              // a form's Ok: "Responsável Alterado com Sucesso"
    EstablishmentRecord, // the establishment record's Ok, its changes confirmed
    Deletion,            // the list's Excluir, confirmed
    ExportMark,          // the list's Exportar: the statement marked as exported
    MailStatus,          // ... and sent by e-mail: the statement marked as sent
    ImportEnd,           // the main screen's import of a folder, to its end
    Restore,             // a start that restores the newest dated copy of a database gone
    Rekey,               // a start that re-keys a database keyed the old way
};

const char* nameOf(Act act) {
    static const char* const names[] = {
        "FormOk",     "EstablishmentRecord", "Deletion", "ExportMark",
        "MailStatus", "ImportEnd",           "Restore",  "Rekey"};
    return names[int(act)];
}

class SavedInTheFile : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store({kPostoA, kGama});
        // Not exported yet; sent by e-mail for its operating licence, which prints no receipt.
        auto db = folder.open();
        db->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 1"));
        db->execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN) VALUES ('LF')"));
        ASSERT_TRUE(exportFolder.isValid() && importFolder.isValid() && elsewhere.isValid());
        writeBytes(QDir(importFolder.path()).filePath(QStringLiteral("REUNIDO_19131243000197.TXT")),
                   submissionBytes(submissionHead(123, 45, QStringLiteral("19131243000197"),
                                                  QStringLiteral("POSTO IMPORTADO"))));
        qputenv("VEQ_SMTP_SERVER", "127.0.0.1");
        qputenv("VEQ_SMTP_PORT", QByteArray::number(mail.port()));
        qputenv("VEQ_SMTP_SENDER", "posto@example.com");
        qputenv("VEQ_SMTP_USER", "posto@example.com");
        qputenv("VEQ_AGENCY_MAILBOX", "veq@agencia.example.gov.br");
    }
    void TearDown() override {
        for (const char* name : {"VEQ_SMTP_SERVER", "VEQ_SMTP_PORT", "VEQ_SMTP_SENDER",
                                 "VEQ_SMTP_USER", "VEQ_AGENCY_MAILBOX"})
            qunsetenv(name);
        StatementsFixture::TearDown();
    }

    // The program ended, as Sair ends it, and started again after `meanwhile`.
    void startAgainAfter(const std::function<void()>& meanwhile) {
        ui::destroyFormInstances();
        app::removeHooks();
        screen.reset();
        shell::destroyMdiFrame();
        common::resetState();
        meanwhile();
        ASSERT_TRUE(load());
        app::installHooks(*screen);
    }

    // Does `act` as the operator does it, expecting the boxes of its own questions and, when
    // `saved`, the words that say it saved; every other box is answered as its cancelling button
    // does and kept in shown().
    void run(Act act, bool saved) {
        switch (act) {
        case Act::FormOk: {
            auto& form = continueInto(kPostoA.nmuncp, kPostoA.nseqnc);
            click(form.cmdAlterar);
            typeOver(form.txtDRESPN, QStringLiteral("MARIA"));
            if (saved)
                dialogs->expectMessage(QStringLiteral("Responsável Alterado com Sucesso"));
            dialogs->answerEveryMessage();
            click(form.cmdOk);
            break;
        }
        case Act::EstablishmentRecord: {
            auto& record = alterFromList(kPostoA.nmuncp, kPostoA.nseqnc);
            typeOver(record.txtDFANTS, QStringLiteral("POSTO A NOVO"));
            dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
            dialogs->answerEveryMessage();
            click(record.cmkOk);
            break;
        }
        case Act::Deletion: {
            auto& list = listByMenu();
            clickRowOf(list, kGama.nmuncp, kGama.nseqnc);
            dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "),
                                             ui::Yes);
            dialogs->answerEveryMessage();
            click(list.cmdExcluir);
            break;
        }
        case Act::ExportMark:
        case Act::MailStatus: {
            auto& list = listByMenu();
            clickRowOf(list, kPostoA.nmuncp, kPostoA.nseqnc);
            dialogs->expectFolder(exportFolder.path());
            dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
            if (saved) {
                dialogs->expectMessageContaining(QStringLiteral("por e-mail?"),
                                                 act == Act::MailStatus ? ui::Yes : ui::No);
                if (act == Act::MailStatus)
                    dialogs->expectInput(QStringLiteral("Senha do e-mail posto@example.com:"),
                                         QStringLiteral("S3nha-Secreta!"));
            }
            dialogs->answerEveryMessage();
            click(list.cmdExprt);
            settle();
            break;
        }
        case Act::ImportEnd: {
            dialogs->expectInput(QStringLiteral("Digite a senha:"),
                                 win::Settings::value(win::SettingKey::ImportAccessCode));
            QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {},
                               screen->lblImprt->rect().center());
            settle();
            auto& import = ui::instance<frmImportacao>();
            ASSERT_TRUE(import.isLoaded());
            QTimer::singleShot(0, [this] {
                auto& chooser = ui::instance<frmImportacaoDir>();
                chooser.Dir1->setPath(importFolder.path());
                click(chooser.cmdProcr);
            });
            click(import.cmdProcr);
            ASSERT_TRUE(import.cmdImprt->isEnabled());
            dialogs->expectMessage(QStringLiteral("Continuar Importação?"), ui::Yes);
            if (saved)
                dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
            dialogs->answerEveryMessage();
            click(import.cmdImprt);
            click(import.cmdFechr);
            break;
        }
        case Act::Restore:
            // A statement more, a dated copy of the database then, and the database gone.
            startAgainAfter([this] {
                folder.open()->execute(
                    QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                   "VALUES (100, 7, 'POSTO DA CÓPIA', 1)"));
                common::backupDatabase(folder.databasePath(), win::databaseKey());
                ASSERT_TRUE(QFile::remove(folder.databasePath()));
                dialogs->expectMessageContaining(QStringLiteral("Deseja restaurar essa cópia?"),
                                                 ui::Yes);
                dialogs->answerEveryMessage();
            });
            break;
        case Act::Rekey:
            startAgainAfter([this] {
                keyDatabaseTheOldWay();
                dialogs->answerEveryMessage();
            });
            break;
        }
        settle();
    }

    // What the act saved, as a query and the answer it gives once saved.
    static std::pair<QString, QString> savedBy(Act act) {
        switch (act) {
        case Act::FormOk:
            return {QStringLiteral("SELECT DRESPN FROM TB_POSTORESPN WHERE NMUNCP = 100 AND "
                                   "NSEQNC = 5"),
                    QStringLiteral("MARIA")};
        case Act::EstablishmentRecord:
            return {QStringLiteral("SELECT DFANTS FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 5"),
                    QStringLiteral("POSTO A NOVO")};
        case Act::Deletion:
            return {QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 25"),
                    QStringLiteral("0")};
        case Act::ExportMark:
            return {QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 5"),
                    QStringLiteral("2")};
        case Act::MailStatus:
            return {QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 5"),
                    QStringLiteral("3")};
        case Act::ImportEnd:
            return {QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 123"),
                    QStringLiteral("POSTO IMPORTADO")};
        case Act::Restore:
            return {QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 100 AND "
                                   "NSEQNC = 7"),
                    QStringLiteral("POSTO DA CÓPIA")};
        case Act::Rekey:
            return {QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 301"),
                    QStringLiteral("POSTO ANTIGO")};
        }
        return {};
    }

    // A copy of the database file alone, taken now as the operator takes one, read with the
    // program's key: the full check's first fault (empty when it passes) and `query`'s answer.
    std::pair<QString, QString> inACopyOfTheFileAlone(const QString& query) {
        const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("copia.MDB"));
        QFile::remove(copy);
        copyAsTheOperatorDoes(folder.databasePath(), copy);
        auto read = db::Database::openAsItLies(copy, win::databaseKey());
        return {read->integrityFault(db::Database::Check::Full), read->scalar(query).toString()};
    }

    // The boxes shown from `from` on.
    QStringList shownFrom(size_t from) {
        QStringList told;
        for (size_t i = from; i < dialogs->shown().size(); ++i)
            told << dialogs->shown()[i].prompt;
        return told;
    }

    SmtpTestServer mail;
    QTemporaryDir exportFolder;
    QTemporaryDir importFolder;
    QTemporaryDir elsewhere;
};

class EverySave : public SavedInTheFile, public ::testing::WithParamInterface<Act> {};

TEST_P(EverySave, IsInACopyOfTheFileAloneThatPassesTheFullCheck) {
    const Act act = GetParam();
    const auto [query, answer] = savedBy(act);
    ASSERT_NE(inACopyOfTheFileAlone(query).second, answer) << "saved before the act";
    run(act, true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(dialogs->allShown());
    ASSERT_TRUE(common::state().dbform) << "the program is not open on its database";
    // Open and idle: nothing of the engine's beside the file.
    for (const char* beside : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(folder.databasePath() + QLatin1String(beside))) << beside;
    const auto [fault, held] = inACopyOfTheFileAlone(query);
    EXPECT_EQ(fault, QString());
    EXPECT_EQ(held, answer);
}

INSTANTIATE_TEST_SUITE_P(Each, EverySave,
                         ::testing::Values(Act::FormOk, Act::EstablishmentRecord, Act::Deletion,
                                           Act::ExportMark, Act::MailStatus, Act::ImportEnd,
                                           Act::Restore, Act::Rekey),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// How the file under the database's name changed after the program's last save.
enum class Change {
    RenamedOver,          // an older copy copied beside it and renamed over it
    CopiedInPlace,        // an older copy's bytes written over it in place
    AnotherProgramsWrite, // another program changed a row: no replacement
};

const char* nameOf(Change change) {
    switch (change) {
    case Change::RenamedOver:
        return "RenamedOver";
    case Change::CopiedInPlace:
        return "CopiedInPlace";
    default:
        return "AnotherProgramsWrite";
    }
}

class ChangedUnderTheProgram : public SavedInTheFile,
                               public ::testing::WithParamInterface<std::tuple<Change, Act>> {};

TEST_P(ChangedUnderTheProgram, RefusesTheNextSaveWhenReplacedAndSavesNothingElsewhere) {
    const auto [change, act] = GetParam();
    // The operator's copy, then a save of the program's after it.
    const QString older = QDir(elsewhere.path()).filePath(QStringLiteral("VEQ-VUREZ.MDB"));
    copyAsTheOperatorDoes(folder.databasePath(), older);
    run(Act::FormOk, true);
    ASSERT_TRUE(dialogs->allShown());
    const QByteArray copyBytes = bytesOf(older);

    switch (change) {
    case Change::RenamedOver: {
        const QString beside = folder.databasePath() + QStringLiteral(".copia");
        copyAsTheOperatorDoes(older, beside);
        ASSERT_EQ(std::rename(QFile::encodeName(beside).constData(),
                              QFile::encodeName(folder.databasePath()).constData()),
                  0);
        break;
    }
    case Change::CopiedInPlace:
        copyAsTheOperatorDoes(older, folder.databasePath());
        break;
    case Change::AnotherProgramsWrite: {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(folder.databasePath()).constData(), &other,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        const QByteArray key = win::databaseKey().toUtf8();
        sqlite3_key(other, key.constData(), key.size());
        EXPECT_EQ(sqlite3_exec(other,
                               "UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO DO OUTRO PROGRAMA' WHERE "
                               "NMUNCP = 100 AND NSEQNC = 25",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
        break;
    }
    }
    const bool replaced = change != Change::AnotherProgramsWrite;
    const size_t before = dialogs->shown().size();
    run(act, !replaced);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList told = shownFrom(before);
    const auto [query, answer] = savedBy(act);
    const auto [fault, held] = inACopyOfTheFileAlone(query);
    EXPECT_EQ(fault, QString());
    if (!replaced) {
        EXPECT_TRUE(dialogs->allShown());
        EXPECT_EQ(held, answer);
        EXPECT_EQ(inACopyOfTheFileAlone(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE "
                                                       "NMUNCP = 100 AND NSEQNC = 25"))
                      .second,
                  act == Act::Deletion || act == Act::ImportEnd
                      ? QString()
                      : QStringLiteral("POSTO DO OUTRO PROGRAMA"));
        return;
    }
    // Told once, in words that say what happened and what to do; nothing said saved.
    const QString said = told.join(QStringLiteral("\n---\n"));
    EXPECT_EQ(said.count(kReplacedWords), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(kOpenAgain)) << said.toStdString();
    for (const char* done : {"Sucesso", "Importação Concluída", "Exportação Concluída",
                             "e o VEQ foi marcado como exportado"})
        EXPECT_FALSE(said.contains(QString::fromUtf8(done))) << said.toStdString();
    // The file under the name is the operator's copy, untouched.
    const QString now = QDir(elsewhere.path()).filePath(QStringLiteral("agora.MDB"));
    copyAsTheOperatorDoes(folder.databasePath(), now);
    EXPECT_TRUE(bytesOf(now) == copyBytes) << "the copy put in place was written";
}

INSTANTIATE_TEST_SUITE_P(
    Each, ChangedUnderTheProgram,
    ::testing::Combine(::testing::Values(Change::RenamedOver, Change::CopiedInPlace,
                                         Change::AnotherProgramsWrite),
                       ::testing::Values(Act::Deletion, Act::ExportMark, Act::ImportEnd,
                                         Act::EstablishmentRecord)),
    [](const auto& info) {
        return std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
    });

} // namespace
} // namespace veq::test
