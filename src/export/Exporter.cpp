#include "export/Exporter.h"

#include "common/DatabaseIntegrity.h"
#include "common/NumberText.h"
#include "common/OwnFiles.h"
#include "common/StatementKey.h"
#include "core/TableRegistry.h"
#include "export/ExportTables.h"
#include "export/Merger.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>

namespace veq::exporting {

namespace {

class ExportFailed : public std::runtime_error {
public:
    explicit ExportFailed(QString message)
        : std::runtime_error("export failed"), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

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

// The name of a table's file in the run: the table, "_", the CNPJ, ".TXT".
QString tableFileName(const QString& table, const QString& ccgcExtr) {
    return table + QLatin1Char('_') + ccgcExtr + QStringLiteral(".TXT");
}

// The rows of a table as the operator calls them ("tanques"), never the table's name.
QString rowsOf(const QString& table) {
    const QString rows = core::tableLabel(table).plural;
    return rows.compare(table, Qt::CaseInsensitive) == 0 ? QStringLiteral("uma tabela do VEQ")
                                                         : rows;
}

// What an engine refusal while the run opens (`act`) or reads the database means, in the
// operator's words (the engine's own text is English and names no cause the operator can act
// on), and what became of the export: no submission file was written. A page of the database
// that the engine could not read back as written (each page carries its own check, so a damaged
// one never yields rows) is told alone: its words say what happened and what to do. `lead` says
// what failed ("Não foi possível exportar o VEQ X").
QString engineRefusalText(const db::EngineError& e, const QString& databasePath,
                          const QString& lead, win::FileAct act) {
    if (e.refusal() == db::EngineError::Refusal::Damaged)
        return common::damagedDatabaseMessage(databasePath);
    const QString cause =
        e.explanation().isEmpty()
            ? win::databaseRefusalText(e, act, QFileInfo(databasePath).absolutePath())
            : e.explanation();
    return QStringLiteral("%1: %2. O arquivo de envio não foi gravado. %3")
        .arg(lead, cause, win::databaseRemedy(e, act, QStringLiteral("exporte o VEQ novamente")));
}

// A read the engine refused ends the run. A refusal of the file (the disk, a permission, ...) is
// the export's; one of no kind of its own names what was read (`table`).
[[noreturn]] void refuseEngineError(const db::EngineError& e, const QString& databasePath,
                                    const StatementKey& key, const QString& table) {
    const bool ofTheFile = e.refusal() != db::EngineError::Refusal::Other;
    throw ExportFailed(engineRefusalText(
        e, databasePath,
        ofTheFile ? QStringLiteral("Não foi possível exportar o VEQ %1").arg(common::codigoVEQ(key))
                  : QStringLiteral("Não foi possível ler os dados de %1").arg(rowsOf(table)),
        win::FileAct::Read));
}

// The CNPJ and the company name of the statement, which name its files and its message.
void readCompany(db::Database& db, const StatementKey& key, ExportRun& run) {
    db::Recordset rows;
    try {
        rows = db.query(QStringLiteral("SELECT CCGC, DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = ? AND "
                                       "NSEQNC = ?"),
                        {key.NMUNCP, key.NSEQNC});
    } catch (const db::EngineError& e) {
        refuseEngineError(e, db.path(), key, QStringLiteral("EMPRS"));
    }
    if (rows.isEmpty())
        throw ExportFailed(
            QStringLiteral("O VEQ %1 não foi encontrado no cadastro.").arg(common::codigoVEQ(key)));
    run.ccgcExtr = fileKeyOf(rows.at(0, 0).value());
    run.razaoSocialExtr = rows.at(0, 1).toString();
}

// The files of one run, each table's written as its rows are read (so that the bytes of a large
// statement never all sit in memory at once) into the run's own folder inside the export folder,
// where they stay for the merge. They never take their names in the export folder, so a file of
// the operator's of the same name is never replaced, and a run that fails or is killed leaves
// the export folder as it was once its own folder goes.
class TableFiles {
public:
    TableFiles(FileSystem& fs, const QString& folder, const QString& databasePath)
        : fs_(fs), work_(std::make_shared<common::WorkFolder>(folder, databasePath)) {
        if (work_->isValid())
            return;
        // The record refused for a permission or a want of room has the remedy of its cause.
        const int error = work_->error();
        if (work_->inRecord())
            throw ExportFailed(
                QStringLiteral("Não foi possível exportar: %1. %2 e exporte novamente.")
                    .arg(work_->failure(),
                         win::refusesPermission(error) || win::outOfRoom(error)
                             ? win::remedyFor(work_->recordPath(), error, win::FileAct::Write)
                             : QStringLiteral("Corrija isso")));
        throw DestinationError(win::FileFailure{win::FileAct::Write, folder, work_->error()});
    }

