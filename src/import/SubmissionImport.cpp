#include "import/SubmissionImport.h"

#include "common/DatabaseBackup.h"
#include "common/DatabaseIntegrity.h"
#include "common/SuggestionText.h"
#include "core/TableRegistry.h"
#include "import/FieldReader.h"
#include "import/TextLines.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStorageInfo>
#include <memory>

namespace veq::import {

namespace {

FileOutcome failure(const QString& message) {
    FileOutcome outcome;
    outcome.message = message;
    return outcome;
}

// "why" may end a sentence of its own (a message of the platform's): one full stop ends it.
QString notImported(const QString& fileName, QString why) {
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("O Arquivo %1 não foi importado: %2.").arg(fileName, why);
}

QString atLine(int line, const QString& what) {
    return QStringLiteral("linha %1, %2").arg(line).arg(what);
}

QString header(const core::Table& table) {
    return QLatin1Char('[') + table.name + QLatin1Char(']');
}

// The longest line of a submission file: a suggestion row with the longest suggestion and room
// for the fields around it.
constexpr qsizetype kLongestLine = common::kSuggestionMaxLength + 4096;

// Calls `work` at most every few tenths of a second.
class Heartbeat {
public:
    explicit Heartbeat(const std::function<void()>& work) : work_(work) { clock_.start(); }
    void beat() {
        if (!work_ || ++lines_ % 64 != 0 || clock_.elapsed() < 100)
            return;
        work_();
        clock_.restart();
    }

private:
    const std::function<void()>& work_;
    QElapsedTimer clock_;
    int lines_ = 0;
};

} // namespace

ImportSession::ImportSession(db::Database& db, const RegionalSettings& regional)
    : db_(db), regional_(regional), inserter_(db) {}

ImportSession::~ImportSession() = default;

const RowReader& ImportSession::readerOf(const core::Table& table) {
    std::unique_ptr<RowReader>& reader = readers_[&table];
    if (!reader)
        reader = std::make_unique<RowReader>(table, regional_);
    return *reader;
}

FileOutcome importSubmission(ImportSession& session, LineSource& lines, const QString& fileName,
                             const ImportKey& key, const std::function<void()>& sectionPassed) {
    const auto& order = core::tablesInMergeOrder();
    const core::Table& establishment = *order.front();
    const int acadst = establishment.indexOf(u"ACADST");
    db::Database& db = session.database();
    RowInserter& inserter = session.inserter();
    inserter.startFile();
    Heartbeat heartbeat(session.stillWorking);

    FileOutcome outcome;
    std::size_t place = 0;
    ImportKey rowKey = key;
    rowKey.AINFRM = QDate();
    // The first line of the record being converted; 0 while lines are read.
    int recordLine = 0;
    // Where the engine was when it refused, for the message.
    QString where = QStringLiteral("ao gravar os registros");
    try {
        db::TransactionGuard transaction(db);
        while (!lines.atEnd()) {
            heartbeat.beat();
            const QString line = lines.readLine();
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
                if (sectionPassed)
                    sectionPassed();
                continue;
            }
            // A text typed over several lines runs on until its record has every field: each
            // further line is read once and joined to the field it continues.
            const int firstLine = lines.lineNumber();
            qsizetype continued = 0;
            while (recordContinues(table, fields) && !lines.atEnd()) {
                heartbeat.beat();
                const QString next = lines.readLine();
                continued += next.size() + 1;
                if (continued > common::kSuggestionMaxLength)
                    throw MalformedLine(
                        QStringLiteral("o registro de %1 que começa na linha %2 continua por mais "
                                       "de %3 caracteres, mais do que uma sugestão pode ter: falta "
                                       "um campo nele e o arquivo está danificado")
                            .arg(table.name)
                            .arg(firstLine)
                            .arg(common::kSuggestionMaxLength));
                const QStringList more = splitFields(next);
                fields.last() += QLatin1Char('\n') + more.first();
                for (qsizetype i = 1; i < more.size(); ++i)
                    fields << more[i];
            }
            recordLine = firstLine;
            if (place > 0 && !rowKey.AINFRM.isValid())
                throw MalformedLine(QStringLiteral("a seção %1 vem antes do registro da empresa")
                                        .arg(header(table)));
            const RowValues row = session.readerOf(table).read(fields, rowKey);
            if (place == 0 && !rowKey.AINFRM.isValid())
                rowKey.AINFRM =
                    db::dateFromStorage(row.values.at(static_cast<std::size_t>(acadst)).text());
            where = atLine(firstLine, QStringLiteral("o banco de dados recusou o registro de %1")
                                          .arg(table.name));
            recordLine = 0;
            switch (inserter.store(row)) {
            case RowInserter::Stored::Inserted:
                ++outcome.rowsInserted;
                break;
            case RowInserter::Stored::AlreadyThere:
                break;
            case RowInserter::Stored::NoMaster:
                outcome.leftOut.push_back({table.name, firstLine, inserter.missingMaster()});
                break;
            }
        }
        if (!rowKey.AINFRM.isValid())
            return failure(notImported(fileName, QStringLiteral("não há registro da empresa")));
        where = QStringLiteral("ao concluir a gravação");
        transaction.commit();
    } catch (const MalformedLine& e) {
        return failure(notImported(
            fileName, atLine(recordLine > 0 ? recordLine : lines.lineNumber(), e.description())));
    } catch (const win::RunTimeError& e) {
        return failure(notImported(fileName, e.description()));
    } catch (const db::EngineError& e) {
        const QString folder =
            session.folder.isEmpty() ? QFileInfo(db.path()).absolutePath() : session.folder;
        outcome = failure(notImported(
            fileName, QStringLiteral("%1; nenhum registro deste arquivo foi gravado. %2")
                          .arg(where, databaseWriteFailure(e, folder))));
        outcome.diskFull = isDiskFull(e, folder);
        outcome.roomError = common::systemErrorOf(e);
        return outcome;
    }
    outcome.imported = true;
    return outcome;
}

