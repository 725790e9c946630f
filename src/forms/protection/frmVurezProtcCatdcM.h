#pragma once

// The corrosion protection of one tank (frmVurezProtcCatdcSubtrM underground, cathodic
// protection; frmVurezProtcCatdcAereoM aboveground reservoir): five columns of the tank's own row
// in TB_POSTOTANQU, written by one UPDATE in both modes. Ok and Fechar stay enabled, Cancelar
// stays disabled, whatever is changed: Fechar (and Esc) gives a change up. The changes are
// tracked all the same, so that closing the window (its close button, Ctrl+F4, the frame's Sair)
// over a change asks first, as on every other maintenance form.

#include "forms/MaintenanceForm.h"
#include "forms/protection/ProtectionKind.h"

#include <QList>
#include <QString>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace veq::ui {
class MaskEdBox;
class OptionButton;
} // namespace veq::ui

namespace veq::forms::protection {

class frmVurezProtcCatdcM : public MaintenanceForm {
    Q_OBJECT
public:
    const ProtectionKind& kind() const { return kind_; }

    QLabel* lblIdentForm = nullptr;
    QWidget* picNTANQU = nullptr;
    QComboBox* cmbNTANQU = nullptr;
    QWidget* picDLOCAL = nullptr;
    ui::OptionButton* optSSISTMPROTC[2] = {nullptr, nullptr}; // 0 "Sim", 1 "Não"
    QWidget* picIPROTC = nullptr;
    QComboBox* cmbIPROTC = nullptr;
    QWidget* picDPROTC = nullptr;
    QLineEdit* txtDPROTC = nullptr;
    QWidget* picIFREQNMANTN = nullptr;
    QComboBox* cmbIFREQNMANTN = nullptr;
    QWidget* picAMANTNULTMA = nullptr;
    ui::MaskEdBox* mskAMANTNULTMA = nullptr;

    // "S" or "N": the code of the selected option.
    QString tSSISTMPROTC;
    // True after an Incluir was refused because the tank's protection was already recorded.
    bool snJagravado = false;

    // Alterar: fills the fields from the tank's row (key: NTANQU).
    void showRecord(const QVariantList& key) override;

    bool Consistir_Protecao();

public slots:
    void cmdOk_Click() override;
    void optSSISTMPROTC_Click(int index);
    void cmbIPROTC_Change();
    void mskAMANTNULTMA_Validate(bool& cancel);

protected:
    explicit frmVurezProtcCatdcM(const ProtectionKind& kind);

    void createBody() override;
    void finishControls() override;
    void prepare(bool including) override;
    void loadForm() override;
    void trackFields(ui::ChangeTracker& tracker) override;
    // The protection's checks, then an inclusion over a tank whose protection is recorded.
    bool validate() override;
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;

private:
    // Duplicate test of an Incluir: the tank's protection is recorded already.
    bool protectionRecorded();
    void Gravar_Protecao(db::Database& db);
    int tankNumber() const;
    // The Sim and Não buttons of SSISTMPROTC.
    QList<QAbstractButton*> systemOptions() const;

    const ProtectionKind& kind_;
};

class frmVurezProtcCatdcSubtrM : public frmVurezProtcCatdcM {
    Q_OBJECT
public:
    frmVurezProtcCatdcSubtrM() : frmVurezProtcCatdcM(ProtectionKind::subterraneo()) {}

protected:
    EntryForm& listForm() override;
};

class frmVurezProtcCatdcAereoM : public frmVurezProtcCatdcM {
    Q_OBJECT
public:
    frmVurezProtcCatdcAereoM() : frmVurezProtcCatdcM(ProtectionKind::aereo()) {}

protected:
    EntryForm& listForm() override;
};

} // namespace veq::forms::protection
