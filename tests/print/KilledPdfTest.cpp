// A printing process killed at each call that writes its PDF file (strace attached to it, as
// the printout starts): the PDF folder keeps the older file or has the new one whole, and once
// the next start has cleared what the killed run left, nothing else is in it.
#include "FileBytes.h"
#include "PrintFixture.h"
#include "Tracer.h"
#include "WorkLeft.h"

#include "common/OwnFiles.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace veq::test {
namespace {

const QString kPdfName = QStringLiteral("Protocolo_VEQ_1010023.pdf");
const QByteArray kOlder = "%PDF-1.4 o protocolo de antes\n%%EOF\n";

class KilledPdf : public PrintFixture {
protected:
    // Prints the receipt in a process of its own, killed on entering the `n`th call of `call`
    // after the printout starts; true when it was killed there, false when it ended first.
    bool printKilledAt(const QString& call, int n) {
        QProcess printing;
        printing.setProcessEnvironment(tracedEnvironment());
        printing.start(QStringLiteral(VEQ_PRINT_RECEIPT),
                       {QStringLiteral("101"), QStringLiteral("23")});
        QByteArray said;
        while (!said.contains("READY") && printing.waitForReadyRead(60000))
            said += printing.readAllStandardOutput();
        EXPECT_TRUE(said.contains("READY")) << said.toStdString();
        QProcess tracer;
        EXPECT_TRUE(attachTracer(
            tracer, printing.processId(),
            {QStringLiteral("-e"), QStringLiteral("trace=") + call, QStringLiteral("-e"),
             QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n)}));
        printing.write("\n");
        printing.closeWriteChannel();
        EXPECT_TRUE(printing.waitForFinished(60000));
        tracer.waitForFinished(10000);
        const bool killed = printing.exitStatus() == QProcess::CrashExit;
        if (!killed) {
            EXPECT_EQ(printing.exitCode(), 0) << printing.readAll().toStdString();
        }
        return killed;
    }

    // The PDF folder as the operator finds it: each entry and its bytes.
    QStringList pdfFolder() const {
        return QDir(pdfDir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    void sweep() {
        const QString pdf = QDir(pdfDir.path()).filePath(kPdfName);
        int kills = 0;
        for (const QString& call : fileChangingCalls()) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE((call + QStringLiteral(" nº %1").arg(n)).toStdString());
                writeBytes(pdf, kOlder);
                if (!printKilledAt(call, n))
                    break;
                ++kills;
                const QByteArray bytes = bytesOf(pdf);
                EXPECT_TRUE(bytes == kOlder ||
                            (bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF")))
                    << "the PDF file is neither the older nor the new one, whole";
                // The next start.
                common::clearUnfinishedWork(win::databasePath());
                EXPECT_EQ(pdfFolder(), QStringList{kPdfName});
                EXPECT_EQ(workLeftBeside(win::databasePath()), QStringList());
                if (HasFailure())
                    return;
            }
            // Not killed: printed whole.
            EXPECT_TRUE(bytesOf(pdf).startsWith("%PDF-"));
            EXPECT_NE(bytesOf(pdf), kOlder);
            EXPECT_EQ(pdfFolder(), QStringList{kPdfName});
            EXPECT_EQ(workLeftBeside(win::databasePath()), QStringList());
        }
        EXPECT_GT(kills, 15) << "the printout made fewer calls than it should";
    }
};

TEST_F(KilledPdf, AtEachCallLeavesTheOlderOrTheNewPdfAndNothingElse) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    sweep();
}

// A medium without anonymous temporary files (a FAT pen drive, a network share) takes the very
// calls the kills above went through: the writing makes no such file in the PDF folder.
TEST_F(KilledPdf, TheWritingMakesNoAnonymousFile) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    QTemporaryDir logs;
    const QString log = QDir(logs.path()).filePath(QStringLiteral("strace.log"));
    QProcess printing;
    startTraced(printing,
                {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                 QStringLiteral("-e"), QStringLiteral("trace=open,openat,openat2")},
                QStringLiteral(VEQ_PRINT_RECEIPT), {QStringLiteral("101"), QStringLiteral("23")});
    ASSERT_TRUE(printing.waitForStarted());
    printing.write("\n");
    printing.closeWriteChannel();
    ASSERT_TRUE(printing.waitForFinished(60000));
    ASSERT_EQ(printing.exitCode(), 0);
    const QByteArray opened = bytesOf(log);
    ASSERT_TRUE(opened.contains(QFile::encodeName(kPdfName))) << "the PDF was not written";
    for (const QByteArray& line : opened.split('\n'))
        EXPECT_FALSE(line.contains("O_TMPFILE") && line.contains(QFile::encodeName(pdfDir.path())))
            << line.toStdString();
    EXPECT_EQ(pdfFolder(), QStringList{kPdfName});
}

} // namespace
} // namespace veq::test
