#include "forms/Chain.h"
#include "forms/station/StationForms.h"

namespace veq::forms {

// One line per subsystem whose forms take part in the data-entry chain.
void registerAllChainForms() {
    station::registerStationForms();
}

} // namespace veq::forms
