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
db::Param ownInformationDate(const core::Table& table, const import::FieldReader& reader,
                             const import::RegionalSettings& regional) {
    const int index = table.indexOf(u"AINFRM");
    import::FieldReader copy = reader;
    for (int i = 0; i < index; ++i)
        copy.ProcuraDados();
    return import::convertField(table.columns.at(static_cast<std::size_t>(index)), copy.CampoArq,
                                import::ColumnRule{}, regional);
}

} // namespace

LoadCount loadFile(db::Database& destino, const CarriedTable& carried, const QString& path,
                   const import::ImportKey& key, const import::RegionalSettings& regional,
                   exporting::FileSystem& fs) {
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
    import::TextLines lines = import::TextLines::fromBytes(bytes);
    import::FieldReader reader;
    // The carry-over keeps every identifier as it was: a number taken by another statement is
    // refused, not renumbered.
    import::RowInserter inserter(destino, false);
    const bool keepOwnDate = !key.AINFRM.isValid() && table.hasInformationDate();
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (line.isEmpty())
            continue;
        reader.startLine(line);
        reader.ProcuraDados();
        try {
            const db::Param ownDate =
                keepOwnDate ? ownInformationDate(table, reader, regional) : db::Param();
            import::RowValues row = import::readRow(table, reader, key, regional, columnRule);
            if (keepOwnDate)
                row.values.at(static_cast<std::size_t>(table.indexOf(u"AINFRM"))) = ownDate;
            if (inserter.store(row))
                ++count.inserted;
            else
                ++count.alreadyThere;
        } catch (const import::MalformedLine& e) {
            throw Stop::runTime(common::kTypeMismatch,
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
