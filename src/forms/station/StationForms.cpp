#include "forms/station/StationForms.h"

#include "forms/Chain.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/station/frmVurezRespnContt.h"

namespace veq::forms::station {

void registerStationForms() {
    registerChainForm<frmVurezRespnContt>(ChainStep::RespnContt);
    registerChainForm<frmVurezDistrConsl>(ChainStep::DistrConsl);
}

} // namespace veq::forms::station