    const std::shared_ptr<common::WorkFolder>& work() const { return work_; }
    void expect(const QStringList& names) { work_->expectFiles(names); }

    // Starts the file of the next table with rows, recorded before it is made; returns its
    // path.
    QString open(const QString& fileName) {
        path_ = work_->filePath(fileName);
        file_ = fs_.createForOutput(path_);
        return path_;
    }
    // Writes what the buffer holds once it holds enough, then empties it (keeping its room).
    void write(QByteArray& buffer, bool all) {
        if (buffer.isEmpty() || (!all && buffer.size() < kChunkBytes))
            return;
        file_->write(buffer);
        digest_.add(buffer);
        buffer.truncate(0);
    }
    // Closes the file and records what it holds, as it was written (never read back).
    void close() {
        file_->close();
        file_.reset();
        work_->fileWritten(path_, digest_);
    }

    static constexpr qsizetype kChunkBytes = 64 * 1024;

private:
    FileSystem& fs_;
    std::shared_ptr<common::WorkFolder> work_;
    std::unique_ptr<OutputFile> file_;
    QString path_;
    common::FileDigest digest_;
};

// Reads the statement's rows of one table, each column found once before the first row, and
// writes them into the table's file, made only when the table has rows. Returns the file's path,
// empty when the table had no rows.
QString exportTable(db::Database& db, const RecordFormat& format, const StatementKey& key,
                    const QString& fileName, const Regional& regional,
                    const DecimalPointFormatter& decimalPoint, TableFiles& files) {
    QString path;
    bool hasRows = false;
    QByteArray buffer;
    try {
        db::Cursor rows = db.cursor(
            QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(format.table),
            {key.NMUNCP, key.NSEQNC});
        std::vector<int> places;
        places.reserve(format.fields.size());
        for (const FieldFormat& field : format.fields)
            places.push_back(rows.indexOf(field.column));
        while (rows.next()) {
            if (!hasRows) {
                hasRows = true;
                for (size_t i = 0; i < places.size(); ++i)
                    if (places[i] < 0)
                        throw ExportFailed(
                            QStringLiteral("Não foi possível ler os dados de %1: o banco de dados "
                                           "não tem um dos campos que o arquivo de envio leva "
                                           "(ele é de outra versão do programa). Nenhum arquivo "
                                           "foi gravado.")
                                .arg(rowsOf(format.table)));
                path = files.open(fileName);
                buffer.reserve(TableFiles::kChunkBytes + 4096);
            }
            try {
                appendRecord(buffer, format, rows, places, regional, decimalPoint);
            } catch (FieldRefused& refused) {
                // A row of an equipment above the ground is typed on the screens of its own.
                if (const int kind = rows.indexOf(QStringLiteral("ITANQU"));
                    kind >= 0 && rows.value(kind).toString() == QLatin1String("A"))
                    refused.aboveground();
                throw;
            }
            files.write(buffer, false);
        }
    } catch (const db::EngineError& e) {
        refuseEngineError(e, db.path(), key, format.table);
    }
    if (hasRows) {
        files.write(buffer, true);
        files.close();
    }
    return path;
}

} // namespace

QString destinationMessage(const DestinationError& error, const QString& folder) {
    const QString where = QDir::toNativeSeparators(folder);
    // A file of the run's own folder inside the export folder that could not be written is the
    // export folder's refusal: that is the folder the operator chose and knows.
    win::FileFailure call = error.systemFailure();
    const QString chosen = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (call && call.act == win::FileAct::Write && QFileInfo(call.path).absolutePath() != chosen &&
        QDir::cleanPath(call.path).startsWith(chosen + QLatin1Char('/')))
        call.path = chosen;
    const QString detail = call ? win::causeOf(call) : error.detail();
    // What to do about what the system told, or another folder; without its word, the medium.
    const QString remedy = call ? win::remedyOf(call) + QStringLiteral(" ou escolha outra pasta")
                                : QStringLiteral("Confira a unidade ou escolha outra pasta");
    switch (error.failure()) {
    case DestinationFailure::NotReady:
        // The folder is named: the system's cause alone follows.
        return QStringLiteral("A pasta \"%1\" não está disponível: %2. %3 e exporte novamente.")
            .arg(where, call ? win::systemErrorText(call.error, call.act) : error.detail(),
                 call ? remedy : QStringLiteral("Conecte a unidade ou escolha outra pasta"));
    case DestinationFailure::Full:
        // The system's words name the room that ran out (the disk's, or the user's quota).
        if (call)
            break;
        return QStringLiteral("Espaço insuficiente na unidade da pasta \"%1\": %2. %3 e exporte "
                              "novamente.")
            .arg(where, detail, remedy);
    case DestinationFailure::Refused:
    case DestinationFailure::Other:
        break;
    }
    // A file of the run's that could not be read back is told as a read.
    if (call && call.act == win::FileAct::Read)
        return QStringLiteral("Não foi possível ler o arquivo \"%1\", gravado na pasta \"%2\": "
                              "%3. %4 e exporte novamente.")
            .arg(QDir::toNativeSeparators(call.path), where, detail, remedy);
    return QStringLiteral("Não foi possível gravar na pasta \"%1\": %2. %3 e exporte novamente.")
        .arg(where, detail, remedy);
}

void markExported(const ExportRun& run) {
    auto db = db::Database::open(run.databasePath, win::databaseKey());
    // A status below exported becomes exported; a Null status stays.
    const int exported = int(common::Situacao::Exportado);
    db->execute(QStringLiteral("UPDATE EMPRS SET CSITU = ? WHERE NMUNCP = ? AND NSEQNC = ? AND "
                               "CSITU < ?"),
                {exported, run.key.NMUNCP, run.key.NSEQNC, exported});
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
    outcome.run.databasePath = databasePath;

    try {
        if (!fs.folderExists(folder))
            throw DestinationError(DestinationFailure::NotReady, folder,
                                   QStringLiteral("a pasta não existe"));

        std::unique_ptr<db::Database> db;
        try {
            db = db::Database::open(databasePath, win::databaseKey());
        } catch (const db::EngineError& e) {
            throw ExportFailed(engineRefusalText(
                e, databasePath,
                QStringLiteral("Não foi possível exportar o VEQ %1").arg(common::codigoVEQ(key)),
                win::FileAct::Open));
        }
        // No pass over the whole file first: every page the run reads is checked as it is read
        // (a damaged one ends the run and leaves the folder as it was), and the start of the
        // program has read every page once.

        TableFiles files(fs, folder, databasePath);
        for (const RecordFormat& format : formats) {
            if (format.table.compare(QStringLiteral("EMPRS"), Qt::CaseInsensitive) == 0) {
                readCompany(*db, key, outcome.run);
                // Every file the run may make, recorded at once before the first is made.
                QStringList names{submissionFileName(outcome.run.ccgcExtr)};
                for (const RecordFormat& each : formats)
                    names << tableFileName(each.table, outcome.run.ccgcExtr);
                files.expect(names);
            }
            const QString path =
                exportTable(*db, format, key, tableFileName(format.table, outcome.run.ccgcExtr),
                            regional, decimalPoint, files);
            if (!path.isEmpty())
                outcome.run.files.push_back({format.table, path});
            if (format.advancesProgress && options.progress)
                options.progress->advance();
        }
        outcome.result = ExportResult::Exported;
        // The run's folder stays, recorded, until the merge has joined the files and removed it.
        outcome.run.work = files.work();
        return outcome;
    } catch (const DestinationError& e) {
        outcome.result = ExportResult::DestinationFailed;
        outcome.destination = e.failure();
        outcome.message = destinationMessage(e, folder);
        if (e.failure() == DestinationFailure::Full && options.progress)
            options.progress->reset();
    } catch (const FieldRefused& e) {
        outcome.result = ExportResult::Refused;
        outcome.message = e.message();
    } catch (const ExportFailed& e) {
        outcome.result = ExportResult::Failed;
        outcome.message = e.message();
    } catch (const db::EngineError& e) {
        outcome.result = ExportResult::Failed;
        outcome.message = engineRefusalText(
            e, databasePath,
            QStringLiteral("Não foi possível exportar o VEQ %1").arg(common::codigoVEQ(key)),
            win::FileAct::Read);
    } catch (const win::RunTimeError& e) {
        // The record of the run's files could not be written: no file was made unrecorded.
        outcome.result = ExportResult::Failed;
        outcome.message = QStringLiteral("Não foi possível exportar o VEQ %1: %2. Corrija isso e "
                                         "exporte novamente.")
                              .arg(common::codigoVEQ(key), e.description());
    }
    // The run's folder went with what it held: nothing is left to merge.
    outcome.run.files.clear();
    return outcome;
}

} // namespace veq::exporting
