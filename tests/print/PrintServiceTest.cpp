// The printout through a real print service: a CUPS daemon of the test's own with a cups-pdf
// queue. The job reaches the queue whole, a queue that rejects jobs is reported as a failure
// with the pages kept in a PDF file, and a stopped service is named as such.
#include "PrintFixture.h"

#include "CupsTestServer.h"
#include "ScriptedDialogs.h"
#include "platform/report/ReportError.h"
#include "print/PrintOutput.h"
#include "print/Receipt.h"
#include "print/frmImpressao.h"

#include <QDir>
#include <QFile>

namespace veq::test {
namespace {

using print::frmImpressao;

const QString kConfirma = QStringLiteral("Confirma a Impressão do Memorial?");

class PrintServiceTest : public PrintFixture {
public:
    void SetUp() override {
        PrintFixture::SetUp();
        print::setPrinterProbe({}); // the real print service decides
        fillEverySection(*this);
    }
    QString fallbackPdf() const {
        return QDir(pdfDir.path()).filePath(QStringLiteral("Memorial_VEQ_1010023.pdf"));
    }
    // Prints the fixture's statement and gives the closing message.
    QString print(frmImpressao& f) {
        DialogScript script;
        script->expectMessage(kConfirma, ui::Yes);
        script->expectMessageContaining(QString()); // the closing message, read below
        f.ImprimePrimeira(chosen(kKey), {});
        script->verifyDone();
        return script->shown().empty() ? QString() : script->shown().back().prompt;
    }
};

TEST_F(PrintServiceTest, StatementAndReceiptReachTheQueueWithAllTheirPages) {
    CupsTestServer cups;
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();

    frmImpressao f;
    const QString closing = print(f);
    EXPECT_TRUE(closing.startsWith(QStringLiteral("Impressão Concluída"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("Impressora %1: trabalho nº").arg(cups.pdfQueue())))
        << closing.toStdString();
    EXPECT_TRUE(f.ArquivoPdf.isEmpty());
    EXPECT_FALSE(QFile::exists(fallbackPdf()));
    ASSERT_EQ(f.PaginaInicial.size(), print::sections().size()) << "every section has data";
    const QString printed = cups.waitForPdf(QStringLiteral("Memorial VEQ 1010023"));
    ASSERT_FALSE(printed.isEmpty()) << "the queue wrote no PDF";
    EXPECT_EQ(pdfPages(printed), f.TotaldePaginas);
    EXPECT_TRUE(pdfText(printed, f.TotaldePaginas)
                    .contains(QStringLiteral("Página %1 de %1").arg(f.TotaldePaginas)));

    const print::ReceiptResult receipt =
        print::printReceipt(*db, kKey, QStringLiteral("13/12/2026 09:05"), QString());
    EXPECT_GT(receipt.jobId, 0);
    EXPECT_TRUE(receipt.pdfPath.isEmpty());
    const QString receiptPdf = cups.waitForPdf(QStringLiteral("Protocolo VEQ 1010023"));
    ASSERT_FALSE(receiptPdf.isEmpty());
    EXPECT_EQ(pdfPages(receiptPdf), 1);
    EXPECT_TRUE(pdfText(receiptPdf).contains(QStringLiteral("Protocolo de Envio do VEQ")));
}

TEST_F(PrintServiceTest, AQueueThatRejectsJobsIsAFailureAndThePagesGoToAPdf) {
    CupsTestServer cups;
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    cups.choose(cups.rejectingQueue());

    frmImpressao f;
    const QString closing = print(f);
    EXPECT_FALSE(closing.contains(QStringLiteral("Impressão Concluída"))) << closing.toStdString();
    EXPECT_TRUE(closing.startsWith(QStringLiteral("Impressão não concluída.")));
    EXPECT_TRUE(closing.contains(
        QStringLiteral("A impressão falhou: a impressora %1 não está aceitando trabalhos.")
            .arg(cups.rejectingQueue())))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("O memorial foi gravado em PDF no arquivo\r\n") +
                                 QDir::toNativeSeparators(fallbackPdf())))
        << closing.toStdString();
    EXPECT_EQ(f.ArquivoPdf, fallbackPdf());
    ASSERT_TRUE(QFile::exists(fallbackPdf()));
    EXPECT_EQ(pdfPages(fallbackPdf()), f.TotaldePaginas);

    try {
        print::printReceipt(*db, kKey, QStringLiteral("13/12/2026 09:05"), QString());
        ADD_FAILURE() << "a refused receipt was reported as printed";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("não está aceitando trabalhos")));
        const QString kept =
            QDir(pdfDir.path()).filePath(QStringLiteral("Protocolo_VEQ_1010023.pdf"));
        EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(kept)));
        EXPECT_EQ(pdfPages(kept), 1);
    }
    // The pages were kept through a work folder of the program's own, gone once they were.
    EXPECT_EQ(QDir(pdfDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QFileInfo(fallbackPdf()).fileName(),
                           QStringLiteral("Protocolo_VEQ_1010023.pdf")}));
}

TEST_F(PrintServiceTest, AJobLeftWaitingOnAStoppedPrinterIsNotReportedAsPrinted) {
    CupsTestServer cups;
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    cups.choose(cups.stoppedQueue());

    frmImpressao f;
    const QString closing = print(f);
    EXPECT_TRUE(closing.startsWith(QStringLiteral("Impressão não concluída."))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(
        QStringLiteral("A impressão falhou: a impressora %1 está parada: o trabalho nº")
            .arg(cups.stoppedQueue())))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(QDir::toNativeSeparators(fallbackPdf())));
    EXPECT_EQ(pdfPages(fallbackPdf()), f.TotaldePaginas);
}

TEST_F(PrintServiceTest, AStoppedServiceIsNamedAndThePrintoutGoesToAPdf) {
    StoppedPrintService stopped;
    EXPECT_EQ(report::printService(), report::PrintService::Stopped);

    frmImpressao f;
    const QString closing = print(f);
    EXPECT_TRUE(closing.startsWith(QStringLiteral("Memorial gravado em PDF"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral(
        "O serviço de impressão deste computador está parado, por isso o memorial foi gravado em "
        "PDF no arquivo")))
        << closing.toStdString();
    EXPECT_FALSE(closing.contains(QStringLiteral("CUPS")));
    EXPECT_FALSE(closing.contains(QStringLiteral("Não há impressora instalada")));
    EXPECT_EQ(pdfPages(fallbackPdf()), f.TotaldePaginas);
}

} // namespace
} // namespace veq::test
