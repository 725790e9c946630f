#pragma once

#include <QString>
#include <QTemporaryDir>

namespace veq::test {

// A print service of the test's own: a CUPS daemon started by scripts/test-cups.sh in a
// temporary folder, with a cups-pdf queue (the default) that writes each job as a PDF file, a
// queue that rejects jobs and a stopped queue. The program is pointed at it through CUPS_SERVER while the object
// lives. Where it cannot start (not root, CUPS not installed), running() is false and whyNot()
// says why, for the test to skip with that message.
class CupsTestServer {
public:
    CupsTestServer();
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    bool running() const { return running_; }
    const QString& whyNot() const { return whyNot_; }
    const QString& pdfQueue() const { return pdfQueue_; }
    const QString& rejectingQueue() const { return rejectingQueue_; }
    const QString& stoppedQueue() const { return stoppedQueue_; }

    // Makes queue the program's default printer (empty: the service's own default).
    void choose(const QString& queue);
    // The PDF file the cups-pdf queue wrote for the job of this title, once it is complete;
    // empty when none came within timeoutMs.
    QString waitForPdf(const QString& title, int timeoutMs = 30000) const;

private:
    QTemporaryDir dir_;
    bool running_ = false;
    QString whyNot_;
    QString pdfQueue_;
    QString rejectingQueue_;
    QString stoppedQueue_;
    QByteArray oldServer_;
    QByteArray oldPrinter_;
};

// A CUPS_SERVER that answers nobody: the print service seen as stopped.
class StoppedPrintService {
public:
    StoppedPrintService();
    ~StoppedPrintService();

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

} // namespace veq::test
