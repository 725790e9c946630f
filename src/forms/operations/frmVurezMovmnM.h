#pragma once

#include "forms/MaintenanceForm.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace veq::forms::operations {

// The entry of one product's average monthly movement, for the fuel movement list. Saving a
// product of the three groups rewrites its group's subtotal row in the same transaction.
class frmVurezMovmnM : public MaintenanceForm {
    Q_OBJECT
public:
    frmVurezMovmnM();

    QGroupBox* fra1 = nullptr;
    QWidget* picNCOMBS = nullptr;
    QComboBox* cmbNCOMBS = nullptr;
    QWidget* picDCOMBS = nullptr;
    QLineEdit* txtDCOMBS = nullptr;
    QLineEdit* txtQCOMBS = nullptr;
    QComboBox* cmbCUNIDDMEDDA = nullptr;

    // Number of the row within its product: set by the list for an alteration, by the
    // validation for an inclusion.
    int NSEQNCCOMBS = 0;

    bool Consistir_Movimentacao();
    void showRecord(const QVariantList& key) override;

public slots:
    void cmbNCOMBS_LostFocus();

protected:
    void createBody() override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void loadForm() override;
    void prepare(bool including) override;
    bool validate() override { return Consistir_Movimentacao(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
    common::OwnMessages ownMessages() const override;

private:
    // Code kept with the chosen product entry; 0 when none is chosen.
    int productCode() const;
    db::Param descriptionParam(int code) const;
    void addUnit(const QString& abbreviation, int code);
};

} // namespace veq::forms::operations
