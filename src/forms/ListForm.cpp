#include "forms/ListForm.h"

#include "common/SharedState.h"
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

namespace veq::forms {

ListForm::ListForm(ChainStep step, const QString& caption, ListDescriptor list)
    : ChainForm(step, caption), list_(std::move(list)) {}

void ListForm::createStandardControls() {
    ChainForm::createStandardControls();
    fraDescr = new QGroupBox(this);
    ui::setGeometryTwips(fraDescr, 172, 480, 9870, 5820);
    fgrList = new ui::FlexGrid(fraDescr);
    ui::setGeometryTwips(fgrList, 120, 270, 9630, 5430);
    dtaList = new ui::DataControl(this);
    dtaList->bind(fgrList);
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

int& ListForm::rememberedRow() {
    return common::state().Linhas[list_.rememberedRow];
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
    return fgrList ? keyOf(fgrList->Row()) : QVariantList();
}

void ListForm::layoutGrid() {
    const QList<ListColumn>& cols = list_.columns;
    for (int c = 0; c < cols.size() && c < fgrList->Cols(); ++c) {
        fgrList->setColWidth(c, cols[c].width);
        fgrList->setTextMatrix(0, c, cols[c].title);
        fgrList->setFixedAlignment(c, ui::FlexGrid::CenterCenter);
        if (cols[c].values == ListColumn::FixedWords)
            fgrList->setWholeValues(c);
        else if (cols[c].values == ListColumn::Names)
            fgrList->setNames(c);
    }
}

void ListForm::refreshList() {
    dtaList->setDatabase(&dbVurez());
    dtaList->setRecordSource(list_.query, listParams());
    dtaList->setKeyColumns(list_.keyColumns);
    QStringList captions;
    for (const ListColumn& c : list_.columns)
        captions << c.title;
    dtaList->setCaptions(captions);
    dtaList->Refresh();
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
    refreshList();
    setButtonsByRows();

    if (mode_.includes() && !guardaChave.isEmpty()) {
        // A row has just been included; when none matches, the refresh's row stays. An
        // inclusion given up (Cancelar, Fechar) returns to the remembered row below.
        if (selectMatchingRow(fgrList, [this](int r) { return keyOf(r) == guardaChave; }))
            guardaChave.clear();
        return;
    }
    selectRememberedRow(fgrList, rememberedRow(), fgrList->Cols() - 1);
}

bool ListForm::selectMatchingRow(ui::FlexGrid* grid, const std::function<bool(int row)>& matches) {
    const int rows = grid->Rows();
    for (int r = 1; r < rows; ++r) {
        if (matches(r)) {
            grid->setRow(r);
            grid->setTopRow(r);
            grid->setColSel(grid->Cols() - 1);
            return true;
        }
    }
    return false;
}

void ListForm::selectRememberedRow(ui::FlexGrid* grid, int row, int selCol) {
    const int rows = grid->Rows();
    if (rows <= 1)
        row = 0;
    else if (row <= 0)
        row = 1;
    else if (row >= rows)
        row = rows - 1;
    grid->setRow(row);
    if (row > 0)
        grid->setColSel(selCol);
}

void ListForm::loadMaintenance(MaintenanceForm& form, common::Mode mode) {
    mode_ = mode;
    form.setMode(mode);
    handOverTo(form);
    form.Load();
}

void ListForm::beforeStep() {
    rememberedRow() = fgrList->Row();
}

void ListForm::grid_RowColChange() {
    common::runTrapped([this] { rowChanged(); });
    layoutGrid();
    if (lockedRow(fgrList->Row())) {
        cmdAlterar->setEnabled(false);
        cmdExcluir->setEnabled(false);
    }
}

void ListForm::grid_DblClick() {
    if (fgrList->Row() < 1 || fgrList->TextMatrix(fgrList->Row(), 0).isEmpty() ||
        lockedRow(fgrList->Row()))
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
        rememberedRow() = fgrList->Row();
        if (Unload())
            form.Show();
    });
}

void ListForm::cmdAlterar_Click() {
    common::runTrapped([this] {
        const QVariantList key = currentKey();
        if (key.isEmpty() || lockedRow(fgrList->Row()))
            return;
        ui::BusyCursor busy;
        MaintenanceForm& form = maintenanceForm();
        loadMaintenance(form, common::alterOf());
        form.chave = key;
        ui::forgetStoredIn(&form);
        form.showRecord(key);
        rememberedRow() = fgrList->Row();
        if (Unload())
            form.Show();
    });
}

void ListForm::cmdExcluir_Click() {
    common::runTrapped([this] {
        const QVariantList key = currentKey();
        if (key.isEmpty() || lockedRow(fgrList->Row()))
            return;
        const common::Mode modeBefore = mode_;
        if (deleteMode().operation != common::Operation::None)
            mode_ = deleteMode();
        if (ui::MsgBox(questionWithDependants(deleteQuestion(), deletedItem(key)),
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
