#include "forms/protection/frmVurezProtcCatdc.h"

#include "common/SharedState.h"
#include "forms/OpenedRow.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

frmVurezProtcCatdc::frmVurezProtcCatdc(const ProtectionKind& kind,
                                       MaintenanceForm& (*maintenanceForm)())
    : ListForm(
          kind.step, kind.listCaption,
          {.query =
               u"SELECT NTANQU, CAST(NTANQU AS TEXT) || ' - ' || SHOWN_TEXT(NIDENT) AS TANQUE, "
               u"SSISTMPROTC, IPROTC, IFREQNMANTN, AMANTNULTMA FROM TB_POSTOTANQU "
               u"WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND SSISTMPROTC IS NOT NULL "
               u"ORDER BY NTANQU"_s,
           .moreParams = {kind.itanqu},
           .keyColumns = {u"NTANQU"_s},
           .columns = {{kind.tankHeading, kind.widths[0]},
                       {u"Possui Sistema de Proteção"_s, kind.widths[1], ListColumn::FixedWords},
                       {u"Tipo de Proteção"_s, kind.widths[2], ListColumn::FixedWords},
                       {u"Frequência"_s, kind.widths[3], ListColumn::FixedWords},
                       {u"Data da Última Manutenção"_s, kind.widths[4]}},
           .maintenanceForm = maintenanceForm}),
      kind_(kind) {}

frmVurezProtcCatdcSubtr::frmVurezProtcCatdcSubtr()
    : frmVurezProtcCatdc(ProtectionKind::subterraneo(), formOf<frmVurezProtcCatdcSubtrM>) {}

frmVurezProtcCatdcAereo::frmVurezProtcCatdcAereo()
    : frmVurezProtcCatdc(ProtectionKind::aereo(), formOf<frmVurezProtcCatdcAereoM>) {}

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
    const ShownStatement& s = statement();
    updateOpenedRow(db,
                    u"UPDATE TB_POSTOTANQU SET SSISTMPROTC = NULL, IPROTC = NULL, DPROTC = NULL, "
                    u"IFREQNMANTN = NULL, AMANTNULTMA = NULL "
                    u"WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND NTANQU = ?"_s,
                    {s.NMUNCP, s.NSEQNC, kind_.itanqu, db::Param::fromVariant(key.value(0))}, true);
}

void frmVurezProtcCatdc::grid_DblClick() {
    // Without a protection row the double click includes one.
    if (fgrList->Rows() <= 1) {
        cmdIncluir_Click();
        return;
    }
    ListForm::grid_DblClick();
}

} // namespace veq::forms::protection
