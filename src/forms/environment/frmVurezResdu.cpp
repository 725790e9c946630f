#include "forms/environment/frmVurezResdu.h"

#include "common/SharedState.h"
#include "forms/environment/frmVurezResduM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::environment {

namespace {

// A storage or final disposal without a dictionary row shows its code.
QString listQuery() {
    // Any unit of no other entry is listed as "L/ano".
    CodedEntries units;
    for (const CodedEntry& unit : wasteUnits())
        if (unit.code.toInt() != 2311)
            units.push_back(unit);
    return QStringLiteral("SELECT ") +
           caseExpression(QStringLiteral("r.IRESDU"), wasteTypes(), QStringLiteral("Outros")) +
           QStringLiteral(" AS TIPO, r.QRESDU, ") +
           caseExpression(QStringLiteral("r.CUNIDDMEDDA"), units, QStringLiteral("L/ano")) +
           QStringLiteral(" AS UNIDADE, COALESCE(a.DDESTNRESDU, r.CDESTNRESDU) AS ARMAZENAMENTO, "
                          "COALESCE(d.DDESTNRESDU, r.CDESTNRESDU1) AS DISPOSICAO, r.IRESDU "
                          "FROM TB_POSTORESDU r "
                          "LEFT JOIN DICNRDESTNRESDU a ON a.CDESTNRESDU = r.CDESTNRESDU "
                          "LEFT JOIN DICNRDESTNRESDU d ON d.CDESTNRESDU = r.CDESTNRESDU1 "
                          "WHERE r.NMUNCP = ? AND r.NSEQNC = ? ORDER BY r.IRESDU");
}

} // namespace

frmVurezResdu::frmVurezResdu()
    : EnvironmentList(ChainStep::Resdu, QStringLiteral("Fontes de Emissão e Sistemas de Controle"),
                      {.query = listQuery(),
                       .keyColumns = {QStringLiteral("IRESDU")},
                       .columns = {{QStringLiteral("Tipo"), 2350, ListColumn::FixedWords},
                                   {QStringLiteral("Quantidade"), 1680},
                                   {QStringLiteral("Unidade"), 800, ListColumn::FixedWords},
                                   {QStringLiteral("Armazenamento"), 3600},
                                   {QStringLiteral("Disposição Final"), 3600}},
                       .maintenanceForm = formOf<frmVurezResduM>,
                       .itemTable = QStringLiteral("TB_POSTORESDU")}) {}

void frmVurezResdu::createBody() {
    dtaList->setFormatter([](const QString& column, const db::Field& value) {
        if (column.compare(QStringLiteral("QRESDU"), Qt::CaseInsensitive) == 0)
            return value.isNull() ? QString() : formatQuantity(value.toDouble());
        return value.toString();
    });
}

} // namespace veq::forms::environment
