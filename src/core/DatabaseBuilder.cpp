#include "core/DatabaseBuilder.h"

#include "core/TableRegistry.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace veq::core {

namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(file.readAll());
}

// One CSV file into its table: the first line names the columns; an empty field is NULL.
void loadLookup(db::Database& db, const QString& path) {
    const QString table = QFileInfo(path).baseName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + path).toStdString());
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QStringList columns = in.readLine().split(QLatin1Char(';'));
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    int lineNumber = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() != columns.size())
            throw std::runtime_error(QStringLiteral("%1:%2: %3 fields, expected %4")
                                         .arg(path)
                                         .arg(lineNumber)
                                         .arg(fields.size())
                                         .arg(columns.size())
                                         .toStdString());
        db::Params params;
        for (const QString& f : fields)
            params.push_back(f.isEmpty() ? db::Param() : db::Param(f));
        db.execute(sql, params);
    }
}

} // namespace

void buildDatabase(const QString& path, const QString& dataDir) {
    auto db = db::Database::create(path, QString());
    db->begin();
    // The station tables from the registry, then the read-only lookup tables with their rows.
    db->executeScript(stationSchemaSql());
    const QString lookupSchema = QDir(dataDir).filePath(QStringLiteral("lookup-schema.sql"));
    if (QFile::exists(lookupSchema))
        db->executeScript(readText(lookupSchema));
    const QDir lookups(QDir(dataDir).filePath(QStringLiteral("lookups")));
    for (const QFileInfo& csv :
         lookups.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        loadLookup(*db, csv.absoluteFilePath());
    db->setUserVersion(kSchemaVersion);
    db->commit();
}

} // namespace veq::core
