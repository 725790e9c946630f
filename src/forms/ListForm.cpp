#include "forms/ListForm.h"

#include "common/ui/ErrorRoutine.h"
#include "common/ui/Save.h"
#include "forms/MaintenanceForm.h"
#include "platform/db/Param.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScopedValueRollback>

#include <set>

namespace veq::forms {

namespace {

// Every list form of the run, for the statement list's load to reach their choices.
std::set<ListForm*>& everyList() {
    static std::set<ListForm*> lists;
    return lists;
}

} // namespace

ListForm::ListForm(ChainStep step, const QString& caption, ListDescriptor list)
    : ChainForm(step, caption), list_(std::move(list)) {
    choice = new ui::ListChoice(this);
    if (!list_.detail.query.isEmpty()) {
        detailChoice = new ui::ListChoice(this);
        detailChoice->setKeyLength(list_.detail.keyLength);
    }
    everyList().insert(this);
}

ListForm::~ListForm() {
    everyList().erase(this);
}

void ListForm::forgetEveryChoice() {
    // A list open meanwhile keeps the item its rows show chosen.
    for (ListForm* list : everyList())
        if (!list->isLoaded())
            for (ui::ListChoice* c :
                 list->findChildren<ui::ListChoice*>(Qt::FindDirectChildrenOnly))
                c->forget();
}

void ListForm::chooseItem(const QVariantList& key) {
    choice->choose(key);
}

void ListForm::createStandardControls() {
    ChainForm::createStandardControls();
    fraDescr = new QGroupBox(this);
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 5820);
    fgrList = new ui::FlexGrid(fraDescr);
    ui::setGeometryTwips(fgrList, 120, 270, 9630, 5430);
    dtaList = new ui::DataControl(this);
    dtaList->bind(fgrList);
    choice->follow(fgrList);
    connect(fgrList, &ui::FlexGrid::RowColChange, this, &ListForm::grid_RowColChange);
    connect(fgrList, &ui::FlexGrid::DblClick, this, &ListForm::grid_DblClick);

    fraBotoes = new QGroupBox(this);
    ui::setGeometryTwips(fraBotoes, 172, 6420, 3540, 660);
    cmdIncluir = new QPushButton(QStringLiteral("&Incluir"), fraBotoes);
    ui::setGeometryTwips(cmdIncluir, 120, 240, 1020, 330);
    cmdAlterar = new QPushButton(QStringLiteral("&Alterar"), fraBotoes);
    ui::setGeometryTwips(cmdAlterar, 1260, 240, 1020, 330);
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), fraBotoes);
    ui::setGeometryTwips(cmdExcluir, 2400, 240, 1020, 330);
    connect(cmdIncluir, &QPushButton::clicked, this, &ListForm::cmdIncluir_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &ListForm::cmdAlterar_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &ListForm::cmdExcluir_Click);
}

ui::FlexGrid* ListForm::makeDetailGrid(QWidget* frame) {
    const DetailDescriptor& detail = list_.detail;
    detailGrid = new ui::FlexGrid(frame);
    detailData = new ui::DataControl(this);
    detailData->bind(detailGrid);
    detailData->setKeyColumns(detail.keyColumns);
    QStringList captions;
    for (const ListColumn& c : detail.columns)
        captions << c.title;
    detailData->setCaptions(captions);
    if (detail.formatter)
        detailData->setFormatter(detail.formatter);
    detailChoice->follow(detailGrid);
    detailGrid->setCols(int(detail.columns.size()));
    layoutColumns(*detailGrid, detail.columns);
    return detailGrid;
}

void ListForm::widenList(double twips, const QList<QWidget*>& grown) {
    widenClient(twips);
    const int pixels = ui::twipsToPixels(twips);
    for (QWidget* w : QList<QWidget*>{fraDescr, fgrList} + grown)
        w->resize(w->width() + pixels, w->height());
    Frame4->move(Frame4->x() + pixels, Frame4->y());
}

db::Params ListForm::listParams() const {
    db::Params params{statement().NMUNCP, statement().NSEQNC};
    for (const QVariant& value : list_.moreParams)
        params.push_back(db::Param::fromVariant(value));
    return params;
}

ItemRef ListForm::deletedItem(const QVariantList& key) const {
    if (list_.itemTable.isEmpty())
        return {};
    return {list_.itemTable,
            QVariantList{statement().NMUNCP, statement().NSEQNC} + list_.moreParams + key};
}

QString ListForm::deleteQuestion() const {
    return QStringLiteral("Excluir o Item selecionado?");
}

QString ListForm::questionNaming(const QString& question, const ui::ListChoice& which) {
    const QString item = which.shownText();
    return item.isEmpty() ? question : question + QStringLiteral("\n\n") + item;
}

void ListForm::deleteRow(db::Database& db, const QVariantList& key) {
    const ItemRef item = deletedItem(key);
    if (!item.table.isEmpty())
        deleteItem(db, item);
}

QVariantList ListForm::keyOf(int row) const {
    if (!fgrList || row < 1 || row >= fgrList->Rows())
        return {};
    return fgrList->RowData(row).toList();
}

QVariantList ListForm::currentKey() const {
    return choice->row() > 0 ? choice->key() : QVariantList();
}

QVariantList ListForm::currentDetailKey() const {
    return detailGrid && detailChoice->row() > 0 ? detailChoice->key() : QVariantList();
}

void ListForm::layoutColumns(ui::FlexGrid& grid, const QList<ListColumn>& columns) {
    for (int c = 0; c < columns.size() && c < grid.Cols(); ++c) {
        grid.setColWidth(c, columns[c].width);
        grid.setTextMatrix(0, c, columns[c].title);
        grid.setFixedAlignment(c, ui::FlexGrid::CenterCenter);
        if (columns[c].values == ListColumn::FixedWords)
            grid.setWholeValues(c);
        else if (columns[c].values == ListColumn::Names)
            grid.setNames(c);
    }
}

