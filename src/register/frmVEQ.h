#pragma once

#include "platform/ui/Form.h"
#include "common/StatementKey.h"

#include <QDate>
#include <optional>

class QGroupBox;
class QPushButton;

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
// data-entry chain. It is read afresh each time it is shown or comes back to the front.
class frmVEQ : public ui::Form {
    Q_OBJECT
public:
    frmVEQ();

    // The code of the statement the record form has just created; the next Load selects its
    // row (then clears it).
    QString ChaveSalva;

    // Deletes the statement of the selected row after confirmation, once its open forms are
    // closed (sets ExclusaoConfirmada: false when the operator declined or kept one open).
    void Excluir_Dados();
    // Makes the statement of the selected row the current one and loads it into frmVEQCadast.
    void Selecao_VEQ();

    // The key and the information date of a grid row (carried with the row, never cut out of
    // its shown code); nothing for the header row.
    std::optional<common::StatementKey> chaveDaLinha(int row) const;
    // Reads the list again and selects the statement's row.
    void mostrarDeclaracao(const common::StatementKey& key);
    QDate dataDaLinha(int row) const;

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
    // The list query in the given order, the grid re-read, its statuses labelled.
    void lerLista(bool porRazao);
    void Rotular_Situacao();
    void selecionarLinha(int row);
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

    // Enter went down in the grid: its release there acts. The release of a key pressed elsewhere
    // (the Enter that closed a box over the record form, which then gave way to this list) opens
    // nothing.
    bool enterNaGrade_ = false;
    // The list was read by the load that comes before the first activation.
    bool recemLida_ = false;
};

} // namespace veq::reg
