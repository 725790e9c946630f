#include "FailingFileSystem.h"
#include "MimeReader.h"
#include "ScriptedDialogs.h"
#include "SmtpTestServer.h"
#include "StatementFixture.h"
#include "TestCertificates.h"
#include "export/Merger.h"
#include "export/ui/ExportPanel.h"
#include "export/ui/MailSettingsDialog.h"
#include "platform/win/Settings.h"
#include "export/ui/Receipt.h"
#include "platform/db/Database.h"
#include "platform/report/ReportError.h"
#include "platform/ui/WorkWindow.h"
#include "print/PrintOutput.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace veq::exporting;
using namespace veq::exporting::ui;
using veq::test::DialogScript;
using veq::test::FailingFileSystem;
using veq::test::MimeEntity;
using veq::test::SmtpTestServer;
using veq::test::StatementFixture;

namespace {

const QString kPasswordPrompt = QStringLiteral("Senha do e-mail posto@example.com:");
const QString kMailbox = QStringLiteral("veq@agencia.example.gov.br");
constexpr int kQuestionStyle = veq::ui::YesNo | veq::ui::Question; // 36

class RecordingReceipt : public ReceiptPrinter {
public:
    ReceiptOutput print(veq::db::Database&, const ReceiptRun& run) override {
        runs.push_back(run);
        if (fails)
            throw veq::report::ReportError(veq::report::kOutputFailed,
                                           QStringLiteral("A impressão falhou: a impressora "
                                                          "recusou o trabalho."));
        return {};
    }
    std::vector<ReceiptRun> runs;
    bool fails = false;
};

// A statement as a window hands it to the dispatch: chosen by its key, its row read.
veq::common::ChosenStatement chosen(int nmuncp, int nseqnc) {
    return veq::common::ChosenStatement({nmuncp, nseqnc}, {});
}

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VEQ_SMTP_SERVER", "127.0.0.1");
        qputenv("VEQ_SMTP_PORT", QByteArray::number(server.port()));
        qputenv("VEQ_SMTP_SENDER", "posto@example.com");
        qputenv("VEQ_SMTP_USER", "posto@example.com");
        qputenv("VEQ_AGENCY_MAILBOX", kMailbox.toUtf8());
        bar.setRange(0, 41);
        bar.setValue(0); // as the export button leaves it
        panel.folder = f.folder();
        panel.pBar1 = &bar;
        panel.hidePanel = [this] { ++panelHidden; };
        panel.dbform = &f.db();
        panel.receipt = &receipt;
        panel.escolhida = chosen(100, 5);
    }
    void TearDown() override {
        for (const char* key : {"VEQ_SMTP_SERVER", "VEQ_SMTP_PORT", "VEQ_SMTP_SENDER",
                                "VEQ_SMTP_USER", "VEQ_AGENCY_MAILBOX", "VEQ_SMTP_CA_FILE"})
            qunsetenv(key);
    }

    void setPurpose(const QVariant& imovmn) {
        f.db().execute(QStringLiteral("DELETE FROM TB_VEQpMOVMN"));
        if (imovmn.isValid())
            f.db().execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN) VALUES (?)"),
                           {veq::db::Param::fromVariant(imovmn)});
    }
    ExportRun exported(const QVariant& status = 1) {
        f.insertStatement(100, 5, status);
        f.db().execute(
            QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO SÃO JOSÉ ' WHERE NSEQNC = 5"));
        f.insertRow(QStringLiteral("SUGESTOES"), 100, 5);
        const ExportOutcome outcome = exportStatement({100, 5}, f.folder());
        EXPECT_TRUE(outcome.ok()) << outcome.message.toStdString();
        return outcome.run;
    }
    QString submissionPath() const {
        return f.outPath(submissionFileName(StatementFixture::cnpj()));
    }
    // The export's closing question: it names the submission file and its folder.
    QString question(bool firstSending) const {
        return QStringLiteral("Exportação Concluída.\r\nO arquivo de envio %1 foi gravado na "
                              "pasta\r\n%2\r\n\r\n%3 por e-mail?")
            .arg(submissionFileName(StatementFixture::cnpj()),
                 QDir::toNativeSeparators(QFileInfo(submissionPath()).absolutePath()),
                 firstSending ? QStringLiteral("Enviar") : QStringLiteral("Reenviar"));
    }

    SmtpTestServer server;
    StatementFixture f;
    QProgressBar bar;
    ExportPanel panel;
    RecordingReceipt receipt;
    int panelHidden = 0;
};

