#pragma once

#include "common/ui/ErrorRoutine.h"

#include <functional>

namespace veq::db {
class Database;
}

namespace veq::common {

// Whether the save marks its transaction, so that the error routine rolls it back at the
// failure (the establishment record's saves, and the copying writers on dbDestino).
enum class Marked { No, Yes };

// The one way a save writes: it clears ErroGravacao and begins a transaction; each step runs
// one statement (or one procedure of statements); a failing step goes to the error routine, and
// from then on no later step runs, whatever the user answered; commit() commits only while the
// error flag stayed clear, otherwise the transaction is rolled back. A save never leaves its
// transaction open: one that is neither committed nor failed is rolled back when it ends.
//
//     Save save(*state().dbVurez, Marked::No);
//     save.step([&] { db.execute(...); });
//     save.step([&] { db.execute(...); });
//     if (save.commit())
//         ui::MsgBox("Incluído com Sucesso", ui::Information);
class Save {
public:
    Save(db::Database& db, Marked marked);
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    // Runs the step unless the save has already failed; true when it ran without error.
    bool step(const std::function<void()>& statements);
    // True when the transaction was committed. After a failure: rolls back what is still open,
    // clears ErroGravacao and returns false.
    bool commit();

    // The form's own words for the engine's refusals (by error number), e.g. its duplicate
    // message for 3022, shown in place of the fixed message.
    void setOwnMessages(OwnMessages own) { words_.own = std::move(own); }
    // What the operator asked (Incluir, Alterar, Excluir), for the verb of a refusal's message;
    // without it the failed statement tells.
    void setAction(SaveAction action) { words_.action = action; }
    // The screens whose captions name a refused field (the aboveground ones for their twins).
    void setScreens(Screens screens) { words_.screens = screens; }

    bool failed() const { return failed_; }
    // After a failure: true when the error routine ended the failing procedure (an engine
    // error, Cancel or Yes), false when it let it go on with its next statement.
    bool stopped() const { return stopped_; }

private:
    void fail();
    void endTransaction();

    db::Database& db_;
    bool marked_;
    bool began_ = false;
    bool done_ = false;
    bool failed_ = false;
    bool stopped_ = false;
    RefusalWords words_;
};

} // namespace veq::common
