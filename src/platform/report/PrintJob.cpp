#include "platform/report/PrintJob.h"

#include "platform/report/ReportError.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace veq::report {

namespace {

QPrinterInfo chosenPrinter() {
    const QPrinterInfo preferred = QPrinterInfo::defaultPrinter();
    if (!preferred.isNull())
        return preferred;
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    return all.isEmpty() ? QPrinterInfo() : all.front();
}

} // namespace

bool printerAvailable() {
    return !chosenPrinter().isNull();
}

QString pdfOutputPath(const QString& fileName) {
    QString folder = win::Settings::value(win::SettingKey::PdfOutputDir);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(fileName);
}

std::unique_ptr<PrintJob> PrintJob::toPrinterOrPdf(const QString& pdfPath, const QString& title) {
    return printerAvailable() ? toPrinter(title) : toPdf(pdfPath, title);
}

std::unique_ptr<PrintJob> PrintJob::toPdf(const QString& path, const QString& title) {
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setCreator(QStringLiteral("VEQ"));
    if (!title.isEmpty())
        writer->setTitle(title);
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(writer), nullptr, path));
}

std::unique_ptr<PrintJob> PrintJob::toPrinter(const QString& documentName) {
    const QPrinterInfo info = chosenPrinter();
    if (info.isNull())
        throw ReportError(kNoPrinter,
                          QStringLiteral("Nenhuma impressora instalada neste computador."));
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(documentName.isEmpty() ? QStringLiteral("VEQ") : documentName);
    QPrinter* raw = printer.get();
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(printer), raw, {}));
}

PrintJob::PrintJob(QPagedPaintDevice& device)
    : device_(&device), printer_(dynamic_cast<QPrinter*>(&device)) {}

PrintJob::PrintJob(std::unique_ptr<QPagedPaintDevice> owned, QPrinter* printer, QString path)
    : owned_(std::move(owned)), device_(owned_.get()), printer_(printer), path_(std::move(path)) {}

PrintJob::~PrintJob() {
    try {
        finish();
    } catch (const ReportError&) {
        // Reported by an explicit finish(); a destructor must not throw.
    }
}

void PrintJob::finish() {
    if (painter_.isActive() && !painter_.end())
        throw ReportError(kOutputFailed, QStringLiteral("A impressão não pôde ser concluída."));
}

QPainter& PrintJob::nextPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation) {
    // The whole sheet is ours: the report draws its own margins, so that a printer's minimum
    // margins cannot shift the layout that the page count was computed for.
    QPageLayout layout(QPageSize(size), orientation, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    if (pages_ == 0) {
        if (printer_)
            printer_->setFullPage(true);
        device_->setPageLayout(layout);
        if (!path_.isEmpty())
            QDir().mkpath(QFileInfo(path_).absolutePath());
        if (!painter_.begin(device_)) {
            const QString where =
                path_.isEmpty()
                    ? QStringLiteral("na impressora")
                    : QStringLiteral("no arquivo %1").arg(QDir::toNativeSeparators(path_));
            throw ReportError(kOutputFailed,
                              QStringLiteral("Não foi possível imprimir %1.").arg(where));
        }
    } else {
        device_->setPageLayout(layout);
        if (!device_->newPage())
            throw ReportError(kOutputFailed,
                              QStringLiteral("Não foi possível iniciar nova página."));
    }
    ++pages_;
    return painter_;
}

} // namespace veq::report