struct PurposeCase {
    const char* what;
    QVariant imovmn;       // invalid: the purpose table is empty
    QVariant statusBefore; // after the export (which raises 0 and 1 to 2)
    bool firstSending; // the closing question offers a first sending
    QString subject;
    QString textStart;
    int statusAfter;
    bool receipt;
};

void PrintTo(const PurposeCase& c, std::ostream* os) {
    *os << c.what;
}

class DispatchPurpose : public Dispatch, public ::testing::WithParamInterface<PurposeCase> {};

TEST_P(DispatchPurpose, SendsTheSubmissionWithItsSubjectAndTextAndRaisesTheStatus) {
    const PurposeCase& c = GetParam();
    setPurpose(c.imovmn);
    const ExportRun run = exported(c.statusBefore);

    DialogScript script;
    script->expectMessage(question(c.firstSending), veq::ui::Yes, kQuestionStyle, QStringLiteral("VEQ"));
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"), QStringLiteral("VEQ"));
    ReunirArquivos(run, panel);
    const QByteArray submission = [&] {
        QFile file(submissionPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();

    ASSERT_EQ(server.messages().size(), 1u);
    const veq::test::ReceivedMail mail = server.messages().front();
    ASSERT_EQ(mail.recipients.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(mail.recipients.front()).contains(kMailbox));
    const MimeEntity message = MimeEntity::parse(mail.data);
    EXPECT_EQ(veq::test::decodeHeaderText(message.header("Subject")), c.subject);
    const QList<MimeEntity> parts = message.parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].text(),
              c.textStart + QStringLiteral("POSTO SÃO JOSÉ  CNPJ- 12.345.678/0001-95.\r\r"));
    EXPECT_TRUE(parts[1].decodedBody() == submission);
    EXPECT_TRUE(submission.startsWith("[EMPRS]\r\n100\xAC"));

    EXPECT_EQ(f.status(100, 5), c.statusAfter);
    ASSERT_EQ(receipt.runs.size(), c.receipt ? 1u : 0u);
    if (c.receipt) {
        EXPECT_EQ(receipt.runs[0].key.NSEQNC, 5);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                        .match(receipt.runs[0].datahora)
                        .hasMatch());
        EXPECT_EQ(receipt.runs[0].tiporel.has_value(), c.statusAfter == 4);
    }
    EXPECT_EQ(panelHidden, 1);
    // The merge ends the export: the bar is full.
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_TRUE(script->shown().at(1).masked);
}

const QString kFirst = QStringLiteral(" de Vurez do Empreendimento: ");
const QString kAltered = QStringLiteral(" ALTERADO de Vurez do Empreendimento: ");

