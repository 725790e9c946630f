#pragma once

#include "forms/gas/GasEquipList.h"

namespace veq::forms::gas {

// The statement's compressors and the battery links of the current one.
class frmVurezGasCompr : public GasEquipList {
    Q_OBJECT
public:
    frmVurezGasCompr();

    ui::FlexGrid*& fgrVurezGasCompr = fgrList;
};

} // namespace veq::forms::gas
