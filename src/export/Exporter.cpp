#include "export/Exporter.h"

#include "common/NumberText.h"
#include "common/StatementCode.h"
#include "export/ExportTables.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace veq::exporting {

namespace {

struct RenderedTable {
    const RecordFormat* format = nullptr;
    QByteArray bytes;
    bool hasRows = false;
};

class ExportFailed : public std::runtime_error {
public:
    explicit ExportFailed(QString message)
        : std::runtime_error("export failed"), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

QString statementCode(const StatementKey& key) { return common::codigoVEQ(key.nmuncp, key.nseqnc); }

// The CNPJ formatted with fourteen zeros; it names every file, so nothing but digits passes.
QString fileKeyOf(const QVariant& ccgc) {
    if (ccgc.isNull() || !ccgc.isValid())
        return QString();
    QString digits;
    if (ccgc.typeId() == QMetaType::Double)
        digits = QString::number(static_cast<long long>(std::llround(ccgc.toDouble())));
    else
        digits = ccgc.toString().trimmed();
    const bool allDigits =
        !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(),
                                         [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    if (!allDigits)
        throw ExportFailed(QStringLiteral("O CNPJ do estabelecimento (\"%1\") não é um número; "
                                          "corrija-o no cadastro antes de exportar.")
                               .arg(digits));
    return digits.rightJustified(14, QLatin1Char('0'));
}

// The CNPJ and the company name of the statement, which name its files and its message.
void readCompany(db::Database& db, const StatementKey& key, ExportRun& run) {
    db::Recordset rows;
    try {
        rows = db.query(QStringLiteral("SELECT CCGC, DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = ? AND "
                                       "NSEQNC = ?"),
                        {key.nmuncp, key.nseqnc});
    } catch (const db::EngineError& e) {
        throw ExportFailed(
            QStringLiteral("Não foi possível ler a tabela EMPRS: %1").arg(e.description()));
    }
    if (rows.isEmpty())
        throw ExportFailed(
            QStringLiteral("O VEQ %1 não foi encontrado no cadastro.").arg(statementCode(key)));
    run.ccgcExtr = fileKeyOf(rows.at(0, 0).value());
    run.razaoSocialExtr = rows.at(0, 1).toString();
}

// Reads the statement's rows of one table and formats them, each column found once, before the
// first row.
RenderedTable renderTable(db::Database& db, const RecordFormat& format, const StatementKey& key,
                          const Regional& regional, const DecimalPointFormatter& decimalPoint) {
    RenderedTable out;
    out.format = &format;
    try {
        db::Cursor rows = db.cursor(
            QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(format.table),
            {key.nmuncp, key.nseqnc});
        std::vector<int> places;
        places.reserve(format.fields.size());
        for (const FieldFormat& field : format.fields)
            places.push_back(rows.indexOf(field.column));
        while (rows.next()) {
            if (!out.hasRows) {
                out.hasRows = true;
                for (size_t i = 0; i < places.size(); ++i)
                    if (places[i] < 0)
                        throw ExportFailed(QStringLiteral("Não foi possível ler a tabela %1: falta "
                                                          "a coluna %2.")
                                               .arg(format.table, format.fields[i].column));
            }
            appendRecord(out.bytes, format, rows, places, regional, decimalPoint);
        }
    } catch (const db::EngineError& e) {
        throw ExportFailed(QStringLiteral("Não foi possível ler a tabela %1: %2")
                               .arg(format.table, e.description()));
    }
    return out;
}

void writeFile(FileSystem& fs, const QString& path, const QByteArray& bytes) {
    std::unique_ptr<OutputFile> file = fs.createForOutput(path);
    file->write(bytes);
    file->close();
}

} // namespace

QString destinationMessage(DestinationFailure failure, const QString& detail) {
    switch (failure) {
    case DestinationFailure::NotReady:
        return QStringLiteral("Disquete não está na unidade especificada.");
    case DestinationFailure::Full:
        return QStringLiteral("Espaço na unidade especificada como destino é insuficiente.");
    case DestinationFailure::WriteProtected:
        return QStringLiteral("Disquete protegido contra gravação.");
    case DestinationFailure::Other:
        break;
    }
    return QStringLiteral("Não foi possível gravar no destino: %1").arg(detail);
}

ExportOutcome exportStatement(const StatementKey& key, const QString& folder,
                              const ExportOptions& options) {
    const win::SettingsSnapshot readOnce;
    ExportOutcome outcome;
    outcome.run.key = key;
    outcome.run.folder = folder;
    FileSystem& fs = options.fileSystem ? *options.fileSystem : realFileSystem();
    const std::vector<RecordFormat>& formats = options.formats ? *options.formats : exportFormats();
    // The regional settings are read once for the whole run, not once per value.
    const Regional settings =
        options.regional && options.decimalPoint ? Regional() : Regional::current();
    const Regional regional = options.regional ? *options.regional : settings;
    const DecimalPointFormatter decimalPoint =
        options.decimalPoint ? options.decimalPoint : [&settings](const QString& t) {
            return common::Formatar_Numero(QVariant(t), settings.decimal, settings.thousand);
        };
    const QString databasePath =
        options.databasePath.isEmpty() ? win::databasePath() : options.databasePath;

    try {
        if (!fs.folderExists(folder))
            throw DestinationError(DestinationFailure::NotReady, folder,
                                   QStringLiteral("the folder does not exist"));

        std::unique_ptr<db::Database> db;
        try {
            db = db::Database::open(databasePath,
                                    win::databaseKey());
        } catch (const db::EngineError& e) {
            throw ExportFailed(
                QStringLiteral("Não foi possível abrir o banco de dados: %1").arg(e.description()));
        }

        // Read and format everything first.
        std::vector<RenderedTable> rendered;
        rendered.reserve(formats.size());
        for (const RecordFormat& format : formats) {
            if (format.table.compare(QStringLiteral("EMPRS"), Qt::CaseInsensitive) == 0)
                readCompany(*db, key, outcome.run);
            rendered.push_back(renderTable(*db, format, key, regional, decimalPoint));
        }

        // Then write one file per table with rows.
        for (const RenderedTable& table : rendered) {
            if (table.hasRows) {
                const QString path =
                    pathInFolder(folder, table.format->table + QLatin1Char('_') +
                                             outcome.run.ccgcExtr + QStringLiteral(".TXT"));
                writeFile(fs, path, table.bytes);
                outcome.run.files.push_back({table.format->table, path});
            }
            if (table.format->advancesProgress && options.progress)
                options.progress->advance();
        }

        // Last, the status: below 2 becomes 2; a Null status stays.
        try {
            db->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 2 WHERE NMUNCP = ? AND NSEQNC = ? "
                                       "AND CSITU < 2"),
                        {key.nmuncp, key.nseqnc});
        } catch (const db::EngineError& e) {
            throw ExportFailed(QStringLiteral("Os arquivos foram gravados, mas não foi possível "
                                              "marcar o VEQ como exportado: %1")
                                   .arg(e.description()));
        }
        outcome.result = ExportResult::Exported;
    } catch (const DestinationError& e) {
        outcome.result = ExportResult::DestinationFailed;
        outcome.destination = e.failure();
        outcome.message = destinationMessage(e.failure(), e.detail());
        if (e.failure() == DestinationFailure::Full && options.progress)
            options.progress->reset();
    } catch (const FieldRefused& e) {
        outcome.result = ExportResult::Refused;
        outcome.message = e.message();
        outcome.run.files.clear();
    } catch (const ExportFailed& e) {
        outcome.result = ExportResult::Failed;
        outcome.message = e.message();
    } catch (const db::EngineError& e) {
        outcome.result = ExportResult::Failed;
        outcome.message = QStringLiteral("Não foi possível exportar o VEQ %1: %2")
                              .arg(statementCode(key), e.description());
    }
    return outcome;
}

} // namespace veq::exporting
