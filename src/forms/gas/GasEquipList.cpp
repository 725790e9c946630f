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
            .itemTable = kind.itemTable,
            // The batteries linked to the chosen item. A link's row carries its battery, which
            // names it, then its material, which an alteration may change.
            .detail = {.query = QStringLiteral(
                                    "SELECT l.NBATRI, COALESCE(m.DMATRL, NULLIF(l.NMATRL, 0)) AS "
                                    "DMATRL, l.NBATRI AS KNBATRI, l.NMATRL AS KNMATRL "
                                    "FROM %1 l LEFT JOIN DICNRMATRLTANQU m ON m.NMATRL = l.NMATRL "
                                    "WHERE l.NMUNCP = ? AND l.NSEQNC = ? AND l.%2 = ?")
                                    .arg(kind.linkTable, kind.keyColumn),
                       .keyColumns = {QStringLiteral("KNBATRI"), QStringLiteral("KNMATRL")},
                       .keyLength = 1,
                       .columns = {{QStringLiteral("Nº da Bateria"), 1575},
                                   {QStringLiteral("Material da Linha"), 4065}}}};
}

} // namespace

GasEquipList::GasEquipList(ChainStep step, const GasKind& kind, EquipListWords words,
                           GasEquipForm& (*equipForm)())
    : ListForm(step, kCaption, equipList(kind, words, equipForm)), kind_(kind),
      words_(std::move(words)), equipForm_(equipForm) {}

void GasEquipList::createBody() {
    auto formatter = [](const QString& column, const db::Field& value) {
        return gridText(column, value);
    };
    dtaList->setFormatter(formatter);
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 2940);
    ui::setGeometryTwips(fgrList, 120, 270, 9630, 2550);

    Frame2 = new QGroupBox(QStringLiteral("Ligação"), this);
    ui::setGeometryTwips(Frame2, 172, 3480, 9870, 2520);
    ui::setGeometryTwips(makeDetailGrid(Frame2), 120, 270, 5900, 2130);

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

bool GasEquipList::hasLinks() const {
    return fgrVurezGasBatri && fgrVurezGasBatri->Rows() > 1;
}

QVariantList GasEquipList::currentLink() const {
    const int row = detailChoice->row();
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
        detailChoice->bringIntoView();
        if (ui::MsgBox(questionNaming(QStringLiteral("Deseja Excluir o Item Selecionado? (Será "
                                                     "Excluída A Ligação Com Esta Bateria.)"),
                                      *detailChoice),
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
