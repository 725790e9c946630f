#include "forms/operations/frmVurezConsmAgua.h"

#include "common/SharedState.h"
#include "forms/Quantities.h"
#include "forms/operations/Records.h"
#include "forms/operations/frmVurezConsmAguaM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace veq::forms::operations {

frmVurezConsmAgua::frmVurezConsmAgua()
    : LockedRowList(
          ChainStep::ConsmAgua, QStringLiteral("Informacões Sobre Utilização de Água"),
          // The total row is listed too: its code "5T" sorts it last.
          {.query = QStringLiteral(
               "SELECT IFONTEABAST, NFONTEABASTIDENT, DFONTEABAST, QCONSMSANTR, QCONSMCOMRC, "
               "QCONSMSANTR + QCONSMCOMRC AS Total, IFONTEABAST AS CHAVEFONTE, "
               "NFONTEABASTIDENT AS CHAVEIDENT FROM TB_POSTOBALNCHIDRC "
               "WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY IFONTEABAST, NFONTEABASTIDENT"),
           .keyColumns = {QStringLiteral("CHAVEFONTE"), QStringLiteral("CHAVEIDENT")},
           .columns = {{QStringLiteral("Fonte de Abastecimento"), 2595, ListColumn::FixedWords},
                       {QString(), 5},
                       {QStringLiteral("Identificação"), 3735},
                       {QStringLiteral("Sanitário"), 1080},
                       {QStringLiteral("Comercial"), 1080},
                       {QStringLiteral("Total (m³/mês)"), 1230}},
           .maintenanceForm = formOf<frmVurezConsmAguaM>,
           .itemTable = QStringLiteral("TB_POSTOBALNCHIDRC")}) {}

void frmVurezConsmAgua::createBody() {
    dta1->setFormatter([](const QString& column, const db::Field& value) {
        if (column.compare(QStringLiteral("IFONTEABAST"), Qt::CaseInsensitive) == 0)
            return value.toString() == kTotalAgua ? QStringLiteral("Total (m³/mês)")
                                                  : wordOf(waterSources(), value.toString());
        if (column.startsWith(QStringLiteral("QCONSM"), Qt::CaseInsensitive) ||
            column.compare(QStringLiteral("Total"), Qt::CaseInsensitive) == 0)
            return quantityText(value);
        return value.toString();
    });
    connectGridClick();
}

bool frmVurezConsmAgua::lockedRow(int row) const {
    const QVariantList key = keyOf(row);
    return !key.isEmpty() && key.value(0).toString() == kTotalAgua;
}

void frmVurezConsmAgua::deleteRow(db::Database& db, const QVariantList& key) {
    // Rewritten with the sums of the rows left, or gone with the last one.
    tellAfterDeletion(Gravar_TotalAgua(db, statement(), [&] { ListForm::deleteRow(db, key); }));
}

} // namespace veq::forms::operations
