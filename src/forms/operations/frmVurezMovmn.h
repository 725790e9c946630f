#pragma once

#include "forms/operations/LockedRowList.h"

namespace veq::forms::operations {

// The statement's average monthly movement per product, with the subtotal rows of the three
// product groups, which the list shows but never offers for Alterar or Excluir. Each row carries
// its NCOMBS and NSEQNCCOMBS as row data.
class frmVurezMovmn : public LockedRowList {
    Q_OBJECT
public:
    frmVurezMovmn();

protected:
    void createBody() override;
    void deleteRow(db::Database& db, const QVariantList& key) override;
    QString listCaption() const override { return QStringLiteral("Produtos"); }
    bool lockedRow(int row) const override;
};

} // namespace veq::forms::operations
