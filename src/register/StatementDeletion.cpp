#include "register/StatementDeletion.h"

#include "common/ChosenStatement.h"
#include "common/ui/Save.h"
#include "core/TableRegistry.h"
#include "platform/db/Database.h"

namespace veq::reg {

bool excluirDeclaracao(db::Database& db, const common::StatementKey& key) {
    common::Save save(db, common::Marked::No);
    for (const core::Table* table : core::tablesInDeletionOrder()) {
        // The table name comes from the registry, never from outside input.
        const QString sql =
            QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(table->name);
        if (!save.step([&] {
                db.execute(sql, {key.NMUNCP, key.NSEQNC}, db::ExecOption::FailOnError);
            }))
            break;
    }
    if (!save.commit())
        return false;
    // Every window that holds the statement is told: its code may be taken again.
    common::statementStore().removido(key);
    return true;
}

} // namespace veq::reg
