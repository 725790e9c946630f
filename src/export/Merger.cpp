#include "export/Merger.h"

#include "export/ExportTables.h"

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

QString mergeSubmission(const ExportRun& run, FileSystem& fs) {
    QByteArray content;
    std::vector<QString> merged;
    for (const QString& table : mergeOrder()) {
        for (const WrittenFile& file : run.files) {
            if (file.table != table)
                continue;
            content.append('[');
            content.append(table.toLatin1());
            content.append("]\r\n");
            content.append(linesWithCrLf(fs.readAll(file.path)));
            merged.push_back(file.path);
        }
    }
    if (merged.size() != run.files.size() || run.files.empty() ||
        run.files.front().table != QStringLiteral("EMPRS"))
        throw DestinationError(DestinationFailure::Other, run.folder,
                               QStringLiteral("the per-table files of the export are incomplete"));

    const QString path = pathInFolder(run.folder, submissionFileName(run.ccgcExtr));
    std::unique_ptr<OutputFile> out = fs.createForOutput(path);
    try {
        out->write(content);
        out->close();
    } catch (const DestinationError&) {
        // A cut-off submission file must not be delivered.
        out.reset();
        try {
            fs.remove(path);
        } catch (const DestinationError&) {
        }
        throw;
    }
    for (const QString& file : merged)
        fs.remove(file);
    return path;
}

} // namespace veq::exporting
