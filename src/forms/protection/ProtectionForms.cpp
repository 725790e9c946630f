#include "forms/protection/ProtectionForms.h"

#include "forms/Chain.h"
#include "forms/protection/frmVurezProtcCatdc.h"

namespace veq::forms::protection {

void registerProtectionForms() {
    registerChainForm<frmVurezProtcCatdcSubtr>(ChainStep::ProtcCatdcSubtr);
    registerChainForm<frmVurezProtcCatdcAereo>(ChainStep::ProtcCatdcAereo);
}

} // namespace veq::forms::protection