FileOutcome importSubmission(db::Database& db, LineSource& lines, const QString& fileName,
                             const ImportKey& key, const RegionalSettings& regional,
                             const std::function<void()>& sectionPassed) {
    ImportSession session(db, regional);
    return importSubmission(session, lines, fileName, key, sectionPassed);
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

FileOutcome EMPRSimp(ImportSession& session, const ImportState& state,
                     const std::function<void()>& sectionPassed) {
    FileLines lines(kLongestLine);
    if (!lines.open(QDir(state.DirImp).filePath(state.NomeArq)))
        return failure(unreadable(state.NomeArq, lines.failure()));
    return importSubmission(session, lines, state.NomeArq, state.key, sectionPassed);
}

FileOutcome EMPRSimp(db::Database& db, const ImportState& state,
                     const std::function<void()>& sectionPassed) {
    ImportSession session(db);
    return EMPRSimp(session, state, sectionPassed);
}

QString unreadable(const QString& fileName, const win::FileFailure& failure) {
    if (!failure)
        return QStringLiteral("O Arquivo %1 não pode ser lido. Importe de novo.").arg(fileName);
    return QStringLiteral("O Arquivo %1 não pode ser lido: %2. %3 e importe de novo.")
        .arg(fileName, win::causeOf(failure), win::remedyOf(failure));
}

// A write that failed for want of room, measured against a new database as large as the
// operator's.
bool isDiskFull(const std::exception& error, const QString& folder) {
    return common::failedForWantOfRoom(
        error, folder, QFileInfo(QDir(folder).filePath(win::kDatabaseFileName)).size());
}

QString diskFullMessage(const QString& folder, int error) {
    return QStringLiteral("%1 para montar o novo banco de dados. %2 e importe de novo.")
        .arg(win::asSentence(win::noRoomOnDiskOf(folder, false, error)),
             win::noRoomRemedy(error, folder));
}

QString databaseWriteFailure(const std::exception& error, const QString& folder) {
    const QString place = QDir::toNativeSeparators(folder);
    const auto* runTime = dynamic_cast<const win::RunTimeError*>(&error);
    // A full disk the program named itself (the dated copy's) keeps its words.
    if (runTime && runTime->number() == win::kDiskFull)
        return runTime->description();
    // A want of room the system gave on a file of the program's own there (the record of its
    // work): told as what ran out, bytes or entries for files.
    if (runTime && win::outOfRoom(runTime->systemFailure().error))
        return diskFullMessage(folder, runTime->systemFailure().error);
    if (isDiskFull(error, folder))
        return diskFullMessage(folder, common::systemErrorOf(error));
    if (const auto* engine = dynamic_cast<const db::EngineError*>(&error)) {
        if (!engine->explanation().isEmpty())
            return engine->explanation();
        QString words = win::databaseRefusalText(*engine, win::FileAct::Write, folder);
        words[0] = words[0].toUpper();
        return words + QStringLiteral(". ") +
               win::databaseRemedy(*engine, win::FileAct::Write, QStringLiteral("importe de novo"),
                                   folder);
    }
    if (runTime)
        return runTime->description();
    return QStringLiteral("Não foi possível gravar o novo banco de dados na pasta \"%1\": houve um "
                          "erro inesperado no programa. Feche o programa, abra-o de novo e importe "
                          "de novo.")
        .arg(place);
}

} // namespace veq::import
