#pragma once

// The list form: a chain form that lists the statement's rows of a subject in a read-only grid,
// opens the subject's maintenance form (MaintenanceForm.h) for Incluir and Alterar, deletes the
// selected row, and steps along the chain.
//
// A list that differs from the others only by data is its descriptor (ListDescriptor): the
// query, the columns, the key, the form its buttons open, the item a row is, and the rows of the
// chosen item a second grid shows (DetailDescriptor). Behaviour of its own (a detail panel, locked
// rows, a deletion that does more) is an override.
//
//     class frmVurezGasBatri : public forms::ListForm {
//         Q_OBJECT
//     public:
//         frmVurezGasBatri()
//             : ListForm(forms::ChainStep::GasBatri, u"Gás Natural"_s,
//                        {.query = u"SELECT NBATRI, AINSTL, NBATRI AS KNBATRI "
//                                  u"FROM TB_POSTOGASBATRI WHERE NMUNCP = ? AND NSEQNC = ?"_s,
//                         .keyColumns = {u"KNBATRI"_s},          // row data, not shown
//                         .columns = {{u"Nº Bateria"_s, 870}, {u"Data da Instalação"_s, 1440}},
//                         .maintenanceForm = forms::formOf<frmVurezGasBatriM>,
//                         .itemTable = u"TB_POSTOGASBATRI"_s}) {} // Excluir: it and what names it
//     protected:
//         void createBody() override {}  // the grid, frames and buttons exist already
//     };
//
// A list whose rows are no item of the table registry deletes them in its own deleteRow(); a
// query with `?`s bound otherwise than by the statement and moreParams overrides listParams().
//
// Controls: fraDescr (captioned with the caption given, or listCaption()) holding the grid
// fgrList and its data control dtaList (reading through the program's connection dbVurez with
// bound parameters; key columns become each row's RowData); fraBotoes with cmdIncluir,
// cmdAlterar, cmdExcluir; Frame4 with cmdVoltar and cmdContinuar (ChainForm). A form may move or
// resize them in createBody() and add a detail panel below the grid (rowChanged()). A list whose
// descriptor has a detail makes its second grid there with makeDetailGrid(frame) (detailGrid,
// filled by detailData, its row chosen in detailChoice) and places it.
//
// What the pattern does:
//   The chosen item  the list acts on the item the operator chose, held by its key (`choice`,
//             ui::ListChoice): the row he makes current by a click or the keys. It is kept while
//             the list is unloaded for its maintenance form or another step of the chain, within
//             the list's statement, and found again by its key wherever a read sorts it; when it
//             is no longer listed (deleted), the first row is chosen. The statement list's load
//             makes every list not open forget its choice (forgetEveryChoice()).
//   Load      hourglass; the query for the form's statement fills the grid; the grid layout
//             (widths, titles, header centred); Alterar and Excluir only with a data row; the
//             chosen item's row current and in view (an item just included or altered is the
//             chosen one: its maintenance form chose it, chooseItem()).
//   Incluir   the list's mode and the maintenance form's := Include; the maintenance form is
//             loaded on the list's statement and told prepareInclude(); the list unloads; the
//             maintenance form shows.
//   Alterar   both modes := Alter; the maintenance form is loaded on the list's statement and
//             given the chosen item's key (showRecord(key)); the list unloads; the form shows.
//             A double click on a data row does the same.
//   Excluir   mode := deleteMode() when the list has one; the chosen row brought into view;
//             deleteQuestion() Yes/No, followed by the item as its row shows it and by what goes
//             with the row's item (deletedItem()); one transaction runs deleteRow() for the
//             chosen item's key (refused with words when the statement is no longer stored);
//             after the commit the grid is read again and "Excluído com Sucesso" shown; a failed
//             deletion changes nothing on screen and leaves the mode as it was.
//   Detail    the second grid shows the rows of the chosen item (a tank's compartments, a pump's
//             links, a basin's reservoirs), read again, with the hourglass, whenever the list is
//             read or the operator chooses an item: from the chosen item's key, never from the
//             row a read passes through. Its own chosen row is held by its key too, for each item
//             of the list (detailChoice): a read of either grid, the list unloaded and shown
//             again, another row deleted keep it; choosing another item shows the row chosen
//             under that one before, or its first row; with no item it shows its headings only.
//   Continuar/Voltar  the chain step.
//   Locked rows  a row that only the system writes (a subtotal or total row) is never offered
//             for Alterar or Excluir: while it is current both buttons are off, and a double
//             click on it opens nothing (lockedRow(); no row is locked by default).
// The mode is the list's own and outlives its unloads.

