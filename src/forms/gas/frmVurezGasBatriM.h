#pragma once

#include "forms/gas/GasItemForm.h"

namespace veq::forms::gas {

// One cylinder battery of the statement, with its owner row.
class frmVurezGasBatriM : public GasItemForm {
    Q_OBJECT
public:
    frmVurezGasBatriM();

    QGroupBox*& fraBateria = fraItem;
    QLineEdit*& txtNBATRI = txtNumero;
    QLineEdit* txtQCILND = nullptr;

protected:
    void createItemFields() override;
    void fillItemFields(const db::Recordset& row) override;
    QString installAfterMaintenanceMessage() const override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    bool validate() override;
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
    common::OwnMessages ownMessages() const override;

private:
    bool Consistir_Equipamento();
};

} // namespace veq::forms::gas
