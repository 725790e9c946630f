#pragma once

// A save writes the row the operator opened and no other: an alteration's UPDATE names in its
// WHERE the full key of the row as the list handed it over (MaintenanceForm::chave), and a
// deletion deletes the selected row by its full key. A statement that finds no such row (deleted
// meanwhile) or more than one is refused with words, so that no save is told a success it was
// not; the save rolls back and the form keeps what was typed. A screen that alters the statement's
// own row of a table in place (no list) follows the same rule (updateShownRow).
//
//     void frmVurezResduM::updateRecord(db::Database& db) {
//         forms::updateOpenedRow(db, u"UPDATE TB_POSTORESDU SET ... WHERE NMUNCP = ? AND "
//                                    u"NSEQNC = ? AND IRESDU = ?"_s, {..., chave.value(0)});
//     }

#include "common/ChosenStatement.h"
#include "platform/db/Param.h"

#include <QString>

namespace veq::db {
class Database;
}

namespace veq::forms {

// Runs the UPDATE of the row the form opened; refused (common::SaveRefused) unless it changed
// exactly one row. `deletion`: the UPDATE is what Excluir does to the row (it empties columns).
void updateOpenedRow(db::Database& db, const QString& sql, const db::Params& params,
                     bool deletion = false);

// Refuses (common::SaveRefused) an alteration or a deletion that found `rows` rows instead of one.
void requireOneRow(int rows, bool deletion);

// The same for the statement's own row of a table that a screen shows and alters in place (the
// responsible person, the general data, the establishment): its UPDATE, refused unless it changed
// exactly one row (the statement or its row deleted meanwhile changes none).
void updateShownRow(db::Database& db, const QString& sql, const db::Params& params);
void requireShownRow(int rows);

// Refuses (common::SaveRefused) a save or a deletion of a form whose statement is no longer the
// one stored (deleted while the form was open, or replaced by an import): nothing can be written
// into it, nor found to delete, and a statement that took its code since is another's. Runs first
// in the save's transaction; the words are the windows' own (common::ChosenStatement::recusa).
void requireStatement(db::Database& db, const common::ChosenStatement& statement,
                      bool deletion = false);

// Refuses (common::SaveRefused) a deletion of the statement's own row of such a screen that found
// no row to delete (deleted meanwhile): nothing was deleted, so nothing may be told deleted.
void requireShownDeletion(int rows);

} // namespace veq::forms
