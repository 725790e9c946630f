#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace veq::report {

// Whether this machine has a printer to print on (a default one, or any).
bool printerAvailable();
// Where printouts go as PDF files on a machine without a printer: fileName in the folder of the
// PDF_OUTPUT_DIR setting, by default the user's documents folder.
QString pdfOutputPath(const QString& fileName);

// One output: a printer job or a PDF file. The pages of several report runs follow each other in
// it, so a whole printout can be one job or one file. Nothing is written before the first page:
// a job that gets no page leaves no file behind.
class PrintJob {
public:
    // A PDF file at path (replaced when the first page is drawn).
    static std::unique_ptr<PrintJob> toPdf(const QString& path, const QString& title = {});
    // The system's default printer (or the only one there is); raises ReportError (kNoPrinter)
    // when the machine has none: callers test printerAvailable() and choose a PDF path instead.
    static std::unique_ptr<PrintJob> toPrinter(const QString& documentName = {});
    // The printer when there is one, else the PDF file at pdfPath.
    static std::unique_ptr<PrintJob> toPrinterOrPdf(const QString& pdfPath,
                                                    const QString& title = {});
    // Pages drawn on a device the caller owns and keeps alive until finish().
    explicit PrintJob(QPagedPaintDevice& device);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Completes the output (the file is written, the job sent). Raises ReportError when the
    // device refused it. Called by the destructor too, where errors are dropped.
    void finish();
    int pageCount() const { return pages_; }
    // The PDF file written, or empty for a printer or a caller's device.
    const QString& pdfPath() const { return path_; }

    // Starts the next page of the given size and orientation and gives the painter, in device
    // units with the origin at the page's top-left corner (margins are the caller's to draw).
    QPainter& nextPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation);

private:
    PrintJob(std::unique_ptr<QPagedPaintDevice> owned, QPrinter* printer, QString path);

    std::unique_ptr<QPagedPaintDevice> owned_;
    QPagedPaintDevice* device_ = nullptr;
    QPrinter* printer_ = nullptr;
    QString path_;
    QPainter painter_;
    int pages_ = 0;
};

} // namespace veq::report
