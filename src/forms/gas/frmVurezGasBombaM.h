#pragma once

#include "forms/gas/GasEquipForm.h"

namespace veq::forms::gas {

// One dispenser of the statement, its owner row and its battery links.
class frmVurezGasBombaM : public GasEquipForm {
    Q_OBJECT
public:
    frmVurezGasBombaM();

    QGroupBox*& fraBomba = fraItem;
    QLineEdit*& txtNBOMBA = txtNumero;

protected:
    GasEquipList& equipList() override;
};

} // namespace veq::forms::gas