const PurposeCase kPurposes[] = {
    {"registration_first_sending", QStringLiteral("C"), 2, true, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, true},
    {"operating_licence_resending", QStringLiteral("LF"), 3, false,
     QStringLiteral("VEQ-Rarevo (LF) (Atualização)"),
     QStringLiteral("Em anexo, o VEQ da Licença de Funcionamento") + kAltered, 4, false},
    {"registration_resending", QStringLiteral("C"), 3, false,
     QStringLiteral("VEQ-Rarevo  (Atualização)"), QStringLiteral("Em anexo, o Cadastro") + kAltered,
     4, true},
    {"no_purpose_recorded", QVariant(), 1, true, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, true},
    {"lower_case_code", QStringLiteral("lf"), 2, true, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, false},
    {"preliminary_licence", QStringLiteral("LP"), 0, true, QStringLiteral("VEQ-Rarevo (LP)"),
     QStringLiteral("Em anexo, o VEQ da Licença Prévia") + kFirst, 3, false},
    {"installation_licence", QStringLiteral("LI"), 2, true, QStringLiteral("VEQ-Rarevo (LI)"),
     QStringLiteral("Em anexo, o VEQ da Licença de Instalação") + kFirst, 3, false},
    {"preliminary_and_installation_already_resent", QStringLiteral("LP/LI"), 4, false,
     QStringLiteral("VEQ-Rarevo (LP/LI) (Atualização)"),
     QStringLiteral("Em anexo, o VEQ da Licença Prévia e de Instalação") + kAltered, 4, false},
    {"null_purpose_code", QVariant::fromValue(nullptr), 2, true, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, false},
    {"null_status_is_a_resending", QStringLiteral("LF"), QVariant(), false,
     QStringLiteral("VEQ-Rarevo (LF) (Atualização)"),
     QStringLiteral("Em anexo, o VEQ da Licença de Funcionamento") + kAltered, 4, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DispatchPurpose, ::testing::ValuesIn(kPurposes),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Dispatch, ASecondSendingOfTheSameStatementIsAResending) {
    setPurpose(QStringLiteral("LF"));
    f.insertStatement(100, 5, 1);
    {
        DialogScript script;
        script->expectMessage(question(true), veq::ui::Yes);
        script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
        EXPECT_FALSE(exportAndDispatch({100, 5}, panel));
    }
    EXPECT_EQ(f.status(100, 5), 3);
    bar.setValue(0);
    {
        DialogScript script;
        script->expectMessage(question(false), veq::ui::Yes);
        script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
        EXPECT_FALSE(exportAndDispatch({100, 5}, panel));
    }
    EXPECT_EQ(f.status(100, 5), 4);
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(veq::test::decodeHeaderText(MimeEntity::parse(messages[1].data).header("Subject")),
              QStringLiteral("VEQ-Rarevo (LF) (Atualização)"));
    EXPECT_EQ(f.filesInFolder(), QStringList{submissionFileName(StatementFixture::cnpj())});
}

TEST_F(Dispatch, WithoutAPrinterTheReceiptGoesToAPdfFileThatABoxNames) {
    QTemporaryDir pdfDir;
    qputenv("VEQ_PDF_OUTPUT_DIR", pdfDir.path().toUtf8());
    veq::print::setPrinterProbe([] { return false; });
    panel.receipt = nullptr;
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    const QString pdf = QDir(pdfDir.path()).filePath(QStringLiteral("Protocolo_VEQ_1000005.pdf"));
    {
        DialogScript script;
        script->expectMessage(question(true), veq::ui::Yes);
        script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
        script->expectMessage(
            QStringLiteral("Não há impressora instalada neste computador, por isso o protocolo "
                           "foi gravado em PDF no arquivo\r\n") +
                pdf +
                QStringLiteral("\r\n\r\nAbra o arquivo para conferi-lo; para imprimir no "
                               "papel, instale uma impressora e imprima de novo."),
            veq::ui::Ok, veq::ui::OkOnly | veq::ui::Information, QStringLiteral("VEQ"));
        ReunirArquivos(run, panel);
    }
    veq::print::setPrinterProbe(nullptr);
    qunsetenv("VEQ_PDF_OUTPUT_DIR");
    EXPECT_EQ(f.status(100, 5), 3);
    EXPECT_EQ(QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
              QStringList{QStringLiteral("Protocolo_VEQ_1000005.pdf")});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

struct FailingReceiptCase {
    const char* what;
    QVariant statusBefore;
    int statusAfter;
};

void PrintTo(const FailingReceiptCase& c, std::ostream* os) {
    *os << c.what;
}

class DispatchFailingReceipt : public Dispatch,
                               public ::testing::WithParamInterface<FailingReceiptCase> {};

TEST_P(DispatchFailingReceipt, IsReportedAndTheSentStatusStays) {
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(GetParam().statusBefore);
    receipt.fails = true;
    {
        DialogScript script;
        script->expectMessageContaining(QStringLiteral("Exportação Concluída."), veq::ui::Yes);
        script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
        script->expectMessage(
            QStringLiteral("O VEQ foi enviado por e-mail, mas não foi possível imprimir o "
                           "protocolo de envio.\r\n\r\nA impressão falhou: a impressora recusou "
                           "o trabalho.\r\n\r\nPara imprimi-lo, selecione o VEQ na lista de "
                           "declarações e clique em Imprimir."),
            veq::ui::Ok, veq::ui::OkOnly | veq::ui::Exclamation, QStringLiteral("VEQ"));
        ReunirArquivos(run, panel);
    }
    EXPECT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(f.status(100, 5), GetParam().statusAfter);
    EXPECT_EQ(panelHidden, 1);

    // The list's Imprimir offers the receipt of that sending again.
    receipt.fails = false;
    receipt.runs.clear();
    {
        DialogScript script;
        script->expectMessageContaining(QStringLiteral("Deseja imprimir o protocolo de envio?"),
                                        veq::ui::Yes, veq::ui::YesNoCancel | veq::ui::Question);
        EXPECT_TRUE(offerReceiptReprint(f.db(), chosen(100, 5), {}, receipt));
    }
    ASSERT_EQ(receipt.runs.size(), 1u);
    const std::optional<ReceiptRun> kept = keptReceipt(f.db(), {100, 5});
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(receipt.runs[0].datahora, kept->datahora);
    EXPECT_EQ(receipt.runs[0].tiporel.has_value(), GetParam().statusAfter == 4);
}

INSTANTIATE_TEST_SUITE_P(Sendings, DispatchFailingReceipt,
                         ::testing::Values(FailingReceiptCase{"first_sending", 1, 3},
                                           FailingReceiptCase{"resending", 3, 4}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Dispatch, TheListOffersAKeptReceiptOnlyForTheStatementItWasSentFor) {
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    {
        DialogScript script;
        script->expectMessage(question(true), veq::ui::Yes);
        script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
        ReunirArquivos(run, panel);
    }
    receipt.runs.clear();
    {
        DialogScript script; // No: the statement itself is to be printed
        script->expectMessageContaining(QStringLiteral("Deseja imprimir o protocolo de envio?"),
                                        veq::ui::No);
        EXPECT_FALSE(offerReceiptReprint(f.db(), chosen(100, 5), {}, receipt));
        script->expectMessageContaining(QStringLiteral("Deseja imprimir o protocolo de envio?"),
                                        veq::ui::Cancel);
        EXPECT_TRUE(offerReceiptReprint(f.db(), chosen(100, 5), {}, receipt));
    }
    EXPECT_TRUE(receipt.runs.empty());

    // Another establishment under the same code does not inherit the receipt.
    f.db().execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'OUTRO POSTO' WHERE NSEQNC = 5"));
    DialogScript none;
    EXPECT_FALSE(offerReceiptReprint(f.db(), chosen(100, 5), {}, receipt));
    EXPECT_FALSE(offerReceiptReprint(f.db(), chosen(100, 6), {}, receipt));
}

TEST_F(Dispatch, AnsweringNoKeepsTheSubmissionFileAndTheStatus) {
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::No, kQuestionStyle, QStringLiteral("VEQ"));
    ReunirArquivos(run, panel);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_EQ(panelHidden, 0);
    EXPECT_EQ(f.filesInFolder(), QStringList{submissionFileName(StatementFixture::cnpj())});
    EXPECT_TRUE(receipt.runs.empty());
}

TEST_F(Dispatch, ARefusedSignOnLeavesTheStatusAsItWas) {
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("errada"));
    script->expectMessageContaining(
        QStringLiteral("\r\n\r\nDurante a emissão ocorreu um erro com o seguinte código:  32003"),
        veq::ui::Ok, veq::ui::OkOnly);
    ReunirArquivos(run, panel);
    // What happened and what to do first, the mail system's number after it.
    EXPECT_TRUE(script->shown().back().prompt.startsWith(
        QStringLiteral("O servidor de e-mail 127.0.0.1:%1 recusou o usuário posto@example.com ou "
                       "a senha")
            .arg(server.port())))
        << script->shown().back().prompt.toStdString();
    EXPECT_TRUE(script->shown().back().prompt.endsWith(QStringLiteral("32003")));
    EXPECT_EQ(server.authAttempts().size(), 1);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_EQ(panelHidden, 1);
    EXPECT_TRUE(receipt.runs.empty());
}

// Runs `answer` on the e-mail settings dialog once the sending shows it; false when it never
// showed.
class MailSetupAnswer {
public:
    explicit MailSetupAnswer(std::function<void(MailSettingsDialog&)> answer)
        : answer_(std::move(answer)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<MailSettingsDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll_.stop();
            seen = true;
            answer_(*dialog);
        });
        poll_.start();
    }
    bool seen = false;

