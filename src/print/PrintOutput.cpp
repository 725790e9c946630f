#include "print/PrintOutput.h"

#include "common/OwnFiles.h"
#include "common/PartFiles.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WorkWindow.h"
#include "platform/win/FolderFlush.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace veq::print {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

std::function<bool()>& probe() {
    static std::function<bool()> p;
    return p;
}

QString inFile(const QString& what, const QString& path) {
    return QStringLiteral("%1 foi gravado em PDF no arquivo").arg(what) + kCrLf +
           QDir::toNativeSeparators(path);
}
} // namespace

Output::Output() = default;
Output::~Output() {
    job.reset(); // its file closed before its folder goes
}
Output::Output(Output&&) noexcept = default;
Output& Output::operator=(Output&& other) noexcept {
    job.reset();
    work = std::move(other.work);
    job = std::move(other.job);
    service = other.service;
    pdfPath = std::move(other.pdfPath);
    return *this;
}

void setPrinterProbe(std::function<bool()> p) {
    probe() = std::move(p);
}

Output openOutput(const QString& documentName, const QString& pdfFileName) {
    Output out;
    out.service = probe()
                      ? (probe()() ? report::PrintService::Ready : report::PrintService::NoPrinter)
                      : report::printService();
    out.pdfPath = QDir::cleanPath(report::pdfOutputPath(pdfFileName));
    // The PDF file is written in a work folder of the program's own beside the file it replaces,
    // made when the first page is written (or the failed printer job's pages are kept).
    out.work = std::make_shared<common::PartFiles>(win::databasePath());
    const report::PdfPartFile part = [parts = out.work](const QString& file) {
        return parts->partOf(file);
    };
    if (out.service == report::PrintService::Ready) {
        out.job = report::PrintJob::toPrinter(documentName, out.pdfPath, part);
        return out;
    }
    const QString dir = QFileInfo(out.pdfPath).absolutePath();
    if (const win::FileFailure failure = win::makeFolders(dir))
        throw report::ReportError(
            report::kOutputFailed,
            QStringLiteral("Não foi possível criar a pasta \"%1\", onde o "
                           "arquivo PDF seria gravado: %2.\r\n%3 e imprima "
                           "de novo.")
                .arg(QDir::toNativeSeparators(dir), win::causeOf(failure), win::remedyOf(failure)))
            .failing(failure);
    out.job = report::PrintJob::toPdf(out.pdfPath, documentName, part);
    return out;
}

const report::PrintResult& finishOutput(Output& out, const QString& what) {
    report::PrintJob& job = *out.job;
    job.endPages();
    if (!job.toPrinterQueue() || job.pageCount() == 0)
        return job.finish();
    std::atomic<bool> cancelled{false};
    // The window shows that the run waits; its Cancelar wants the normal pointer.
    const bool hourglass = ui::hourglassShown();
    if (hourglass)
        ui::restorePointer();
    ui::runCancellable(
        ui::kApplicationTitle,
        QStringLiteral("Enviando %1 para a impressora %2.\nAguarde ou clique em Cancelar.")
            .arg(what, job.printer()),
        [&] { job.finish(&cancelled); }, [&] { cancelled = true; });
    if (hourglass)
        ui::showHourglass();
    return job.finish();
}

bool delivered(const report::PrintResult& result) {
    return result.status == report::PrintResult::Status::Written ||
           result.status == report::PrintResult::Status::Printed;
}

namespace {

QString outcomeWords(const Output& out, const report::PrintResult& result, const QString& what) {
    using Status = report::PrintResult::Status;
    QString capital = what;
    if (!capital.isEmpty())
        capital[0] = capital[0].toUpper();
    switch (result.status) {
    case Status::Printed:
        return QStringLiteral("Impressora %1: trabalho nº %2 (%3).")
            .arg(result.printer)
            .arg(result.jobId)
            .arg(result.jobState);
    case Status::Written:
        if (result.pdfPath.isEmpty())
            return {};
        if (out.service == report::PrintService::Stopped)
            return QStringLiteral(
                       "O serviço de impressão deste computador está parado, por isso ") +
                   inFile(what, result.pdfPath) + kCrLf + kCrLf +
                   QStringLiteral("Para imprimir no papel, inicie o serviço de impressão (ou peça "
                                  "a quem cuida do computador) e imprima de novo.");
        return QStringLiteral("Não há impressora instalada neste computador, por isso ") +
               inFile(what, result.pdfPath) + kCrLf + kCrLf +
               QStringLiteral("Abra o arquivo para conferi-lo; para imprimir no papel, instale "
                              "uma impressora e imprima de novo.");
    case Status::Cancelled: {
        QString text = QStringLiteral("Impressão cancelada: o trabalho nº %1 foi retirado da fila "
                                      "da impressora %2.")
                           .arg(result.jobId)
                           .arg(result.printer);
        if (!result.pdfPath.isEmpty())
            text += kCrLf + inFile(capital, result.pdfPath);
        return text;
    }
    case Status::Failed:
        break;
    }
    QString text = QStringLiteral("A impressão falhou: %1.").arg(result.failure);
    if (!result.pdfPath.isEmpty())
        text += kCrLf + inFile(capital, result.pdfPath);
    else
        text += kCrLf + QStringLiteral("Nenhuma página foi impressa.");
    return text;
}

} // namespace

QString outcomeText(const Output& out, const report::PrintResult& result, const QString& what) {
    const QString words = outcomeWords(out, result, what);
    if (result.notice.isEmpty())
        return words;
    return words.isEmpty() ? result.notice : words + kCrLf + kCrLf + result.notice;
}

} // namespace veq::print
