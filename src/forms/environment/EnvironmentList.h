#pragma once

#include "forms/ListForm.h"

namespace veq::forms::environment {

// The environmental lists: a click on the grid gives the focus to Alterar when the grid has rows
// and to Incluir when it has none; a double click on an empty grid starts an inclusion. Excluir
// asks the same question in every list.
class EnvironmentList : public ListForm {
    Q_OBJECT
public slots:
    void grid_Click();
    void grid_DblClick() override;

protected:
    using ListForm::ListForm;
    void createStandardControls() override;
    QString deleteQuestion() const override;
};

} // namespace veq::forms::environment
