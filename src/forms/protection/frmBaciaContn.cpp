#include "forms/protection/frmBaciaContn.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/OpenedRow.h"
#include "forms/protection/frmBaciaContnM.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyboardAfterBox.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QPushButton>

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

frmBaciaContn::frmBaciaContn()
    : ListForm(
          ChainStep::BaciaContn, u"Sistema de Armazenamento de Combustível - Aéreo"_s,
          {.query =
               u"SELECT NBACIA AS CHAVE, NBACIA, QCONTN, IREVST, SDRENG, DDESTN FROM TB_POSTOBACIA "
               u"WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY NBACIA"_s,
           .keyColumns = {u"CHAVE"_s},
           .columns = {{u"Identificação"_s, 1110},
                       {u"Capacidade de Contenção (m³)"_s, 2400},
                       {u"Tipo de Revestimento"_s, 1920, ListColumn::FixedWords},
                       {u"Sistema de Drenagem"_s, 1725, ListColumn::FixedWords},
                       {u"Destino"_s, 2565}},
           .maintenanceForm = formOf<frmBaciaContnM>,
           .itemTable = u"TB_POSTOBACIA"_s,
           .detail = {.query = u"SELECT b.NTANQU, CAST(b.NTANQU AS TEXT) || ' - ' || "
                               u"SHOWN_TEXT(t.NIDENT) AS NTANQUeNIDENT FROM TB_POSTOBACIARESRV b "
                               u"LEFT JOIN TB_POSTOTANQU t ON t.NMUNCP = b.NMUNCP AND "
                               u"t.NSEQNC = b.NSEQNC AND t.NTANQU = b.NTANQU AND "
                               u"t.ITANQU = b.ITANQU WHERE b.NMUNCP = ? AND b.NSEQNC = ? AND "
                               u"b.ITANQU = 'A' AND b.NBACIA = ? ORDER BY b.NTANQU"_s,
                      .keyColumns = {u"NTANQU"_s},
                      .columns = {{u"Nº Reservatório/Identificação"_s, 9720}}}}) {}

void frmBaciaContn::createBody() {
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 3000);
    ui::setGeometryTwips(fgrList, 120, 270, 9630, 2610);
    Frame2 = new QGroupBox(u"Reservatório da Bacia"_s, this);
    ui::setGeometryTwips(Frame2, 172, 3540, 9870, 2760);
    ui::setGeometryTwips(makeDetailGrid(Frame2), 120, 270, 9630, 2370);

    fraOperacao = new QGroupBox(this);
    ui::setGeometryTwips(fraOperacao, 3840, 6420, 3000, 660);
    optOperacao[0] = new ui::OptionButton(u"Bacia"_s, fraOperacao, 0);
    ui::setGeometryTwips(optOperacao[0], 120, 240, 1200, 300);
    optOperacao[1] = new ui::OptionButton(u"Reservatório"_s, fraOperacao, 1);
    ui::setGeometryTwips(optOperacao[1], 1380, 240, 1500, 300);
    optOperacao[0]->setChecked(true);

    for (int i = 0; i < 2; ++i)
        connect(optOperacao[i], &ui::OptionButton::Click, this,
                [this, i] { optOperacao_Click(i); });
    connect(fgrList, &ui::FlexGrid::Click, this, &frmBaciaContn::fgr1_Click);
    connect(fgr2, &ui::FlexGrid::Click, this, &frmBaciaContn::fgr2_Click);
    connect(fgr2, &ui::FlexGrid::DblClick, this, &frmBaciaContn::fgr2_DblClick);
}

QString frmBaciaContn::deleteQuestion() const {
    return u"Deseja Excluir o Item Selecionado?"_s;
}

bool frmBaciaContn::reservoirChosen() const {
    return optOperacao[1]->value();
}

void frmBaciaContn::loadForm() {
    dtaList->setFormatter([](const QString& column, const db::Field& value) {
        if (column.compare(u"SDRENG"_s, Qt::CaseInsensitive) == 0 && !value.isNull())
            return value.toYesNo() ? u"Sim"_s : u"Não"_s;
        if (column.compare(u"QCONTN"_s, Qt::CaseInsensitive) == 0 && !value.isNull())
            return QString::number(value.toDouble(), 'g', 12).replace(u'.', u',');
        return value.toString();
    });
    ListForm::loadForm();
}

