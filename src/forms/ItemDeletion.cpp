#include "forms/ItemDeletion.h"

#include "common/SharedState.h"
#include "core/StatementRelations.h"
#include "forms/OpenedRow.h"
#include "platform/db/Database.h"

namespace veq::forms {

QString questionWithDependants(const QString& question, const ItemRef& item) {
    if (item.table.isEmpty() || !common::state().dbVurez)
        return question;
    const QString going = core::describeDependants(
        core::rowsGoingWith(*common::state().dbVurez, item.table, item.key));
    if (going.isEmpty())
        return question;
    return question + QStringLiteral("\r\n\r\nSerão excluídos também: ") + going +
           QStringLiteral(".");
}

void deleteItem(db::Database& db, const ItemRef& item) {
    // The selected row by its full key: a row gone meanwhile is no deletion to report.
    requireOneRow(core::itemRows(db, item.table, item.key), true);
    core::deleteItem(db, item.table, item.key);
}

} // namespace veq::forms
