#include "forms/Chain.h"
#include "forms/environment/EnvironmentForms.h"
#include "forms/gas/GasForms.h"
#include "forms/operations/OperationsForms.h"
#include "forms/protection/ProtectionForms.h"
#include "forms/leaks/LeakForms.h"
#include "forms/pumps/frmBomba.h"
#include "forms/station/StationForms.h"
#include "forms/tanks/frmTanqu.h"

namespace veq::forms {

// One line per subsystem whose forms take part in the data-entry chain.
void registerAllChainForms() {
    station::registerStationForms();
    tanks::registerTankForms();
    pumps::registerPumpForms();
    leaks::registerLeakForms();
    operations::registerOperationsForms();
    environment::registerEnvironmentForms();
    gas::registerGasForms();
    protection::registerProtectionForms();
}

} // namespace veq::forms
