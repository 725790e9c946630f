#include "common/ui/Save.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "platform/db/Database.h"

namespace veq::common {

Save::Save(db::Database& db, Marked marked) : db_(db), marked_(marked == Marked::Yes) {
    state().ErroGravacao = false;
    words_.saving = true;
    try {
        db_.begin();
        began_ = true;
    } catch (...) {
        fail();
        return;
    }
    if (marked_) {
        state().MarcaTransacao = kInicioTransacao;
        state().ConexaoMarcada = &db_;
    }
}

Save::~Save() {
    if (!done_) {
        endTransaction();
        if (failed_)
            state().ErroGravacao = false;
    }
}

void Save::fail() {
    failed_ = true;
    stopped_ = !errorTail(std::current_exception(), words_);
}

bool Save::step(const std::function<void()>& statements) {
    // A step's own trap may already have reported an error through the flag.
    if (failed_ || done_ || state().ErroGravacao) {
        failed_ = true;
        return false;
    }
    try {
        statements();
        return true;
    } catch (...) {
        fail();
        return false;
    }
}

bool Save::commit() {
    if (done_)
        return false;
    done_ = true;
    if (!failed_ && !state().ErroGravacao) {
        try {
            db_.commit();
            endTransaction();
            return true;
        } catch (...) {
            fail();
        }
    }
    failed_ = true;
    endTransaction();
    state().ErroGravacao = false;
    return false;
}

// Rolls back whatever is still open (nothing after a commit) and clears the save's marker.
void Save::endTransaction() {
    if (began_)
        db_.rollback();
    began_ = false;
    if (marked_ && state().ConexaoMarcada == &db_) {
        state().MarcaTransacao.clear();
        state().ConexaoMarcada = nullptr;
    }
}

} // namespace veq::common
