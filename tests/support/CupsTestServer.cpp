#include "CupsTestServer.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace veq::test {

namespace {

QString run(const QStringList& args, int* exitCode) {
    QProcess p;
    p.start(QStringLiteral(VEQ_TEST_CUPS_SCRIPT), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        *exitCode = -1;
        return QStringLiteral("scripts/test-cups.sh não terminou em 60 s");
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(*exitCode == 0 ? p.readAllStandardOutput()
                                            : p.readAllStandardError())
        .trimmed();
}

} // namespace

CupsTestServer::CupsTestServer() {
    oldServer_ = qgetenv("CUPS_SERVER");
    oldPrinter_ = qgetenv("PRINTER");
    int code = 0;
    const QString out = run({QStringLiteral("start"), dir_.path()}, &code);
    if (code != 0) {
        whyNot_ = QStringLiteral("o serviço de impressão de teste (CUPS) não iniciou: ") + out;
        return;
    }
    const QStringList queues = out.split(QLatin1Char(' '));
    pdfQueue_ = queues.value(0);
    rejectingQueue_ = queues.value(1);
    stoppedQueue_ = queues.value(2);
    running_ = true;
    qputenv("CUPS_SERVER", QDir(dir_.path()).filePath(QStringLiteral("cups.sock")).toLocal8Bit());
    choose({});
}

CupsTestServer::~CupsTestServer() {
    int code = 0;
    run({QStringLiteral("stop"), dir_.path()}, &code);
    if (oldServer_.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", oldServer_);
    if (oldPrinter_.isNull())
        qunsetenv("PRINTER");
    else
        qputenv("PRINTER", oldPrinter_);
}

void CupsTestServer::choose(const QString& queue) {
    // libcups takes PRINTER as the default destination of this process.
    if (queue.isEmpty())
        qunsetenv("PRINTER");
    else
        qputenv("PRINTER", queue.toLocal8Bit());
}

QString CupsTestServer::waitForPdf(const QString& title, int timeoutMs) const {
    // cups-pdf names the file after the job's title, blanks made underscores.
    QString stem = title;
    stem.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QDir out(QDir(dir_.path()).filePath(QStringLiteral("out")));
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        for (const QFileInfo& f : out.entryInfoList({stem + QStringLiteral("*.pdf")}, QDir::Files))
            // A file left alone for a moment is one cups-pdf has finished writing.
            if (f.size() > 0 && f.lastModified().msecsTo(QDateTime::currentDateTime()) > 500)
                return f.absoluteFilePath();
        QThread::msleep(100);
    }
    return {};
}

StoppedPrintService::StoppedPrintService() {
    old_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QDir(dir_.path()).filePath(QStringLiteral("cups.sock")).toLocal8Bit());
}

StoppedPrintService::~StoppedPrintService() {
    if (old_.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", old_);
}

} // namespace veq::test
