#include "export/Merger.h"

#include "common/OwnFiles.h"
#include "export/ExportTables.h"
#include "platform/win/RunTimeError.h"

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

QString mergeSubmission(const ExportRun& run, FileSystem& fs, QString* notFlushed,
                        QString* accessRefused) {
    // The older submission file stays whole until the new one is complete on the medium: the
    // new one is written in the run's folder, on the same medium, and only then takes its name.
    const QString path = pathInFolder(run.folder, submissionFileName(run.ccgcExtr));
    try {
        if (!run.work || !run.work->isValid() || run.files.empty() ||
            run.files.front().table != QStringLiteral("EMPRS"))
            throw DestinationError(DestinationFailure::Other, run.folder,
                                   QStringLiteral("falta o arquivo do estabelecimento (EMPRS) "
                                                  "entre os arquivos exportados"));
        QString part;
        try {
            part = run.work->filePath(submissionFileName(run.ccgcExtr));
        } catch (const win::RunTimeError& e) {
            throw DestinationError(DestinationFailure::Other, run.folder, e.description());
        }
        std::unique_ptr<OutputFile> out = fs.createForOutput(part);
        for (const QString& table : mergeOrder()) {
            for (const WrittenFile& file : run.files) {
                if (file.table != table)
                    continue;
                out->write("[" + table.toLatin1() + "]\r\n");
                out->write(linesWithCrLf(fs.readAll(file.path)));
            }
        }
        out->flush();
        out->close();
        out.reset();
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
        fs.flushFolder(run.folder);
    } catch (const DestinationError& e) {
        if (notFlushed)
            *notFlushed = e.detail();
    }
    run.work->remove();
    return path;
}

} // namespace veq::exporting
