#pragma once

#include "forms/gas/GasEquipList.h"

namespace veq::forms::gas {

// The statement's dispensers ("Unidade de Abastecimento") and the battery links of the current
// one.
class frmVurezGasBomba : public GasEquipList {
    Q_OBJECT
public:
    frmVurezGasBomba();

    ui::FlexGrid*& fgrVurezGasBomba = fgrList;
};

} // namespace veq::forms::gas
