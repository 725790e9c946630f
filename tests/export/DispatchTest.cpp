#include "FailingFileSystem.h"
#include "MimeReader.h"
#include "ScriptedDialogs.h"
#include "SmtpTestServer.h"
#include "StatementFixture.h"
#include "export/Merger.h"
#include "export/ui/ExportPanel.h"
#include "export/ui/Receipt.h"
#include "platform/db/Database.h"
#include "print/PrintOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace veq::exporting;
using namespace veq::exporting::ui;
using veq::test::DialogScript;
using veq::test::FailingFileSystem;
using veq::test::MimeEntity;
using veq::test::SmtpTestServer;
using veq::test::StatementFixture;

namespace {

const QString kQuestion = QStringLiteral("Exportação Concluída. Enviar por e-mail?");
const QString kQuestionAgain = QStringLiteral("Exportação Concluída. Reenviar por e-mail?");
const QString kPasswordPrompt = QStringLiteral("Senha do e-mail posto@example.com:");
const QString kMailbox = QStringLiteral("veq@agencia.example.gov.br");
constexpr int kQuestionStyle = veq::ui::YesNo | veq::ui::Question; // 36

class RecordingReceipt : public ReceiptPrinter {
public:
    void print(veq::db::Database&, const ReceiptRun& run) override { runs.push_back(run); }
    std::vector<ReceiptRun> runs;
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VEQ_SMTP_SERVER", "127.0.0.1");
        qputenv("VEQ_SMTP_PORT", QByteArray::number(server.port()));
        qputenv("VEQ_SMTP_SENDER", "posto@example.com");
        qputenv("VEQ_AGENCY_MAILBOX", kMailbox.toUtf8());
        bar.setRange(0, 41);
        bar.setValue(0); // as the export button leaves it
        panel.folder = f.folder();
        panel.pBar1 = &bar;
        panel.hidePanel = [this] { ++panelHidden; };
        panel.dbform = &f.db();
        panel.receipt = &receipt;
    }
    void TearDown() override {
        for (const char* key :
             {"VEQ_SMTP_SERVER", "VEQ_SMTP_PORT", "VEQ_SMTP_SENDER", "VEQ_AGENCY_MAILBOX"})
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
    QString question;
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
    script->expectMessage(c.question, veq::ui::Yes, kQuestionStyle, QStringLiteral("VEQ"));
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
        EXPECT_EQ(receipt.runs[0].key.nseqnc, 5);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                        .match(receipt.runs[0].datahora)
                        .hasMatch());
        EXPECT_EQ(receipt.runs[0].tiporel.has_value(), c.statusAfter == 4);
    }
    EXPECT_EQ(panelHidden, 1);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_TRUE(script->shown().at(1).masked);
}

const QString kFirst = QStringLiteral(" de Vurez do Empreendimento: ");
const QString kAltered = QStringLiteral(" ALTERADO de Vurez do Empreendimento: ");

