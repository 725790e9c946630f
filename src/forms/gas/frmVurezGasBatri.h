#pragma once

#include "forms/ListForm.h"

namespace veq::forms::gas {

// The statement's cylinder batteries.
class frmVurezGasBatri : public ListForm {
    Q_OBJECT
public:
    frmVurezGasBatri();

    ui::FlexGrid*& fgrVurezGasBatri = fgrList;
    ui::DataControl*& dtaVurezGasBatri = dtaList;

public slots:
    void fgrVurezGasBatri_Click();

protected:
    void createBody() override;
    QString deleteQuestion() const override;
    QString listCaption() const override { return QStringLiteral("Bateria de Armazenagem"); }
};

} // namespace veq::forms::gas
