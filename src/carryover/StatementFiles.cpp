#include "carryover/StatementFiles.h"

#include "carryover/CarryOverError.h"
#include "common/OwnFiles.h"
#include "core/TableRegistry.h"
#include "export/FileSink.h"
#include "platform/db/Database.h"

#include <memory>

namespace veq::carryover {

namespace {

QByteArray formatRows(const CarriedTable& table, const db::Recordset& rows, int first, int last,
                      const exporting::Regional& regional) {
    // The number text carries no thousands separator, so only its decimal separator turns
    // into "." (the settings may give both separators the same character).
    const exporting::DecimalPointFormatter decimalPoint = [&](const QString& text) {
        QString point = text;
        const qsizetype at = point.indexOf(regional.decimal);
        if (at >= 0)
            point[at] = QLatin1Char('.');
        return point;
    };
    QByteArray bytes;
    for (int r = first; r < last; ++r) {
        const exporting::ColumnReader read = [&](const QString& column) -> QVariant {
            // A column added since the old database was made takes its default: missing.
            if (rows.indexOf(column) < 0)
                return QVariant();
            const QVariant value = rows.at(r, column).value();
            const core::Column* registered = table.table->column(column);
            if (registered && registered->isText() && !value.isNull())
                return escapeText(value.toString());
            return value;
        };
        bytes.append(exporting::formatRecord(table.format, read, regional, decimalPoint));
    }
    return bytes;
}

db::Recordset readRows(const WriteContext& context, const CarriedTable& table, int nmuncp,
                       int nseqnc) {
    try {
        if (table.wholeTable)
            return context.old->query(QStringLiteral("SELECT * FROM ") + table.table->name);
        return context.old->query(QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
                                      .arg(table.table->name),
                                  {nmuncp, nseqnc});
    } catch (const db::EngineError& e) {
        throw Stop::engine(e, QStringLiteral("não foi possível ler a tabela %1 do banco de dados "
                                             "atual")
                                  .arg(table.table->name));
    }
}

void writeFile(exporting::FileSystem& fs, const QString& path, const QByteArray& bytes) {
    try {
        std::unique_ptr<exporting::OutputFile> file = fs.createForOutput(path);
        file->write(bytes);
        file->close();
    } catch (const exporting::DestinationError& e) {
        throw Stop::runTime(
            e.errorNumber(),
            QStringLiteral("não foi possível gravar o arquivo %1 (%2)").arg(path, e.detail()));
    }
}

} // namespace

namespace {

struct Rendered {
    const CarriedTable* table;
    QByteArray bytes;
};

// Creates the files of the records rendered, in their order; each is appended to `written` as it
// is created.
void writeRendered(const WriteContext& context, const std::vector<Rendered>& rendered,
                   std::vector<StatementFile>& written) {
    // Recorded before they are made, all at once, when the folder is a work folder of the
    // program's.
    QStringList names;
    for (const Rendered& r : rendered)
        names << fileNameOf(r.table->table->name, context.ccgcExtr);
    common::expectWorkFiles(context.folder, names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = exporting::pathInFolder(context.folder, names[i]);
        written.push_back({rendered[size_t(i)].table, path});
        writeFile(*context.fileSystem, path, rendered[size_t(i)].bytes);
    }
}

} // namespace

void writeStatementFiles(const WriteContext& context, const db::Recordset& establishments, int row,
                         int nmuncp, int nseqnc, std::vector<StatementFile>& written) {
    std::vector<Rendered> rendered;
    for (const CarriedTable& table : tablesInWriteOrder()) {
        if (table.wholeTable)
            continue;
        if (table.table->name == QStringLiteral("EMPRS")) {
            rendered.push_back(
                {&table, formatRows(table, establishments, row, row + 1, context.regional)});
            continue;
        }
        // A table that an earlier version's database lacks holds nothing to carry.
        if (!context.oldTables.contains(table.table->name.toUpper()))
            continue;
        const db::Recordset rows = readRows(context, table, nmuncp, nseqnc);
        if (rows.isEmpty())
            continue;
        rendered.push_back(
            {&table, formatRows(table, rows, 0, rows.recordCount(), context.regional)});
    }
    writeRendered(context, rendered, written);
}

void writeWholeTableFiles(const WriteContext& context, std::vector<StatementFile>& written) {
    std::vector<Rendered> rendered;
    for (const CarriedTable& table : tablesInWriteOrder()) {
        if (!table.wholeTable || !context.oldTables.contains(table.table->name.toUpper()))
            continue;
        const db::Recordset rows = readRows(context, table, 0, 0);
        if (!rows.isEmpty())
            rendered.push_back(
                {&table, formatRows(table, rows, 0, rows.recordCount(), context.regional)});
    }
    writeRendered(context, rendered, written);
}

} // namespace veq::carryover
