#include "forms/protection/frmVurezProtcCatdc.h"

#include "common/SharedState.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

frmVurezProtcCatdc::frmVurezProtcCatdc(const ProtectionKind& kind)
    : ListForm(kind.step, kind.listCaption), kind_(kind) {}

QString frmVurezProtcCatdc::listQuery() const {
    return u"SELECT NTANQU, CAST(NTANQU AS TEXT) || ' - ' || COALESCE(NIDENT, '') AS TANQUE, "
           u"SSISTMPROTC, IPROTC, IFREQNMANTN, AMANTNULTMA FROM TB_POSTOTANQU "
           u"WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND SSISTMPROTC IS NOT NULL "
           u"ORDER BY NTANQU"_s;
}

db::Params frmVurezProtcCatdc::listParams() const {
    db::Params params = ListForm::listParams();
    params.emplace_back(kind_.itanqu);
    return params;
}

QStringList frmVurezProtcCatdc::keyColumns() const {
    return {u"NTANQU"_s};
}

QList<ListColumn> frmVurezProtcCatdc::columns() const {
    const QList<int>& w = kind_.widths;
    return {{kind_.tankHeading, w[0]},
            {u"Possui Sistema de Proteção"_s, w[1]},
            {u"Tipo de Proteção"_s, w[2]},
            {u"Frequência"_s, w[3]},
            {u"Data da Última Manutenção"_s, w[4]}};
}

int& frmVurezProtcCatdc::rememberedRow() {
    return common::state().LinhaProtcCatdc;
}

QString frmVurezProtcCatdc::deleteQuestion() const {
    return u"Deseja excluir o item selecionado?"_s;
}

void frmVurezProtcCatdc::loadForm() {
    // The grid shows the codes as words; the database keeps the codes.
    dtaList->setFormatter([this](const QString& column, const db::Field& value) {
        const QString text = value.toString();
        if (column.compare(u"SSISTMPROTC"_s, Qt::CaseInsensitive) == 0)
            return text == u"S"_s ? u"Sim"_s : text == u"N"_s ? u"Não"_s : text;
        if (column.compare(u"IPROTC"_s, Qt::CaseInsensitive) == 0)
            return wordOf(kind_.shownTypes, text);
        if (column.compare(u"IFREQNMANTN"_s, Qt::CaseInsensitive) == 0)
            return wordOf(frequencies(), text);
        if (column.compare(u"AMANTNULTMA"_s, Qt::CaseInsensitive) == 0)
            return shortDateText(db::dateFromStorage(text));
        return text;
    });
    ListForm::loadForm();
}

void frmVurezProtcCatdc::deleteRow(db::Database& db, const QVariantList& key) {
    const auto& s = common::state();
    db.execute(u"UPDATE TB_POSTOTANQU SET SSISTMPROTC = NULL, IPROTC = NULL, DPROTC = NULL, "
               u"IFREQNMANTN = NULL, AMANTNULTMA = NULL "
               u"WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NTANQU = ?"_s,
               {s.NMUNCPAtual, s.NSEQNCAtual, kind_.itanqu, db::Param::fromVariant(key.value(0))});
}

void frmVurezProtcCatdc::grid_DblClick() {
    // Without a protection row the double click includes one.
    if (fgrList->Rows() <= 1) {
        cmdIncluir_Click();
        return;
    }
    ListForm::grid_DblClick();
}

MaintenanceForm& frmVurezProtcCatdcSubtr::maintenanceForm() {
    return ui::instance<frmVurezProtcCatdcSubtrM>();
}

MaintenanceForm& frmVurezProtcCatdcAereo::maintenanceForm() {
    return ui::instance<frmVurezProtcCatdcAereoM>();
}

} // namespace veq::forms::protection
