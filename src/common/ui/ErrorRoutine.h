#pragma once

#include "common/FieldCaptions.h"

#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace veq::common {

// A save the program itself refuses, with the whole of what the operator reads: what happened
// and what to do, in the operator's words. The error routine shows these words alone (no engine
// text, no field it did not name) and ends the save, which rolls back.
class SaveRefused : public std::runtime_error {
public:
    explicit SaveRefused(QString words)
        : std::runtime_error(words.toStdString()), words_(std::move(words)) {}
    const QString& words() const { return words_; }

private:
    QString words_;
};

// The central error routine. Call it inside a catch block (it takes the exception being
// handled): an engine error (db::EngineError whose source names the engine, "DAO") gets the
// engine-error box and never resumes; any other error (RunTimeError, EngineError from elsewhere,
// std::exception) gets the question of Exibir_Erro. Sets ErroGravacao, decides
// ContinuarAposErro, rolls back a marked transaction and restores the pointer.
//
// An engine error's box, under the program's title with Ok alone, says what was refused in the
// operator's words: the form's own words for it, when it has them; the fixed message, with the
// verb of what the save was doing ("inserir", "alterar", "excluir"); the table and the fields as
// the screens name them, and what to do. No table or column name of the database, and not the
// engine's own text, which names them.
using OwnMessages = std::map<int, QString>;
// What the operator asked of the failed save. Unknown: the failed statement tells.
enum class SaveAction { Unknown, Insert, Alter, Delete };
struct RefusalWords {
    // The form's own words for a refusal, by engine error number (its duplicate message).
    OwnMessages own;
    SaveAction action = SaveAction::Unknown;
    // The screens whose captions name the refused field.
    Screens screens = Screens::Underground;
    // The refusal came within a save (its transaction's start too): a write, whatever the
    // statement the engine refused.
    bool saving = false;
};
void Tratar_Erro(std::exception_ptr error = std::current_exception(),
                 const RefusalWords& words = {});

// Shows the question for a run-time error; true when the user chose to stop the operation.
bool Exibir_Erro(int number, const QString& description);

// The error tail of a procedure: clears ContinuarAposErro, calls Tratar_Erro and returns
// whether the procedure resumes with its next statement.
bool errorTail(std::exception_ptr error = std::current_exception(), const RefusalWords& words = {});

// Runs the statements of a procedure whose error trap resumes with the next statement when the
// error routine says so. Returns false when the routine ended the procedure.
bool runSteps(const std::vector<std::function<void()>>& steps);

// Runs a procedure whose error trap only reports: an error ends it. Returns false then.
bool runTrapped(const std::function<void()>& body);

} // namespace veq::common
