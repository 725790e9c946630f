#include "platform/report/PrintJob.h"

#include "platform/report/CupsLibrary.h"
#include "platform/report/ReportError.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/FolderFlush.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veq::report {

namespace {

// Only reached through a CupsConnection, which has loaded the library.
const CupsLibrary& libcups() {
    return *cupsLibrary();
}

// How long a finished job is followed before the run goes on: long enough for a queue to take
// and start it, short enough for the operator waiting for the closing message.
constexpr int kFollowJobMs = 8000;

QString jobStateText(int state) {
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
    return QString::number(state);
}

// The print service of this machine through libcups: CUPS_SERVER, client.conf, or the local
// socket.
class CupsConnection : public PrintServiceConnection {
public:
    // Null when libcups cannot be loaded or the service does not answer.
    static std::unique_ptr<PrintServiceConnection> open() {
        const CupsLibrary* cups = cupsLibrary();
        if (!cups)
            return nullptr;
        // Read the server afresh: its setting may have changed since the last use.
        cups->cupsSetServer(nullptr);
        http_t* http = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC,
                                          cups->cupsEncryption(), 1, 3000, nullptr);
        if (!http)
            return nullptr;
        return std::unique_ptr<PrintServiceConnection>(new CupsConnection(http));
    }
    ~CupsConnection() override { libcups().httpClose(http_); }
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    QString chosenPrinter() override {
        const Queues queues(http_);
        const cups_dest_t* dest = queues.chosen();
        return dest ? QString::fromUtf8(dest->name) : QString();
    }

    int printFile(const QString& printer, const QString& file, const QString& title,
                  QString& failure) override {
        const int id = libcups().cupsPrintFile2(http_, printer.toUtf8().constData(),
                                                QFile::encodeName(file).constData(),
                                                title.toUtf8().constData(), 0, nullptr);
        if (id <= 0)
            failure = refusal(printer);
        return id;
    }

    int jobState(const QString& printer, int id) override {
        cups_job_t* jobs = nullptr;
        const int n = libcups().cupsGetJobs2(http_, &jobs, printer.toUtf8().constData(), 0,
                                             CUPS_WHICHJOBS_ALL);
        int state = -1;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id == id)
                state = jobs[i].state;
        libcups().cupsFreeJobs(n, jobs);
        return state;
    }

    bool printerStopped(const QString& printer) override {
        const Queues queues(http_);
        const cups_dest_t* dest = queues.named(printer);
        if (!dest)
            return false;
        const char* state =
            libcups().cupsGetOption("printer-state", dest->num_options, dest->options);
        return state && QByteArray(state) == QByteArray::number(int(IPP_PSTATE_STOPPED));
    }

    void cancelJob(const QString& printer, int id) override {
        libcups().cupsCancelJob2(http_, printer.toUtf8().constData(), id, 0);
    }

private:
    explicit CupsConnection(http_t* http) : http_(http) {}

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

    // Why the print service refused a job, for the operator.
    static QString refusal(const QString& printer) {
        switch (libcups().cupsLastError()) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return QStringLiteral("a impressora %1 não está aceitando trabalhos").arg(printer);
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
            return QStringLiteral("o serviço de impressão deste computador não respondeu");
        case IPP_STATUS_ERROR_NOT_FOUND:
            return QStringLiteral("a impressora %1 não existe no serviço de impressão")
                .arg(printer);
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
            return QStringLiteral("o serviço de impressão não permitiu o trabalho");
        default:
            return QStringLiteral("o serviço de impressão recusou o trabalho (%1)")
                .arg(QString::fromUtf8(libcups().cupsLastErrorString()));
        }
    }

    http_t* http_;
};

std::function<std::unique_ptr<PrintServiceConnection>()>& connector() {
    static std::function<std::unique_ptr<PrintServiceConnection>()> c;
    return c;
}

