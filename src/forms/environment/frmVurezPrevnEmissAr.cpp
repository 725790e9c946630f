#include "forms/environment/frmVurezPrevnEmissAr.h"

#include "common/SharedState.h"
#include "forms/environment/frmVurezPrevnEmissArM.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::environment {

frmVurezPrevnEmissAr::frmVurezPrevnEmissAr()
    : EnvironmentList(ChainStep::PrevnEmissAr,
                      QStringLiteral("Fontes de Emissão e Sistemas de Controle")) {}

QString frmVurezPrevnEmissAr::listQuery() const {
    return QStringLiteral("SELECT ") +
           caseExpression(QStringLiteral("IFONTE"), emissionSources(), QStringLiteral("Outros")) +
           QStringLiteral(" AS FONTE, DDISPSCONTR, DFONTEOUTRO, IFONTE FROM TB_POSTOPREVNEMISSAR "
                          "WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY IFONTE");
}

QList<ListColumn> frmVurezPrevnEmissAr::columns() const {
    return {{QStringLiteral("Fonte de Emissão"), 2000},
            {QStringLiteral("Dispositivo de controle"), 4000},
            {QStringLiteral("Descrição"), 3000}};
}

int& frmVurezPrevnEmissAr::rememberedRow() {
    return common::state().LinhaPrevnEmissAr;
}

MaintenanceForm& frmVurezPrevnEmissAr::maintenanceForm() {
    return ui::instance<frmVurezPrevnEmissArM>();
}

void frmVurezPrevnEmissAr::deleteRow(db::Database& db, const QVariantList& key) {
    deleteStatementRow(db, QStringLiteral("TB_POSTOPREVNEMISSAR"), QStringLiteral("IFONTE"), key);
    common::state().LinhaPrevnEmissAr = 0;
}

} // namespace veq::forms::environment
