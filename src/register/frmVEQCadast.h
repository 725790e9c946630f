#pragma once

#include "common/ChosenStatement.h"
#include "common/Mode.h"
#include "platform/ui/Form.h"
#include "register/EstablishmentStore.h"

#include <QDate>
#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veq::db {
class Field;
}

namespace veq::ui {
class ChangeTracker;
class MaskEdBox;
class OptionButton;
} // namespace veq::ui

namespace veq::reg {

// The establishment record: a new establishment (which creates a statement) or the establishment
// of an existing statement, in the operation the statement list hands over. An MDI child of the
// frame.
class frmVEQCadast : public ui::Form {
    Q_OBJECT
public:
    frmVEQCadast();

    // Incluir (a new establishment) or Alterar: set by the statement list before it loads the
    // form, kept while the form is unloaded.
    common::Operation operation = common::Operation::None;

    // The establishment type of the selected option: "R", "I", "A" or "F".
    QString TipodoVurez;
    // The municipality of the entry last chosen in cmbDMUNCP.
    int pegaNMUNCP = 0;
    // Whether the last check passed; Ok saves only then (and clears it).
    bool DadosConsistidos = false;
    // The CNPJ as the check leaves it for the save: 14 digits, "null" for a wrong one, "0" for
    // none.
    QString CCGCCadast;

    // Checks every field in order; the first failure shows its message, puts the focus on its
    // field and leaves DadosConsistidos False.
    void Consistir_Dados();
    QString consscep(const QString& cepText, int nmuncp, int& regional);
    // The statements of the saves, each run inside the save's transaction.
    void Incluir_Empresa();
    void Incluir_Vurez();
    void Alterar_Empresa();
    void Alterar_Vurez();
    // Asks "Confirma Alterações?" when the fields changed and writes the alteration on Yes;
    // true when it was written.
    bool Alterar_VEQ();

    // The establishment as the fields hold it now.
    Estabelecimento lerCampos() const;

    // The statement this record alters, as the statement list chose it, handed to the freshly
    // loaded form (Alterar): every read and write of the record goes to it, whatever the list
    // chooses or another form saves meanwhile, and its save is refused once that statement is no
    // longer the one stored under its key (deleted, its code taken by another establishment, or
    // replaced by an import).
    void abrirDeclaracao(const common::ChosenStatement& declaracao);
    // The record's statement: the one it alters, or the one its Incluir has just created; none
    // (empty) before.
    const common::ChosenStatement& declaracao() const { return declaracao_; }

    std::array<ui::OptionButton*, 4> Option1{};
    QGroupBox* Frame17 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame16 = nullptr;
    QFrame* Frame21 = nullptr;
    QFrame* picDMUNCP = nullptr;
    QLineEdit* txtDRAZAOSOCIL = nullptr;
    QLineEdit* txtDFANTS = nullptr;
    QLineEdit* txtDBANDR = nullptr;
    QLineEdit* txtDLOGRD = nullptr;
    QLineEdit* txtNLOGRD = nullptr;
    QLineEdit* txtDLOGRDCOMPM = nullptr;
    ui::MaskEdBox* txtCCEP = nullptr;
    QLineEdit* txtDBAIRR = nullptr;
    QComboBox* cmbDMUNCP = nullptr;
    QLineEdit* txtndddemprs = nullptr;
    ui::MaskEdBox* txtntelfnemprs = nullptr;
    ui::MaskEdBox* txtNFAX = nullptr;
    QLineEdit* txtDEMAIL = nullptr;
    ui::MaskEdBox* txtqLattd = nullptr;
    ui::MaskEdBox* txtqLongt = nullptr;
    QLineEdit* txtcibge = nullptr;
    QLineEdit* txtcCnpj = nullptr;
    QLineEdit* txtNANP = nullptr;
    QLineEdit* txtNANPANTRR = nullptr;
    QLineEdit* txtNINSCRESTDL = nullptr;
    QLineEdit* txtNINSCRMUNCP = nullptr;
    ui::MaskEdBox* mskACADST = nullptr;
    ui::MaskEdBox* mskALEVNT = nullptr;
    QPushButton* cmkOk = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdFechar = nullptr;
    QLineEdit* txtnMuncp = nullptr;
    QLineEdit* txtnSeqnc = nullptr;
    QLineEdit* txtnUGRHI = nullptr;
    QLineEdit* txtNBACIA = nullptr;

    // Formats the CNPJ for display (Retirar_Espacos, then Aplicar_Mascara unless it is empty or
    // shown with the mask already).
    void mostrarCnpj();
    bool cnpjMascarado(const QString& text) const;
    // The CNPJ as the display mask shows it, whether the field shows the mask or not.
    QString cnpjComMascara() const;
    // Puts the digits of a stored telephone or fax right-aligned into its masked field.
    static void alinharTelefone(ui::MaskEdBox* field, const QString& digits);
    // Shows a stored CNPJ (its fourteen digits) and holds it (forms/StoredValues.h).
    void mostrarCnpjGuardado(const db::Field& stored);
    // Shows a stored coordinate as dd:mm:ss and holds it; one with a fraction, which the field
    // cannot show so, is shown whole and marked, and refused at Ok until it is typed again.
    static void mostrarCoordenada(ui::MaskEdBox* field, const db::Field& stored);

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Activate() override;
    bool holdsUnsavedEntry() const override;
    // Ok, which goes back to the statement list once the record is saved.
    bool saveUnsavedEntry() override;
    void Form_ClosedByWindow() override;

public slots:
    void Option1_Click();
    void cmkOk_Click();
    void cmdCancelar_Click();
    void cmdFechar_Click();
    void cmbDMUNCP_Click();

private:
    void criarCampos();
    void ligarEventos();
    void VerificaAlteracao();
    void Gravar_Situacao();
    void cmbDMUNCP_GotFocus();
    void cmbDMUNCP_Validate(bool& cancel);
    void txtCCEP_LostFocus();
    void txtcCnpj_GotFocus();
    void txtcCnpj_KeyPress(int& keyAscii);
    void txtcCnpj_LostFocus();
    void txtndddemprs_Validate(bool& cancel);
    void txtntelfnemprs_Validate(bool& cancel);
    void txtNFAX_LostFocus();
    void txtNINSCRESTDL_LostFocus();
    void mskACADST_Validate(bool& cancel);
    void mskALEVNT_LostFocus();
    void coordenada_GotFocus(ui::MaskEdBox* field);
    void coordenada_Validate(ui::MaskEdBox* field, bool& cancel);
    void fecharEMostrarLista();
    void mostrarLista();
    void falha(const QString& message, int style, QWidget* field);
    bool consistirCep();

    // The municipality chosen in cmbDMUNCP (0 for none).
    int municipioEscolhido() const;

    common::ChosenStatement declaracao_;
    ui::ChangeTracker* tracker_ = nullptr;
    QString marcadorMunicipios_;
    bool gravando_ = false;
};

} // namespace veq::reg
