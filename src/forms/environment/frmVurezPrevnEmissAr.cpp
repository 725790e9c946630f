#include "forms/environment/frmVurezPrevnEmissAr.h"

#include "common/SharedState.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::environment {

namespace {

QString listQuery() {
    return QStringLiteral("SELECT ") +
           caseExpression(QStringLiteral("IFONTE"), emissionSources(), QStringLiteral("Outros")) +
           QStringLiteral(" AS FONTE, DDISPSCONTR, DFONTEOUTRO, IFONTE FROM TB_POSTOPREVNEMISSAR "
                          "WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY IFONTE");
}

} // namespace

frmVurezPrevnEmissAr::frmVurezPrevnEmissAr()
    : EnvironmentList(
          ChainStep::PrevnEmissAr, QStringLiteral("Fontes de Emissão e Sistemas de Controle"),
          {.query = listQuery(),
           .keyColumns = {QStringLiteral("IFONTE")},
           .columns = {{QStringLiteral("Fonte de Emissão"), 2000, ListColumn::FixedWords},
                       {QStringLiteral("Dispositivo de controle"), 4000},
                       {QStringLiteral("Descrição"), 3000}},
           .maintenanceForm = formOf<frmVurezPrevnEmissArM>,
           .itemTable = QStringLiteral("TB_POSTOPREVNEMISSAR")}) {}

} // namespace veq::forms::environment
