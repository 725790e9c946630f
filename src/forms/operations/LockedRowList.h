#pragma once

#include "forms/ListForm.h"

namespace veq::forms::operations {

// A list whose system-written rows (totals, subtotals) stay on screen but are never offered for
// Alterar or Excluir; the water and the movement lists behave alike around them. The grid is
// fgr1 and its data control dta1 in both forms.
class LockedRowList : public ListForm {
    Q_OBJECT
public:
    ui::FlexGrid*& fgr1 = fgrList;
    ui::DataControl*& dta1 = dtaList;

public slots:
    void fgr1_Click();
    void grid_DblClick() override;

protected:
    using ListForm::ListForm;

    // Connects the grid's click; the forms call it from createBody().
    void connectGridClick();
    QString deleteQuestion() const override;
    void rowChanged() override;
};

} // namespace veq::forms::operations