void ListForm::layoutGrid() {
    layoutColumns(*fgrList, list_.columns);
}

void ListForm::refreshDetail() {
    if (!detailGrid)
        return;
    ui::BusyCursor busy;
    const QVariantList item = currentKey();
    // Each item of the list keeps the row chosen among its own.
    detailChoice->setMasterItem(item);
    if (item.isEmpty()) {
        // No item: the headings tell what the grid will hold.
        detailGrid->setRows(1);
    } else {
        db::Params params = listParams();
        for (const QVariant& value : item)
            params.push_back(db::Param::fromVariant(value));
        detailData->setDatabase(&dbVurez());
        detailData->setRecordSource(list_.detail.query, params);
        detailChoice->refill([this] { detailData->Refresh(); }, ui::ListChoice::View::ChosenInView);
    }
    layoutColumns(*detailGrid, list_.detail.columns);
}

void ListForm::refreshList() {
    dtaList->setDatabase(&dbVurez());
    dtaList->setRecordSource(list_.query, listParams());
    dtaList->setKeyColumns(list_.keyColumns);
    QStringList captions;
    for (const ListColumn& c : list_.columns)
        captions << c.title;
    dtaList->setCaptions(captions);
    {
        // The rows a read passes through are none the operator chose: what follows the chosen
        // item (the detail grid, a panel) follows it once it is found again.
        const QScopedValueRollback reading(readingList_, true);
        choice->refill([this] { dtaList->Refresh(); }, ui::ListChoice::View::ChosenInView);
    }
    grid_RowColChange();
}

void ListForm::setButtonsByRows() {
    const bool rows = fgrList->Rows() > 1 && !lockedRow(fgrList->Row());
    cmdIncluir->setEnabled(true);
    cmdAlterar->setEnabled(rows);
    cmdExcluir->setEnabled(rows);
}

void ListForm::loadForm() {
    ui::BusyCursor busy;
    fraDescr->setTitle(listCaption());
    // An item chosen in another statement's list is none of this one's.
    const QVariantList scope{statement().NMUNCP, statement().NSEQNC};
    choice->setScope(scope);
    if (detailChoice)
        detailChoice->setScope(scope);
    refreshList();
    setButtonsByRows();
}

void ListForm::loadMaintenance(MaintenanceForm& form, common::Mode mode) {
    mode_ = mode;
    form.setMode(mode);
    handOverTo(form);
    form.Load();
}

void ListForm::grid_RowColChange() {
    if (readingList_)
        return;
    common::runTrapped([this] {
        refreshDetail();
        rowChanged();
    });
    layoutGrid();
    if (lockedRow(fgrList->Row())) {
        cmdAlterar->setEnabled(false);
        cmdExcluir->setEnabled(false);
    }
}

void ListForm::grid_DblClick() {
    if (choice->row() < 1 || fgrList->TextMatrix(choice->row(), 0).isEmpty() ||
        lockedRow(choice->row()))
        return;
    cmdAlterar->setEnabled(true);
    cmdAlterar_Click();
}

void ListForm::cmdIncluir_Click() {
    common::runTrapped([this] {
        ui::BusyCursor busy;
        MaintenanceForm& form = maintenanceForm();
        loadMaintenance(form, common::includeOf());
        form.chave.clear();
        // A new row takes what the fields show, nothing a row shown before held.
        ui::forgetStoredIn(&form);
        form.prepareInclude();
        if (Unload())
            form.Show();
    });
}

void ListForm::cmdAlterar_Click() {
    common::runTrapped([this] {
        const QVariantList key = currentKey();
        if (key.isEmpty() || lockedRow(choice->row()))
            return;
        ui::BusyCursor busy;
        MaintenanceForm& form = maintenanceForm();
        loadMaintenance(form, common::alterOf());
        form.chave = key;
        ui::forgetStoredIn(&form);
        form.showRecord(key);
        if (Unload())
            form.Show();
    });
}

void ListForm::cmdExcluir_Click() {
    common::runTrapped([this] {
        const QVariantList key = currentKey();
        if (key.isEmpty() || lockedRow(choice->row()))
            return;
        const common::Mode modeBefore = mode_;
        if (deleteMode().operation != common::Operation::None)
            mode_ = deleteMode();
        // The question names the item it deletes, and the operator sees its row.
        choice->bringIntoView();
        if (ui::MsgBox(
                questionWithDependants(questionNaming(deleteQuestion(), *choice), deletedItem(key)),
                ui::YesNo + ui::Question, QStringLiteral("VEQ")) != ui::Yes)
            return;
        ui::BusyCursor busy;
        afterDeletion_.clear();
        common::Save save(dbVurez(), common::Marked::No);
        save.setScreens(captionScreens(chainStep()));
        save.setAction(common::SaveAction::Delete);
        save.step([&] {
            requireStatementStored(dbVurez(), true);
            deleteRow(dbVurez(), key);
        });
        if (!save.commit()) {
            mode_ = modeBefore;
            return;
        }
        refreshList();
        setButtonsByRows();
        ui::restorePointer();
        const QString done = QStringLiteral("Excluído com Sucesso");
        if (afterDeletion_.isEmpty())
            ui::MsgBox(done, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
        else
            ui::MsgBox(done + QStringLiteral(".\r\n\r\n") + afterDeletion_,
                       ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    });
}

void ListForm::tellAfterDeletion(const QString& words) {
    afterDeletion_ = words;
}

} // namespace veq::forms
