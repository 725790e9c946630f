#pragma once

#include "forms/environment/EnvironmentFields.h"
#include "forms/environment/EnvironmentMaintenance.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace veq::forms::environment {

// Air-emission source types (IFONTE), in the order of the type list.
const CodeTable& emissionSources();

// One air-emission source of the statement, included or altered for frmVurezPrevnEmissAr.
class frmVurezPrevnEmissArM : public EnvironmentMaintenance {
    Q_OBJECT
public:
    frmVurezPrevnEmissArM();

    QLabel* lblIdentForm = nullptr;
    QGroupBox* fraPrevnEmissAr = nullptr;
    QWidget* Picture1 = nullptr;
    QComboBox* cmbTIPOFONTE = nullptr;
    QLineEdit* txtDDISPSCONTR = nullptr;
    QLineEdit* txtDFONTE = nullptr;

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
    QString includeMode() const override { return QStringLiteral("Incluir Emissao Atmosferica"); }

private:
    QString description() const;
    QString tag_;
};

} // namespace veq::forms::environment
