#include "forms/protection/ProtectionForms.h"

#include "forms/Chain.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmVurezMontrAmbnt.h"
#include "forms/protection/frmVurezProtcCatdc.h"

namespace veq::forms::protection {

void registerProtectionForms() {
    registerChainForm<frmVurezProtcCatdcSubtr>(ChainStep::ProtcCatdcSubtr);
    registerChainForm<frmVurezMontrAmbnt>(ChainStep::MontrAmbnt);
    registerChainForm<frmVurezProtcCatdcAereo>(ChainStep::ProtcCatdcAereo);
    registerChainForm<frmVurezMontrAmbntAereo>(ChainStep::MontrAmbntAereo);
    registerChainForm<frmBaciaContn>(ChainStep::BaciaContn);
}

} // namespace veq::forms::protection
