#include "forms/protection/frmVurezMontrAmbnt.h"

#include "common/SharedState.h"
#include "forms/protection/frmVurezMontrAmbntM.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

frmMontrAmbnt::frmMontrAmbnt(const MonitoringKind& kind, MaintenanceForm& (*maintenanceForm)())
    : ListForm(
          kind.step, kind.listCaption,
          // Tank items beside their tank, pump items beside their pump, and the items without
          // equipment. Every item is listed: a type, tank or pump that is not registered shows its
          // number.
          {.query =
               u"SELECT ma.NMONTR, ma.IEQUPM, ma.NEQUPM, "
               u"COALESCE(d.DMONTR, CAST(ma.NMONTR AS TEXT)) AS TIPO, "
               u"CASE WHEN ma.IEQUPM <> 'T' THEN '' "
               u"WHEN t.NTANQU IS NULL THEN CAST(ma.NEQUPM AS TEXT) "
               u"ELSE CAST(t.NTANQU AS TEXT) || ' - ' || SHOWN_TEXT(t.NIDENT) END AS TANQUE, "
               u"CASE WHEN ma.IEQUPM <> 'B' THEN '' "
               u"WHEN b.NBOMBA IS NULL THEN CAST(ma.NEQUPM AS TEXT) "
               u"ELSE CAST(b.NBOMBA AS TEXT) || ' - ' || SHOWN_TEXT(b.NIDENT) END AS BOMBA, "
               u"ma.DMONTR AS DESCR "
               u"FROM TB_POSTOMONTRAMBNT ma LEFT JOIN DICNRMONTRAMBNT d ON d.NMONTR = ma.NMONTR "
               u"LEFT JOIN TB_POSTOTANQU t ON ma.IEQUPM = 'T' AND t.NMUNCP = ma.NMUNCP "
               u"AND t.NSEQNC = ma.NSEQNC AND t.ITANQU = ma.ITANQU AND t.NTANQU = ma.NEQUPM "
               u"LEFT JOIN TB_POSTOBOMBA b ON ma.IEQUPM = 'B' AND b.NMUNCP = ma.NMUNCP "
               u"AND b.NSEQNC = ma.NSEQNC AND b.ITANQU = ma.ITANQU AND b.NBOMBA = ma.NEQUPM "
               u"WHERE ma.NMUNCP = ? AND ma.NSEQNC = ? AND ma.ITANQU = ? "
               u"ORDER BY 4, 3"_s,
           .moreParams = {kind.itanqu},
           .keyColumns = {u"NMONTR"_s, u"IEQUPM"_s, u"NEQUPM"_s},
           .columns = {{u"Tipo de Monitoramento"_s, kind.typeWidth},
                       {u"Tanque"_s, 1400},
                       {u"Bomba"_s, 1400},
                       {u"Descrição"_s, 3000}},
           .maintenanceForm = maintenanceForm,
           .itemTable = u"TB_POSTOMONTRAMBNT"_s}),
      kind_(kind) {}

frmVurezMontrAmbnt::frmVurezMontrAmbnt()
    : frmMontrAmbnt(MonitoringKind::subterraneo(), formOf<frmVurezMontrAmbntM>) {}

frmVurezMontrAmbntAereo::frmVurezMontrAmbntAereo()
    : frmMontrAmbnt(MonitoringKind::aereo(), formOf<frmVurezMontrAmbntAereoM>) {}

void frmMontrAmbnt::createBody() {
    connect(fgrList, &ui::FlexGrid::Click, this, &frmMontrAmbnt::fgrVurezMontrAmbnt_Click);
}

QString frmMontrAmbnt::listCaption() const {
    return u"Monitoramento Ambiental"_s;
}

QString frmMontrAmbnt::deleteQuestion() const {
    return u"Deseja Excluir o Item Selecionado?"_s;
}

void frmMontrAmbnt::fgrVurezMontrAmbnt_Click() {
    QPushButton* button = fgrList->Rows() > 1 ? cmdAlterar : cmdIncluir;
    button->setEnabled(true);
    button->setFocus(Qt::OtherFocusReason);
}

void frmMontrAmbnt::grid_DblClick() {
    if (fgrList->Rows() <= 1) {
        cmdIncluir_Click();
        return;
    }
    ListForm::grid_DblClick();
}

} // namespace veq::forms::protection
