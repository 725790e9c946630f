#include "forms/operations/OperationsForms.h"

#include "forms/Chain.h"
#include "forms/operations/frmVurezAreaServc.h"
#include "forms/operations/frmVurezConsmAgua.h"
#include "forms/operations/frmVurezMovmn.h"

namespace veq::forms::operations {

void registerOperationsForms() {
    registerChainForm<frmVurezMovmn>(ChainStep::Movmn);
    registerChainForm<frmVurezAreaServc>(ChainStep::AreaServc);
    registerChainForm<frmVurezConsmAgua>(ChainStep::ConsmAgua);
}

} // namespace veq::forms::operations