private:
    std::function<void(MailSettingsDialog&)> answer_;
    QTimer poll_;
};

// The settings the sending writes go to a file of the test's own.
class DispatchSetup : public Dispatch {
protected:
    void SetUp() override {
        Dispatch::SetUp();
        qputenv("VEQ_SETTINGS_FILE", settingsFile().toLocal8Bit());
        qunsetenv("VEQ_SMTP_SERVER");
        qunsetenv("VEQ_SMTP_SENDER");
    }
    void TearDown() override {
        qunsetenv("VEQ_SETTINGS_FILE");
        Dispatch::TearDown();
    }
    QString settingsFile() const { return QDir(settingsDir.path()).filePath(u"veq.ini"_s); }
    QString settingsText() const {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir settingsDir;
};

TEST_F(DispatchSetup, AMissingSenderIsAskedForKeptInTheSettingsFileAndTheMailGoes) {
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    QString refusal;
    MailSetupAnswer answer([&](MailSettingsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configuração do e-mail"));
        // A small form of one size: nothing to maximise.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        // What is set up already shows (the server's default among it); the first empty field
        // has the focus.
        EXPECT_EQ(dialog.txtServidor->text(),
                  veq::win::Settings::defaultValue(veq::win::SettingKey::SmtpServer));
        EXPECT_EQ(dialog.txtCaixaOrgao->text(), kMailbox);
        EXPECT_EQ(dialog.txtPorta->text(), QString::number(server.port()));
        EXPECT_EQ(dialog.focusWidget(), dialog.txtRemetente);
        // Enter without the sender: refused with a word, the dialog stays.
        QTest::keyClick(dialog.txtRemetente, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        refusal = dialog.lblAviso->text();
        EXPECT_EQ(dialog.focusWidget(), dialog.txtRemetente);
        QTest::keyClicks(dialog.txtRemetente, QStringLiteral("posto@example.com"));
        // The operator's own server in place of the default one.
        QTest::keyClick(dialog.txtServidor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.txtServidor, QStringLiteral("127.0.0.1"));
        QTest::keyClick(dialog.txtServidor, Qt::Key_Return);
    });
    ReunirArquivos(run, panel);
    ASSERT_TRUE(answer.seen);
    EXPECT_EQ(refusal, QStringLiteral("Informe o e-mail do posto, por exemplo posto@provedor.com.br."));
    EXPECT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(f.status(100, 5), 3);
    const QString kept = settingsText();
    EXPECT_TRUE(kept.contains(u"SMTP_SERVER=127.0.0.1"_s)) << kept.toStdString();
    EXPECT_TRUE(kept.contains(u"SMTP_SENDER=posto@example.com"_s)) << kept.toStdString();
    EXPECT_FALSE(kept.contains(u"S3nha"_s)) << kept.toStdString();
}

TEST_F(DispatchSetup, EscOnTheSettingsDialogSendsNothingAndKeepsNothing) {
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    MailSetupAnswer answer([](MailSettingsDialog& dialog) {
        QTest::keyClicks(dialog.txtServidor, QStringLiteral("smtp.example.com"));
        QTest::keyClick(dialog.txtServidor, Qt::Key_Escape);
    });
    ReunirArquivos(run, panel); // no password box, no message box
    EXPECT_TRUE(answer.seen);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// A setting that is there but wrong is named in words, with the file to change and its line,
// and the mail system's number comes last.
TEST_F(DispatchSetup, AWrongSettingNamesTheSettingsFileAndTheSettingAndTheCodeComesAfter) {
    qputenv("VEQ_SMTP_SERVER", "127.0.0.1");
    qputenv("VEQ_SMTP_SENDER", "posto@example.com");
    qputenv("VEQ_AGENCY_MAILBOX", "veq");
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    script->expectMessage(
        QStringLiteral("O endereço da caixa postal do órgão ambiental \"veq\" não é válido. "
                       "Corrija-o no arquivo de configurações do programa %1 (linha "
                       "AGENCY_MAILBOX=).\r\n\r\nDurante a emissão ocorreu um erro com o "
                       "seguinte código:  32003")
            .arg(QDir::toNativeSeparators(settingsFile())),
        veq::ui::Ok, veq::ui::OkOnly);
    ReunirArquivos(run, panel);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(f.status(100, 5), 2);
}

TEST_F(Dispatch, ACancelledPasswordBoxEndsQuietlyAndChangesNothing) {
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QString());
    ReunirArquivos(run, panel); // no box follows
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_EQ(panelHidden, 0);
    EXPECT_TRUE(receipt.runs.empty());
}

TEST_F(Dispatch, WithoutAUserNoPasswordIsAskedAndNoLoginSent) {
    SmtpTestServer::Behaviour open;
    open.requireAuth = false;
    SmtpTestServer openServer(open);
    qputenv("VEQ_SMTP_PORT", QByteArray::number(openServer.port()));
    qunsetenv("VEQ_SMTP_USER");
    setPurpose(QStringLiteral("LF"));
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes); // and no password box
    ReunirArquivos(run, panel);
    EXPECT_EQ(openServer.messages().size(), 1u);
    EXPECT_TRUE(openServer.authAttempts().isEmpty());
    EXPECT_FALSE(openServer.commands().contains("AUTH"));
    EXPECT_EQ(openServer.connections(), 1);
    EXPECT_EQ(f.status(100, 5), 3);
}

// Clicks the Cancelar of the sending window once the server has fallen silent, however long the
// machine took to get there; `clicked` starts when the click is made. The watch ends with the
// timer returned.
std::unique_ptr<QTimer> clickCancelarOnceStalled(const SmtpTestServer& server,
                                                 QElapsedTimer* clicked) {
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, [poll = poll.get(), clicked, &server] {
        if (server.stalls() == 0)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != veq::ui::kWorkWindowName || !w->isVisible())
                continue;
            for (QPushButton* b : w->findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("Cancelar")) {
                    clicked->start();
                    QTest::mouseClick(b, Qt::LeftButton);
                    poll->stop();
                    return;
                }
            }
        }
    });
    poll->start(20);
    return poll;
}

