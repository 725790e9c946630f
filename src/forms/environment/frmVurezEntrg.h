#pragma once

#include "forms/environment/EnvironmentRecordForm.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::ui {
class OptionButton;
}

namespace veq::forms::environment {

// The delivery declaration, the last form of the chain: who delivers the statement, with the
// identity document and position, and how many documents are annexed (TB_POSTOENTRG).
class frmVurezEntrg : public EnvironmentRecordForm {
    Q_OBJECT
public:
    frmVurezEntrg();

    QGroupBox* fra3 = nullptr;
    QLineEdit* txtDNOME = nullptr;
    QLineEdit* txtDCARGO = nullptr;
    QLineEdit* txtNRG = nullptr;
    std::array<ui::OptionButton*, 2> optANEXO{}; // 0 "Sim", 1 "Não"
    QLineEdit* txtNQUANT = nullptr;
    QLabel* lblDeclaracao = nullptr;

    void CarregarEntrg() { loadRecord(); }

public slots:
    void optANEXO_Click(int index);
    // Ends the chain: this form and the MDI frame close, the main screen remains.
    void cmdContinuar_Click() override;

protected:
    void createBody() override;
    QList<QWidget*> editingFrames() const override;
    QWidget* firstField() const override;
    void loadRecord() override;
    bool hasRecord() const override { return hasRow_; }
    void clearRecord() override;
    bool validateRecord() override;
    void writeRecord(db::Database& db, Operation op) override;
    int deleteRecord(db::Database& db) override;
    QString deleteQuestion() const override;

private:
    bool hasRow_ = false;
};

} // namespace veq::forms::environment
