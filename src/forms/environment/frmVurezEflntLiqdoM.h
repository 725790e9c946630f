#pragma once

#include "forms/environment/EnvironmentFields.h"
#include "forms/environment/EnvironmentMaintenance.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::forms::environment {

// The effluent types: "D" "Esgoto Doméstico", "S" "Efluentes de Serviço", "T" "Drenagem de
// Tanque".
const CodedEntries& effluentTypes();

// One liquid effluent of the statement, included or altered for frmVurezEflntLiqdo.
class frmVurezEflntLiqdoM : public EnvironmentMaintenance {
    Q_OBJECT
public:
    frmVurezEflntLiqdoM();

    QLabel* lblIdentForm = nullptr;
    QGroupBox* fraEflnt = nullptr;
    QComboBox* cmbTIPOEFLNT = nullptr;
    QLineEdit* txtQEFLNT = nullptr;
    QComboBox* cmbSISTMTRATM = nullptr;
    QComboBox* cmbDISPSFINAL = nullptr;

    // The code of the chosen type (the combo's tag).
    QString tipoTag() const { return tag_; }

    void prepareInclude() override;
    void showRecord(const QVariantList& key) override;
    bool Consistir_Registro();

public slots:
    void cmbTIPOEFLNT_Change();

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
    QString tag_;
};

} // namespace veq::forms::environment
