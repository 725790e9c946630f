#pragma once

#include "forms/ListForm.h"

namespace veq::forms::operations {

// The statement's water supply sources with their monthly consumption, and the total row, which
// the list shows last but never offers for Alterar or Excluir. Each row carries its IFONTEABAST
// and NFONTEABASTIDENT as row data.
class frmVurezConsmAgua : public ListForm {
    Q_OBJECT
public:
    frmVurezConsmAgua();

    QGroupBox*& fra1 = fraDescr;
    ui::FlexGrid*& fgr1 = fgrList;
    ui::DataControl*& dta1 = dtaList;

public slots:
    void fgr1_Click();
    void grid_DblClick() override;

protected:
    void createBody() override;
    QString listQuery() const override;
    QStringList keyColumns() const override;
    QList<ListColumn> columns() const override;
    int& rememberedRow() override;
    MaintenanceForm& maintenanceForm() override;
    void deleteRow(db::Database& db, const QVariantList& key) override;
    QString includeMode() const override;
    QString alterMode() const override;
    QString deleteQuestion() const override;
    QString listCaption() const override { return QStringLiteral("Consumo Mensal de Água"); }
    void rowChanged() override;
    bool lockedRow(int row) const override;
};

} // namespace veq::forms::operations
