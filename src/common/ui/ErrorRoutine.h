#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <vector>

namespace veq::common {

// The central error routine. Call it inside a catch block (it takes the exception being
// handled): an engine error (db::EngineError whose source names the engine, "DAO") gets the
// engine-error box and never resumes; any other error (RunTimeError, EngineError from elsewhere,
// std::exception) gets the question of Exibir_Erro. Sets ErroGravacao, decides
// ContinuarAposErro, rolls back a marked transaction and restores the pointer.
//
// An engine error's box holds the fixed message, then what was refused in the operator's words
// (the table and the field), then the engine's number and text for support. A form that has its
// own words for a refusal (its duplicate or missing-master message) gives them in `own`, by engine
// error number; they replace the fixed message.
using OwnMessages = std::map<int, QString>;
void Tratar_Erro(std::exception_ptr error = std::current_exception(), const OwnMessages& own = {});

// Shows the question for a run-time error; true when the user chose to stop the operation.
bool Exibir_Erro(int number, const QString& description);

// The error tail of a procedure: clears ContinuarAposErro, calls Tratar_Erro and returns
// whether the procedure resumes with its next statement.
bool errorTail(std::exception_ptr error = std::current_exception(), const OwnMessages& own = {});

// Runs the statements of a procedure whose error trap resumes with the next statement when the
// error routine says so. Returns false when the routine ended the procedure.
bool runSteps(const std::vector<std::function<void()>>& steps);

// Runs a procedure whose error trap only reports: an error ends it. Returns false then.
bool runTrapped(const std::function<void()>& body);

} // namespace veq::common
