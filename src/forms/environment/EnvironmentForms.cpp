#include "forms/environment/EnvironmentForms.h"

#include "forms/Chain.h"
#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEntrg.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezRuido.h"

namespace veq::forms::environment {

void registerEnvironmentForms() {
    registerChainForm<frmVurezEflntLiqdo>(ChainStep::EflntLiqdo);
    registerChainForm<frmVurezResdu>(ChainStep::Resdu);
    registerChainForm<frmVurezPrevnEmissAr>(ChainStep::PrevnEmissAr);
    registerChainForm<frmVurezRuido>(ChainStep::Ruido);
    registerChainForm<frmVurezPrevnAcidn>(ChainStep::PrevnAcidn);
    registerChainForm<frmVurezEntrg>(ChainStep::Entrg);
}

} // namespace veq::forms::environment
