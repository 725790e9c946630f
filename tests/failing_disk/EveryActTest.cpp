// A disk that refuses the program, for every act the operator's work makes on a file or a folder
// (the data folder made, the database read and written, the private copy of a crash's log, the
// export, the printout, the settings, the lock) and every cause a disk gives (no permission, no
// room, the user's quota, a read-only medium, a failing device): the calls of the act fail in
// this very process (support/FailFileCalls.cpp, linked into this program) as such a disk fails
// them, from the first on, and the operator is told once, in words that name the act, the place
// and the cause the system gave, with what to do about that cause.
#include "FailedCalls.h"
#include "FileBytes.h"
#include "FullStatement.h"
#include "ShellFixture.h"
#include "common/EarlierLog.h"

#include "export/ui/MailSettingsDialog.h"
#include "platform/mail/MailSession.h"
#include "platform/win/SystemError.h"
#include "print/PrintOutput.h"
#include "print/PrintSections.h"
#include "register/frmVEQ.h"

#include <QLabel>
#include <QRegularExpression>
#include <cerrno>

namespace veq::test {
namespace {

// Types `text` over what the field holds, as the operator does: Ctrl+A, then the keys.
void typeOver(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

enum class Act {
    MakeDataFolder, // the start makes the data folder
    ReadDatabase,   // the start reads the database
    WriteDatabase,  // the export marks the statement as exported
    ReadForCopy,    // the start reads the database to copy it with a crash's log
    WriteCopy,      // ... and writes that copy beside it
    Export,         // the statement list's Exportar writes the export folder's files
    Print,          // the statement list's Imprimir writes the memorial's PDF file
    Settings,       // the e-mail settings dialog's OK writes the settings file
    Lock,           // the start takes its lock beside the database
};

struct Case {
    Act act;
    int error;
};

std::string nameOf(const Case& c) {
    static const char* const acts[] = {"MakeDataFolder", "ReadDatabase", "WriteDatabase",
                                       "ReadForCopy",    "WriteCopy",    "Export",
                                       "Print",          "Settings",     "Lock"};
    const char* error = c.error == EACCES   ? "EACCES"
                        : c.error == ENOSPC ? "ENOSPC"
                        : c.error == EDQUOT ? "EDQUOT"
                        : c.error == EROFS  ? "EROFS"
                        : c.error == EFBIG  ? "EFBIG"
                                            : "EIO";
    return std::string(acts[int(c.act)]) + "_" + error;
}

bool readingAct(Act act) {
    return act == Act::ReadDatabase || act == Act::ReadForCopy;
}

// The words every cause is told with, and those of the causes it is not.
struct CauseWords {
    QStringList says;
    QStringList never;
};

CauseWords wordsOf(int error, Act act) {
    switch (error) {
    case EACCES:
        return {{QStringLiteral("permissão"), QStringLiteral("Peça")},
                {QStringLiteral("espaço livre"), QStringLiteral("falha do dispositivo")}};
    case ENOSPC:
        return {{QStringLiteral("espaço livre"), QStringLiteral("Libere espaço")},
                {QStringLiteral("permissão"), QStringLiteral("falha do dispositivo"),
                 QStringLiteral("cota")}};
    case EDQUOT:
        return {{QStringLiteral("cota de espaço do seu usuário"), QStringLiteral("cota maior")},
                {QStringLiteral("não há espaço livre"), QStringLiteral("permissão"),
                 QStringLiteral("falha do dispositivo")}};
    case EROFS:
        return {{QStringLiteral("protegid"), QStringLiteral("Libere essa unidade para gravação")},
                {QStringLiteral("espaço livre"), QStringLiteral("falha do dispositivo")}};
    case EFBIG:
        // Room is left: a file grown past the size one file may have on that disk.
        return {{QStringLiteral("Use uma unidade que aceite arquivos desse tamanho")},
                {QStringLiteral("espaço livre"), QStringLiteral("livres:"),
                 QStringLiteral("permissão"), QStringLiteral("falha do dispositivo")}};
    default: // EIO: the disk, reading or writing as the act did
        return {{QStringLiteral("falha do dispositivo ou da mídia"),
                 QStringLiteral("Verifique o disco"),
                 readingAct(act) ? QStringLiteral("erro de leitura")
                                 : QStringLiteral("erro de gravação")},
                {QStringLiteral("espaço livre"), QStringLiteral("permissão"),
                 QStringLiteral("leitura ou gravação"),
                 readingAct(act) ? QStringLiteral("erro de gravação")
                                 : QStringLiteral("erro de leitura")}};
    }
}

class EveryAct : public ShellFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        qputenv("VEQ_PDF_OUTPUT_DIR", pdfFolder().toLocal8Bit());
        qputenv("VEQ_SETTINGS_FILE",
                QDir(settingsFolder()).filePath(QStringLiteral("veq.ini")).toLocal8Bit());
        print::setPrinterProbe([] { return false; });
        for (const QString& made : {exportFolder(), pdfFolder(), settingsFolder()})
            ASSERT_TRUE(QDir().mkpath(made));
        auto db = folder.open();
        db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, CSITU) "
                                   "VALUES (100, 5, 'POSTO A', 11222333000181, 1)"));
        db->execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, ALEVNT) "
                                   "VALUES (100, 5, '2002-03-05', 'R', '2002-03-01')"));
    }
    void TearDown() override {
        ui::destroyFormInstances();
        app::removeHooks();
        ShellFixture::TearDown();
        print::setPrinterProbe({});
        for (const char* name : {"VEQ_PDF_OUTPUT_DIR", "VEQ_SETTINGS_FILE"})
            qunsetenv(name);
        qputenv("VEQ_DATA_DIR", folder.dataDir().toLocal8Bit());
    }

    QString exportFolder() const { return QDir(folder.root()).filePath(QStringLiteral("envio")); }
    QString pdfFolder() const { return QDir(folder.root()).filePath(QStringLiteral("pdf")); }
    QString settingsFolder() const {
        return QDir(folder.root()).filePath(QStringLiteral("configuracoes"));
    }
    QString database() const { return win::databasePath(); }

    // The files a program killed while it had saved a statement leaves: the database and its log
    // holding that save, and the log's index.
    void leaveACrashLog() {
        const char* const suffixes[] = {"", "-wal", "-shm"};
        QByteArray files[3];
        // The program's own log: the record ties it to the file as the program's connections do.
        {
            auto db = folder.open();
            db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                       "VALUES (301, 7, 'POSTO GRAVADO ANTES DA QUEDA', 1)"));
            for (int i = 0; i < 3; ++i)
                files[i] = bytesOf(database() + QLatin1String(suffixes[i]));
        }
        for (int i = 0; i < 3; ++i)
            writeBytes(database() + QLatin1String(suffixes[i]), files[i]);
        ASSERT_TRUE(db::Database::logHoldsSavedChanges(database()));
    }

    // The main screen started with the program's own hooks; false when the start was refused.
    bool start() {
        screen = std::make_unique<shell::F1_TelaPrincipal>();
        const bool started = screen->Load();
        if (started)
            app::installHooks(*screen);
        return started;
    }

    reg::frmVEQ& statementList() {
        shell::hooks().showStatementList();
        settle();
        return ui::instance<reg::frmVEQ>();
    }

    // The one call the act makes first on such a disk, and the files and folders it is made on.
    struct Calls {
        const char* call;
        QString pattern;
    };
    Calls callsOf(const Case& c) const {
        const bool refusedWriting = win::refusesWriting(c.error);
        switch (c.act) {
        case Act::MakeDataFolder:
            return {"mkdir", win::dataDir()};
        case Act::ReadDatabase:
        case Act::ReadForCopy:
            return {c.error == EACCES ? "open" : "read", database()};
        case Act::WriteDatabase:
            return {"write", database() + QStringLiteral("-wal")};
        case Act::WriteCopy:
            return {refusedWriting ? "open" : "write",
                    QStringLiteral("*/transferencia-*/") + QFileInfo(database()).fileName()};
        case Act::Export:
            return {refusedWriting ? "mkdir" : "write", exportFolder() + QStringLiteral("/*")};
        case Act::Print:
            return {refusedWriting ? "mkdir" : "write", pdfFolder() + QStringLiteral("/*")};
        case Act::Settings:
            return {refusedWriting ? "mkdir" : "write", settingsFolder() + QStringLiteral("/*")};
        case Act::Lock:
            return {"open", QDir(win::dataDir()).filePath(shell::kLockFileName)};
        }
        return {};
    }

    // The call the teller is handed for what failed, where the act names one.
    std::optional<win::FileFailure> toldFailure(const Case& c) const {
        switch (c.act) {
        case Act::MakeDataFolder:
            return win::FileFailure{win::FileAct::MakeFolder, win::dataDir(), c.error};
        case Act::ReadForCopy:
            return win::FileFailure{win::FileAct::Read, database(), c.error};
        case Act::WriteCopy:
            // A want of room is told by what ran out (the room there is and the room the copy
            // needs, or the size a file may have there).
            if (win::outOfRoom(c.error) && c.error != EDQUOT)
                return std::nullopt;
            return win::FileFailure{win::FileAct::Write, QFileInfo(database()).absolutePath(),
                                    c.error};
        case Act::Export:
            return win::FileFailure{win::FileAct::Write, exportFolder(), c.error};
        case Act::Print:
            return win::FileFailure{win::FileAct::Write, pdfFolder(), c.error};
        case Act::Settings:
            return win::FileFailure{win::FileAct::Write, settingsFolder(), c.error};
        case Act::Lock:
            return win::FileFailure{win::FileAct::Lock,
                                    QDir(win::dataDir()).filePath(shell::kLockFileName), c.error};
        default:
            return std::nullopt; // the engine's refusal, told by its own teller
        }
    }

    // The words each act is told with.
    static QStringList actWords(Act act) {
        switch (act) {
        case Act::MakeDataFolder:
            return {QStringLiteral("Não foi possível criar a pasta de dados")};
        case Act::ReadDatabase:
            return {QStringLiteral("banco de dados")};
        case Act::WriteDatabase:
            return {QStringLiteral("o VEQ não foi marcado como exportado")};
        case Act::ReadForCopy:
            return {QStringLiteral("não pôde ser lido para a cópia")};
        case Act::WriteCopy:
            return {QStringLiteral("ler com segurança a versão do banco de dados")};
        case Act::Export:
            return {QStringLiteral("exporte novamente")};
        case Act::Print:
            return {QStringLiteral("Impressão não concluída."),
                    QStringLiteral("Não foram impressas as seções:")};
        case Act::Settings:
            return {QStringLiteral("Não foi possível gravar o arquivo de configurações")};
        case Act::Lock:
            return {QStringLiteral("ele não pode usar a trava")};
        }
        return {};
    }

    // Runs the act with its calls failing; what the operator was told, box by box (the refusal
    // shown inside the settings dialog among them), and how many calls were failed.
    QStringList runFailing(const Case& c, int& failed, bool& startedAnyway) {
        const Calls calls = callsOf(c);
        const size_t before = dialogs->shown().size();
        size_t asked = 0; // the boxes the act asks before it writes
        QString inTheDialog;
        dialogs->answerEveryMessage();
        switch (c.act) {
        case Act::MakeDataFolder:
        case Act::ReadDatabase:
        case Act::ReadForCopy:
        case Act::WriteCopy:
        case Act::Lock: {
            FailingCallsHere failing(calls.call, c.error, calls.pattern);
            startedAnyway = start();
            failed = failing.failed();
            break;
        }
        case Act::WriteDatabase:
        case Act::Export: {
            EXPECT_TRUE(start());
            auto& list = statementList();
            dialogs->expectFolder(exportFolder());
            dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
            asked = 2;
            FailingCallsHere failing(calls.call, c.error, calls.pattern);
            QTest::mouseClick(list.cmdExprt, Qt::LeftButton);
            settle();
            failed = failing.failed();
            break;
        }
        case Act::Print: {
            EXPECT_TRUE(start());
            auto& list = statementList();
            dialogs->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
            asked = 1;
            FailingCallsHere failing(calls.call, c.error, calls.pattern);
            QTest::mouseClick(list.cmdImprm, Qt::LeftButton);
            settle();
            failed = failing.failed();
            break;
        }
        case Act::Settings: {
            exporting::ui::MailSettingsDialog dialog(mail::MailSettings::fromSettings());
            dialog.show();
            const QStringList values = {QStringLiteral("smtp.posto.com.br"), QStringLiteral("587"),
                                        QStringLiteral("posto@posto.com.br"),
                                        QStringLiteral("posto"),
                                        QStringLiteral("veq@orgao.gov.br")};
            QLineEdit* const fields[] = {dialog.txtServidor, dialog.txtPorta, dialog.txtRemetente,
                                         dialog.txtUsuario, dialog.txtCaixaOrgao};
            for (int i = 0; i < 5; ++i)
                typeOver(fields[i], values[i]);
            FailingCallsHere failing(calls.call, c.error, calls.pattern);
            QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
            settle();
            failed = failing.failed();
            EXPECT_TRUE(dialog.isVisible()) << "the dialog closed as if the settings were saved";
            inTheDialog = dialog.lblAviso->text();
            break;
        }
        }
        QStringList told;
        for (size_t i = before + asked; i < dialogs->shown().size(); ++i)
            told << dialogs->shown()[i].prompt;
        if (!inTheDialog.isEmpty())
            told << inTheDialog;
        return told;
    }
};

