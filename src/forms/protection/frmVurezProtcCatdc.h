#pragma once

// The tanks of one system kind whose corrosion protection is recorded (frmVurezProtcCatdcSubtr
// underground, frmVurezProtcCatdcAereo aboveground), with the codes shown as words. Incluir and
// Alterar open the entry form of the kind; Excluir clears the tank's five protection columns
// (the tank stays in the register). Each row carries its tank number NTANQU as its key.

#include "forms/ListForm.h"
#include "forms/protection/ProtectionKind.h"

namespace veq::forms::protection {

class frmVurezProtcCatdc : public ListForm {
    Q_OBJECT
public:
    const ProtectionKind& kind() const { return kind_; }

    ui::FlexGrid*& fgr1 = fgrList;
    ui::DataControl*& dta1 = dtaList;

public slots:
    void grid_DblClick() override;

protected:
    frmVurezProtcCatdc(const ProtectionKind& kind, MaintenanceForm& (*maintenanceForm)());

    void createBody() override {}
    void deleteRow(db::Database& db, const QVariantList& key) override;
    QString deleteQuestion() const override;
    QString listCaption() const override { return kind_.frameCaption; }
    void loadForm() override;

private:
    const ProtectionKind& kind_;
};

class frmVurezProtcCatdcSubtr : public frmVurezProtcCatdc {
    Q_OBJECT
public:
    frmVurezProtcCatdcSubtr();
};

class frmVurezProtcCatdcAereo : public frmVurezProtcCatdc {
    Q_OBJECT
public:
    frmVurezProtcCatdcAereo();
};

} // namespace veq::forms::protection
