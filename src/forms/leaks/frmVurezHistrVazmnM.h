#pragma once

// The maintenance form of a leak event (a row of TB_POSTOVAZMN), for the underground system
// (frmVurezHistrVazmnSubtrM) and the aboveground one (frmVurezHistrVazmnAereoM): one design,
// parameterised by the kind. Its parts:
//   frmVurezHistrVazmnM.cpp   controls, load, activation, date field, change tracking
//   LeakLocation.cpp          the location routine and the tank, compartment and pump lists
//   LeakValidation.cpp        Consistir_Vazamento
//   LeakSave.cpp              Incluir_Vazamento, Alterar_Vazamento
//
// The location decides which equipment fields apply; picking a tank, pump or compartment
// narrows the lists that follow it to what the statement's tank and pump registers allow.
// The lists take no typing: a value is picked from the list, or chosen by its code by the
// program (choose); the program empties a list with setField.

#include "forms/MaintenanceForm.h"
#include "forms/leaks/LeakKind.h"

#include "platform/db/Param.h"

#include <QDate>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms::leaks {

class frmVurezHistrVazmn;

class frmVurezHistrVazmnM : public MaintenanceForm {
    Q_OBJECT
public:
    const LeakKind& kind() const { return kind_; }

    QLabel* lblIdentForm = nullptr;
    QGroupBox* fraBomba = nullptr;
    QGroupBox* Frame1 = nullptr;

    QWidget* picAVAZMN = nullptr;
    QWidget* picILOCAL = nullptr;
    QWidget* picNTANQU = nullptr;
    QWidget* picNCOMPR = nullptr;
    QWidget* picNBOMBA = nullptr;
    QWidget* picNCOMBS = nullptr;
    QWidget* picDLOCAL = nullptr;
    QWidget* Picture2 = nullptr; // action
    QWidget* Picture1 = nullptr; // situation

    ui::MaskEdBox* mskAVAZMN = nullptr;
    QComboBox* cmbILOCAL = nullptr;
    QComboBox* cmbNTANQU = nullptr;
    QComboBox* cmbNCOMPR = nullptr;
    QComboBox* cmbNBOMBA = nullptr;
    QComboBox* cmbNCOMBS = nullptr;
    QLineEdit* txtDLOCAL = nullptr;
    QComboBox* cmbDOBSRV = nullptr;
    QComboBox* cmbDACAOSITCA = nullptr;

    // Code of the location matched last by the location routine (empty before any).
    QString CodigoLocal;

    // Sets a list's text as the program does: a matching entry becomes the selected one, and
    // the list's change handling runs when the text changed.
    void setField(QComboBox* combo, const QString& text);
    // Chooses a stored equipment number in its list, by the number each entry carries (0:
    // "Não Identificado" where `unnamed`, else nothing); the list's change handling runs when
    // the choice changed.
    void showNumber(QComboBox* combo, int number, bool unnamed);
    // Chooses a stored code in its list (chooseCode, CodedList.h); the list's change handling
    // runs when the choice changed.
    void choose(QComboBox* combo, const QVariant& code, const QString& word = {});

    // The event of the list's selected row (key: AVAZMN, ILOCAL, NTANQU, NCOMPR, NBOMBA).
    void showRecord(const QVariantList& key) override;

    bool Consistir_Vazamento();

public slots:
    void cmbILOCAL_Change();
    void cmbILOCAL_Click();
    void cmbNTANQU_Change();
    void cmbNTANQU_Click();
    void cmbNCOMPR_Change();
    void cmbNCOMPR_Click();
    void cmbNBOMBA_Change();
    void cmbNBOMBA_Click();

protected:
    explicit frmVurezHistrVazmnM(const LeakKind& kind);

    // The list of the same kind.
    virtual frmVurezHistrVazmn& leakList() = 0;

    void createBody() override;
    void loadForm() override;
    void trackFields(ui::ChangeTracker& tracker) override;
    void prepare(bool including) override;
    bool validate() override { return Consistir_Vazamento(); }
    QVariantList insertRecord(db::Database& db) override;
    void updateRecord(db::Database& db) override;
    common::OwnMessages ownMessages() const override;
    EntryForm& listForm() override;
    void Form_Activate() override;

private:
    void mskAVAZMN_KeyPress(int& keyAscii);
    void mskAVAZMN_Validate(bool& cancel);
    void mskAVAZMN_LostFocus();
    void txtDLOCAL_KeyPress(int& keyAscii);
    void discardKey(int& keyAscii) { keyAscii = 0; }

    // Location routine parts.
    void setStandardTabOrder(bool linha);
    void fillTanks();
    void fillPumps();
    // Equipment lists: fill a number list or the product list from a query; false when the
    // query gave no row.
    bool fillNumbers(QComboBox* combo, const QString& sql, const db::Params& params);
    bool fillProducts(const QString& sql, const db::Params& params);
    void fillFallbackProducts();
    void emptyList(QComboBox* combo);
    void openField(QWidget* container, QComboBox* combo);
    // The list's change handling, as a pick runs it.
    void runChange(QComboBox* combo);
    // The code of the location chosen (T, B, L, R, V, F, C, O); empty when none is.
    QString location() const;
    // The number the chosen entry of an equipment list stands for; 0 for none or
    // "Não Identificado".
    static int chosenNumber(const QComboBox* combo);
    // Whether the entry chosen is "Não Identificado".
    static bool unnamedChosen(const QComboBox* combo);
    // The form's statement key and the kind, the first values of every query.
    db::Params statementParams() const;

    // Values the save and the validation read.
    QDate leakDate() const;
    int tank() const;
    int compartment() const;
    int pump() const;
    int productCode() const;

    void Incluir_Vazamento(db::Database& db);
    void Alterar_Vazamento(db::Database& db);

    const LeakKind& kind_;
};

class frmVurezHistrVazmnSubtrM : public frmVurezHistrVazmnM {
    Q_OBJECT
public:
    frmVurezHistrVazmnSubtrM() : frmVurezHistrVazmnM(LeakKind::subterraneo()) {}

protected:
    frmVurezHistrVazmn& leakList() override;
};

class frmVurezHistrVazmnAereoM : public frmVurezHistrVazmnM {
    Q_OBJECT
public:
    frmVurezHistrVazmnAereoM() : frmVurezHistrVazmnM(LeakKind::aereo()) {}

protected:
    frmVurezHistrVazmn& leakList() override;
};

} // namespace veq::forms::leaks
