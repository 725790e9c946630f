#pragma once

#include "forms/operations/LockedRowList.h"

namespace veq::forms::operations {

// The statement's water supply sources with their monthly consumption, and the total row, which
// the list shows last but never offers for Alterar or Excluir. Each row carries its IFONTEABAST
// and NFONTEABASTIDENT as row data.
class frmVurezConsmAgua : public LockedRowList {
    Q_OBJECT
public:
    frmVurezConsmAgua();

    QGroupBox*& fra1 = fraDescr;

protected:
    void createBody() override;
    void deleteRow(db::Database& db, const QVariantList& key) override;
    QString listCaption() const override { return QStringLiteral("Consumo Mensal de Água"); }
    bool lockedRow(int row) const override;
};

} // namespace veq::forms::operations