// Waits up to ms, or less once `cancelled` is set.
void pause(int ms, const std::atomic<bool>* cancelled) {
    const QDeadlineTimer until(ms);
    while (!until.hasExpired() && !(cancelled && *cancelled))
        QThread::msleep(10);
}

} // namespace

std::unique_ptr<PrintServiceConnection> connectPrintService() {
    return connector() ? connector()() : CupsConnection::open();
}

void setPrintServiceConnector(
    std::function<std::unique_ptr<PrintServiceConnection>()> replacement) {
    connector() = std::move(replacement);
}

PrintService printService() {
    const auto service = connectPrintService();
    if (!service)
        return PrintService::Stopped;
    return service->chosenPrinter().isEmpty() ? PrintService::NoPrinter : PrintService::Ready;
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

namespace {

// Gives a file written beside its name that name, once all of it is on the disk. A write that
// failed (a full disk) shows only when the file's buffer is flushed, and commit() would put the
// short file in place all the same: then the older file stays and nothing is renamed.
bool commitWhole(QSaveFile& file) {
    if (!file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

// The words for a PDF file that has its name but whose folder the disk did not confirm.
QString pdfNotConfirmed(const QString& path, int error) {
    return win::notConfirmedWords(
        QStringLiteral("O arquivo \"%1\" foi gravado").arg(QDir::toNativeSeparators(path)),
        QFileInfo(path).absolutePath(), error, QStringLiteral("ele pode se perder."),
        QStringLiteral("e imprima de novo se o arquivo não estiver lá"));
}

// A file of the PDF's whose writes keep the system's error number (Qt's own files keep only
// their words, in English), for words that name the cause. What is written is gathered and handed
// to the system in blocks; writeOut() hands the rest, before the file is closed or committed.
template <class File> class PdfDevice : public File {
public:
    using File::File;

    // 0, or the system's error number of the first write that failed: every later one fails.
    int error() const { return error_; }
    // Hands what is gathered to the system: false once a write failed.
    bool writeOut() {
        if (error_ == 0 && !pending_.isEmpty())
            error_ = win::writeBytes(int(this->handle()), pending_);
        pending_.clear();
        return error_ == 0;
    }

protected:
    qint64 writeData(const char* data, qint64 length) override {
        if (error_ != 0)
            return -1;
        pending_.append(data, qsizetype(length));
        if (pending_.size() >= kBlock && !writeOut())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    QByteArray pending_;
    int error_ = 0;
};

using PartDevice = PdfDevice<QFile>;
using SavedDevice = PdfDevice<QSaveFile>;

// The words for the PDF file `path` that could not be written because the system refused
// `failure` (the folder it goes in, its writing), with that failure: the output is lost.
ReportError pdfNotWritten(const QString& path, const win::FileFailure& failure) {
    const QString file = QDir::toNativeSeparators(path);
    const QString words =
        failure.act == win::FileAct::MakeFolder
            ? QStringLiteral("Não foi possível criar a pasta do arquivo \"%1\": %2.\r\n%3 e "
                             "imprima de novo.")
                  .arg(file, win::causeOf(failure), win::remedyOf(failure))
            : QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.\r\n%3 e imprima de "
                             "novo. Um arquivo anterior com esse nome ficou como estava.")
                  .arg(file, win::causeOf(failure), win::remedyOf(failure));
    return ReportError(kOutputFailed, words).failing(failure);
}

} // namespace

// A PDF file written beside the file its name stands for (win::replacedFile(): a link there
// stays, and the file it leads to is replaced) and given that place once whole and on the medium:
// in the caller's part file when there is a PdfPartFile, else in a file of Qt's own beside it
// (QSaveFile).
class PdfFile {
public:
    PdfFile(QString path, PdfPartFile part)
        : path_(std::move(path)), replaced_(win::replacedFile(path_, &linkError_)),
          part_(std::move(part)) {
        if (part_)
            file_ = std::make_unique<PartDevice>();
        else
            file_ = std::make_unique<SavedDevice>(replaced_);
    }

    QIODevice* device() { return file_.get(); }
    // Why open() or commit() failed, in the operator's words, when it is known.
    QString why() const { return failure_ ? win::causeOf(failure_) : why_; }
    // The call the system refused that ended the file, if one did (its number 0 otherwise).
    const win::FileFailure& failure() const {
        if (!failure_)
            if (const int error = writeError())
                failure_ = {win::FileAct::Write, folder(), error};
        return failure_;
    }

    bool open() {
        // Links that lead back to themselves: no file can be written, and the link stays.
        if (linkError_ != 0) {
            failure_ = {win::FileAct::Write, folder(), linkError_};
            return false;
        }
        if (!part_) {
            errno = 0;
            if (file_->open(QIODevice::WriteOnly))
                return true;
            failure_ = {win::FileAct::Write, folder(), errno != 0 ? errno : EIO};
            return false;
        }
        QString partPath;
        try {
            partPath = part_(replaced_);
        } catch (const win::RunTimeError& e) {
            failure_ = e.systemFailure();
            why_ = e.description();
            return false;
        }
        // Opened here, so that a refusal keeps the system's number.
        const int fd = ::open(QFile::encodeName(partPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            failure_ = {win::FileAct::Write, folder(), errno};
            return false;
        }
        partPath_ = partPath;
        auto& file = static_cast<PartDevice&>(*file_);
        return file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    }

    // Gives the whole file its name, the one way files are replaced (win::replaceFile()): it
    // takes the mode, owner, group, ACL and extended attributes of the file it replaces. False
    // when it could not be written whole (then the older file of the name stays as it was).
    // `notice` receives what the operator is to be told of the file in place.
    bool commit(QString& notice) {
        if (!part_) {
            auto& file = static_cast<SavedDevice&>(*file_);
            if (!file.writeOut()) {
                file.cancelWriting();
                file.commit();
                return false;
            }
            // Qt's file beside it is renamed by commit(): it is given the access first.
            if (file.isOpen())
                if (const std::optional<win::FileAccess> access = win::accessOf(replaced_))
                    notice = win::giveAccess(file.handle(), *access, replaced_,
                                             QStringLiteral("arquivo"));
            errno = 0;
            if (!commitWhole(file)) {
                failure_ = {win::FileAct::Write, folder(), errno != 0 ? errno : EIO};
                notice.clear();
                return false;
            }
        } else {
            auto& file = static_cast<PartDevice&>(*file_);
            const bool whole = file.isOpen() && file.writeOut() && file.flush();
            file.close();
            if (!whole || file.error() != QFileDevice::NoError)
                return false;
            const win::Replaced replaced =
                win::replaceFile(partPath_, path_, QStringLiteral("arquivo"));
            if (replaced.error != 0) {
                failure_ = {win::FileAct::Write, path_, replaced.error};
                return false;
            }
            notice = replaced.access;
        }
        if (const int error = win::flushFolder(QFileInfo(replaced_).absolutePath())) {
            const QString words = pdfNotConfirmed(replaced_, error);
            notice = notice.isEmpty() ? words : notice + QStringLiteral("\r\n\r\n") + words;
        }
        return true;
    }

    // Drops what was written: an older file of the name stays. A part file goes with the
    // caller's record.
    void cancel() {
        if (part_)
            file_->close();
        else
            static_cast<SavedDevice&>(*file_).cancelWriting();
    }

private:
    // The folder the PDF file goes in, as its failures name it.
    QString folder() const { return QFileInfo(replaced_).absolutePath(); }
    int writeError() const {
        return part_ ? static_cast<const PartDevice&>(*file_).error()
                     : static_cast<const SavedDevice&>(*file_).error();
    }

    QString path_;
    int linkError_ = 0;
    QString replaced_; // the file path_ stands for, a link followed
    PdfPartFile part_;
    QString partPath_; // the part file, once open
    std::unique_ptr<QFileDevice> file_;
    mutable win::FileFailure failure_;
    QString why_;
};

std::unique_ptr<PrintJob> PrintJob::toPdf(const QString& path, const QString& title,
                                          PdfPartFile part) {
    auto file = std::make_unique<PdfFile>(path, part);
    auto writer = std::make_unique<QPdfWriter>(file->device());
    writer->setCreator(QStringLiteral("VEQ"));
    if (!title.isEmpty())
        writer->setTitle(title);
    auto job = std::unique_ptr<PrintJob>(new PrintJob(std::move(writer), path));
    job->pdfFile_ = std::move(file);
    job->part_ = std::move(part);
    return job;
}

std::unique_ptr<PrintJob> PrintJob::toPrinter(const QString& documentName,
                                              const QString& keepPdfOnFailure, PdfPartFile part) {
    QString printer;
    if (const auto service = connectPrintService())
        printer = service->chosenPrinter();
    if (printer.isEmpty())
        throw ReportError(kNoPrinter,
                          QStringLiteral("Nenhuma impressora instalada neste computador."));
    // The pages are drawn into a PDF file that is handed to the print service at the end, so
    // that the job can be followed and its pages kept when it fails.
    auto spool = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("veq-impressao-XXXXXX.pdf")));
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
    job->part_ = std::move(part);
    job->result_.printer = printer;
    return job;
}

PrintJob::PrintJob(QPagedPaintDevice& device) : device_(&device) {}

PrintJob::PrintJob(std::unique_ptr<QPagedPaintDevice> owned, QString path)
    : owned_(std::move(owned)), device_(owned_.get()), path_(std::move(path)) {
    result_.pdfPath = path_;
}

PrintJob::~PrintJob() {
    // A PDF job dropped before its finish() failed midway: an older file of its name stays.
    if (pdfFile_ && !finished_) {
        finished_ = true;
        if (painter_.isActive())
            painter_.end();
        pdfFile_->cancel();
        return;
    }
    try {
        finish();
    } catch (const ReportError&) {
        // Reported by an explicit finish(); a destructor must not throw.
    }
}

void PrintJob::endPages() {
    if (pagesEnded_)
        return;
    pagesEnded_ = true;
    const bool ended = !painter_.isActive() || painter_.end();
    requireWritable();
    if (!ended) {
        finished_ = true;
        throw ReportError(kOutputFailed, QStringLiteral("A impressão não pôde ser concluída."));
    }
}

void PrintJob::requireWritable() {
    if (!pdfFile_ || !pdfFile_->failure())
        return;
    // Nothing more can go into the file: the job ends here, and its file with it.
    finished_ = true;
    if (painter_.isActive())
        painter_.end();
    pdfFile_->cancel();
    throw pdfNotWritten(path_, pdfFile_->failure());
}

const PrintResult& PrintJob::finish(const std::atomic<bool>* cancelled) {
    if (finished_)
        return result_;
    endPages();
    finished_ = true;
    if (pages_ == 0) {
        result_.pdfPath.clear();
        return result_;
    }
    if (!printer_.isEmpty()) {
        submit(cancelled);
    } else if (!path_.isEmpty()) {
        // Whole now: the file takes its name over the older one.
        if (pdfFile_ && !pdfFile_->commit(result_.notice)) {
            if (pdfFile_->failure())
                throw pdfNotWritten(path_, pdfFile_->failure());
            throw ReportError(kOutputFailed,
                              QStringLiteral("Não foi possível gravar o arquivo %1. Um arquivo "
                                             "anterior com esse nome ficou como estava.")
                                  .arg(QDir::toNativeSeparators(path_)));
        }
        result_.status = PrintResult::Status::Written;
    }
    return result_;
}

// Hands the spooled pages to the print service and follows the job until it is done, it fails,
// the operator cancels it, or the wait is over (a job still queued or printing then counts as
// accepted).
void PrintJob::submit(const std::atomic<bool>* cancelled) {
    result_.status = PrintResult::Status::Failed;
    const auto keepPages = [this] {
        if (keepPdf_.isEmpty())
            return;
        if (win::makeFolders(QFileInfo(keepPdf_).absolutePath()))
            return;
        // Written beside and renamed over it: an older file of that name stays until the pages
        // are whole on the disk, and stays for good when they cannot be written.
        QFile pages(spool_->fileName());
        PdfFile kept(keepPdf_, part_);
        if (!pages.open(QIODevice::ReadOnly) || !kept.open())
            return;
        const QByteArray bytes = pages.readAll();
        if (kept.device()->write(bytes) == bytes.size() && kept.commit(result_.notice))
            result_.pdfPath = keepPdf_;
        else
            kept.cancel();
    };
    const auto service = connectPrintService();
    if (!service) {
        result_.failure = QStringLiteral("o serviço de impressão deste computador está parado");
        keepPages();
        return;
    }
    const int id = service->printFile(printer_, spool_->fileName(), title_, result_.failure);
    if (id <= 0) {
        keepPages();
        return;
    }
    result_.jobId = id;
    const auto wasCancelled = [&] {
        if (!cancelled || !*cancelled)
            return false;
        service->cancelJob(printer_, id);
        result_.status = PrintResult::Status::Cancelled;
        result_.jobState = jobStateText(IPP_JSTATE_CANCELED);
        keepPages();
        return true;
    };
    int state = -1;
    const QDeadlineTimer deadline(kFollowJobMs);
    for (;;) {
        if (wasCancelled())
            return;
        state = service->jobState(printer_, id);
        if (state >= IPP_JSTATE_CANCELED || deadline.hasExpired())
            break;
        // A stopped printer keeps the job waiting until someone starts it again.
        if (state == IPP_JSTATE_PENDING && service->printerStopped(printer_))
            break;
        pause(100, cancelled);
    }
    if (state < 0) {
        result_.failure =
            QStringLiteral("o trabalho nº %1 sumiu da fila da impressora %2").arg(id).arg(printer_);
        keepPages();
        return;
    }
    result_.jobState = jobStateText(state);
    switch (state) {
    case IPP_JSTATE_COMPLETED:
    case IPP_JSTATE_PROCESSING:
        result_.status = PrintResult::Status::Printed;
        return;
    case IPP_JSTATE_PENDING:
        if (!service->printerStopped(printer_)) {
            result_.status = PrintResult::Status::Printed;
            return;
        }
        result_.failure = QStringLiteral("a impressora %1 está parada: o trabalho nº %2 ficou "
                                         "aguardando na fila")
                              .arg(printer_)
                              .arg(id);
        break;
    default:
        result_.failure = QStringLiteral("o trabalho nº %1 da impressora %2 terminou como \"%3\"")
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
            if (const win::FileFailure failure = win::makeFolders(QFileInfo(path_).absolutePath()))
                throw pdfNotWritten(path_, failure);
        if (pdfFile_ && !pdfFile_->open() && pdfFile_->failure())
            throw pdfNotWritten(path_, pdfFile_->failure());
        if ((pdfFile_ && !pdfFile_->device()->isOpen()) || !painter_.begin(device_)) {
            const QString where =
                path_.isEmpty()
                    ? QStringLiteral("na impressora")
                    : QStringLiteral("no arquivo %1").arg(QDir::toNativeSeparators(path_));
            const QString why = pdfFile_ ? pdfFile_->why() : QString();
            throw ReportError(
                kOutputFailed,
                QStringLiteral("Não foi possível imprimir %1%2.")
                    .arg(where, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
    } else {
        device_->setPageLayout(layout);
        requireWritable();
        if (!device_->newPage())
            throw ReportError(kOutputFailed,
                              QStringLiteral("Não foi possível iniciar nova página."));
        requireWritable();
    }
    ++pages_;
    return painter_;
}

} // namespace veq::report
