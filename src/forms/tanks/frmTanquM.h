#pragma once

// The tank maintenance form: one tank, one compartment of a tank, or the owner of a tank owned
// by others, entered or altered for the tank list. The mode the list hands over names the
// operation: Incluir or Alterar on the tank itself or on a compartment.
// After a saved new tank (or an altered one whose declared number of compartments grew) the
// form leads through the entry of the missing compartments, one Ok each, through the list's
// Incluir in compartment work. frmTanquM is the underground form, frmTanquAereoM the
// aboveground one.

#include "forms/MaintenanceForm.h"
#include "forms/tanks/TankKind.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms {
class AddressBlock;
}

namespace veq::forms::tanks {

class frmTanqu;

// The refusal to close the form while a saved tank still misses compartments.
QString compartmentsPendingMessage(int missing);

class frmTanquM : public MaintenanceForm {
    Q_OBJECT
public:
    frmTanquM() : frmTanquM(TankKind::underground()) {}

    // Tank frame.
    QGroupBox* fraTanque = nullptr;
    QLabel* lblIdentForm = nullptr;
    QWidget* picNTANQU = nullptr;
    QLineEdit* txtNTANQU = nullptr;
    QLineEdit* txtNIDENT = nullptr;
    ui::MaskEdBox* mskAINSTL = nullptr;
    QComboBox* cmbNMATRL = nullptr;
    QLineEdit* txtQCOMPRT = nullptr;
    QComboBox* cmbISITCA = nullptr;
    QComboBox* cmbitesteestnq = nullptr;
    ui::MaskEdBox* mskATESTEESTNQ = nullptr;
    QComboBox* cmbIPROPR = nullptr;
    // Aboveground only.
    QComboBox* cmbIPOSCA = nullptr;
    QComboBox* cmbNBASE = nullptr;
    QWidget* picDMATRLOUTRO = nullptr;
    QLineEdit* txtDMATRLOUTRO = nullptr;
    // Compartment frame.
    QGroupBox* fraCompar = nullptr;
    QWidget* picNCOMPR = nullptr;
    QLineEdit* txtNCOMPR = nullptr;
    QComboBox* cmbNBOCACARRG = nullptr;
    QLineEdit* txtQCAPCD = nullptr;
    QComboBox* cmbNCOMBS = nullptr;
    QLineEdit* txtQRESPRALTRA = nullptr;
    QLineEdit* txtQRESPRDISTCRECPT = nullptr;
    // Owner frame.
    QGroupBox* fraProp = nullptr;
    AddressBlock* prop = nullptr;

    // The tank's stored number of compartments, set by the list for an alteration.
    int QuantCompr = 0;
    // True while an alteration raises the number of compartments: the new ones are entered
    // after the save.
    bool compartmentsRaised = false;

    const TankKind& kind() const { return kind_; }

    // What the list calls on the loaded form, before it shows it.
    // The stored tank into the tank frame, its owner row too for owner kind "Outros" (the owner
    // frame then enabled or not).
    void showTank(int ntanqu, bool ownerEnabled);
    void showCompartment(int ntanqu, int ncompr);
    void clearCompartment();
    // Frames, key fields and buttons for the operation of the mode.
    void prepareOperation();
    // The owner row of the tank into the owner frame.
    void CarregarProp(int ntanqu);

    bool Consistir_Tanque();
    bool Consistir_Proprietario();
    bool Consistir_Compartimento();

public slots:
    void cmdOk_Click() override;

protected:
    explicit frmTanquM(const TankKind& kind);

    void createBody() override;
    void finishControls() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void trackFields(ui::ChangeTracker& tracker) override;
    bool validate() override { return Consistir_Tanque(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
    // The tank's or the compartment's number taken, by the save under way.
    common::OwnMessages ownMessages() const override;
    void loadForm() override;
    // The operation's frames and its first field.
    void prepare(bool including) override;

private:
    frmTanqu& list();
    void createTankFrame();
    void createCompartmentFrame();
    void fillLists();
    void wireFields();
    void saveTank(bool inserting);
    void Incluir_Compartimento();
    void Alterar_Compartimento();
    // After a saved tank: the list's Incluir in compartment work brings this form back for the
    // next compartment; when the list refuses, the form closes.
    void startCompartmentEntry();
    void Incluir_Proprietario(db::Database& db);
    void deleteOwner(db::Database& db);
    void compartmentEntryButtons();
    bool inCompartmentEntry() const;

    void mskAINSTL_Validate(bool& cancel);
    void mskATESTEESTNQ_Validate(bool& cancel);
    void txtQCOMPRT_Validate(bool& cancel);
    void cmbitesteestnq_LostFocus();
    void cmbIPROPR_Change();
    void cmbNMATRL_Change();
    QDate reportDate() const;
    db::Param otherMaterial() const;
    // Whether the aboveground material chosen is "Outros", by its code.
    bool otherMaterialChosen() const;
    void cmbNMATRL_LostFocus();

    const TankKind& kind_;
};

class frmTanquAereoM : public frmTanquM {
    Q_OBJECT
public:
    frmTanquAereoM() : frmTanquM(TankKind::aboveground()) {}
};

} // namespace veq::forms::tanks
