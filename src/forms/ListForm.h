#pragma once

// The list form: a chain form that lists the statement's rows of a subject in a read-only grid,
// opens the subject's maintenance form (MaintenanceForm.h) for Incluir and Alterar, deletes the
// selected row, and steps along the chain.
//
// A list that differs from the others only by data is its descriptor (ListDescriptor): the
// query, the columns, the key, where its row is remembered, the form its buttons open and the
// item a row is. Behaviour of its own (a detail panel, locked rows, a deletion that does more) is
// an override.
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
//                         .rememberedRow = forms::ChainStep::GasBatri,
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
// resize them in createBody() and add a detail panel below the grid (rowChanged()).
//
// What the pattern does:
//   Load      hourglass; the query for the form's statement fills the grid; the grid layout
//             (widths, titles, header centred); Alterar and Excluir only with a data row; the
//             current row: after an inclusion (mode() includes a record) the row whose key is
//             guardaChave, scrolled to the top; otherwise the remembered row (none: the header
//             row; remembered 0: the first data row; beyond the last: the last).
//   Incluir   the list's mode and the maintenance form's := Include; remembered row :=
//             current row; the maintenance form is loaded on the list's statement and told
//             prepareInclude(); the list unloads; the maintenance form shows.
//   Alterar   both modes := Alter; the maintenance form is loaded on the list's statement and
//             given the selected row's key (showRecord(key)); remembered row saved; list
//             unloads; form shows.
//             A double click on a data row does the same.
//   Excluir   mode := deleteMode() when the list has one; deleteQuestion() Yes/No (followed
//             by what goes with the row's item, deletedItem()); one transaction runs
//             deleteRow() for the selected row's key (refused with words when the statement is
//             no longer stored); after the commit the grid is read again and "Excluído com
//             Sucesso" shown; a failed deletion changes nothing on screen and leaves the mode as
//             it was.
//   Continuar/Voltar  remembered row := current row; the chain step.
//   Locked rows  a row that only the system writes (a subtotal or total row) is never offered
//             for Alterar or Excluir: while it is current both buttons are off, and a double
//             click on it opens nothing (lockedRow(); no row is locked by default).
// The remembered row is kept in the shared state under the descriptor's ListGrid (reset when the
// statement list loads). The mode is the list's own and outlives its unloads: a Load after an
// inclusion finds the included row also when the operator has stepped on and come back meanwhile.

#include "common/Mode.h"
#include "common/SharedState.h"
#include "forms/EntryForm.h"
#include "forms/ItemDeletion.h"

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
    // Where the current row is kept between two showings of the list.
    common::ListGrid rememberedRow;
    // The maintenance form of Incluir and Alterar (formOf<F>).
    std::function<MaintenanceForm&()> maintenanceForm;
    // The table a row is stored in, as the table registry knows it; the row's primary key is the
    // statement's, then moreParams, then the row's key. Excluir deletes that row with every row
    // naming it (a tank's compartments, a pump's links), and its question says what goes with it.
    // Empty: the list deletes in its own deleteRow().
    QString itemTable = {};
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
    QGroupBox* fraBotoes = nullptr;
    QPushButton* cmdIncluir = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr;

    // Key of the row the maintenance form has just included; Load selects it (then clears it).
    QVariantList guardaChave;

    // The key (RowData) of a grid row; empty for the header row.
    QVariantList keyOf(int row) const;
    // The key of the current row.
    QVariantList currentKey() const;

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

    // ---- what each list defines (its descriptor and overrides) ----
    // Values of the query's `?`s; by default the form's statement's NMUNCP and NSEQNC, then the
    // descriptor's moreParams.
    virtual db::Params listParams() const;
    // The list's remembered row (in the shared state).
    int& rememberedRow();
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
    // Reads the grid again and lays it out.
    void refreshList();
    void layoutGrid();
    void setButtonsByRows();
    // The current row of any grid of a list: the first data row `matches` accepts, scrolled to
    // the top (false when none does); or the remembered row kept within the data rows (none:
    // the header row), its selection reaching column selCol.
    static bool selectMatchingRow(ui::FlexGrid* grid, const std::function<bool(int row)>& matches);
    static void selectRememberedRow(ui::FlexGrid* grid, int row, int selCol);

    void createStandardControls() override;
    void loadForm() override;
    void activateForm() override {}
    void beforeStep() override;

private:
    const ListDescriptor list_;
    common::Mode mode_;
    QString afterDeletion_;
};

} // namespace veq::forms