#include "common/Mode.h"
#include "forms/EntryForm.h"
#include "forms/ItemDeletion.h"
#include "platform/ui/ListChoice.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QGroupBox;
class QPushButton;

namespace veq::ui {
class FlexGrid;
class DataControl;
} // namespace veq::ui

namespace veq::db {
class Field;
class Param;
using Params = std::vector<Param>;
} // namespace veq::db

namespace veq::forms {

class MaintenanceForm;

struct ListColumn {
    // Free texts and dictionary descriptions may be cut (whole in the cell's tooltip); words
    // from a fixed set (a status, a kind, an owner, Sim/Não, a unit) are read whole; the names
    // the operator looks for (a company's name, an address) are shown whole where the grid has
    // width to spare, and cut last.
    enum Values { Descriptions, FixedWords, Names };

    QString title;
    int width = 0; // twips
    Values values = Descriptions;
};

// The rows of the list's chosen item that a second grid shows, as data.
struct DetailDescriptor {
    // The chosen item's rows: the `?`s are bound as the list's (listParams()), then to the chosen
    // item's key. Empty: the list has no second grid.
    QString query;
    // Columns of the query carried as each row's key (its RowData), not shown; the first
    // keyLength of them name the row (all of them by default), the rest is data its form may
    // change.
    QStringList keyColumns;
    int keyLength = -1;
    // Title, width and kind of values of each shown column, in the query's order.
    QList<ListColumn> columns;
    // How a value is shown (DataControl::setFormatter); as read by default.
    std::function<QString(const QString& column, const db::Field& value)> formatter = {};
};

// What a list shows and what its buttons open, as data.
struct ListDescriptor {
    // The statement's rows: the `?`s are bound to the form's NMUNCP and NSEQNC, then to
    // moreParams.
    QString query;
    QVariantList moreParams = {};
    // Columns of the query carried as each row's key (its RowData), not shown.
    QStringList keyColumns;
    // Title, width and kind of values of each shown column, in the query's order.
    QList<ListColumn> columns;
    // The maintenance form of Incluir and Alterar (formOf<F>).
    std::function<MaintenanceForm&()> maintenanceForm;
    // The table a row is stored in, as the table registry knows it; the row's primary key is the
    // statement's, then moreParams, then the row's key. Excluir deletes that row with every row
    // naming it (a tank's compartments, a pump's links), and its question says what goes with it.
    // Empty: the list deletes in its own deleteRow().
    QString itemTable = {};
    // The second grid's rows, of the chosen item; none by default.
    DetailDescriptor detail = {};
};

// The maintenance form F, as a descriptor names it.
template <class F> MaintenanceForm& formOf() {
    return ui::instance<F>();
}

class ListForm : public ChainForm {
    Q_OBJECT
public:
    QGroupBox* fraDescr = nullptr;
    ui::FlexGrid* fgrList = nullptr;
    ui::DataControl* dtaList = nullptr;
    // The item of fgrList the list acts on (made with the form: kept across its unloads).
    ui::ListChoice* choice = nullptr;
    QGroupBox* fraBotoes = nullptr;
    QPushButton* cmdIncluir = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr;
    // The grid of the chosen item's rows, its data control (made by makeDetailGrid()) and the row
    // chosen in it (made with the form when its descriptor has a detail: kept across unloads).
    ui::FlexGrid* detailGrid = nullptr;
    ui::DataControl* detailData = nullptr;
    ui::ListChoice* detailChoice = nullptr;

