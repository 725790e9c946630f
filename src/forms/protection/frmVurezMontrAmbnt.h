#pragma once

// The environmental-monitoring items of the statement for one system kind
// (frmVurezMontrAmbnt underground, frmVurezMontrAmbntAereo aboveground): the type, the tank,
// the pump and the item's own description. Each row carries the item's key (NMONTR, IEQUPM,
// NEQUPM), so Alterar and Excluir act on exactly that item.

#include "forms/ListForm.h"
#include "forms/protection/ProtectionKind.h"

namespace veq::forms::protection {

class frmMontrAmbnt : public ListForm {
    Q_OBJECT
public:
    const MonitoringKind& kind() const { return kind_; }

    ui::FlexGrid*& fgrVurezMontrAmbnt = fgrList;
    ui::DataControl*& dtaVurezMontrAmbnt = dtaList;

public slots:
    void grid_DblClick() override;
    void fgrVurezMontrAmbnt_Click();

protected:
    frmMontrAmbnt(const MonitoringKind& kind, MaintenanceForm& (*maintenanceForm)());

    void createBody() override;
    QString deleteQuestion() const override;
    QString listCaption() const override;

private:
    const MonitoringKind& kind_;
};

class frmVurezMontrAmbnt : public frmMontrAmbnt {
    Q_OBJECT
public:
    frmVurezMontrAmbnt();
};

class frmVurezMontrAmbntAereo : public frmMontrAmbnt {
    Q_OBJECT
public:
    frmVurezMontrAmbntAereo();
};

} // namespace veq::forms::protection
