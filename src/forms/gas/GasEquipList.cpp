#include "forms/gas/GasEquipList.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/OpenedRow.h"
#include "forms/gas/GasEquipForm.h"
#include "forms/gas/GasItemForm.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QPushButton>

namespace veq::forms::gas {

namespace {

ListDescriptor equipList(const GasKind& kind, const EquipListWords& words,
                         GasEquipForm& (*equipForm)()) {
    QStringList titles = words.firstColumns;
    titles << QStringLiteral("Data da Última Manutenção") << QStringLiteral("Proprietário")
           << QStringLiteral("Situação");
    QList<ListColumn> columns;
    for (int c = 0; c < titles.size(); ++c)
        columns.append(
            {titles[c], words.widths.value(c),
             c >= titles.size() - 2 ? ListColumn::FixedWords : ListColumn::Descriptions});
    return {.query = QStringLiteral("SELECT %1, AMANTNULTMA, %2, %3, %4 AS KITEM FROM %5 "
                                    "WHERE NMUNCP = ? AND NSEQNC = ?")
                         .arg(words.itemColumnsSql, decodedOwnerSql(), decodedSituationSql(),
                              kind.keyColumn, kind.itemTable),
            .keyColumns = {QStringLiteral("KITEM")},
            .columns = columns,
            .maintenanceForm = [equipForm]() -> MaintenanceForm& { return equipForm(); },
            .itemTable = kind.itemTable};
}

} // namespace

GasEquipList::GasEquipList(ChainStep step, const GasKind& kind, EquipListWords words,
                           GasEquipForm& (*equipForm)())
    : ListForm(step, kCaption, equipList(kind, words, equipForm)), kind_(kind),
      words_(std::move(words)), equipForm_(equipForm) {
    // A link's row carries its battery, then its material, which an alteration may change.
    linkChoice = makeChoice();
    linkChoice->setKeyLength(1);
}

void GasEquipList::createBody() {
    auto formatter = [](const QString& column, const db::Field& value) {
        return gridText(column, value);
    };
    dtaList->setFormatter(formatter);
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 2940);
    ui::setGeometryTwips(fgrList, 120, 270, 9630, 2550);

    Frame2 = new QGroupBox(QStringLiteral("Ligação"), this);
    ui::setGeometryTwips(Frame2, 172, 3480, 9870, 2520);
    fgrVurezGasBatri = new ui::FlexGrid(Frame2);
    ui::setGeometryTwips(fgrVurezGasBatri, 120, 270, 5900, 2130);
    dtaLinks = new ui::DataControl(this);
    dtaLinks->bind(fgrVurezGasBatri);
    linkChoice->follow(fgrVurezGasBatri);
    layoutLinks();

    ui::setGeometryTwips(fraBotoes, 172, 6060, 4800, 1020);
    for (QPushButton* button : {cmdIncluir, cmdAlterar, cmdExcluir})
        ui::setGeometryTwips(button, button->x() * 15.0, 600, 1020, 330);
    optOperacao[0] = new ui::OptionButton(words_.itemOption, fraBotoes, 0);
    ui::setGeometryTwips(optOperacao[0], 120, 210, 1500, 285);
    optOperacao[1] = new ui::OptionButton(QStringLiteral("Ligação"), fraBotoes, 1);
    ui::setGeometryTwips(optOperacao[1], 1800, 210, 1500, 285);
    optOperacao[0]->setChecked(true);
    for (ui::OptionButton* option : optOperacao)
        connect(option, &ui::OptionButton::Click, this, &GasEquipList::optOperacao_Click);
    connect(fgrList, &ui::FlexGrid::Click, this, &GasEquipList::fgrList_Click);
    connect(fgrVurezGasBatri, &ui::FlexGrid::Click, this, &GasEquipList::fgrVurezGasBatri_Click);
    connect(fgrVurezGasBatri, &ui::FlexGrid::DblClick, this,
            &GasEquipList::fgrVurezGasBatri_DblClick);
}

void GasEquipList::layoutLinks() {
    const ListColumn cols[] = {{QStringLiteral("Nº da Bateria"), 1575},
                               {QStringLiteral("Material da Linha"), 4065}};
    if (fgrVurezGasBatri->Cols() < 2)
        fgrVurezGasBatri->setCols(2);
    for (int c = 0; c < 2; ++c) {
        fgrVurezGasBatri->setColWidth(c, cols[c].width);
        fgrVurezGasBatri->setTextMatrix(0, c, cols[c].title);
        fgrVurezGasBatri->setFixedAlignment(c, ui::FlexGrid::CenterCenter);
    }
}

// The links of the item in the current row follow it.
void GasEquipList::rowChanged() {
    if (!fgrVurezGasBatri)
        return;
    const QVariantList key = currentKey();
    if (key.isEmpty()) {
        fgrVurezGasBatri->setRows(1);
    } else {
        const ShownStatement& s = statement();
        dtaLinks->setDatabase(&dbVurez());
        dtaLinks->setRecordSource(
            QStringLiteral("SELECT l.NBATRI, COALESCE(m.DMATRL, NULLIF(l.NMATRL, 0)) AS DMATRL, "
                           "l.NBATRI AS KNBATRI, l.NMATRL AS KNMATRL "
                           "FROM %1 l LEFT JOIN DICNRMATRLTANQU m ON m.NMATRL = l.NMATRL "
                           "WHERE l.NMUNCP = ? AND l.NSEQNC = ? AND l.%2 = ?")
                .arg(kind_.linkTable, kind_.keyColumn),
            {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0))});
        dtaLinks->setKeyColumns({QStringLiteral("KNBATRI"), QStringLiteral("KNMATRL")});
        // A link chosen under another item is none of this one's.
        linkChoice->setScope(key);
        linkChoice->refill([this] { dtaLinks->Refresh(); }, ui::ListChoice::View::ChosenInView);
    }
    layoutLinks();
}