TEST_F(Dispatch, CancelarEndsASendingStalledByTheServerWithinASecond) {
    SmtpTestServer::Behaviour stalling;
    stalling.stallOn = "MAIL"; // logged in, then silence
    SmtpTestServer stalledServer(stalling);
    qputenv("VEQ_SMTP_PORT", QByteArray::number(stalledServer.port()));
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    QElapsedTimer sinceCancelar;
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    const auto watch = clickCancelarOnceStalled(stalledServer, &sinceCancelar);
    ReunirArquivos(run, panel); // no box after Cancelar
    ASSERT_TRUE(sinceCancelar.isValid()) << "the sending window was never shown";
    EXPECT_LT(sinceCancelar.elapsed(), 1000);
    EXPECT_EQ(stalledServer.authAttempts().size(), 1);
    EXPECT_TRUE(stalledServer.messages().empty());
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_TRUE(receipt.runs.empty());
    EXPECT_EQ(panelHidden, 1);
}

struct TlsDispatchCase {
    const char* what;
    veq::test::CertificateFiles (veq::test::TestCertificates::*certificate)() const;
    QString refusal; // empty: sent
};

void PrintTo(const TlsDispatchCase& c, std::ostream* os) {
    *os << c.what;
}

class DispatchOverTls : public Dispatch, public ::testing::WithParamInterface<TlsDispatchCase> {};

