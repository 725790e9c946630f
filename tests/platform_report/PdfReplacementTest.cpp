// A PDF file the printout writes takes its name only once whole: it is written beside an older
// file of that name and renamed over it. Until then, and for good when the pages cannot be
// written or the run is dropped, the older file stays byte for byte.
#include "FileBytes.h"
#include "MountedMedium.h"
#include "ReportFixture.h"

#include "platform/report/PrintJob.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <cerrno>

namespace veq::test {
namespace {

using report::PrintJob;
using report::PrintResult;

const QByteArray kOlder = "%PDF-1.4 o memorial de antes\n";

// A print service whose only queue refuses every job.
class RefusingPrintService {
public:
    RefusingPrintService() {
        report::setPrintServiceConnector([] { return std::make_unique<Connection>(); });
    }
    ~RefusingPrintService() { report::setPrintServiceConnector({}); }

private:
    class Connection : public report::PrintServiceConnection {
    public:
        QString chosenPrinter() override { return QStringLiteral("fila"); }
        int printFile(const QString&, const QString&, const QString&, QString& failure) override {
            failure = QStringLiteral("a impressora fila não está aceitando trabalhos");
            return 0;
        }
        int jobState(const QString&, int) override { return -1; }
        bool printerStopped(const QString&) override { return false; }
        void cancelJob(const QString&, int) override {}
    };
};

class PdfReplacement : public ReportFixture {
protected:
    // Leaves no room on the disk of `folder`.
    static void fillUp(const QString& folder) {
        QFile filler(QDir(folder).filePath(QStringLiteral("outros-arquivos")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    static void drawPages(PrintJob& job, int pages) {
        for (int page = 1; page <= pages; ++page)
            job.nextPage(QPageSize::A4, QPageLayout::Portrait)
                .drawText(QPointF(100, 100), QStringLiteral("Página %1").arg(page));
    }
};

TEST_F(PdfReplacement, ANewFileTakesTheOlderOnesNameOnlyWhenWhole) {
    const QString pdf = path(QStringLiteral("Memorial_VEQ_1010023.pdf"));
    writeBytes(pdf, kOlder);
    QFile older(pdf);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    {
        auto job = PrintJob::toPdf(pdf);
        drawPages(*job, 2);
        EXPECT_EQ(bytesOf(pdf), kOlder) << "the older file changed while the pages were drawn";
        EXPECT_EQ(job->finish().status, PrintResult::Status::Written);
    }
    EXPECT_EQ(pdfPages(pdf), 2);
    // The older file was renamed over, not written into: what held it still reads it whole.
    EXPECT_EQ(older.readAll(), kOlder);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Memorial*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Memorial_VEQ_1010023.pdf")});
}

TEST_F(PdfReplacement, ARunDroppedMidwayLeavesTheOlderFile) {
    const QString pdf = path(QStringLiteral("Memorial_VEQ_1010023.pdf"));
    writeBytes(pdf, kOlder);
    {
        auto job = PrintJob::toPdf(pdf);
        drawPages(*job, 1);
    } // a run that failed before its end never finishes its job
    EXPECT_EQ(bytesOf(pdf), kOlder);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Memorial*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Memorial_VEQ_1010023.pdf")});
}

// The pages of a job the printer refuses are kept in the PDF file named for them: beside an older
// one and renamed over it; on a disk without room for them, the older one stays.
TEST_F(PdfReplacement, PagesKeptFromARefusedJobReplaceTheOlderFileOnlyWhenWhole) {
    RefusingPrintService refusing;
    const QString folder = path(QStringLiteral("documentos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = QDir(folder).filePath(QStringLiteral("Memorial_VEQ_1010023.pdf"));

    writeBytes(pdf, kOlder);
    QFile older(pdf);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    {
        auto job = PrintJob::toPrinter(QStringLiteral("Memorial"), pdf);
        drawPages(*job, 3);
        const PrintResult& result = job->finish();
        EXPECT_EQ(result.status, PrintResult::Status::Failed);
        EXPECT_EQ(result.pdfPath, pdf);
    }
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_EQ(older.readAll(), kOlder);

    MountedMedium small(folder, "size=64k");
    if (!small.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    writeBytes(pdf, kOlder);
    fillUp(folder);
    {
        auto job = PrintJob::toPrinter(QStringLiteral("Memorial"), pdf);
        drawPages(*job, 3);
        const PrintResult& result = job->finish();
        EXPECT_EQ(result.status, PrintResult::Status::Failed);
        EXPECT_TRUE(result.pdfPath.isEmpty()) << "pages said kept that are not";
    }
    EXPECT_EQ(bytesOf(pdf), kOlder);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("Memorial*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Memorial_VEQ_1010023.pdf")});
}

// Without a printer, a disk without room for the new file: the run fails with words, and the
// older file stays.
TEST_F(PdfReplacement, AFullDiskLeavesTheOlderFileAndSaysSo) {
    const QString folder = path(QStringLiteral("documentos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    MountedMedium small(folder, "size=64k");
    if (!small.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString pdf = QDir(folder).filePath(QStringLiteral("Memorial_VEQ_1010023.pdf"));
    writeBytes(pdf, kOlder);
    fillUp(folder);
    auto job = PrintJob::toPdf(pdf);
    drawPages(*job, 3);
    try {
        job->finish();
        ADD_FAILURE() << "a file the disk had no room for was reported as written";
    } catch (const report::ReportError& e) {
        // The disk's own cause, the room, with the folder that has none left.
        EXPECT_EQ(e.description(),
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre na "
                                 "unidade da pasta \"%2\".\r\nLibere espaço nessa unidade e "
                                 "imprima de novo. Um arquivo anterior com esse nome ficou como "
                                 "estava.")
                      .arg(QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(folder)));
        EXPECT_EQ(e.systemFailure().error, ENOSPC);
    }
    job.reset();
    EXPECT_EQ(bytesOf(pdf), kOlder);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("Memorial*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Memorial_VEQ_1010023.pdf")});
}

} // namespace
} // namespace veq::test
