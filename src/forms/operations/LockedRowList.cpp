#include "forms/operations/LockedRowList.h"

#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace veq::forms::operations {

void LockedRowList::connectGridClick() {
    connect(fgr1, &ui::FlexGrid::Click, this, &LockedRowList::fgr1_Click);
}

QString LockedRowList::deleteQuestion() const {
    return QStringLiteral("Deseja Excluir o Item Selecionado?");
}

void LockedRowList::rowChanged() {
    // Moving off a locked row offers the row's operations again.
    const bool rows = fgr1->Rows() > 1;
    cmdIncluir->setEnabled(true);
    cmdAlterar->setEnabled(rows);
    cmdExcluir->setEnabled(rows);
}

void LockedRowList::fgr1_Click() {
    if (fgr1->Rows() <= 1) {
        cmdIncluir->setEnabled(true);
        cmdIncluir->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (lockedRow(fgr1->Row())) {
        cmdIncluir->setEnabled(true);
        cmdAlterar->setEnabled(false);
        cmdExcluir->setEnabled(false);
        return;
    }
    cmdIncluir->setEnabled(true);
    cmdAlterar->setEnabled(true);
    cmdExcluir->setEnabled(true);
    cmdAlterar->setFocus(Qt::OtherFocusReason);
}

void LockedRowList::grid_DblClick() {
    if (lockedRow(fgr1->Row()))
        return;
    if (fgr1->Rows() <= 1) {
        cmdIncluir_Click();
        return;
    }
    ListForm::grid_DblClick();
}

} // namespace veq::forms::operations
