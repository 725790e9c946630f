#include "platform/report/PrintJob.h"

#include "platform/report/CupsLibrary.h"
#include "platform/report/ReportError.h"
#include "platform/win/Settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>


namespace veq::report {

namespace {

// Only reached through a Connection, which has loaded the library.
const CupsLibrary& libcups() {
    return *cupsLibrary();
}

// How long a finished job is followed before the run goes on: long enough for a queue to take
// and start it, short enough for the operator waiting under the hourglass.
constexpr int kFollowJobMs = 8000;

// A connection to the print service of this machine (CUPS_SERVER, client.conf, or the local
// socket), or null when it does not answer.
struct Connection {
    http_t* http = nullptr;
    Connection() {
        const CupsLibrary* cups = cupsLibrary();
        if (!cups)
            return;
        // Read the server afresh: its setting may have changed since the last use.
        cups->cupsSetServer(nullptr);
        http = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC,
                                  cups->cupsEncryption(), 1, 3000, nullptr);
    }
    ~Connection() {
        if (http)
            libcups().httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

// The print queues the service knows.
struct Queues {
    cups_dest_t* dests = nullptr;
    int count = 0;
    explicit Queues(http_t* http) { count = libcups().cupsGetDests2(http, &dests); }
    ~Queues() { libcups().cupsFreeDests(count, dests); }
    Queues(const Queues&) = delete;
    Queues& operator=(const Queues&) = delete;

    // The default queue, or the first there is.
    const cups_dest_t* chosen() const {
        if (count <= 0)
            return nullptr;
        const cups_dest_t* preferred = libcups().cupsGetDest(nullptr, nullptr, count, dests);
        return preferred ? preferred : &dests[0];
    }
    const cups_dest_t* named(const QString& name) const {
        return libcups().cupsGetDest(name.toUtf8().constData(), nullptr, count, dests);
    }
};

QString chosenPrinter(http_t* http) {
    const Queues queues(http);
    const cups_dest_t* dest = queues.chosen();
    return dest ? QString::fromUtf8(dest->name) : QString();
}

QString jobStateText(ipp_jstate_t state) {
    switch (state) {
    case IPP_JSTATE_PENDING:
        return QStringLiteral("aguardando na fila");
    case IPP_JSTATE_HELD:
        return QStringLiteral("retido na fila");
    case IPP_JSTATE_PROCESSING:
        return QStringLiteral("em impressão");
    case IPP_JSTATE_STOPPED:
        return QStringLiteral("parado");
    case IPP_JSTATE_CANCELED:
        return QStringLiteral("cancelado");
    case IPP_JSTATE_ABORTED:
        return QStringLiteral("abortado");
    case IPP_JSTATE_COMPLETED:
        return QStringLiteral("concluído");
    }
    return QString::number(int(state));
}

// Why the print service refused a job, for the operator.
QString refusal(const QString& printer) {
    switch (libcups().cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("a impressora %1 não está aceitando trabalhos").arg(printer);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("o serviço de impressão deste computador não respondeu");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("a impressora %1 não existe no serviço de impressão").arg(printer);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("o serviço de impressão não permitiu o trabalho");
    default:
        return QStringLiteral("o serviço de impressão recusou o trabalho (%1)")
            .arg(QString::fromUtf8(libcups().cupsLastErrorString()));
    }
}

// The state of job id on printer, or -1 when the service does not list it.
int jobState(http_t* http, const QString& printer, int id) {
    cups_job_t* jobs = nullptr;
    const int n = libcups().cupsGetJobs2(http, &jobs, printer.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int state = -1;
    for (int i = 0; i < n; ++i)
        if (jobs[i].id == id)
            state = jobs[i].state;
    libcups().cupsFreeJobs(n, jobs);
    return state;
}

bool printerStopped(http_t* http, const QString& printer) {
    const Queues queues(http);
    const cups_dest_t* dest = queues.named(printer);
    if (!dest)
        return false;
    const char* state = libcups().cupsGetOption("printer-state", dest->num_options, dest->options);
    return state && QByteArray(state) == QByteArray::number(int(IPP_PSTATE_STOPPED));
}

} // namespace

PrintService printService() {
    const Connection c;
    if (!c.http)
        return PrintService::Stopped;
    return chosenPrinter(c.http).isEmpty() ? PrintService::NoPrinter : PrintService::Ready;
}

bool printerAvailable() {
    return printService() == PrintService::Ready;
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
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(writer), path));
}

std::unique_ptr<PrintJob> PrintJob::toPrinter(const QString& documentName,
                                              const QString& keepPdfOnFailure) {
    QString printer;
    {
        const Connection c;
        if (c.http)
            printer = chosenPrinter(c.http);
    }
    if (printer.isEmpty())
        throw ReportError(kNoPrinter,
                          QStringLiteral("Nenhuma impressora instalada neste computador."));
    // The pages are drawn into a PDF file that is handed to the print service at the end, so
    // that the job can be followed and its pages kept when it fails.
    auto spool = std::make_unique<QTemporaryFile>(QDir::temp().filePath(
        QStringLiteral("veq-impressao-XXXXXX.pdf")));
    if (!spool->open())
        throw ReportError(kOutputFailed,
                          QStringLiteral("Não foi possível preparar a impressão: a pasta "
                                         "temporária %1 não aceita arquivos.")
                              .arg(QDir::toNativeSeparators(QDir::tempPath())));
    spool->close();
    const QString title = documentName.isEmpty() ? QStringLiteral("VEQ") : documentName;
    auto writer = std::make_unique<QPdfWriter>(spool->fileName());
    writer->setCreator(QStringLiteral("VEQ"));
    writer->setTitle(title);
    auto job = std::unique_ptr<PrintJob>(new PrintJob(std::move(writer), {}));
    job->spool_ = std::move(spool);
    job->printer_ = printer;
    job->title_ = title;
    job->keepPdf_ = keepPdfOnFailure;
    job->result_.printer = printer;
    return job;
}

PrintJob::PrintJob(QPagedPaintDevice& device)
    : device_(&device) {}

PrintJob::PrintJob(std::unique_ptr<QPagedPaintDevice> owned, QString path)
    : owned_(std::move(owned)), device_(owned_.get()), path_(std::move(path)) {
    result_.pdfPath = path_;
}

PrintJob::~PrintJob() {
    try {
        finish();
    } catch (const ReportError&) {
        // Reported by an explicit finish(); a destructor must not throw.
    }
}

const PrintResult& PrintJob::finish() {
    if (finished_)
        return result_;
    if (painter_.isActive() && !painter_.end()) {
        finished_ = true;
        throw ReportError(kOutputFailed, QStringLiteral("A impressão não pôde ser concluída."));
    }
    finished_ = true;
    if (pages_ == 0) {
        result_.pdfPath.clear();
        return result_;
    }
    if (!printer_.isEmpty())
        submit();
    else if (!path_.isEmpty())
        result_.status = PrintResult::Status::Written;
    return result_;
}

// Hands the spooled pages to the print service and follows the job until it is done, it fails,
// or the wait is over (a job still queued or printing then counts as accepted).
void PrintJob::submit() {
    result_.status = PrintResult::Status::Failed;
    const auto keepPages = [this] {
        if (keepPdf_.isEmpty())
            return;
        QDir().mkpath(QFileInfo(keepPdf_).absolutePath());
        QFile::remove(keepPdf_);
        if (QFile::copy(spool_->fileName(), keepPdf_))
            result_.pdfPath = keepPdf_;
    };
    const Connection c;
    if (!c.http) {
        result_.failure = QStringLiteral("o serviço de impressão deste computador está parado");
        keepPages();
        return;
    }
    const int id = libcups().cupsPrintFile2(c.http, printer_.toUtf8().constData(),
                                  QFile::encodeName(spool_->fileName()).constData(),
                                  title_.toUtf8().constData(), 0, nullptr);
    if (id <= 0) {
        result_.failure = refusal(printer_);
        keepPages();
        return;
    }
    result_.jobId = id;
    int state = -1;
    const QDeadlineTimer deadline(kFollowJobMs);
    for (;;) {
        state = jobState(c.http, printer_, id);
        if (state >= IPP_JSTATE_CANCELED || deadline.hasExpired())
            break;
        // A stopped printer keeps the job waiting until someone starts it again.
        if (state == IPP_JSTATE_PENDING && printerStopped(c.http, printer_))
            break;
        QThread::msleep(100);
    }
    if (state < 0) {
        result_.failure = QStringLiteral("o trabalho nº %1 sumiu da fila da impressora %2")
                              .arg(id)
                              .arg(printer_);
        keepPages();
        return;
    }
    result_.jobState = jobStateText(ipp_jstate_t(state));
    switch (state) {
    case IPP_JSTATE_COMPLETED:
    case IPP_JSTATE_PROCESSING:
        result_.status = PrintResult::Status::Printed;
        return;
    case IPP_JSTATE_PENDING:
        if (!printerStopped(c.http, printer_)) {
            result_.status = PrintResult::Status::Printed;
            return;
        }
        result_.failure = QStringLiteral("a impressora %1 está parada: o trabalho nº %2 ficou "
                                         "aguardando na fila")
                              .arg(printer_)
                              .arg(id);
        break;
    default:
        result_.failure =
            QStringLiteral("o trabalho nº %1 da impressora %2 terminou como \"%3\"")
                .arg(id)
                .arg(printer_, result_.jobState);
        break;
    }
    keepPages();
}

QPainter& PrintJob::nextPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation) {
    // The whole sheet is ours: the report draws its own margins, so that a printer's minimum
    // margins cannot shift the layout that the page count was computed for.
    QPageLayout layout(QPageSize(size), orientation, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    if (pages_ == 0) {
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