TEST_P(EveryAct, IsToldOnceByItsCauseWithWhatToDo) {
    const Case& c = GetParam();
    if (c.act == Act::MakeDataFolder)
        // A folder of the user's own, which the start makes when it is missing.
        qputenv("VEQ_DATA_DIR", QDir::home().filePath(QStringLiteral("dados-veq")).toLocal8Bit());
    if (c.act == Act::ReadForCopy || c.act == Act::WriteCopy)
        leaveACrashLog();
    ASSERT_FALSE(HasFailure());
    int failed = 0;
    bool startedAnyway = false;
    const QStringList told = runFailing(c, failed, startedAnyway);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(failed, 0) << "the act made no such call";
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    // Without its folder or its lock the program does not open; without its database it opens
    // with none, and each of its entries says so.
    if (c.act == Act::MakeDataFolder || c.act == Act::Lock) {
        EXPECT_FALSE(startedAnyway) << "the start went on";
    }
    if (c.act == Act::ReadDatabase || c.act == Act::ReadForCopy || c.act == Act::WriteCopy) {
        EXPECT_FALSE(common::state().dbform) << "the database was opened";
    }
    const QString& said = told.first();
    for (const QString& words : actWords(c.act))
        EXPECT_TRUE(said.contains(words))
            << said.toStdString() << "\n  lacks: " << words.toStdString();
    const CauseWords cause = wordsOf(c.error, c.act);
    for (const QString& words : cause.says)
        EXPECT_TRUE(said.contains(words))
            << said.toStdString() << "\n  lacks: " << words.toStdString();
    for (const QString& words : cause.never)
        EXPECT_FALSE(said.contains(words))
            << said.toStdString() << "\n  has: " << words.toStdString();
    // The words are the teller's for the call that failed, not a sentence of the act's own.
    if (const std::optional<win::FileFailure> failure = toldFailure(c)) {
        EXPECT_TRUE(said.contains(win::causeOf(*failure)))
            << said.toStdString()
            << "\n  lacks the cause: " << win::causeOf(*failure).toStdString();
        EXPECT_TRUE(said.contains(win::remedyOf(*failure)))
            << said.toStdString()
            << "\n  lacks the remedy: " << win::remedyOf(*failure).toStdString();
    }
    // Never the system's English, nor a number to note down.
    for (const char* foreign : {"Anote este", "Input/output", "No space", "Permission denied",
                                "Read-only", "quota exceeded", "disk I/O"})
        EXPECT_FALSE(said.contains(QLatin1String(foreign))) << said.toStdString();
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const Act act :
         {Act::MakeDataFolder, Act::WriteCopy, Act::Export, Act::Print, Act::Settings, Act::Lock})
        for (const int error : {EACCES, ENOSPC, EDQUOT, EROFS, EIO})
            cases.push_back({act, error});
    // A file grown past the size one file may have on its disk (room is left).
    for (const Act act : {Act::MakeDataFolder, Act::WriteCopy, Act::Export})
        cases.push_back({act, EFBIG});
    // A write of the database's log is refused for no permission of its own: the file is open.
    for (const int error : {ENOSPC, EDQUOT, EROFS, EIO})
        cases.push_back({Act::WriteDatabase, error});
    // A read is refused for a permission or by the device; room and the medium's protection
    // against writing do not stop a read.
    for (const Act act : {Act::ReadDatabase, Act::ReadForCopy})
        for (const int error : {EACCES, EIO})
            cases.push_back({act, error});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ByCause, EveryAct, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) { return nameOf(info.param); });

