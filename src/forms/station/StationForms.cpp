#include "forms/station/StationForms.h"

#include "forms/Chain.h"
#include "forms/station/frmVurezDistrConsl.h"

namespace veq::forms::station {

void registerStationForms() {
    registerChainForm<frmVurezDistrConsl>(ChainStep::DistrConsl);
}

} // namespace veq::forms::station
