#pragma once

#include "common/ChosenStatement.h"
#include "common/StatementKey.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListChoice.h"
#include "platform/ui/Watched.h"

#include <QDate>
#include <QElapsedTimer>
#include <optional>

class QGroupBox;
class QPushButton;
class QWindow;

namespace veq::ui {
class DataControl;
class FlexGrid;
class OptionButton;
} // namespace veq::ui

namespace veq::reg {

// The label the list shows for a status cell; any other text stays as it is.
QString situacaoLabel(const QString& cell);

// The statement list, an MDI child of the frame: one row per establishment whose status is set,
// from which a statement is included, altered, deleted, exported, printed or continued into the
// data-entry chain. It is read afresh each time it is shown, and after something stored changed
// (anywhere) when it comes back to the front or the operator comes back to the frame with it in
// front; never under a click on its rows still under way.
class frmVEQ : public ui::Form {
    Q_OBJECT
public:
    frmVEQ();

    // Deletes the chosen statement after confirmation, once its open forms are closed.
    void Excluir_Dados();
    // Loads the chosen statement, as stored, into frmVEQCadast.
    void Selecao_VEQ();

    // The key and the information date of a grid row (carried with the row, never cut out of
    // its shown code); nothing for the header row.
    std::optional<common::StatementKey> chaveDaLinha(int row) const;
    QDate dataDaLinha(int row) const;

    // The statement the operator chose: the one the list keeps selected, whatever window comes
    // to the front or goes, and the one Alterar, Excluir, Continuar, Exportar and Imprimir act on.
    // Kept while the list is unloaded for the record or the chain, so that it is chosen again
    // when the list comes back. Its row is the one of the list's choice (escolha()).
    const common::ChosenStatement& escolhida() const { return escolhida_; }
    // Which row of the grid holds the chosen statement, found by its key.
    const ui::ListChoice& escolha() const { return *escolha_; }
    // Makes the statement the chosen one (the record form's new statement once saved), selected
    // when the list is next shown.
    void escolherDeclaracao(const common::StatementKey& key);

    // True once Excluir_Dados has deleted the statement (false when the operator declined, kept
    // one of its forms open, or the deletion failed and was rolled back).
    bool ExclusaoConfirmada = false;

    QGroupBox* Frame1 = nullptr;
    ui::FlexGrid* fgrVEQ = nullptr;
    ui::DataControl* dtaVEQ = nullptr;
    ui::OptionButton* Option1 = nullptr;
    ui::OptionButton* Option2 = nullptr;
    QGroupBox* Frame17 = nullptr;
    QPushButton* cmdIncluir = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr;
    QPushButton* cmdImprm = nullptr;
    QPushButton* cmdExprt = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdVoltar = nullptr;
    QPushButton* cmdContinuar = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void fgrVEQ_RowColChange();
    void fgrVEQ_Click();
    void fgrVEQ_DblClick();
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdContinuar_Click();
    void cmdExprt_Click();
    void cmdImprm_Click();
    void cmdVoltar_Click();
    void Option1_Click();
    void Option2_Click();

private:
    bool temDeclaracoes() const;
    // Reads the list in the given order, its statuses labelled, and selects the chosen statement
    // again wherever it now sorts (when it is no longer listed, as `otherwise` says); the rows
    // shown stay where they were, and `view` says whether the chosen row is then shown.
    void lerLista(bool porRazao, ui::ListChoice::View view,
                  ui::ListChoice::Otherwise otherwise = ui::ListChoice::Otherwise::FirstRow);
    void Rotular_Situacao();
    // The statement a grid row shows, chosen now.
    common::ChosenStatement declaracaoDaLinha(int row) const;
    // Reads the list again in its order, the view as the operator left it.
    void lerMantendoEscolha();
    // Reads it again when something stored changed since it was read (anywhere: this program's
    // windows, another program), once the pointer is done with the list (lerDepoisDoClique).
    void lerSeMudou();
    // Reads it again once whatever brought the list to the front is done: a click under way on
    // its rows (a button held, or a click released too short a while ago for a double click to
    // be over) ends on the rows it began on, so that its second press finds the row the first
    // one chose. A press that brings the frame back arrives after the frame's activation: with
    // the pointer on the rows, the read waits a while for it first.
    void lerDepoisDoClique();
    void lerQuandoOPonteiroParar();
    // How long the pointer still needs the rows as they are; 0 when it is done with them.
    int esperaDoPonteiro() const;
    // The program's window in front changed: the list, still the frame's active form, was left
    // for another window (the main screen, another program) and is back.
    void janelaEmFoco(QWindow* janela);
    // Something was stored since the list was read; false, without a read, after a read failed.
    bool mudouDesdeALeitura();
    // The chosen statement, found again in what is stored: nothing, with the operator told why,
    // when it went or another establishment now holds its code (`nadaFeito`: what was not done).
    // Its row is brought into view first: the act that asks shows what it acts on.
    std::optional<common::ChosenStatement> escolhidaConferida(const QString& nadaFeito);
    void Zerar_Estados();
    // Opens the record form in the operation handed to it (after the list has unloaded itself).
    void abrirCadastro();
    // The record form still open behind the list (the menu showed the list over it) is left
    // first, as its close is (asked first over changes not saved), so that the record opened
    // now starts from a fresh form. False when it stays.
    bool fecharCadastroAberto();
    // Closes every form of the statement (its establishment record, its data-entry forms), each
    // asking over what was typed and not saved; false when one stays open.
    bool fecharTelasDaDeclaracao(const common::StatementKey& key);
    // The key of the selected row; nothing when no statement row is selected.
    std::optional<common::StatementKey> chaveSelecionada() const;
    // The operator chose another row (a click, the keys): its statement becomes the chosen one.
    void linhaEscolhida();
    // Told by the statement store: a statement chosen here is no longer stored.
    void declaracaoRemovida(const common::StatementKey& key);
    void esquecerEscolhida();

    // Enter went down in the grid: its release there acts. The release of a key pressed elsewhere
    // (the Enter that closed a box over the record form, which then gave way to this list) opens
    // nothing.
    bool enterNaGrade_ = false;
    // Which row holds the chosen statement (by its key), and the statement as it was chosen.
    ui::ListChoice* escolha_ = nullptr;
    common::ChosenStatement escolhida_;
    // What was stored when the list was last read: read again only once that changed.
    db::Database::ChangeMark lida_;
    // The list's last read failed (its box told it): it is read again only by an act.
    bool leituraFalhou_ = false;
    // A re-read waits for the pointer (lerDepoisDoClique).
    bool leituraMarcada_ = false;
    // Since the last click on the rows was released.
    QElapsedTimer ultimoClique_;
    // Since the list (or its frame) came back, until a press on the rows or the read.
    QElapsedTimer voltou_;
    // The grid's rows (its viewport), known to the filter by address: the grid's destruction
    // still sends events through it.
    ui::Watched<QWidget> linhas_;
};

} // namespace veq::reg
