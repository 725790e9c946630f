#include "export/Merger.h"

#include "common/OwnFiles.h"
#include "common/PartFiles.h"
#include "export/ExportTables.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace veq::exporting {

QString submissionFileName(const QString& ccgcExtr) {
    return QStringLiteral("REUNIDO_") + ccgcExtr + QStringLiteral(".TXT");
}

QByteArray linesWithCrLf(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype cr = bytes.indexOf('\r', start);
        if (cr < 0) {
            // The last line lacks its end: it still becomes one line.
            out.append(bytes.constData() + start, n - start);
            out.append("\r\n");
            break;
        }
        out.append(bytes.constData() + start, cr - start);
        out.append("\r\n");
        start = cr + 1;
        if (start < n && bytes.at(start) == '\n')
            ++start;
    }
    return out;
}

QString submissionFolder(const ExportRun& run) {
    const QString file =
        win::replacedFile(pathInFolder(run.folder, submissionFileName(run.ccgcExtr)));
    const QString folder = QFileInfo(file).absolutePath();
    return folder == QDir::cleanPath(QFileInfo(run.folder).absoluteFilePath()) ? run.folder
                                                                               : folder;
}

QString mergeSubmission(const ExportRun& run, FileSystem& fs, int* notFlushed,
                        QString* accessRefused) {
    // The older submission file stays whole until the new one is complete on the medium: the
    // new one is written beside it, on the same medium, and only then takes its name. Where the
    // name is a link, the file it leads to is replaced: the new one is written beside that file,
    // in a work folder of the program's own there (the run's own is beside the link).
    const QString path = pathInFolder(run.folder, submissionFileName(run.ccgcExtr));
    int linkError = 0;
    const QString file = win::replacedFile(path, &linkError);
    const QString folder = submissionFolder(run);
    std::optional<common::PartFiles> elsewhere;
    try {
        if (!run.work || !run.work->isValid() || run.files.empty() ||
            run.files.front().table != QStringLiteral("EMPRS"))
            throw DestinationError(DestinationFailure::Other, run.folder,
                                   QStringLiteral("falta o arquivo do estabelecimento entre os "
                                                  "arquivos exportados"));
        if (linkError != 0)
            throw DestinationError(win::FileFailure{win::FileAct::Write, run.folder, linkError});
        QString part;
        try {
            if (folder == run.folder) {
                part = run.work->filePath(submissionFileName(run.ccgcExtr));
            } else {
                elsewhere.emplace(run.databasePath);
                part = elsewhere->partOf(file);
            }
        } catch (const win::RunTimeError& e) {
            throw DestinationError(DestinationFailure::Other, folder, e.description());
        }
        std::unique_ptr<OutputFile> out = fs.createForOutput(part);
        for (const QString& table : mergeOrder()) {
            for (const WrittenFile& written : run.files) {
                if (written.table != table)
                    continue;
                out->write("[" + table.toLatin1() + "]\r\n");
                out->write(linesWithCrLf(fs.readAll(written.path)));
            }
        }
        out->close();
        out.reset();
        // Written through to the medium by the replacement.
        const QString refused = fs.rename(part, path);
        if (accessRefused)
            *accessRefused = refused;
    } catch (const DestinationError&) {
        if (run.work)
            run.work->remove();
        throw;
    }
    // The new file already has its name: a folder the medium did not confirm is said, not
    // undone.
    try {
        fs.flushFolder(folder);
    } catch (const DestinationError& e) {
        if (notFlushed)
            *notFlushed = e.error();
    }
    run.work->remove();
    return path;
}

} // namespace veq::exporting
