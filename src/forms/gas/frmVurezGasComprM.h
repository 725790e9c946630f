#pragma once

#include "forms/gas/GasEquipForm.h"

namespace veq::forms::gas {

// One compressor of the statement, its owner row and its battery links.
class frmVurezGasComprM : public GasEquipForm {
    Q_OBJECT
public:
    frmVurezGasComprM();

    QGroupBox*& fraCompressor = fraItem;
    QLineEdit*& txtNCOMPR = txtNumero;

protected:
    GasEquipList& equipList() override;
};

} // namespace veq::forms::gas
