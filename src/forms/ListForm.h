#pragma once

// The list form: a chain form that lists the statement's rows of a subject in a read-only grid,
// opens the subject's maintenance form (MaintenanceForm.h) for Incluir and Alterar, deletes the
// selected row, and steps along the chain.
//
// A list that differs from the others only by data is its descriptor (ListDescriptor): the
// query, the columns, the key, the form its buttons open and the item a row is. Behaviour of its
// own (a detail panel, locked rows, a deletion that does more) is an override.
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
// resize them in createBody() and add a detail panel below the grid (rowChanged()).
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
    // The item of fgrList the list acts on (made with the form: kept across its unloads).
    ui::ListChoice* choice = nullptr;
    QGroupBox* fraBotoes = nullptr;
    QPushButton* cmdIncluir = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr;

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
    // Reads the grid again, the chosen item's row current and in view, and lays it out.
    void refreshList();
    void layoutGrid();
    void setButtonsByRows();
    // A choice for another grid of the list (compartments, links, reservoirs), made with the
    // form (in the constructor) so that it is kept across unloads, and forgotten with the list's.
    ui::ListChoice* makeChoice();
    // The deletion's question naming the chosen item of `which` as its row shows it.
    static QString questionNaming(const QString& question, const ui::ListChoice& which);

    void createStandardControls() override;
    void loadForm() override;
    void activateForm() override {}

private:
    const ListDescriptor list_;
    common::Mode mode_;
    QString afterDeletion_;
};

} // namespace veq::forms
