#include "carryover/CarryOver.h"

#include "carryover/CarryOverError.h"
#include "carryover/FileLoader.h"
#include "carryover/StatementFiles.h"
#include "common/SharedState.h"
#include "common/StatementKey.h"
#include "export/FileSink.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QFileInfo>

namespace veq::carryover {

namespace {

const QString kNotReplaced = QStringLiteral("O banco de dados atual não foi substituído.");

// `saying` is the description in the operator's words alone: an engine error shows it, and
// keeps its whole description, with the engine's own text, for support.
[[noreturn]] void raise(const Stop& stop, const QString& description, const QString& saying) {
    if (stop.fromEngine())
        throw db::EngineError(stop.number(), description).explained(saying);
    throw win::RunTimeError(stop.number(), description);
}

// The establishment's CNPJ in fourteen digits (empty when it has none); it names every file.
QString fileKeyOf(const db::Field& ccgc) {
    if (ccgc.isNull())
        return QString();
    bool ok = false;
    const long long digits = ccgc.value().toString().trimmed().toLongLong(&ok);
    if (!ok || digits < 0)
        throw Stop::runTime(win::kTypeMismatch,
                            QStringLiteral("o CNPJ do estabelecimento (\"%1\") não é um número")
                                .arg(ccgc.toString()));
    return QString::number(digits).rightJustified(14, QLatin1Char('0'));
}

int keyOf(const db::Field& field, const char* column) {
    bool ok = false;
    const int value = field.value().toInt(&ok);
    if (field.isNull() || !ok || value < -common::kMaiorChave - 1 || value > common::kMaiorChave)
        throw Stop::runTime(win::kOverflow,
                            QStringLiteral("o estabelecimento tem %1 \"%2\", que não cabe na "
                                           "chave do VEQ")
                                .arg(QLatin1String(column), field.toString()));
    return value;
}

QStringList tablesOf(db::Database& db) {
    QStringList names;
    const db::Recordset rows =
        db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (int r = 0; r < rows.recordCount(); ++r)
        names << rows.at(r, 0).toString().toUpper();
    return names;
}

// Deletes what is left of the statement's files; says which could not be deleted.
QString removeLeftovers(exporting::FileSystem& fs, const std::vector<StatementFile>& files) {
    QString note;
    for (const StatementFile& file : files) {
        if (!QFileInfo::exists(file.path))
            continue;
        try {
            fs.remove(file.path);
        } catch (const exporting::DestinationError& e) {
            note += QStringLiteral(" O arquivo %1 não pôde ser apagado (%2).")
                        .arg(file.path, e.detail());
        }
    }
    return note;
}

// Loads the files written into `destino` in load order, all in one transaction: they come over
// whole or not at all, with the statuses they had. Raises Stop, `where` naming what was refused.
void loadWritten(db::Database& destino, const std::vector<StatementFile>& written,
                 const import::ImportKey& key, const import::RegionalSettings& regional,
                 exporting::FileSystem& fs, CarryOverResult& result, const QString& where) {
    try {
        db::TransactionGuard transaction(destino);
        // Identifiers and relations as they were: a number taken by another statement is
        // refused, not renumbered, and no row is left out.
        import::RowInserter inserter(destino, {false, false});
        for (const CarriedTable* table : tablesInLoadOrder()) {
            for (const StatementFile& file : written) {
                if (file.table != table)
                    continue;
                const LoadCount count = loadFile(*table, file.path, key, regional, fs, inserter);
                result.rowsInserted += count.inserted;
                result.rowsAlreadyThere += count.alreadyThere;
            }
        }
        transaction.commit();
    } catch (const db::EngineError& e) {
        throw Stop::engine(e, where);
    }
}

} // namespace

CarryOverResult carryOver(db::Database& destino, const CarryOverOptions& options) {
    const win::SettingsSnapshot settings; // read once for the whole carry-over
    exporting::FileSystem& fs =
        options.fileSystem ? *options.fileSystem : exporting::realFileSystem();
    const QString folder = options.folder.isEmpty() ? win::dataDir() : options.folder;
    const QString oldPath =
        options.oldDatabasePath.isEmpty() ? win::databasePath() : options.oldDatabasePath;
    const QString oldKey =
        options.oldDatabaseKey.isEmpty() ? win::databaseKey() : options.oldDatabaseKey;

    std::unique_ptr<db::Database> old;
    db::Recordset establishments;
    WriteContext context;
    try {
        // Read only: whatever happens, the operator's database stays as it was.
        old = db::Database::openReadOnly(oldPath, oldKey);
        establishments = old->query(QStringLiteral("SELECT * FROM EMPRS"));
        context.oldTables = tablesOf(*old);
    } catch (const db::EngineError& e) {
        // Why, in the operator's words: the engine's own text stays in the description.
        throw db::EngineError(e.number(), QStringLiteral("Não foi possível ler o banco de dados "
                                                         "atual para copiar os seus dados (%1). ")
                                                  .arg(e.description()) +
                                              kNotReplaced)
            .at({}, {}, e.refusal())
            .failingIn(e.failedCall())
            .explained(QStringLiteral("Não foi possível ler o banco de dados atual para copiar "
                                      "os seus dados: %1. ")
                           .arg(win::databaseRefusalText(e, win::FileAct::Read,
                                                         QFileInfo(oldPath).absolutePath())) +
                       kNotReplaced);
    }
    context.old = old.get();
    context.folder = folder;
    context.fileSystem = &fs;
    context.regional = exporting::Regional::current();
    context.regional.shortDate = kFileDatePattern;
    import::RegionalSettings regional = import::RegionalSettings::current();
    regional.shortDate = kFileDatePattern;

    CarryOverResult result;
    for (int r = 0; r < establishments.recordCount(); ++r) {
        if (options.progress)
            options.progress(r, establishments.recordCount());
        int nmuncp = 0;
        int nseqnc = 0;
        std::vector<StatementFile> written;
        try {
            nmuncp = keyOf(establishments.at(r, QStringLiteral("NMUNCP")), "NMUNCP");
            nseqnc = keyOf(establishments.at(r, QStringLiteral("NSEQNC")), "NSEQNC");
            context.ccgcExtr = fileKeyOf(establishments.at(r, QStringLiteral("CCGC")));

            writeStatementFiles(context, establishments, r, nmuncp, nseqnc, written);
            // Every row keeps the information date it was stored with; only the import of
            // submission files dates the rows by the establishment.
            loadWritten(destino, written, import::ImportKey{nmuncp, nseqnc, QDate()}, regional, fs,
                        result, QStringLiteral("o novo banco de dados não gravou o VEQ"));
        } catch (const Stop& stop) {
            const QString leftovers = removeLeftovers(fs, written);
            const QString what = QStringLiteral("Não foi possível copiar os dados do VEQ %1 para "
                                                "o novo banco de dados: %2. ");
            const QString veq = common::codigoVEQ(nmuncp, nseqnc);
            raise(stop, what.arg(veq, stop.description()) + kNotReplaced + leftovers,
                  what.arg(veq, stop.saying()) + kNotReplaced + leftovers);
        }
        ++result.statements;
    }

    // What belongs to no statement comes over once, with no statement as with many.
    std::vector<StatementFile> written;
    try {
        context.ccgcExtr.clear();
        writeWholeTableFiles(context, written);
        loadWritten(destino, written, import::ImportKey{}, regional, fs, result,
                    QStringLiteral("o novo banco de dados não gravou a finalidade do "
                                   "preenchimento"));
    } catch (const Stop& stop) {
        const QString leftovers = removeLeftovers(fs, written);
        const QString what = QStringLiteral("Não foi possível copiar a finalidade do "
                                            "preenchimento para o novo banco de dados: %1. ");
        raise(stop, what.arg(stop.description()) + kNotReplaced + leftovers,
              what.arg(stop.saying()) + kNotReplaced + leftovers);
    }
    return result;
}

void ExtrairDados() {
    db::Database* destino = common::state().dbDestino.get();
    if (!destino)
        throw win::RunTimeError(win::kInvalidProcedureCall,
                                   QStringLiteral("O novo banco de dados não está aberto; os dados "
                                                  "não foram copiados. ") +
                                       kNotReplaced);
    carryOver(*destino);
}

} // namespace veq::carryover
