#pragma once

// One environmental-monitoring item of the statement (frmVurezMontrAmbntM underground,
// frmVurezMontrAmbntAereoM aboveground): a monitoring type of the dictionary and, by the type's
// equipment kind, the tank (T), the pump (B) or a free description (O) it refers to, or nothing
// (P). Leaving the tank, pump or description warns early about a duplicate; Ok decides.
//
// Hidden fields: neq holds the item's own equipment number while a tank or pump item is altered;
// dverif holds the number list of the equipment in use ("1#3#3#12#@"), "sim" when no other
// item of kind O stands in the way, or "nao" when a type of kind P is already recorded.

#include "forms/MaintenanceForm.h"
#include "forms/protection/ProtectionKind.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::forms::protection {

class frmMontrAmbntM : public MaintenanceForm {
    Q_OBJECT
public:
    const MonitoringKind& kind() const { return kind_; }

    QGroupBox* fraMontrAmbnt = nullptr;
    QLabel* lblIdentForm = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbTIPOMONTR = nullptr;
    QWidget* Picture3 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cmbTANQU = nullptr;
    QWidget* Picture2 = nullptr;
    QLabel* Label20 = nullptr;
    QComboBox* cmbBOMBA = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* txtTIPOMONTR = nullptr;
    QLineEdit* neq = nullptr;
    QLineEdit* dverif = nullptr;

    void prepareInclude() override;
    // Alterar: key NMONTR, IEQUPM, NEQUPM of the item.
    void showRecord(const QVariantList& key) override;

    // The change test; stands still while dverif holds "nao".
    void VerificaAlteracao();
    void checkForChanges() override { VerificaAlteracao(); }
    bool Consistir_Montr();

public slots:
    void cmdOk_Click() override;
    void cmdCancelar_Click() override;
    void cmdFechar_Click() override;
    void cmbTIPOMONTR_Change();
    void cmbTANQU_GotFocus();
    void cmbTANQU_LostFocus();
    void cmbBOMBA_GotFocus();
    void cmbBOMBA_LostFocus();
    void txtTIPOMONTR_GotFocus();
    void txtTIPOMONTR_LostFocus();

protected:
    explicit frmMontrAmbntM(const MonitoringKind& kind);

    void createBody() override;
    void finishControls() override;
    void loadForm() override;
    void prepare(bool including) override;
    void trackFields(ui::ChangeTracker& tracker) override;
    // An item already stored refused, then the item's checks.
    bool validate() override;
    QVariantList insertRecord(db::Database& db) override;
    common::OwnMessages ownMessages() const override;
    void updateRecord(db::Database& db) override;

private:
    void Carregar_Montr();
    // The number list of the tank ("T") or pump ("B") items of the statement and kind.
    QString numberList(const QString& equipment);
    // Leaving the tank or pump choice: warns when the item would duplicate another.
    void checkEquipment(QComboBox* combo, const QString& warning);
    // The chosen type's code (0 without one).
    int typeCode() const;
    // T, B, O or P by the fields.
    QString equipmentKind() const;
    int equipmentNumber() const;
    // The list of the item's equipment: the tanks for "T", the pumps for "B", none otherwise.
    QComboBox* equipmentList(const QString& iequpm) const;
    void refuse();
    // Back to the list with the focus on its Incluir or Alterar button.
    void returnToList(bool focusByMode);

    const MonitoringKind& kind_;
};

class frmVurezMontrAmbntM : public frmMontrAmbntM {
    Q_OBJECT
public:
    frmVurezMontrAmbntM() : frmMontrAmbntM(MonitoringKind::subterraneo()) {}

protected:
    EntryForm& listForm() override;
};

class frmVurezMontrAmbntAereoM : public frmMontrAmbntM {
    Q_OBJECT
public:
    frmVurezMontrAmbntAereoM() : frmMontrAmbntM(MonitoringKind::aereo()) {}

protected:
    EntryForm& listForm() override;
};

} // namespace veq::forms::protection
