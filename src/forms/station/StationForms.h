#pragma once

namespace veq::forms::station {

// Registers the station identification forms as the first steps of the data-entry chain.
void registerStationForms();

} // namespace veq::forms::station
