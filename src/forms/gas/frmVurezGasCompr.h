#pragma once

#include "forms/gas/GasEquipList.h"

namespace veq::forms::gas {

// The statement's compressors and the battery links of the current one.
class frmVurezGasCompr : public GasEquipList {
    Q_OBJECT
public:
    frmVurezGasCompr();

    ui::FlexGrid*& fgrVurezGasCompr = fgrList;
    QVariantList& guardaNCOMPR = guardaChave;

protected:
    GasEquipForm& equipForm() override;
    QString itemColumnsSql() const override;
    int& rememberedRow() override;
};

} // namespace veq::forms::gas
