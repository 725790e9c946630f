#include "forms/operations/frmVurezMovmn.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/Quantities.h"
#include "forms/operations/Records.h"
#include "forms/operations/frmVurezMovmnM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace veq::forms::operations {

frmVurezMovmn::frmVurezMovmn()
    : LockedRowList(
          ChainStep::Movmn, QStringLiteral("Movimentação Mensal Média"),
          {.query = QStringLiteral(
               "SELECT COALESCE(c.DCOMBS, NULLIF(m.NCOMBS, 0)) AS PRODUTO, m.NSEQNCCOMBS, "
               "m.DCOMBS, m.QCOMBS, "
               "COALESCE(u.CSIGLAUNIDDMEDDA, NULLIF(m.CUNIDDMEDDA, 0)) AS CSIGLAUNIDDMEDDA, "
               "m.NCOMBS AS CHAVENCOMBS, m.NSEQNCCOMBS AS CHAVENSEQNCCOMBS "
               "FROM TB_POSTOMOVMN m LEFT JOIN DICNRCOMBS c ON m.NCOMBS = c.NCOMBS "
               "LEFT JOIN DICNRUNIDDMEDDA u ON m.CUNIDDMEDDA = u.CUNIDDMEDDA "
               "WHERE m.NMUNCP = ? AND m.NSEQNC = ? ORDER BY m.NCOMBS, m.NSEQNCCOMBS"),
           .keyColumns = {QStringLiteral("CHAVENCOMBS"), QStringLiteral("CHAVENSEQNCCOMBS")},
           .columns = {{QStringLiteral("Produto"), 2985},
                       {QString(), 5},
                       {QStringLiteral("Produto - Outros"), 4065},
                       {QStringLiteral("Quantidade"), 1725},
                       {QStringLiteral("Unidade"), 945, ListColumn::FixedWords}},
           .maintenanceForm = formOf<frmVurezMovmnM>,
           .itemTable = QStringLiteral("TB_POSTOMOVMN")}) {}

void frmVurezMovmn::createBody() {
    dta1->setFormatter([](const QString& column, const db::Field& value) {
        return column.compare(QStringLiteral("QCOMBS"), Qt::CaseInsensitive) == 0
                   ? quantityText(value)
                   : value.toString();
    });
    connectGridClick();
}

bool frmVurezMovmn::lockedRow(int row) const {
    const QVariantList key = keyOf(row);
    return !key.isEmpty() && isSubtotalCode(key.value(0).toInt());
}

void frmVurezMovmn::deleteRow(db::Database& db, const QVariantList& key) {
    tellAfterDeletion(Gravar_Subtotal(db, statement(), key.value(0).toInt(),
                                      [&] { ListForm::deleteRow(db, key); }));
}

} // namespace veq::forms::operations
