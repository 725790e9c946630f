#pragma once

#include "forms/environment/EnvironmentFields.h"
#include "forms/environment/EnvironmentMaintenance.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms::environment {

// Noise equipment (IFONTE) and control measures (DMEDDACONTR), in the order of their lists. A
// measure's code is the value stored; the first four measures store their own text.
const CodeTable& noiseEquipment();
const CodeTable& controlMeasures();

// One noise source of the statement, included or altered for frmVurezRuido.
class frmVurezRuidoM : public EnvironmentMaintenance {
    Q_OBJECT
public:
    frmVurezRuidoM();

    QLabel* lblIdentForm = nullptr;
    QGroupBox* fraRuido = nullptr;
    QWidget* Picture1 = nullptr;
    QComboBox* cmbTIPOFONTE = nullptr;
    QLineEdit* txtDFONTE = nullptr;
    QLineEdit* txtQFONTE = nullptr;
    ui::MaskEdBox* mskHINICIFUNCM = nullptr;
    ui::MaskEdBox* mskHTERMNFUNCM = nullptr;
    QWidget* Picture2 = nullptr;
    QComboBox* cmbDMEDDACONTR = nullptr;

    QString tipoTag() const { return tag_; }

    void prepareInclude() override;
    void showRecord(const QVariantList& key) override;
    bool Consistir_Registro();

public slots:
    void cmbTIPOFONTE_Change();

protected:
    void createBody() override;
    void loadForm() override { tag_.clear(); }
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    bool validate() override { return Consistir_Registro(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    ui::Form& listForm() override;
    QString includeMode() const override { return QStringLiteral("Incluir Ruido"); }

private:
    QString measureValue() const;
    QString tag_;
};

} // namespace veq::forms::environment