// The memorial of a statement with data in every section, printed to its PDF file on a disk that
// fails once some of its pages are written: the disk is told once, in the closing box, with every
// section as not printed (none is in a file), and the older file of that name stays as it was.
class PrintMidway : public EveryAct {};

TEST_P(PrintMidway, IsToldOnceAndStops) {
    const int error = GetParam().error;
    fillEverySection(StatementRows{folder.open().get(), 100, 5});
    const QString pdf = QDir(pdfFolder()).filePath(QStringLiteral("Memorial_VEQ_1000005.pdf"));
    const QByteArray older = "%PDF-1.4 o memorial de antes\n%%EOF\n";
    writeBytes(pdf, older);
    ASSERT_TRUE(start());
    auto& list = statementList();
    dialogs->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    int failed = 0;
    {
        // The work folder's token is written whole; the PDF file's pages are not.
        FailingCallsHere failing("write", error, pdfFolder() + QStringLiteral("/*"), 2);
        QTest::mouseClick(list.cmdImprm, Qt::LeftButton);
        settle();
        failed = failing.failed();
    }
    ASSERT_GT(failed, 0);
    QStringList told;
    for (size_t i = before + 1; i < dialogs->shown().size(); ++i)
        told << dialogs->shown()[i].prompt;
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
    const QString& said = told.first();
    const win::FileFailure failure{win::FileAct::Write, pdfFolder(), error};
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("Impressão não concluída.\r\nNão foi possível gravar o arquivo \"%1\": "
                       "%2.\r\n%3 e imprima de novo.")
            .arg(QDir::toNativeSeparators(pdf), win::causeOf(failure), win::remedyOf(failure))))
        << said.toStdString();
    QString notPrinted = QStringLiteral("Não foram impressas as seções:");
    for (const print::Section& section : print::sections())
        notPrinted += QStringLiteral("\r\n- ") + section.title;
    EXPECT_TRUE(said.endsWith(notPrinted)) << said.toStdString();
    EXPECT_EQ(bytesOf(pdf), older);
}

INSTANTIATE_TEST_SUITE_P(ByCause, PrintMidway,
                         ::testing::Values(Case{Act::Print, EIO}, Case{Act::Print, ENOSPC}),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
} // namespace veq::test
