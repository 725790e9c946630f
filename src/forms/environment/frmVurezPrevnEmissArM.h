#pragma once

#include "forms/environment/EnvironmentMaintenance.h"

namespace veq::forms::environment {

// Air-emission source types (IFONTE), in the order of the type list.
const CodedEntries& emissionSources();

// One air-emission source of the statement, included or altered for frmVurezPrevnEmissAr.
class frmVurezPrevnEmissArM : public SourceMaintenance {
    Q_OBJECT
public:
    frmVurezPrevnEmissArM();

    QGroupBox* fraPrevnEmissAr = nullptr;
    QLineEdit* txtDDISPSCONTR = nullptr;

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
};

} // namespace veq::forms::environment
