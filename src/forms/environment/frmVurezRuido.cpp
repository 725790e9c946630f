#include "forms/environment/frmVurezRuido.h"

#include "common/SharedState.h"
#include "forms/environment/frmVurezRuidoM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::environment {

namespace {

QString listQuery() {
    return QStringLiteral("SELECT ") +
           caseExpression(QStringLiteral("IFONTE"), noiseEquipment(), QStringLiteral("Outros")) +
           QStringLiteral(" AS EQUIPAMENTO, QFONTE, HINICIFUNCM, HTERMNFUNCM, ") +
           caseExpression(QStringLiteral("DMEDDACONTR"), controlMeasures(), QString()) +
           QStringLiteral(" AS MEDIDA, IFONTE FROM TB_POSTORUIDO WHERE NMUNCP = ? AND NSEQNC = ? "
                          "ORDER BY IFONTE");
}

} // namespace

frmVurezRuido::frmVurezRuido()
    : EnvironmentList(ChainStep::Ruido, QStringLiteral("Fontes de Emissão e Sistemas de Controle"),
                      {.query = listQuery(),
                       .keyColumns = {QStringLiteral("IFONTE")},
                       .columns = {{QStringLiteral("Equipamento"), 1650, ListColumn::FixedWords},
                                   {QStringLiteral("Quantidade"), 945},
                                   {QStringLiteral("Hora Início de Funcionamento"), 2280},
                                   {QStringLiteral("Hora Término de Funcionamento"), 2430},
                                   {QStringLiteral("Medida de Controle"), 3600}},
                       .maintenanceForm = formOf<frmVurezRuidoM>,
                       .itemTable = QStringLiteral("TB_POSTORUIDO")}) {}

void frmVurezRuido::createBody() {
    // A number of 0 shows no digit; a time, its hours and minutes (a file may bring seconds).
    dtaList->setFormatter([](const QString& column, const db::Field& value) {
        if (column.compare(QStringLiteral("QFONTE"), Qt::CaseInsensitive) == 0)
            return value.toInt() == 0 ? QString() : QString::number(value.toInt());
        if (column.compare(QStringLiteral("HINICIFUNCM"), Qt::CaseInsensitive) == 0 ||
            column.compare(QStringLiteral("HTERMNFUNCM"), Qt::CaseInsensitive) == 0)
            return value.toString().left(5);
        return value.toString();
    });
}

} // namespace veq::forms::environment
