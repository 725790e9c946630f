#pragma once

#include "forms/SingleRecordForm.h"

#include <array>

class QLineEdit;

namespace veq::ui {
class CheckBox;
class MaskEdBox;
class OptionButton;
} // namespace veq::ui

namespace veq::forms::station {

// The general station data: the statement's TB_VUREZ row (class, areas, hours, journey, staff,
// location) and its services (TB_POSTOCOMRCSERVC), saved together in one transaction. The row
// always exists; Incluir is offered while its location is still "N".
class frmVurez : public SingleRecordForm {
    Q_OBJECT
public:
    frmVurez();

    QGroupBox* fraClassi = nullptr;
    std::array<ui::OptionButton*, 4> optClasse{};
    QGroupBox* fraAreas = nullptr;
    QLineEdit* txtQAREATERRN = nullptr;
    QLineEdit* txtQAREACONST = nullptr;
    QLineEdit* txtQAREAARLIVRE = nullptr;
    QGroupBox* fraJornadadeTrabalho = nullptr;
    QLineEdit* txtNHORASJORNDDIA = nullptr;
    QLineEdit* txtNDIASJORNDMES = nullptr;
    QLineEdit* txtNDOASJORNDANO = nullptr;
    QGroupBox* fra1 = nullptr;
    ui::MaskEdBox* mskHINICIFUNCM = nullptr;
    ui::MaskEdBox* mskHTERMNFUNCM = nullptr;
    QGroupBox* fraNumeroFun = nullptr;
    QLineEdit* txtQFUNCNADMNS = nullptr;
    QLineEdit* txtQFUNCNOPERC = nullptr;
    QWidget* Picture1 = nullptr;
    QLineEdit* txtTotal = nullptr;
    QGroupBox* fraLocalizacaodaAtividade = nullptr;
    std::array<ui::OptionButton*, 4> optLocAtiv{};
    QGroupBox* fraComerServ = nullptr;
    std::array<ui::CheckBox*, 18> Check1{}; // 1 to 17
    QLineEdit* txtDCOMRCSERVC = nullptr;

    int ClasseABNT = 0;
    QString LocalAtividade;

    void Carregar_Vurez();
    void Carregar_ComrcServc();
    bool Consistir_Vurez();

public slots:
    void optClasse_Click();
    void optLocAtiv_Click();
    // What the change of the box of service `code` does.
    void Check1_Click(int code);

protected:
    void createBody() override;
    QList<QWidget*> editingFrames() const override;
    QWidget* firstField() const override;
    void loadRecord() override;
    bool hasRecord() const override { return hasData_; }
    void clearRecord() override;
    bool validateRecord() override { return Consistir_Vurez(); }
    void writeRecord(db::Database& db, Operation op) override;
    QString successText(Operation op) const override;
    void setEditing(bool editing) override;
    void beganEdit(Operation op) override;

private:
    // Locks the class at 3 for a municipality supplied by wells; true when it did.
    bool classLock();
    void Gravar_Vurez(db::Database& db);
    void Gravar_ComrcServc(db::Database& db);
    void total();

    bool hasData_ = true;
};

} // namespace veq::forms::station
