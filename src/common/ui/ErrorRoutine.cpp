#include "common/ui/ErrorRoutine.h"

#include "common/FieldCaptions.h"
#include "common/SharedState.h"
#include "core/TableRegistry.h"
#include "platform/db/EngineError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QFileInfo>

#include <new>
#include <optional>

namespace veq::common {

namespace {

struct CurrentError {
    bool fromEngine = false;
    int number = 0;
    QString description;
    QString source;
    QString table;
    QStringList columns;
    QString explanation;
    db::EngineError::Refusal refusal = db::EngineError::Refusal::Other;
    db::EngineError::Statement statement = db::EngineError::Statement::Other;
    db::EngineError::FailedCall failedCall = db::EngineError::FailedCall::Unknown;
    // A save the program refused: `description` holds the operator's words, whole.
    bool refusedSave = false;
    // The engine's refusal as it came, with the system's error behind it, for the one teller of
    // a refused file (win::databaseRefusalText()).
    std::optional<db::EngineError> engine;
};

CurrentError describe(std::exception_ptr error) {
    CurrentError current;
    try {
        if (error)
            std::rethrow_exception(error);
        current.number = win::kInvalidProcedureCall;
        current.description = QStringLiteral("Erro desconhecido");
    } catch (const SaveRefused& e) {
        current.refusedSave = true;
        current.description = e.words();
    } catch (const db::EngineError& e) {
        current = {e.source().contains(QStringLiteral("DAO"), Qt::CaseInsensitive),
                   e.number(),
                   e.description(),
                   e.source(),
                   e.table(),
                   e.columns(),
                   e.explanation(),
                   e.refusal(),
                   e.statement(),
                   e.failedCall()};
        current.engine = e;
    } catch (const win::RunTimeError& e) {
        current = {false, e.number(), e.description(), e.source()};
    } catch (const std::bad_alloc&) {
        current = {false, 7, QStringLiteral("Memória insuficiente"), win::kRunTimeSource};
    } catch (const std::exception& e) {
        current = {false, win::kInvalidProcedureCall, QString::fromLocal8Bit(e.what()), win::kRunTimeSource};
    } catch (...) {
        current = {false, win::kInvalidProcedureCall, QStringLiteral("Erro desconhecido"),
                   win::kRunTimeSource};
    }
    return current;
}

// What the operator was doing: what the save says, else what the failed statement did.
SaveAction actionOf(const CurrentError& e, SaveAction told) {
    using Statement = db::EngineError::Statement;
    if (told != SaveAction::Unknown)
        return told;
    switch (e.statement) {
    case Statement::Update:
        return SaveAction::Alter;
    case Statement::Delete:
        return SaveAction::Delete;
    default:
        return SaveAction::Insert;
    }
}

QString engineMessage(const CurrentError& e, SaveAction action) {
    using Refusal = db::EngineError::Refusal;
    const auto has = [&](const char* words) {
        return e.description.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    const bool altering = action == SaveAction::Alter;
    // A deletion is called a deletion, whatever statement of it the engine refused.
    if (action == SaveAction::Delete && !has("COLUMN REFERENCE"))
        return QStringLiteral("Não foi possível excluir o registro.");
    if (has("unique index") || has("PRIMARY KEY"))
        return altering ? QStringLiteral("Tentativa de alterar um registro para um já existente.")
                        : QStringLiteral("Tentativa de inserir um registro já existente.");
    if (has("COLUMN REFERENCE"))
        return altering ? QStringLiteral("Tentativa de alterar um registro que possui dependentes.")
                        : QStringLiteral("Tentativa de excluir um registro que possui dependentes.");
    if (has("FOREIGN KEY"))
        return (altering ? QStringLiteral("Tentativa de alterar")
                         : QStringLiteral("Tentativa de inserir")) +
               QStringLiteral(" um registro que não possui um registro mestre correspondente.");
    if (e.refusal == Refusal::MissingValue || e.refusal == Refusal::InvalidValue) {
        switch (action) {
        case SaveAction::Alter:
            return QStringLiteral("Não foi possível alterar o registro.");
        case SaveAction::Delete:
            return QStringLiteral("Não foi possível excluir o registro.");
        default:
            return QStringLiteral("Não foi possível inserir o registro.");
        }
    }
    return QStringLiteral("Ocorreu um erro não previsto no banco de dados.");
}

// The fields of a refusal as the screens name them, in the engine's order; a column no screen
// shows is left out, so that no column name reaches the operator.
QStringList refusedFields(const CurrentError& e, Screens screens) {
    QStringList fields;
    for (const QString& column : operatorColumns(e.table, e.columns))
        if (const QString caption = fieldCaption(e.table, column, screens); !caption.isEmpty())
            fields << caption;
    return fields;
}

// "A", "A e B", "A, B e C".
QString listed(const QStringList& words) {
    if (words.size() < 2)
        return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           words.constLast();
}

// The refusals of the database's file itself: the disk, its room, a permission, another program,
// damage, a key that no longer opens it, a disk not there, the file replaced while the program
// had it open, or a call on the file the system refused for a cause of its own. Their words name
// that cause from the first one on.
bool refusesTheFile(const CurrentError& e) {
    using Refusal = db::EngineError::Refusal;
    switch (e.refusal) {
    case Refusal::Replaced:
    case Refusal::DiskFull:
    case Refusal::ReadOnly:
    case Refusal::Busy:
    case Refusal::NoPermission:
    case Refusal::Damaged:
    case Refusal::WrongKey:
    case Refusal::DiskFailure:
    case Refusal::NotThere:
        return true;
    case Refusal::Other:
        return e.engine && e.engine->systemError() != 0 &&
               e.failedCall != db::EngineError::FailedCall::Unknown;
    default:
        return false;
    }
}

// The engine could not read or write the database's file: what was not done (`ofTable`: the
// rows, as the screens speak of them), why, and what to do, for a read (a list or a form reading
// its rows) or a write.
QString fileRefusal(const CurrentError& e, SaveAction action, bool saving, const QString& ofTable) {
    using Statement = db::EngineError::Statement;
    const bool reading =
        !saving && e.statement == Statement::Other && action == SaveAction::Unknown;
    const win::FileAct act = reading ? win::FileAct::Read : win::FileAct::Write;
    // The refusal as the engine raised it, its system error with it.
    const db::EngineError error = e.engine ? *e.engine : db::EngineError(e.number, e.description);
    // The folder of the file itself, where the database's name is a link to it.
    const QString folder = QFileInfo(win::replacedFile(win::databasePath())).absolutePath();
    const QString notDone = reading ? QStringLiteral("Os dados%1 não puderam ser lidos")
                            : action == SaveAction::Delete
                                ? QStringLiteral("O registro%1 não foi excluído")
                            : ofTable.isEmpty() ? QStringLiteral("Nada foi gravado%1")
                                                : QStringLiteral("Os dados%1 não foram gravados");
    return notDone.arg(ofTable) + QStringLiteral(": ") +
           win::databaseRefusalText(error, act, folder) + QStringLiteral(". ") +
           win::databaseRemedy(error, act, QStringLiteral("tente de novo"), folder);
}

// What was refused and how to go on, in the operator's words: the table as the screens speak of
// it (never its name in the database) and the fields the operator typed or chose.
QString refusedPlace(const CurrentError& e, SaveAction action, Screens screens, bool saving) {
    using Refusal = db::EngineError::Refusal;
    const QString words = core::tableLabel(e.table).plural;
    const QString table = e.table.isEmpty() || words == e.table ? QString() : words;
    const QString ofTable = table.isEmpty() ? QString() : QStringLiteral(" de ") + table;
    const QStringList fields = refusedFields(e, screens);
    const QString field = listed(fields);
    const auto has = [&](const char* text) {
        return e.description.contains(QLatin1String(text), Qt::CaseInsensitive);
    };
    if (e.number == db::kDuplicateKey || has("unique index") || has("PRIMARY KEY")) {
        if (fields.isEmpty())
            return QStringLiteral("Este registro%1 já está cadastrado. Confira a lista e, se "
                                  "preciso, altere o registro que já existe.")
                .arg(ofTable);
        if (fields.size() == 1)
            return QStringLiteral(
                       "Já existe um registro%1 com o mesmo valor em %2. Informe outro valor e "
                       "tente de novo.")
                .arg(ofTable, field);
        return QStringLiteral("Já existe um registro%1 com os mesmos valores em %2. Altere um "
                              "desses valores e tente de novo.")
            .arg(ofTable, field);
    }
    if (e.number == db::kRowHasDependants || has("COLUMN REFERENCE"))
        return QStringLiteral("Outros dados da declaração dependem deste registro%1. Exclua-os "
                              "antes e tente de novo.")
            .arg(ofTable);
    if (e.number == db::kNoMasterRow || has("FOREIGN KEY"))
        return QStringLiteral("O registro principal a que este registro%1 pertence não foi "
                              "encontrado. Feche a tela, abra-a de novo e confira os dados.")
            .arg(ofTable);
    switch (e.refusal) {
    case Refusal::MissingValue:
        if (!field.isEmpty())
            return QStringLiteral("O campo %1 precisa ser preenchido. Preencha-o e tente de novo.")
                .arg(field);
        break;
    case Refusal::InvalidValue:
        if (!field.isEmpty())
            return QStringLiteral("O valor do campo %1 não é aceito. Verifique o valor informado.")
                .arg(field);
        return QStringLiteral("O valor de um campo%1 não é aceito. Verifique as datas e horas "
                              "informadas.")
            .arg(ofTable);
    default:
        if (refusesTheFile(e))
            return fileRefusal(e, action, saving, ofTable);
        break;
    }
    using Statement = db::EngineError::Statement;
    const bool writing = e.statement == Statement::Insert || e.statement == Statement::Update ||
                         action == SaveAction::Insert || action == SaveAction::Alter;
    const QString refused =
        action == SaveAction::Delete
            ? QStringLiteral("O banco de dados recusou a exclusão do registro%1 (erro %2).")
        : writing ? QStringLiteral("O banco de dados recusou a gravação dos dados%1 (erro %2).")
                  : QStringLiteral("O banco de dados recusou a operação%1 (erro %2).");
    return refused.arg(ofTable).arg(e.number) +
           QStringLiteral(" Feche a tela, abra-a de novo e tente outra vez; se a recusa "
                          "continuar, anote o número do erro e comunique-o ao suporte.");
}

void rollBackMarked() {
    SharedState& s = state();
    if (s.MarcaTransacao != kInicioTransacao)
        return;
    db::Database* marked = s.ConexaoMarcada ? s.ConexaoMarcada : s.dbVurez.get();
    if (marked)
        marked->rollback();
    s.MarcaTransacao.clear();
    s.ConexaoMarcada = nullptr;
}

// The explanatory text kept for an error number, if any.
QString explanationFor(int number) {
    int index = -1;
    if (number == 2446)
        index = 267;
    else if (number >= 3000)
        index = number - 3000;
    const auto& texts = state().TextoErroDAO;
    const auto found = texts.find(index);
    return index >= 0 && found != texts.end() ? found->second : QString();
}

} // namespace

bool Exibir_Erro(int number, const QString& description) {
    QString text = QStringLiteral("Anote este Numero : <") + QString::number(number) +
                   QStringLiteral("> : ") + description + explanationFor(number);
    if (number > 3100 && number <= 3200) {
        text += QStringLiteral(". O que recomendamos neste caso é Anotar o Numero do Erro, "
                               "Cancelar a Operacao e comunicar-se com o Depto de Informática. "
                               "Voce deseja cancelar esta operação ?");
        return ui::MsgBox(text, ui::YesNo + ui::Critical, QStringLiteral("Atenção")) == ui::Yes;
    }
    return ui::MsgBox(text, ui::OkCancel + ui::Critical, QStringLiteral("Atenção")) == ui::Cancel;
}

void Tratar_Erro(std::exception_ptr error, const RefusalWords& words) {
    SharedState& s = state();
    s.ErroGravacao = true;
    const CurrentError current = describe(error);
    if (current.refusedSave) {
        ui::MsgBox(current.description, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
        s.ContinuarAposErro = false;
        rollBackMarked();
        ui::restorePointer();
        return;
    }
    if (current.fromEngine) {
        QStringList lines;
        if (const auto own = words.own.find(current.number); own != words.own.end())
            lines << own->second;
        if (!current.explanation.isEmpty())
            lines << current.explanation;
        const SaveAction action = actionOf(current, words.action);
        // A refusal of the file is no unforeseen error: its first words name its cause.
        if (!refusesTheFile(current))
            lines << engineMessage(current, action);
        lines << refusedPlace(current,
                              words.action == SaveAction::Unknown &&
                                      current.statement == db::EngineError::Statement::Other
                                  ? SaveAction::Unknown
                                  : action,
                              words.screens, words.saving);
        // A box like every other of the program: its title, Ok alone and focused, so that Enter
        // closes it; the engine's own text names tables and columns, so it is never shown.
        ui::MsgBox(lines.join(QStringLiteral("\r\n")), ui::OkOnly + ui::Exclamation,
                   ui::kApplicationTitle);
        s.ContinuarAposErro = false;
        rollBackMarked();
        ui::restorePointer();
        return;
    }
    const bool stop = Exibir_Erro(current.number, current.description);
    rollBackMarked();
    ui::restorePointer();
    s.ContinuarAposErro = !stop;
}

bool errorTail(std::exception_ptr error, const RefusalWords& words) {
    state().ContinuarAposErro = false;
    Tratar_Erro(std::move(error), words);
    return state().ContinuarAposErro;
}

bool runSteps(const std::vector<std::function<void()>>& steps) {
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            if (!errorTail())
                return false;
        }
    }
    return true;
}

bool runTrapped(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        errorTail();
        return false;
    }
}

} // namespace veq::common