const PurposeCase kPurposes[] = {
    {"registration_first_sending", QStringLiteral("C"), 2, kQuestion, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, true},
    {"operating_licence_resending", QStringLiteral("LF"), 3, kQuestionAgain,
     QStringLiteral("VEQ-Rarevo (LF) (Atualização)"),
     QStringLiteral("Em anexo, o VEQ da Licença de Funcionamento") + kAltered, 4, false},
    {"registration_resending", QStringLiteral("C"), 3, kQuestionAgain,
     QStringLiteral("VEQ-Rarevo  (Atualização)"), QStringLiteral("Em anexo, o Cadastro") + kAltered,
     4, true},
    {"no_purpose_recorded", QVariant(), 1, kQuestion, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, true},
    {"lower_case_code", QStringLiteral("lf"), 2, kQuestion, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, false},
    {"preliminary_licence", QStringLiteral("LP"), 0, kQuestion, QStringLiteral("VEQ-Rarevo (LP)"),
     QStringLiteral("Em anexo, o VEQ da Licença Prévia") + kFirst, 3, false},
    {"installation_licence", QStringLiteral("LI"), 2, kQuestion, QStringLiteral("VEQ-Rarevo (LI)"),
     QStringLiteral("Em anexo, o VEQ da Licença de Instalação") + kFirst, 3, false},
    {"preliminary_and_installation_already_resent", QStringLiteral("LP/LI"), 4, kQuestionAgain,
     QStringLiteral("VEQ-Rarevo (LP/LI) (Atualização)"),
     QStringLiteral("Em anexo, o VEQ da Licença Prévia e de Instalação") + kAltered, 4, false},
    {"null_purpose_code", QVariant::fromValue(nullptr), 2, kQuestion, QStringLiteral("VEQ-Rarevo "),
     QStringLiteral("Em anexo, o Cadastro") + kFirst, 3, false},
    {"null_status_is_a_resending", QStringLiteral("LF"), QVariant(), kQuestionAgain,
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
        script->expectMessage(kQuestion, veq::ui::Yes);
        script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
        EXPECT_FALSE(exportAndDispatch({100, 5}, panel));
    }
    EXPECT_EQ(f.status(100, 5), 3);
    bar.setValue(0);
    {
        DialogScript script;
        script->expectMessage(kQuestionAgain, veq::ui::Yes);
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

TEST_F(Dispatch, TheReceiptOfARegistrationIsPrintedFromItsTemplate) {
    QTemporaryDir pdfDir;
    qputenv("VEQ_PDF_OUTPUT_DIR", pdfDir.path().toUtf8());
    veq::print::setPrinterProbe([] { return false; });
    panel.receipt = nullptr;
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    {
        DialogScript script;
        script->expectMessage(kQuestion, veq::ui::Yes);
        script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
        ReunirArquivos(run, panel);
    }
    veq::print::setPrinterProbe(nullptr);
    qunsetenv("VEQ_PDF_OUTPUT_DIR");
    EXPECT_EQ(f.status(100, 5), 3);
    const QStringList pdfs = QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.front().contains(QStringLiteral("1000005")));
    EXPECT_GT(QFileInfo(QDir(pdfDir.path()).filePath(pdfs.front())).size(), 0);
}

TEST_F(Dispatch, AnsweringNoKeepsTheSubmissionFileAndTheStatus) {
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(kQuestion, veq::ui::No, kQuestionStyle, QStringLiteral("VEQ"));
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
    script->expectMessage(kQuestion, veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("errada"));
    script->expectMessage(
        QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código:  32003"),
        veq::ui::Ok, veq::ui::OkOnly);
    ReunirArquivos(run, panel);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_EQ(panelHidden, 1);
    EXPECT_TRUE(receipt.runs.empty());
}

TEST_F(Dispatch, ACancelledPasswordSendsNothing) {
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(kQuestion, veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QString());
    script->expectMessage(
        QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código:  32001"));
    ReunirArquivos(run, panel);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(f.status(100, 5), 2);
}

TEST_F(Dispatch, AFailedSendLeavesTheStatusAsItWas) {
    SmtpTestServer::Behaviour refusing;
    refusing.refuseRecipient = true;
    SmtpTestServer refusingServer(refusing);
    qputenv("VEQ_SMTP_PORT", QByteArray::number(refusingServer.port()));
    setPurpose(QStringLiteral("C"));
    const ExportRun run = exported(1);
    DialogScript script;
    script->expectMessage(kQuestion, veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    script->expectMessageContaining(QStringLiteral("Um erro ocorreu durante a emissão:  "),
                                    veq::ui::Ok, veq::ui::OkOnly);
    ReunirArquivos(run, panel);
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
    script->expectMessage(kQuestion, veq::ui::Yes);
    script->expectInput(kPasswordPrompt, QStringLiteral("S3nha-Secreta!"));
    script->expectMessageContaining(QStringLiteral("O arquivo foi enviado por e-mail, mas não foi "
                                                   "possível registrar a situação do VEQ"));
    ReunirArquivos(run, panel);
    EXPECT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(f.status(100, 5), 2);
    EXPECT_EQ(receipt.runs.size(), 1u);
    EXPECT_EQ(panelHidden, 1);
}

TEST_F(Dispatch, AMergeThatFailsAsksNothingAndReportsItsNumber) {
    const ExportRun run = exported(1);
    FailingFileSystem full(FailingFileSystem::At::Write, 1, ENOSPC);
    panel.fileSystem = &full;
    DialogScript script;
    script->expectMessage(
        QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código:  61"));
    ReunirArquivos(run, panel);
    EXPECT_EQ(panelHidden, 1);
    EXPECT_FALSE(QFile::exists(submissionPath()));
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(Dispatch, AFailedExportIsNeitherMergedNorMailedNorMarked) {
    f.insertStatement(100, 5, 1);
    FailingFileSystem protectedMedium(FailingFileSystem::At::Create, 2, EROFS);
    panel.fileSystem = &protectedMedium;
    DialogScript script;
    script->expectMessage(QStringLiteral("Disquete protegido contra gravação."), veq::ui::Ok,
                          veq::ui::OkOnly | veq::ui::Critical, QStringLiteral("VEQ"));
    EXPECT_TRUE(exportAndDispatch({100, 5}, panel));
    EXPECT_FALSE(QFile::exists(submissionPath()));
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(f.status(100, 5), 1);
}

TEST_F(Dispatch, TheBarFollowsTheTablesAndTheMerge) {
    f.insertStatement(100, 5, 1);
    DialogScript script;
    script->expectMessage(kQuestion, veq::ui::No);
    EXPECT_FALSE(exportAndDispatch({100, 5}, panel));
    EXPECT_EQ(bar.value(), 40);
    EXPECT_EQ(f.status(100, 5), 2);
}

} // namespace
