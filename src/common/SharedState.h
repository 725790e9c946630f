#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace veq::common {

// The text a marked save keeps in MarcaTransacao while its transaction is open.
inline const QString kInicioTransacao = QStringLiteral("inicio transacao");

// A code that holds nothing until it is first set and reads as 0 while empty (the purpose of
// the filling before the purpose dialog has ever closed).
class EmptyOrInt {
public:
    EmptyOrInt() = default;
    EmptyOrInt(int value) : value_(value) {}
    EmptyOrInt& operator=(int value) {
        value_ = value;
        return *this;
    }
    bool isEmpty() const { return !value_.has_value(); }
    void clear() { value_.reset(); }
    operator int() const { return value_.value_or(0); }

private:
    std::optional<int> value_;
};

// The state every screen shares for the whole run of the program, never saved between runs.
// Statement keys are plain ints: a sequence above 32767 is refused where a key is read back, not
// by the type that holds it. SQL is built where it runs, with bound parameters, so there is no
// shared SQL buffer.
struct SharedState {
    // Connections. dbVurez: the register's and the data-entry forms' connection, opened anew by
    // every load of the MDI frame; dbform: the main screen's own; dbDestino: the database that
    // receives copied rows (import, carry-over).
    std::unique_ptr<db::Database> dbVurez;
    std::unique_ptr<db::Database> dbform;
    std::unique_ptr<db::Database> dbDestino;

    // Error and save state, worked on by the error routine and the save helper.
    bool ErroGravacao = false;
    bool ContinuarAposErro = false;
    QString MarcaTransacao;
    // The connection whose transaction MarcaTransacao marks; the error routine rolls it back.
    db::Database* ConexaoMarcada = nullptr;
    // Explanatory texts by error number (entry n - 3000, entry 267 for error 2446); ships empty.
    std::map<int, QString> TextoErroDAO;

    // Choices that cross screens. Each screen holds its own mode (a list hands its operation to
    // the form it opens, the statement list hands Incluir or Alterar to the record form); what
    // stays here is read by screens that do not open one another.
    // The purpose of the filling: chosen in the purpose dialog, read by the record form, the
    // chain's steps and the main screen.
    EmptyOrInt Objetivo;
    // Which screen asked for the print or export: 1 the statement list, 0 the main screen.
    int OrigemLista = 0;
    // The statement list's order (by name, or by code), kept between its loads and set by the
    // main screen at start.
    bool OrdemRazao = false;

    // Compartments still to be entered after a tank was saved with more than it has; the
    // statement list's load clears it.
    int QuantComprIncluir = 0;

    // What the statement list's load does here: the compartment counter back to 0. (The items
    // the data-entry lists had chosen are forgotten by the lists themselves.)
    void resetChainState();
};

// The one shared state of the program.
SharedState& state();
// Back to the state of a fresh start (closes its connections). For tests.
void resetState();

// The shared connection `held` (dbVurez, dbform), the one way every window reaches it: when it is
// not open (its opening failed, and was told then), a run-time error whose words say so and what
// to do, never a null.
db::Database& opened(const std::unique_ptr<db::Database>& held);

} // namespace veq::common
