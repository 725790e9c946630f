#include "forms/gas/GasForms.h"

#include "forms/Chain.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBomba.h"
#include "forms/gas/frmVurezGasCompr.h"

namespace veq::forms::gas {

void registerGasForms() {
    registerChainForm<frmVurezGasBatri>(ChainStep::GasBatri);
    registerChainForm<frmVurezGasCompr>(ChainStep::GasCompr);
    registerChainForm<frmVurezGasBomba>(ChainStep::GasBomba);
}

} // namespace veq::forms::gas
