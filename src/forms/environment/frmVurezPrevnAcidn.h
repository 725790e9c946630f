#pragma once

#include "forms/environment/EnvironmentRecordForm.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace veq::ui {
class CheckBox;
class MaskEdBox;
class OptionButton;
} // namespace veq::ui

namespace veq::forms::environment {

// Accident prevention and emergency response: the fire brigade's approval, the inspection
// certificate and the emergency team of the statement (one row of TB_POSTOPREVNACIDN).
class frmVurezPrevnAcidn : public EnvironmentRecordForm {
    Q_OBJECT
public:
    frmVurezPrevnAcidn();

    QGroupBox* fra1 = nullptr;
    ui::MaskEdBox* mskAAPRVC = nullptr;
    QLineEdit* txtNAUTOVISTR = nullptr;
    ui::MaskEdBox* mskAAUTOVISTR = nullptr;
    QWidget* picSEQUPEEMERG = nullptr;
    std::array<ui::OptionButton*, 2> optSEQUPEEMERG{}; // 0 "Sim", 1 "Não"
    QGroupBox* fra2 = nullptr;
    ui::CheckBox* chkSEQUPEEMERGPROPR = nullptr;
    ui::CheckBox* chkSEQUPEEMERGTERCR = nullptr;
    ui::CheckBox* chkSEQUPEEMERGDISTR = nullptr;
    QGroupBox* fra3 = nullptr;
    QLineEdit* txtDRAZAOSOCIL = nullptr;
    QLineEdit* txtDCONTT = nullptr;
    QLineEdit* txtDCARGO = nullptr;
    QLineEdit* txtNDDD = nullptr;
    ui::MaskEdBox* mskNTELFN = nullptr;
    ui::MaskEdBox* mskNCELLR = nullptr;
    ui::MaskEdBox* mskNPAGER = nullptr;
    QLineEdit* txtNDDDACINM = nullptr;
    ui::MaskEdBox* mskNTELFNACINM = nullptr;

    void Carregar_PrevnAcidn() { loadRecord(); }
    bool Consistir_PrevnAcidn();

public slots:
    void optSEQUPEEMERG_Click();
    void chkSEQUPEEMERG_Click(ui::CheckBox* box);

protected:
    void createBody() override;
    QList<QWidget*> editingFrames() const override;
    QWidget* firstField() const override;
    void loadRecord() override;
    bool hasRecord() const override { return hasRow_; }
    void clearRecord() override;
    bool validateRecord() override { return Consistir_PrevnAcidn(); }
    void writeRecord(db::Database& db, Operation op) override;
    int deleteRecord(db::Database& db) override;
    QString deleteQuestion() const override;

private:
    // What is wrong with a filled date box, by the rules its leave check and OK share; empty
    // when nothing is or the box is blank.
    QString dateProblem(const ui::MaskEdBox* box) const;
    void checkDate(ui::MaskEdBox* box, bool& cancel);
    // The company of the outsourced team, emptied and hidden.
    // The words that refuse a save while more than one team is ticked (a file may bring it).
    QString teamsRefusal() const;
    void hideCompany();
    bool hasRow_ = false;
};

} // namespace veq::forms::environment
