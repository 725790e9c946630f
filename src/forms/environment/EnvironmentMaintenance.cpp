#include "forms/environment/EnvironmentMaintenance.h"

#include "forms/ListForm.h"
#include "forms/Validation.h"

#include <QPushButton>

namespace veq::forms::environment {

void EnvironmentMaintenance::focusListButton(bool wasIncluding) {
    if (isLoaded())
        return; // still editing: a check or the save failed
    auto* list = dynamic_cast<ListForm*>(&listForm());
    if (!list || !list->isLoaded())
        return;
    focusField(wasIncluding ? list->cmdIncluir : list->cmdAlterar);
}

void EnvironmentMaintenance::cmdOk_Click() {
    const bool wasIncluding = including();
    MaintenanceForm::cmdOk_Click();
    focusListButton(wasIncluding);
}

void EnvironmentMaintenance::cmdCancelar_Click() {
    const bool wasIncluding = including();
    MaintenanceForm::cmdCancelar_Click();
    focusListButton(wasIncluding);
}

void EnvironmentMaintenance::cmdFechar_Click() {
    const bool wasIncluding = including();
    MaintenanceForm::cmdFechar_Click();
    focusListButton(wasIncluding);
}

} // namespace veq::forms::environment
