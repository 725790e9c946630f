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
    QString listQuery() const override;
    QStringList keyColumns() const override;
    QList<ListColumn> columns() const override;
    int& rememberedRow() override;
    MaintenanceForm& maintenanceForm() override;
    ItemRef deletedItem(const QVariantList& key) const override;
    QString deleteQuestion() const override;
    QString listCaption() const override { return QStringLiteral("Bateria de Armazenagem"); }
};

} // namespace veq::forms::gas
