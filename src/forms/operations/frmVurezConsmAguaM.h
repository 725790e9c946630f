#pragma once

#include "forms/CodedList.h"
#include "forms/MaintenanceForm.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace veq::forms::operations {

// The supply sources (IFONTEABAST), in the order of their list.
const CodedEntries& waterSources();

// The entry of one water supply source and its monthly consumption, for the water use list.
// Every save rewrites the statement's total row in the same transaction.
class frmVurezConsmAguaM : public MaintenanceForm {
    Q_OBJECT
public:
    frmVurezConsmAguaM();

    QGroupBox* fra1 = nullptr;
    QWidget* picIFONTEABAST = nullptr;
    QComboBox* cmbIFONTEABAST = nullptr;
    QWidget* picNFONTEABASTIDENT = nullptr;
    QLineEdit* txtNFONTEABASTIDENT = nullptr;
    QLineEdit* txtDFONTEABAST = nullptr;
    QLineEdit* txtQCONSMSANTR = nullptr;
    QLineEdit* txtQCONSMCOMRC = nullptr;
    QWidget* picTotal = nullptr;
    QLineEdit* txtTotal = nullptr;

    // Code of the source being entered or altered ("1P", "2S", "3R", "4O").
    QString IFONTEABAST;

    bool Consistir_Agua();
    void showRecord(const QVariantList& key) override;

public slots:
    void cmbIFONTEABAST_Click();
    void showTotal();

protected:
    void createBody() override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    bool validate() override { return Consistir_Agua(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    EntryForm& listForm() override;
};

} // namespace veq::forms::operations
