#include "import/SubmissionImport.h"

#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "import/TextLines.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace veq::import {

namespace {

struct Section {
    const core::Table* table = nullptr;
    std::shared_ptr<RowReader> reader;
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
    std::vector<Section> sections{{&establishment, nullptr, {}, {}}};
    std::size_t place = 0;
    ImportKey rowKey = key;
    rowKey.AINFRM = QDate();
    while (!lines.atEnd()) {
        QString line = lines.readLine();
        const int lineNumber = lines.lineNumber();
        if (line.isEmpty())
            continue;
        QStringList fields = splitFields(line);
        const QString& first = fields.first();
        const core::Table& table = *order[place];
        if (place == 0 && first.trimmed() == header(establishment))
            continue;
        if (table.name == QStringLiteral("TB_VUREZ") && first == header(table))
            continue;
        // Only a line that opens with "[" can be a header.
        std::size_t later = order.size();
        if (first.startsWith(QLatin1Char('['))) {
            later = place + 1;
            while (later < order.size() && first != header(*order[later]))
                ++later;
        }
        if (later < order.size()) {
            place = later;
            sections.push_back({order[place], nullptr, {}, {}});
            continue;
        }
        // A text typed over several lines runs on until its record has every field.
        while (recordContinues(table, fields) && !lines.atEnd()) {
            line += QLatin1Char('\n') + lines.readLine();
            fields = splitFields(line);
        }
        try {
            if (place > 0 && !rowKey.AINFRM.isValid())
                throw MalformedLine(QStringLiteral("a seção %1 vem antes do registro da empresa")
                                        .arg(header(table)));
            Section& section = sections.back();
            if (!section.reader)
                section.reader = std::make_shared<RowReader>(table, regional);
            RowValues row = section.reader->read(fields, rowKey);
            if (place == 0 && !rowKey.AINFRM.isValid())
                rowKey.AINFRM =
                    db::dateFromStorage(row.values.at(static_cast<std::size_t>(acadst)).text());
            sections.back().rows.push_back(std::move(row));
            sections.back().lines.push_back(lineNumber);
        } catch (const MalformedLine& e) {
            return failure(notImported(fileName, atLine(lineNumber, e.description())));
        }
    }
    if (!rowKey.AINFRM.isValid())
        return failure(notImported(fileName, QStringLiteral("não há registro da empresa")));

    // Storing: the whole file in one transaction, so that a failure, a full disk or an ended
    // process leaves none of its rows behind.
    FileOutcome outcome;
    QString where = QStringLiteral("ao gravar os registros");
    try {
        db::TransactionGuard transaction(db);
        RowInserter inserter(db);
        for (std::size_t s = 0; s < sections.size(); ++s) {
            if (s > 0 && sectionPassed)
                sectionPassed();
            const Section& section = sections[s];
            for (std::size_t r = 0; r < section.rows.size(); ++r) {
                where = atLine(section.lines[r],
                               QStringLiteral("o banco de dados recusou o registro de %1")
                                   .arg(section.table->name));
                switch (inserter.store(section.rows[r])) {
                case RowInserter::Stored::Inserted:
                    ++outcome.rowsInserted;
                    break;
                case RowInserter::Stored::AlreadyThere:
                    break;
                case RowInserter::Stored::NoMaster:
                    outcome.leftOut.push_back(
                        {section.table->name, section.lines[r], inserter.missingMaster()});
                    break;
                }
            }
        }
        where = QStringLiteral("ao concluir a gravação");
        transaction.commit();
    } catch (const db::EngineError& e) {
        outcome = failure(notImported(
            fileName, QStringLiteral("%1 (%2); nenhum registro deste arquivo foi gravado")
                          .arg(where, e.description())));
        return outcome;
    }
    outcome.imported = true;
    return outcome;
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
    const QString path = QDir(state.DirImp).filePath(state.NomeArq);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("O Arquivo %1 não pode ser lido.").arg(state.NomeArq));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("O Arquivo %1 não pode ser lido.").arg(state.NomeArq));
    TextLines lines = TextLines::fromBytes(bytes);
    return importSubmission(db, lines, state.NomeArq, state.key, RegionalSettings::current(),
                            sectionPassed);
}

} // namespace veq::import
