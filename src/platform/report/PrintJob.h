#pragma once

#include "platform/win/FileReplacement.h"

#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QTemporaryFile;

namespace veq::report {

class PdfFile;

// Where a PDF file is written before it takes its name (win::PartFile): given the file it replaces
// (a link at the PDF's name followed, win::replacedFile()), the path of a new file beside it, on
// its medium, that the caller has recorded as its own, so that a process killed while writing
// leaves nothing the caller's record does not name. It may raise win::RunTimeError in the
// operator's words; the job then raises ReportError with them.
using PdfPartFile = win::PartFile;

// The state of this machine's print service (CUPS).
enum class PrintService {
    Ready,     // it answers and has a printer to print on
    NoPrinter, // it answers, but no printer is installed
    Stopped,   // it does not answer: not running, or not reachable
};
PrintService printService();

// One connection to the print service, as a printer job uses it. Its calls may block while the
// service answers, so a job calls them off the interface thread.
class PrintServiceConnection {
public:
    virtual ~PrintServiceConnection() = default;
    // The default print queue, or the first there is; empty when there is none.
    virtual QString chosenPrinter() = 0;
    // Hands the PDF file to the queue: the job's number, or 0 with why in `failure`.
    virtual int printFile(const QString& printer, const QString& file, const QString& title,
                          QString& failure) = 0;
    // The job's state (an IPP job state: 3 pending … 9 completed), or -1 when it is not listed.
    virtual int jobState(const QString& printer, int id) = 0;
    // Whether the queue is stopped (its jobs wait until someone starts it again).
    virtual bool printerStopped(const QString& printer) = 0;
    // Takes the job out of the queue.
    virtual void cancelJob(const QString& printer, int id) = 0;
};
// Opens a connection to this machine's print service (CUPS); null when it does not answer.
std::unique_ptr<PrintServiceConnection> connectPrintService();
// Replaces the print service (tests use one that holds jobs as long as they say); an empty
// function restores CUPS.
void setPrintServiceConnector(std::function<std::unique_ptr<PrintServiceConnection>()> connector);

// Whether this machine has a printer to print on (printService() is Ready).
bool printerAvailable();
// Where printouts go as PDF files on a machine without a printer: fileName in the folder of the
// PDF_OUTPUT_DIR setting, by default the user's documents folder.
QString pdfOutputPath(const QString& fileName);

// How a finished output ended.
struct PrintResult {
    enum class Status {
        Written,   // the PDF file pdfPath was written (a PDF output)
        Printed,   // the print service accepted the job (jobId): printed, or printing
        Failed,    // the print service refused or lost the job: failure says why, and the pages
                   // are in pdfPath when the job was given a file to keep them
        Cancelled, // the operator cancelled the job while it was followed; the pages are in
                   // pdfPath as for a failure
    };
    Status status = Status::Written;
    QString printer;  // the print queue of a printer job
    int jobId = 0;    // the print service's number of the job, once it has one
    QString jobState; // the job's last known state, as the operator reads it ("concluído")
    QString failure;  // why the job was not printed, in Portuguese
    QString pdfPath;  // the PDF file that holds the pages, if one was written
    // Words for the operator about the PDF file written over an older one, in Portuguese: what
    // the system refused of the older file's access, or a folder the disk did not confirm.
    QString notice;
};

// One output: a printer job or a PDF file. The pages of several report runs follow each other in
// it, so a whole printout can be one job or one file. Nothing is written before the first page:
// a job that gets no page leaves no file behind. A PDF file is written beside the file of its
// name and takes that name only once whole and on the medium: an older file of the name stays
// as it was until then, and stays for good when the job fails or is dropped without finish().
// Given a PdfPartFile, the file is written in the part file it gives (which its caller clears,
// whatever became of the job); without one, in a file of its own beside it.
class PrintJob {
public:
    // A PDF file at path (replaced by finish()).
    static std::unique_ptr<PrintJob> toPdf(const QString& path, const QString& title = {},
                                           PdfPartFile part = {});
    // The system's default printer (or the only one there is). The pages are sent to the print
    // service when the job finishes; if it refuses or fails the job, they are kept in the PDF
    // file keepPdfOnFailure (when given). Raises ReportError (kNoPrinter) when the machine has
    // no printer: callers test printService() and choose a PDF path instead.
    static std::unique_ptr<PrintJob> toPrinter(const QString& documentName = {},
                                               const QString& keepPdfOnFailure = {},
                                               PdfPartFile part = {});
    // The printer when there is one, else the PDF file at pdfPath.
    static std::unique_ptr<PrintJob> toPrinterOrPdf(const QString& pdfPath,
                                                    const QString& title = {});
    // Pages drawn on a device the caller owns and keeps alive until finish().
    explicit PrintJob(QPagedPaintDevice& device);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Completes the output: the file is written, or the job is handed to the print service and
    // followed until it is done or a few seconds have passed. Raises ReportError when the pages
    // could not be written at all; what the print service did is in the result. A second call
    // gives the same result. Called by the destructor too, where errors are dropped.
    // A printer job waits for the print service: call it off the interface thread, after
    // endPages() on the thread that drew the pages. Once `cancelled` is set, the job is taken
    // out of the queue and the result is Cancelled.
    const PrintResult& finish(const std::atomic<bool>* cancelled = nullptr);
    // Ends the pages, so that the output file is complete. Raises as finish().
    void endPages();
    int pageCount() const { return pages_; }
    // The PDF file written, or empty for a printer or a caller's device.
    const QString& pdfPath() const { return path_; }
    bool toPrinterQueue() const { return !printer_.isEmpty(); }
    // The print queue of a printer job.
    const QString& printer() const { return printer_; }

    // Starts the next page of the given size and orientation and gives the painter, in device
    // units with the origin at the page's top-left corner (margins are the caller's to draw).
    QPainter& nextPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation);

private:
    PrintJob(std::unique_ptr<QPagedPaintDevice> owned, QString path);
    void submit(const std::atomic<bool>* cancelled);
    // A PDF file whose writing the system refused ends the job: raises ReportError with the
    // refusal (ReportError::systemFailure()), once the file is dropped.
    void requireWritable();

    std::unique_ptr<QTemporaryFile> spool_; // a printer job's pages, before they are sent
    std::unique_ptr<PdfFile> pdfFile_;      // a PDF job's file, until it takes its name
    PdfPartFile part_;                      // where a PDF file is written first
    std::unique_ptr<QPagedPaintDevice> owned_;
    QPagedPaintDevice* device_ = nullptr;
    QString path_;
    QString printer_;
    QString title_;
    QString keepPdf_;
    QPainter painter_;
    int pages_ = 0;
    bool pagesEnded_ = false;
    bool finished_ = false;
    PrintResult result_;
};

} // namespace veq::report
