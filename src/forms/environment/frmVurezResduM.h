#pragma once

#include "forms/environment/EnvironmentFields.h"
#include "forms/environment/EnvironmentMaintenance.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::forms::environment {

// Waste types (IRESDU) and units (CUNIDDMEDDA), in the order of their lists.
const CodedEntries& wasteTypes();
const CodedEntries& wasteUnits();

// One solid waste of the statement, included or altered for frmVurezResdu.
class frmVurezResduM : public EnvironmentMaintenance {
    Q_OBJECT
public:
    frmVurezResduM();

    QLabel* lblIdentForm = nullptr;
    QGroupBox* fraResdu = nullptr;
    QComboBox* cmbTIPORESDU = nullptr;
    QLineEdit* txtDRESDU = nullptr;
    QLineEdit* txtQRESDU = nullptr;
    QComboBox* txtCUNIDD = nullptr;
    QComboBox* cmbARMZN = nullptr;
    QComboBox* cmbDISPSFINAL = nullptr;

    QString tipoTag() const { return tag_; }

    void prepareInclude() override;
    void showRecord(const QVariantList& key) override;
    bool Consistir_Registro();

public slots:
    void cmbTIPORESDU_Change();

protected:
    void createBody() override;
    void loadForm() override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    bool validate() override { return Consistir_Registro(); }
    QString takenMessage() const override;
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;

private:
    QString description() const;
    QString tag_;
};

} // namespace veq::forms::environment
