#include "print/PrintOutput.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace veq::print {

namespace {
std::function<bool()>& probe() {
    static std::function<bool()> p;
    return p;
}
} // namespace

void setPrinterProbe(std::function<bool()> p) {
    probe() = std::move(p);
}

Output openOutput(const QString& documentName, const QString& pdfFileName) {
    const bool printer = probe() ? probe()() : report::printerAvailable();
    Output out;
    if (printer) {
        out.job = report::PrintJob::toPrinter(documentName);
        return out;
    }
    out.pdfPath = QDir::cleanPath(report::pdfOutputPath(pdfFileName));
    const QString dir = QFileInfo(out.pdfPath).absolutePath();
    if (!QDir().mkpath(dir))
        throw report::ReportError(report::kOutputFailed,
                                  QStringLiteral("Não foi possível criar a pasta %1").arg(dir));
    out.job = report::PrintJob::toPdf(out.pdfPath, documentName);
    return out;
}

} // namespace veq::print
