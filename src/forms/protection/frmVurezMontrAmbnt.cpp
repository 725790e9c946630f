#include "forms/protection/frmVurezMontrAmbnt.h"

#include "common/SharedState.h"
#include "forms/protection/frmVurezMontrAmbntM.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

frmMontrAmbnt::frmMontrAmbnt(const MonitoringKind& kind)
    : ListForm(kind.step, kind.listCaption), kind_(kind) {}

void frmMontrAmbnt::createBody() {
    connect(fgrList, &ui::FlexGrid::Click, this, &frmMontrAmbnt::fgrVurezMontrAmbnt_Click);
}

QString frmMontrAmbnt::listCaption() const {
    return u"Monitoramento Ambiental"_s;
}

// Tank items beside their tank, pump items beside their pump (each listed only while its tank or
// pump is registered), and the items without equipment.
QString frmMontrAmbnt::listQuery() const {
    return u"SELECT ma.NMONTR, ma.IEQUPM, ma.NEQUPM, d.DMONTR AS TIPO, "
           u"CAST(t.NTANQU AS TEXT) || ' - ' || COALESCE(t.NIDENT, '') AS TANQUE, '' AS BOMBA, "
           u"ma.DMONTR AS DESCR "
           u"FROM TB_POSTOMONTRAMBNT ma JOIN DICNRMONTRAMBNT d ON d.NMONTR = ma.NMONTR "
           u"JOIN TB_POSTOTANQU t ON t.NMUNCP = ma.NMUNCP AND t.NSEQNC = ma.NSEQNC "
           u"AND t.ITANQU = ma.ITANQU AND t.NTANQU = ma.NEQUPM "
           u"WHERE ma.NMUNCP = ? AND ma.NSEQNC = ? AND ma.ITANQU = ? AND ma.IEQUPM = 'T' "
           u"UNION ALL "
           u"SELECT ma.NMONTR, ma.IEQUPM, ma.NEQUPM, d.DMONTR, '', "
           u"CAST(b.NBOMBA AS TEXT) || ' - ' || COALESCE(b.NIDENT, ''), ma.DMONTR "
           u"FROM TB_POSTOMONTRAMBNT ma JOIN DICNRMONTRAMBNT d ON d.NMONTR = ma.NMONTR "
           u"JOIN TB_POSTOBOMBA b ON b.NMUNCP = ma.NMUNCP AND b.NSEQNC = ma.NSEQNC "
           u"AND b.ITANQU = ma.ITANQU AND b.NBOMBA = ma.NEQUPM "
           u"WHERE ma.NMUNCP = ? AND ma.NSEQNC = ? AND ma.ITANQU = ? AND ma.IEQUPM = 'B' "
           u"UNION ALL "
           u"SELECT ma.NMONTR, ma.IEQUPM, ma.NEQUPM, d.DMONTR, '', '', ma.DMONTR "
           u"FROM TB_POSTOMONTRAMBNT ma JOIN DICNRMONTRAMBNT d ON d.NMONTR = ma.NMONTR "
           u"WHERE ma.NMUNCP = ? AND ma.NSEQNC = ? AND ma.ITANQU = ? AND ma.NEQUPM = 0 "
           u"AND ma.IEQUPM NOT IN ('T', 'B') "
           u"ORDER BY 4, 3"_s;
}

db::Params frmMontrAmbnt::listParams() const {
    const auto& s = common::state();
    db::Params params;
    for (int i = 0; i < 3; ++i) {
        params.emplace_back(s.NMUNCPAtual);
        params.emplace_back(s.NSEQNCAtual);
        params.emplace_back(kind_.itanqu);
    }
    return params;
}

QStringList frmMontrAmbnt::keyColumns() const {
    return {u"NMONTR"_s, u"IEQUPM"_s, u"NEQUPM"_s};
}

QList<ListColumn> frmMontrAmbnt::columns() const {
    return {{u"Tipo de Monitoramento"_s, kind_.typeWidth},
            {u"Tanque"_s, 1400},
            {u"Bomba"_s, 1400},
            {u"Descrição"_s, 3000}};
}

QString frmMontrAmbnt::deleteQuestion() const {
    return u"Deseja Excluir o Item Selecionado?"_s;
}

void frmMontrAmbnt::deleteRow(db::Database& db, const QVariantList& key) {
    const auto& s = common::state();
    db.execute(u"DELETE FROM TB_POSTOMONTRAMBNT WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? "
               u"AND NMONTR = ? AND IEQUPM = ? AND NEQUPM = ?"_s,
               {s.NMUNCPAtual, s.NSEQNCAtual, kind_.itanqu, key.value(0).toInt(),
                key.value(1).toString(), key.value(2).toInt()});
}

void frmMontrAmbnt::cmdExcluir_Click() {
    // The row is remembered from the moment Excluir is pressed; a deletion carried out forgets
    // it, a declined one leaves it for the next showing of the list.
    const QVariantList key = currentKey();
    rememberedRow() = fgrList->Row();
    ListForm::cmdExcluir_Click();
    if (!isLoaded() || key.isEmpty())
        return;
    for (int r = 1; r < fgrList->Rows(); ++r)
        if (keyOf(r) == key)
            return;
    rememberedRow() = 0;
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

int& frmVurezMontrAmbnt::rememberedRow() {
    return common::state().LinhaMontrAmbnt;
}

MaintenanceForm& frmVurezMontrAmbnt::maintenanceForm() {
    return ui::instance<frmVurezMontrAmbntM>();
}

int& frmVurezMontrAmbntAereo::rememberedRow() {
    return common::state().LinhaMontrAmbntAereo;
}

MaintenanceForm& frmVurezMontrAmbntAereo::maintenanceForm() {
    return ui::instance<frmVurezMontrAmbntAereoM>();
}

} // namespace veq::forms::protection
