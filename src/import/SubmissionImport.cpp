#include "import/SubmissionImport.h"

#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "import/TextLines.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace veq::import {

namespace {

struct Section {
    const core::Table* table = nullptr;
    std::vector<RowValues> rows;
    std::vector<int> lines; // line number of each row, for messages
};

FileOutcome failure(const QString& message) {
    FileOutcome outcome;
    outcome.message = message;
    return outcome;
}

QString notImported(const QString& fileName, const QString& why) {
    return QStringLiteral("O Arquivo %1 não foi importado: %2.").arg(fileName, why);
}

QString atLine(int line, const QString& what) {
    return QStringLiteral("linha %1, %2").arg(line).arg(what);
}

QString header(const core::Table& table) {
    return QLatin1Char('[') + table.name + QLatin1Char(']');
}

} // namespace

FileOutcome importSubmission(db::Database& db, LineSource& lines, const QString& fileName,
                             const ImportKey& key, const RegionalSettings& regional,
                             const std::function<void()>& sectionPassed) {
    const auto& order = core::tablesInMergeOrder();
    const core::Table& establishment = *order.front();
    const int acadst = establishment.indexOf(u"ACADST");

    // Reading: every line is read and converted before anything is stored.
    std::vector<Section> sections{{&establishment, {}, {}}};
    std::size_t place = 0;
    ImportKey rowKey = key;
    rowKey.AINFRM = QDate();
    FieldReader reader;
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (line.isEmpty())
            continue;
        reader.startLine(line);
        const QString first = reader.next();
        const core::Table& table = *order[place];
        if (place == 0 && first.trimmed() == header(establishment))
            continue;
        if (table.name == QStringLiteral("TB_VUREZ") && first == header(table))
            continue;
        std::size_t later = place + 1;
        while (later < order.size() && first != header(*order[later]))
            ++later;
        if (later < order.size()) {
            place = later;
            sections.push_back({order[place], {}, {}});
            continue;
        }
        try {
            if (place > 0 && !rowKey.AINFRM.isValid())
                throw MalformedLine(QStringLiteral("a seção %1 vem antes do registro da empresa")
                                        .arg(header(table)));
            RowValues row = readRow(table, reader, rowKey, regional);
            if (place == 0 && !rowKey.AINFRM.isValid())
                rowKey.AINFRM =
                    db::dateFromStorage(row.values.at(static_cast<std::size_t>(acadst)).text());
            sections.back().rows.push_back(std::move(row));
            sections.back().lines.push_back(lines.lineNumber());
        } catch (const MalformedLine& e) {
            return failure(notImported(fileName, atLine(lines.lineNumber(), e.description())));
        }
    }
    if (!rowKey.AINFRM.isValid())
        return failure(notImported(fileName, QStringLiteral("não há registro da empresa")));

    // Storing: one existence test and one transaction per row.
    FileOutcome outcome;
    RowInserter inserter(db);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (s > 0 && sectionPassed)
            sectionPassed();
        const Section& section = sections[s];
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            try {
                if (inserter.store(section.rows[r]))
                    ++outcome.rowsInserted;
            } catch (const db::EngineError& e) {
                QString why =
                    atLine(section.lines[r],
                           QStringLiteral("o banco de dados recusou o registro de %1 (%2)")
                               .arg(section.table->name, e.description()));
                try {
                    deleteStatementRows(db, key.NMUNCP, key.NSEQNC);
                } catch (const db::EngineError& undo) {
                    why +=
                        QStringLiteral("; os registros já gravados não puderam ser removidos (%1)")
                            .arg(undo.description());
                }
                return failure(notImported(fileName, why));
            }
        }
    }
    outcome.imported = true;
    return outcome;
}

QString submissionFileName(const QString& cnpj) {
    return QStringLiteral("REUNIDO_") + cnpj + QStringLiteral(".TXT");
}

QString findFileInFolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    if (exact.isFile())
        return exact.filePath();
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    }
    return {};
}

FileOutcome EMPRSimp(db::Database& db, const ImportState& state,
                     const std::function<void()>& sectionPassed) {
    const QString name = submissionFileName(state.CNPJImp);
    const QString path = findFileInFolder(state.DirImp, name);
    if (path.isEmpty()) {
        FileOutcome outcome =
            failure(QStringLiteral("Arquivo %1 com CNPJ %2 não pode ser importado")
                        .arg(state.NomeArq, state.CNPJImp));
        outcome.critical = false;
        return outcome;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(
            QStringLiteral("O Arquivo %1 não pode ser lido.").arg(QFileInfo(path).fileName()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(
            QStringLiteral("O Arquivo %1 não pode ser lido.").arg(QFileInfo(path).fileName()));
    TextLines lines = TextLines::fromBytes(bytes);
    return importSubmission(db, lines, QFileInfo(path).fileName(), state.key,
                            RegionalSettings::current(), sectionPassed);
}

} // namespace veq::import
