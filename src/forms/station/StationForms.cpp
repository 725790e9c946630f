#include "forms/station/StationForms.h"

#include "forms/Chain.h"

namespace veq::forms::station {

void registerStationForms() {}

} // namespace veq::forms::station