bool GasEquipList::hasLinks() const {
    return fgrVurezGasBatri && fgrVurezGasBatri->Rows() > 1;
}

QVariantList GasEquipList::currentLink() const {
    const int row = linkChoice->row();
    if (row < 1)
        return {};
    return fgrVurezGasBatri->RowData(row).toList();
}

bool GasEquipList::linkOperation() const {
    return optOperacao[1] && optOperacao[1]->value();
}

void GasEquipList::chooseOperation(int index) {
    optOperacao[index]->setValue(true);
}

void GasEquipList::optOperacao_Click() {
    if (linkOperation()) {
        const bool links = hasLinks();
        cmdIncluir->setEnabled(links);
        cmdAlterar->setEnabled(links);
        cmdExcluir->setEnabled(links);
    } else {
        setButtonsByRows();
    }
}

void GasEquipList::fgrList_Click() {
    optOperacao[0]->SetFocus();
    QPushButton* next = fgrList->Rows() > 1 ? cmdAlterar : cmdIncluir;
    next->setEnabled(true);
    next->setFocus(Qt::OtherFocusReason);
}

void GasEquipList::fgrVurezGasBatri_Click() {
    optOperacao[1]->SetFocus();
    QPushButton* next = hasLinks() ? cmdAlterar : cmdIncluir;
    next->setEnabled(true);
    next->setFocus(Qt::OtherFocusReason);
}

void GasEquipList::grid_DblClick() {
    optOperacao[0]->SetFocus();
    if (fgrList->Rows() > 1)
        cmdAlterar_Click();
    else
        cmdIncluir_Click();
}

void GasEquipList::fgrVurezGasBatri_DblClick() {
    optOperacao[1]->SetFocus();
    if (hasLinks())
        cmdAlterar_Click();
    else
        cmdIncluir_Click();
}

void GasEquipList::cmdIncluir_Click() {
    common::runTrapped([this] {
        ui::BusyCursor busy;
        GasEquipForm& form = equipForm();
        const QVariantList key = currentKey();
        if (linkOperation()) {
            if (key.isEmpty()) {
                ui::restorePointer();
                ui::MsgBox(words_.noItem, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
                return;
            }
            loadMaintenance(form, common::includeOf(common::Subject::Link));
            form.chave = key;
            form.showRecord(key);
        } else {
            loadMaintenance(form, common::includeOf());
            form.chave.clear();
            form.fraBateria->hide();
        }
        if (Unload())
            form.Show();
    });
}

void GasEquipList::cmdAlterar_Click() {
    common::runTrapped([this] {
        const QVariantList key = currentKey();
        const QVariantList link = currentLink();
        const bool onLink = linkOperation();
        if (key.isEmpty() || (onLink && link.isEmpty()))
            return;
        ui::BusyCursor busy;
        GasEquipForm& form = equipForm();
        loadMaintenance(form,
                        common::alterOf(onLink ? common::Subject::Link : common::Subject::Record));
        form.chave = key;
        if (!onLink)
            form.fraBateria->hide();
        form.showRecord(key);
        if (onLink)
            form.showLink(link.value(0).toInt(), link.value(1).toInt());
        if (Unload())
            form.Show();
    });
}

void GasEquipList::cmdExcluir_Click() {
    if (!linkOperation()) {
        ListForm::cmdExcluir_Click();
        if (isLoaded())
            chooseOperation(0);
        return;
    }
    common::runTrapped([this] {
        const QVariantList key = currentKey();
        const QVariantList link = currentLink();
        if (key.isEmpty() || link.isEmpty())
            return;
        // The question names the link it deletes, and the operator sees its row.
        linkChoice->bringIntoView();
        if (ui::MsgBox(questionNaming(QStringLiteral("Deseja Excluir o Item Selecionado? (Será "
                                                     "Excluída A Ligação Com Esta Bateria.)"),
                                      *linkChoice),
                       ui::YesNo + ui::Question, QStringLiteral("VEQ")) != ui::Yes)
            return;
        ui::BusyCursor busy;
        const ShownStatement& s = statement();
        common::Save save(dbVurez(), common::Marked::No);
        save.setAction(common::SaveAction::Delete);
        save.step([&] {
            requireStatementStored(dbVurez(), true);
            // The link selected, by its whole key: one gone meanwhile is no deletion to report.
            requireOneRow(
                dbVurez().execute(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ? "
                                                 "AND %2 = ? AND NBATRI = ?")
                                      .arg(kind_.linkTable, kind_.keyColumn),
                                  {s.NMUNCP, s.NSEQNC, db::Param::fromVariant(key.value(0)),
                                   db::Param::fromVariant(link.value(0))}),
                true);
        });
        if (!save.commit())
            return;
        // The item of the link deleted stays chosen.
        refreshList();
        ui::restorePointer();
        ui::MsgBox(QStringLiteral("Excluído com Sucesso"), ui::OkOnly + ui::Information,
                   QStringLiteral("VEQ"));
        chooseOperation(0);
    });
}

} // namespace veq::forms::gas