void frmBaciaContn::applyOptionRules() {
    const bool basins = fgrList->Rows() > 1;
    const bool reservoirs = fgr2->Rows() > 1;
    if (!reservoirChosen()) {
        cmdIncluir->setEnabled(true);
        cmdAlterar->setEnabled(basins);
        cmdExcluir->setEnabled(basins);
    } else {
        cmdIncluir->setEnabled(basins);
        cmdAlterar->setEnabled(false);
        cmdExcluir->setEnabled(basins && reservoirs);
    }
}

void frmBaciaContn::optOperacao_Click(int index) {
    Q_UNUSED(index);
    applyOptionRules();
}

void frmBaciaContn::gridClicked(ui::FlexGrid* grid) {
    optOperacao[grid == fgr2 ? 1 : 0]->SetFocus();
    const bool header = grid->Row() < 1;
    cmdIncluir->setEnabled(true);
    cmdAlterar->setEnabled(!header);
    cmdExcluir->setEnabled(!header);
    QPushButton* button = grid->Rows() > 1 ? cmdAlterar : cmdIncluir;
    button->setEnabled(true);
    button->setFocus(Qt::OtherFocusReason);
}

void frmBaciaContn::fgr1_Click() {
    gridClicked(fgrList);
}

void frmBaciaContn::fgr2_Click() {
    gridClicked(fgr2);
}

void frmBaciaContn::grid_DblClick() {
    gridClicked(fgrList);
    if (fgrList->Row() < 1)
        cmdIncluir_Click();
    else
        cmdAlterar_Click();
}

void frmBaciaContn::fgr2_DblClick() {
    gridClicked(fgr2);
    if (fgr2->Row() < 1)
        cmdIncluir_Click();
    else
        cmdAlterar_Click();
}

void frmBaciaContn::cmdIncluir_Click() {
    if (!reservoirChosen()) {
        ListForm::cmdIncluir_Click();
        return;
    }
    common::runTrapped([this] {
        // A reservoir needs its basin: without one there is nothing to add it to.
        const QVariantList basin = currentKey();
        if (basin.isEmpty())
            return;
        ui::BusyCursor busy;
        MaintenanceForm& form = maintenanceForm();
        loadMaintenance(form, common::includeOf(common::Subject::Reservoir));
        form.chave = basin;
        form.showRecord(basin);
        if (Unload())
            form.Show();
    });
}

void frmBaciaContn::cmdExcluir_Click() {
    common::runTrapped([this] {
        const QVariantList basin = currentKey();
        const bool reservoir = reservoirChosen();
        const QVariantList link = reservoir ? currentDetailKey() : QVariantList();
        if (basin.isEmpty() || (reservoir && link.isEmpty()))
            return;
        // The question names the basin, or the reservoir, it deletes; its row shows.
        ui::ListChoice& deleted = reservoir ? *detailChoice : *choice;
        deleted.bringIntoView();
        const QString named = questionNaming(deleteQuestion(), deleted);
        const QString question =
            reservoir ? named : questionWithDependants(named, deletedItem(basin));
        if (ui::MsgBox(question, ui::YesNo + ui::Question, u"VEQ"_s) != ui::Yes)
            return;
        bool done = false;
        {
            ui::BusyCursor busy;
            common::Save save(dbVurez(), common::Marked::No);
            save.setAction(common::SaveAction::Delete);
            const ShownStatement& s = statement();
            save.step([&] {
                requireStatementStored(dbVurez(), true);
                if (!reservoir) {
                    deleteRow(dbVurez(), basin);
                    return;
                }
                // The reservoir selected, by its whole key: one gone meanwhile is no deletion.
                requireOneRow(
                    dbVurez().execute(u"DELETE FROM TB_POSTOBACIARESRV WHERE NMUNCP = ? AND "
                                      u"NSEQNC = ? AND ITANQU = 'A' AND NBACIA = ? AND "
                                      u"NTANQU = ?"_s,
                                      {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(basin.value(0)),
                                       db::Param::fromVariant(link.value(0))}),
                    true);
            });
            done = save.commit();
        }
        if (!done)
            return;
        ui::MsgBox(u"Excluído com Sucesso"_s, ui::OkOnly + ui::Information, u"VEQ"_s);
        refreshList();
        // Each choice in turn, as the list is read again; the keyboard on the last.
        optOperacao[0]->setValue(true);
        optOperacao[1]->setValue(true);
        ui::KeyboardAfterBox::name(optOperacao[1]);
    });
}

} // namespace veq::forms::protection
