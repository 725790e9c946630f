#pragma once

#include "forms/environment/EnvironmentMaintenance.h"

namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms::environment {

// Noise equipment (IFONTE) and control measures (DMEDDACONTR), in the order of their lists. A
// measure's code is the value stored; the first four measures store their own text.
const CodedEntries& noiseEquipment();
const CodedEntries& controlMeasures();

// One noise source of the statement, included or altered for frmVurezRuido.
class frmVurezRuidoM : public SourceMaintenance {
    Q_OBJECT
public:
    frmVurezRuidoM();

    QGroupBox* fraRuido = nullptr;
    QLineEdit* txtQFONTE = nullptr;
    ui::MaskEdBox* mskHINICIFUNCM = nullptr;
    ui::MaskEdBox* mskHTERMNFUNCM = nullptr;
    QWidget* Picture2 = nullptr;
    QComboBox* cmbDMEDDACONTR = nullptr;

    bool Consistir_Registro();

protected:
    void createBody() override;
    void clearFields() override;
    void showFields(const db::Recordset& row) override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    bool validate() override { return Consistir_Registro(); }
    QString takenMessage() const override;
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;

private:
    QString measureValue() const;
};

} // namespace veq::forms::environment
