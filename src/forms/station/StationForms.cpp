#include "forms/station/StationForms.h"

#include "forms/Chain.h"
#include "forms/station/frmVurez.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/station/frmVurezRespnContt.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"

namespace veq::forms::station {

void registerStationForms() {
    registerChainForm<frmVurezRespnContt>(ChainStep::RespnContt);
    registerChainForm<frmVurezDistrConsl>(ChainStep::DistrConsl);
    registerChainForm<frmVurez>(ChainStep::Vurez);
    registerChainForm<frmVurezUSOOCUPCSOLO>(ChainStep::UsoOcupcSolo);
}

} // namespace veq::forms::station
