#include "carryover/FileLoader.h"

#include "carryover/CarryOverError.h"
#include "core/TableRegistry.h"
#include "export/FileSink.h"
#include "import/FieldReader.h"
#include "import/TextLines.h"
#include "platform/db/Database.h"

namespace veq::carryover {

namespace {

// The row's own information date, from the line as it stands.
db::Param ownInformationDate(const core::Table& table, const QStringList& fields,
                             const import::RegionalSettings& regional) {
    const int index = table.indexOf(u"AINFRM");
    if (index >= fields.size())
        return db::Param();
    return import::convertField(table.columns.at(static_cast<std::size_t>(index)), fields[index],
                                import::ColumnRule{}, regional);
}

void unescapeTexts(import::RowValues& row) {
    for (std::size_t i = 0; i < row.values.size(); ++i) {
        db::Param& value = row.values[i];
        if (row.table->columns[i].isText() && value.kind() == db::Param::Kind::Text)
            value = db::Param(unescapeText(value.text()));
    }
}

} // namespace

LoadCount loadFile(const CarriedTable& carried, const QString& path, const import::ImportKey& key,
                   const import::RegionalSettings& regional, exporting::FileSystem& fs,
                   import::RowInserter& inserter) {
    const core::Table& table = *carried.table;
    QByteArray bytes;
    try {
        bytes = fs.readAll(path);
    } catch (const exporting::DestinationError& e) {
        throw Stop::runTime(
            e.errorNumber(),
            QStringLiteral("não foi possível ler o arquivo %1 (%2)").arg(path, e.detail()));
    }

    LoadCount count;
    inserter.startFile();
    import::TextLines lines = import::TextLines::fromBytes(bytes);
    const bool keepOwnDate = !key.AINFRM.isValid() && table.hasInformationDate();
    const import::RowReader reader(table, regional, columnRule);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (line.isEmpty())
            continue;
        const QStringList fields = import::splitFields(line);
        try {
            const db::Param ownDate =
                keepOwnDate ? ownInformationDate(table, fields, regional) : db::Param();
            import::RowValues row = reader.read(fields, key);
            unescapeTexts(row);
            if (keepOwnDate)
                row.values.at(static_cast<std::size_t>(table.indexOf(u"AINFRM"))) = ownDate;
            switch (inserter.store(row)) {
            case import::RowInserter::Stored::Inserted:
                ++count.inserted;
                break;
            case import::RowInserter::Stored::AlreadyThere:
                ++count.alreadyThere;
                break;
            case import::RowInserter::Stored::NoMaster:
                throw db::EngineError(
                    db::kNoMasterRow,
                    QStringLiteral("falta o registro de %1").arg(inserter.missingMaster()));
            }
        } catch (const import::MalformedLine& e) {
            throw Stop::runTime(win::kTypeMismatch,
                                QStringLiteral("a linha %1 do arquivo de %2 não pôde ser lida: %3")
                                    .arg(lines.lineNumber())
                                    .arg(table.name, e.description()));
        } catch (const db::EngineError& e) {
            throw Stop::engine(e, QStringLiteral("o novo banco de dados recusou o registro da "
                                                 "linha %1 do arquivo de %2")
                                      .arg(lines.lineNumber())
                                      .arg(table.name));
        }
    }

    try {
        fs.remove(path);
    } catch (const exporting::DestinationError& e) {
        throw Stop::runTime(
            e.errorNumber(),
            QStringLiteral("não foi possível apagar o arquivo %1 (%2)").arg(path, e.detail()));
    }
    return count;
}

} // namespace veq::carryover
