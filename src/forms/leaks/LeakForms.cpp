#include "forms/leaks/LeakForms.h"
#include "forms/leaks/frmVurezContrEstq.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"

#include "platform/ui/Controls.h"

namespace veq::forms::leaks {

frmVurezHistrVazmnSubtr::frmVurezHistrVazmnSubtr()
    : frmVurezHistrVazmn(LeakKind::subterraneo(), formOf<frmVurezHistrVazmnSubtrM>) {}

frmVurezHistrVazmnAereo::frmVurezHistrVazmnAereo()
    : frmVurezHistrVazmn(LeakKind::aereo(), formOf<frmVurezHistrVazmnAereoM>) {}

void registerLeakForms() {
    // The pump list of a kind leads to the stock control of that kind.
    registerChainStep(ChainStep::ContrEstqSubtr, [] {
        auto& form = ui::instance<frmVurezContrEstq>();
        form.Tipo = QStringLiteral("S");
        form.setWindowTitle(
            QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"));
        return static_cast<ui::Form*>(&form);
    });
    registerChainStep(ChainStep::ContrEstqAereo, [] {
        auto& form = ui::instance<frmVurezContrEstq>();
        form.Tipo = QStringLiteral("A");
        form.setWindowTitle(QStringLiteral("Sistema de Armazenamento de Combustível - Aéreo"));
        return static_cast<ui::Form*>(&form);
    });
    registerChainForm<frmVurezHistrVazmnSubtr>(ChainStep::HistrVazmnSubtr);
    registerChainForm<frmVurezHistrVazmnAereo>(ChainStep::HistrVazmnAereo);
}

} // namespace veq::forms::leaks
