#include "forms/environment/frmVurezEflntLiqdo.h"

#include "common/SharedState.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::environment {

namespace {

QString listQuery() {
    return QStringLiteral("SELECT ") +
           caseExpression(QStringLiteral("e.IEFLNTLIQDO"), effluentTypes(),
                          QStringLiteral("Drenagem de Tanque")) +
           // A code without a dictionary row shows the code; 0 is no choice.
           QStringLiteral(" AS TIPO, e.QEFLNTLIQDO, "
                          "COALESCE(t.DTRATM, NULLIF(e.NTRATM, 0)) AS DTRATM, "
                          "COALESCE(d.DDISPSFINAL, NULLIF(e.NDISPSFINAL, 0)) AS DDISPSFINAL, "
                          "e.IEFLNTLIQDO "
                          "FROM TB_POSTOEFLNTLIQDO e "
                          "LEFT JOIN DICNRTRATM t ON t.NTRATM = e.NTRATM "
                          "LEFT JOIN DICNRDISPSFINAL d ON d.NDISPSFINAL = e.NDISPSFINAL "
                          "WHERE e.NMUNCP = ? AND e.NSEQNC = ? ORDER BY e.IEFLNTLIQDO");
}

} // namespace

frmVurezEflntLiqdo::frmVurezEflntLiqdo()
    : EnvironmentList(ChainStep::EflntLiqdo,
                      QStringLiteral("Fontes de Emissão e Sistemas de Controle"),
                      {.query = listQuery(),
                       .keyColumns = {QStringLiteral("IEFLNTLIQDO")},
                       .columns = {{QStringLiteral("Tipo"), 1650, ListColumn::FixedWords},
                                   {QStringLiteral("Quantidade"), 1710},
                                   {QStringLiteral("Sistema de Tratamento"), 3600},
                                   {QStringLiteral("Disposição Final"), 3600}},
                       .maintenanceForm = formOf<frmVurezEflntLiqdoM>,
                       .itemTable = QStringLiteral("TB_POSTOEFLNTLIQDO")}) {}

void frmVurezEflntLiqdo::createBody() {
    dtaList->setFormatter([](const QString& column, const db::Field& value) {
        if (column.compare(QStringLiteral("QEFLNTLIQDO"), Qt::CaseInsensitive) == 0)
            return value.isNull() ? QString() : formatQuantity(value.toDouble());
        return value.toString();
    });
}

} // namespace veq::forms::environment
