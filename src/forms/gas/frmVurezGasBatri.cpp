#include "forms/gas/frmVurezGasBatri.h"

#include "common/SharedState.h"
#include "forms/gas/GasItemForm.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace veq::forms::gas {

frmVurezGasBatri::frmVurezGasBatri()
    : ListForm(
          ChainStep::GasBatri, kCaption,
          {.query = QStringLiteral(
                        "SELECT NBATRI, AINSTL, QCILND, AMANTNULTMA, %1, %2, NBATRI AS KNBATRI "
                        "FROM TB_POSTOGASBATRI WHERE NMUNCP = ? AND NSEQNC = ?")
                        .arg(decodedOwnerSql(), decodedSituationSql()),
           .keyColumns = {QStringLiteral("KNBATRI")},
           .columns = {{QStringLiteral("Nº Bateria"), 870},
                       {QStringLiteral("Data da Instalação"), 1440},
                       {QStringLiteral("Nº de Cilindros"), 1650},
                       {QStringLiteral("Data da Última Manutenção"), 2940},
                       {QStringLiteral("Proprietário"), 975, ListColumn::FixedWords},
                       {QStringLiteral("Situação"), 1300, ListColumn::FixedWords}},
           .maintenanceForm = formOf<frmVurezGasBatriM>,
           // The links that draw on the battery, its owner row and its leak events go with it; the
           // compressors and dispensers stay.
           .itemTable = QStringLiteral("TB_POSTOGASBATRI")}) {}

void frmVurezGasBatri::createBody() {
    connect(fgrList, &ui::FlexGrid::Click, this, &frmVurezGasBatri::fgrVurezGasBatri_Click);
    dtaList->setFormatter(
        [](const QString& column, const db::Field& value) { return gridText(column, value); });
}

void frmVurezGasBatri::fgrVurezGasBatri_Click() {
    QPushButton* next = fgrList->Rows() > 1 ? cmdAlterar : cmdIncluir;
    next->setEnabled(true);
    next->setFocus(Qt::OtherFocusReason);
}

QString frmVurezGasBatri::deleteQuestion() const {
    return QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídas As Ligações das "
                          "Bombas e Compressores para Esta Bateria de Armazenagem.)");
}

} // namespace veq::forms::gas
