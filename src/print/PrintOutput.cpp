#include "print/PrintOutput.h"

#include "platform/report/ReportError.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QStandardPaths>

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

QString pdfOutputDir() {
    const QString configured = win::Settings::value(win::SettingKey::PdfOutputDir);
    if (!configured.isEmpty())
        return configured;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

Output openOutput(const QString& documentName, const QString& pdfFileName) {
    const bool printer = probe() ? probe()() : report::printerAvailable();
    Output out;
    if (printer) {
        out.job = report::PrintJob::toPrinter(documentName);
        return out;
    }
    const QString dir = pdfOutputDir();
    if (!QDir().mkpath(dir))
        throw report::ReportError(report::kOutputFailed,
                                  QStringLiteral("Não foi possível criar a pasta %1").arg(dir));
    out.pdfPath = QDir::cleanPath(QDir(dir).filePath(pdfFileName));
    out.job = report::PrintJob::toPdf(out.pdfPath, documentName);
    return out;
}

} // namespace veq::print
