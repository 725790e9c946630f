#include "forms/environment/EnvironmentList.h"

#include "common/SharedState.h"
#include "forms/Validation.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace veq::forms::environment {

void EnvironmentList::createStandardControls() {
    ListForm::createStandardControls();
    connect(fgrList, &ui::FlexGrid::Click, this, &EnvironmentList::grid_Click);
}

void EnvironmentList::grid_Click() {
    focusField(fgrList->Rows() > 1 ? cmdAlterar : cmdIncluir);
}

void EnvironmentList::grid_DblClick() {
    if (fgrList->Rows() <= 1) {
        cmdIncluir->setEnabled(true);
        cmdIncluir_Click();
        return;
    }
    ListForm::grid_DblClick();
}

QString EnvironmentList::deleteQuestion() const {
    return QStringLiteral("Deseja Excluir o Item Selecionado?");
}

} // namespace veq::forms::environment
