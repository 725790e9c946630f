#pragma once

#include "forms/MaintenanceForm.h"

namespace veq::forms::environment {

// The maintenance forms of the environmental lists: once the form has returned to its list, the
// list's Incluir takes the focus after an inclusion and its Alterar after an alteration.
class EnvironmentMaintenance : public MaintenanceForm {
    Q_OBJECT
public slots:
    void cmdOk_Click() override;
    void cmdCancelar_Click() override;
    void cmdFechar_Click() override;

protected:
    using MaintenanceForm::MaintenanceForm;

private:
    void focusListButton(bool wasIncluding);
};

} // namespace veq::forms::environment