TEST_P(DispatchOverTls, TheAgencysOwnAuthorityIsTrustedThroughTheCaFileSetting) {
    QTemporaryDir folder;
    const veq::test::TestCertificates certificates(folder.path());
    SmtpTestServer::Behaviour secure;
    secure.tls = SmtpTestServer::Tls::StartTls;
    secure.certificate = (certificates.*GetParam().certificate)();
    SmtpTestServer tlsServer(secure);
    qputenv("VEQ_SMTP_SERVER", "localhost");
    qputenv("VEQ_SMTP_PORT", QByteArray::number(tlsServer.port()));
    qputenv("VEQ_SMTP_CA_FILE", certificates.authority().toLocal8Bit());
    setPurpose(QStringLiteral("LF"));
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    if (!GetParam().refusal.isEmpty())
        script->expectMessageContaining(
            QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código:  32003"));
    ReunirArquivos(run, panel);

    if (GetParam().refusal.isEmpty()) {
        ASSERT_EQ(tlsServer.messages().size(), 1u);
        const QList<MimeEntity> parts = MimeEntity::parse(tlsServer.messages()[0].data).parts();
        ASSERT_EQ(parts.size(), 2);
        QFile submission(submissionPath());
        ASSERT_TRUE(submission.open(QIODevice::ReadOnly));
        EXPECT_TRUE(parts[1].decodedBody() == submission.readAll());
        EXPECT_EQ(f.status(100, 5), 3);
        return;
    }
    const QString shown = script->shown().back().prompt;
    EXPECT_TRUE(shown.contains(QStringLiteral("conexão segura"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(GetParam().refusal)) << shown.toStdString();
    EXPECT_TRUE(tlsServer.authAttempts().isEmpty());
    EXPECT_TRUE(tlsServer.messages().empty());
    EXPECT_EQ(f.status(100, 5), 2);
}

INSTANTIATE_TEST_SUITE_P(Certificates, DispatchOverTls,
                         ::testing::Values(TlsDispatchCase{"issued_by_the_configured_authority",
                                                           &veq::test::TestCertificates::trusted,
                                                           {}},
                                           TlsDispatchCase{"self_signed",
                                                           &veq::test::TestCertificates::selfSigned,
                                                           QStringLiteral("autoassinado")}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Dispatch, AFailedSendLeavesTheStatusAsItWas) {
    SmtpTestServer::Behaviour refusing;
    refusing.refuseRecipient = true;
    SmtpTestServer refusingServer(refusing);
    qputenv("VEQ_SMTP_PORT", QByteArray::number(refusingServer.port()));
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    script->expectMessageContaining(QStringLiteral("Um erro ocorreu durante a emissão:  32014"),
                                    veq::ui::Ok, veq::ui::OkOnly);
    ReunirArquivos(run, panel);
    EXPECT_TRUE(script->shown().back().prompt.contains(
        QStringLiteral("recusou o destinatário veq@agencia.example.gov.br")))
        << script->shown().back().prompt.toStdString();
    EXPECT_TRUE(refusingServer.messages().empty());
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_GE(panelHidden, 1);
    EXPECT_TRUE(receipt.runs.empty());
}

TEST_F(Dispatch, AStatusThatCannotBeRecordedAfterTheSendIsReportedAndTheMailNotSentAgain) {
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    f.db().executeScript(QStringLiteral(
        "CREATE TRIGGER no_sent_status BEFORE UPDATE OF CSITU ON EMPRS WHEN NEW.CSITU >= 3 "
        "BEGIN SELECT RAISE(ABORT, 'status locked'); END;"));
    DialogScript script;
    script->expectMessage(question(true), veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    script->expectMessageContaining(QStringLiteral("O VEQ foi enviado por e-mail, mas a situação "
                                                   "dele não foi registrada como enviada: "));
    ReunirArquivos(run, panel);
    EXPECT_TRUE(script->shown().back().prompt.contains(
        QStringLiteral("Não é necessário enviá-lo novamente.")));
    EXPECT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_EQ(receipt.runs.size(), 1u);
    EXPECT_EQ(panelHidden, 1);
}

struct MergeFailureCase {
    const char* what;
    FailingFileSystem::At at;
    int error;
    QString cause; // the start of the message; the folder follows
};

// The medium fails while the submission file is being written: nothing is asked or sent, the
// statement is not marked exported, and the older submission file is kept and said to be.
TEST_F(Dispatch, AMergeThatFailsKeepsTheOlderSubmissionFileAndTellsWhy) {
    const MergeFailureCase cases[] = {
        {"device fails", FailingFileSystem::At::Write, EIO,
         QStringLiteral("Não foi possível gravar na pasta \"")},
        {"medium full", FailingFileSystem::At::Write, ENOSPC,
         QStringLiteral("Não foi possível gravar na pasta \"")},
        {"flush fails", FailingFileSystem::At::Flush, EIO,
         QStringLiteral("Não foi possível gravar na pasta \"")},
    };
    const QByteArray older = "[EMPRS]\r\nENVIO ANTERIOR\r\n";
    exported(1);
    for (const MergeFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        f.write(submissionFileName(StatementFixture::cnpj()), older);
        const ExportRun run = exportStatement({100, 5}, f.folder()).run;
        FailingFileSystem failing(c.at, 1, c.error);
        panel.fileSystem = &failing;
        panelHidden = 0;
        DialogScript script;
        script->expectMessageContaining(c.cause + QDir::toNativeSeparators(f.folder()), veq::ui::Ok,
                                        veq::ui::OkOnly | veq::ui::Critical, QStringLiteral("VEQ"));
        ReunirArquivos(run, panel);
        const QString shown = script->shown().back().prompt;
        EXPECT_TRUE(shown.contains(QStringLiteral("exporte novamente"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("O arquivo de envio anterior, \"%1\", foi "
                                                  "mantido sem alteração.")
                                       .arg(QDir::toNativeSeparators(submissionPath()))))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("código"))) << shown.toStdString();
        EXPECT_EQ(panelHidden, 1);
        EXPECT_EQ(f.read(submissionFileName(StatementFixture::cnpj())), older);
        EXPECT_EQ(f.filesInFolder(), QStringList{submissionFileName(StatementFixture::cnpj())});
        EXPECT_EQ(f.status(100, 5), 1);
        EXPECT_TRUE(server.messages().empty());
    }
}

// The new submission file has its name but the medium does not confirm the folder: the box says
// the file is in place and what to do, nothing is undone, and the dispatch goes on.
TEST_F(Dispatch, AFolderTheMediumDoesNotConfirmIsToldAndTheNewFileKept) {
    const ExportRun run = exported(1);
    FailingFileSystem failing(FailingFileSystem::At::FolderFlush, 1, EIO);
    panel.fileSystem = &failing;
    DialogScript script;
    script->expectMessage(
        QStringLiteral(
            "O novo arquivo de envio \"%1\" já está na pasta, mas o disco não confirmou "
            "a gravação da pasta \"%2\" (erro de gravação na unidade (falha do "
            "dispositivo ou da mídia)): se o computador for desligado agora, ele pode se "
            "perder.\r\nVerifique o disco (ou a unidade) dessa pasta e não retire o disco (ou "
            "pendrive) sem antes ejetá-lo pelo sistema; se depois o arquivo não estiver lá, "
            "exporte o VEQ de novo.")
            .arg(QDir::toNativeSeparators(submissionPath()), QDir::toNativeSeparators(f.folder())),
        veq::ui::Ok, veq::ui::OkOnly | veq::ui::Exclamation, QStringLiteral("VEQ"));
    script->expectMessage(question(true), veq::ui::No, kQuestionStyle, QStringLiteral("VEQ"));
    ReunirArquivos(run, panel);
    EXPECT_TRUE(script->allShown());
    EXPECT_EQ(failing.folderFlushes, 1);
    EXPECT_EQ(f.filesInFolder(), QStringList{submissionFileName(StatementFixture::cnpj())});
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(Dispatch, AFailedExportIsNeitherMergedNorMailedNorMarked) {
    f.insertStatement(100, 5, 1);
    FailingFileSystem protectedMedium(FailingFileSystem::At::Create, 2, EROFS);
    panel.fileSystem = &protectedMedium;
    DialogScript script;
    script->expectMessageContaining(QStringLiteral("está numa unidade protegida contra gravação"),
                                    veq::ui::Ok, veq::ui::OkOnly | veq::ui::Critical,
                                    QStringLiteral("VEQ"));
    EXPECT_TRUE(exportAndDispatch({100, 5}, panel));
    EXPECT_FALSE(QFile::exists(submissionPath()));
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(f.status(100, 5), 1);
}

TEST_F(Dispatch, TheBarFollowsTheTablesAndTheMerge) {
    f.insertStatement(100, 5, 1);
    DialogScript script;
    script->expectMessage(question(true), veq::ui::No);
    EXPECT_FALSE(exportAndDispatch({100, 5}, panel));
    // Full behind the closing question: the export has ended.
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_EQ(f.status(100, 5), 2);
}

} // namespace
