#include "export/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace veq::exporting {

namespace {

QString recordPath(const QString& databasePath) {
    return QFileInfo(databasePath).dir().filePath(QStringLiteral("exportacao-em-andamento.lst"));
}

// Only what an export itself writes and then removes: the per-table files "<TABELA>_<CNPJ>.TXT"
// and every ".part" beside them. The submission file itself ("REUNIDO_<CNPJ>.TXT") stays.
bool writtenByAnExport(const QFileInfo& file) {
    if (!file.isFile() || file.isSymLink())
        return false;
    const QString name = file.fileName();
    if (name.endsWith(QLatin1String(".TXT.part")))
        return true;
    return name.endsWith(QLatin1String(".TXT")) && !name.startsWith(QLatin1String("REUNIDO_"));
}

} // namespace

void recordExportFiles(const QString& databasePath, const QStringList& paths) {
    if (databasePath.isEmpty())
        return;
    QSaveFile record(recordPath(databasePath));
    if (!record.open(QIODevice::WriteOnly))
        return;
    for (const QString& path : paths)
        record.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
    record.commit();
}

void forgetExportFiles(const QString& databasePath) {
    if (!databasePath.isEmpty())
        QFile::remove(recordPath(databasePath));
}

void removeExportLeftovers(const QString& databasePath) {
    if (databasePath.isEmpty())
        return;
    QFile record(recordPath(databasePath));
    if (!record.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = record.readAll().split('\n');
    record.close();
    for (const QByteArray& line : lines) {
        const QString path = QString::fromUtf8(line);
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            continue;
        if (writtenByAnExport(QFileInfo(path)))
            QFile::remove(path);
    }
    record.remove();
}

} // namespace veq::exporting