    // Makes the item of `key` the chosen one: the item its maintenance form has just included,
    // or whose key an alteration changed. The list's next load selects it.
    void chooseItem(const QVariantList& key);
    // Every list of the chain not open forgets the item it had chosen (the statement list's
    // load).
    static void forgetEveryChoice();

    // The key (RowData) of a grid row; empty for the header row.
    QVariantList keyOf(int row) const;
    // The key of the chosen item; empty when no item is chosen.
    QVariantList currentKey() const;
    // The key of the row chosen in the detail grid; empty when none is chosen.
    QVariantList currentDetailKey() const;

    // The operation the list asked last of its maintenance form (or Excluir's).
    common::Mode mode() const { return mode_; }

public slots:
    virtual void cmdIncluir_Click();
    virtual void cmdAlterar_Click();
    virtual void cmdExcluir_Click();
    virtual void grid_RowColChange();
    virtual void grid_DblClick();

protected:
    ListForm(ChainStep step, const QString& caption, ListDescriptor list);
    ~ListForm() override;

    // ---- what each list defines (its descriptor and overrides) ----
    // Values of the query's `?`s; by default the form's statement's NMUNCP and NSEQNC, then the
    // descriptor's moreParams.
    virtual db::Params listParams() const;
    MaintenanceForm& maintenanceForm() { return list_.maintenanceForm(); }
    // The item of the row of `key` (descriptor's itemTable); none without an item table.
    ItemRef deletedItem(const QVariantList& key) const;
    // Deletes the row of `key`; by default the item of deletedItem() with every row naming it.
    virtual void deleteRow(db::Database& db, const QVariantList& key);
    virtual QString deleteQuestion() const;
    // The mode Excluir sets; none: Excluir leaves the mode as it is.
    virtual common::Mode deleteMode() const { return {}; }
    // Caption of fraDescr (defaults to the window caption).
    virtual QString listCaption() const { return windowTitle(); }
    // Runs on every change of the current row, before the grid layout (a detail panel).
    virtual void rowChanged() {}
    // A data row that the list never offers for Alterar or Excluir.
    virtual bool lockedRow(int row) const {
        Q_UNUSED(row);
        return false;
    }

    // ---- what the pattern gives ----
    // Words the deletion has for the operator besides its success (a total it left beyond its
    // column), shown with the success box once committed. Called from deleteRow.
    void tellAfterDeletion(const QString& words);
    // The form, the list and the widgets in `grown` (a second grid and its frame) `twips` wider
    // than designed, where the list's words from fixed sets need the room; the Operação frame
    // keeps to the right edge. Called from createBody(), after the form has placed them.
    void widenList(double twips, const QList<QWidget*>& grown = {});
    // The list's mode becomes `mode`, and the mode of the maintenance form it opens, which loads
    // on the list's statement.
    void loadMaintenance(MaintenanceForm& form, common::Mode mode);
    // Reads the grid again, the chosen item's row current and in view, and lays it out; the
    // detail grid follows.
    void refreshList();
    void layoutGrid();
    void setButtonsByRows();
    // The detail grid, inside `frame`, laid out with the detail's headings and no rows; called
    // from createBody(), which places it.
    ui::FlexGrid* makeDetailGrid(QWidget* frame);
    // The deletion's question naming the chosen item of `which` as its row shows it.
    static QString questionNaming(const QString& question, const ui::ListChoice& which);

    void createStandardControls() override;
    void loadForm() override;
    void activateForm() override {}

private:
    // Reads the detail grid again for the chosen item, its chosen row kept, and lays it out.
    void refreshDetail();
    static void layoutColumns(ui::FlexGrid& grid, const QList<ListColumn>& columns);

    const ListDescriptor list_;
    common::Mode mode_;
    QString afterDeletion_;
    // The list's grid is being read: the rows it passes through are no choice to follow.
    bool readingList_ = false;
};

} // namespace veq::forms
