#include "forms/gas/frmVurezGasBomba.h"

#include "common/SharedState.h"
#include "forms/gas/GasItemForm.h"
#include "forms/gas/frmVurezGasBombaM.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::gas {

frmVurezGasBomba::frmVurezGasBomba()
    : GasEquipList(ChainStep::GasBomba, dispenserKind(),
                   {QStringLiteral("Unidade de Abastecimento"),
                    QStringLiteral("Bomba"),
                    {QStringLiteral("Nº Bomba"), QStringLiteral("Identificação"),
                     QStringLiteral("Nº Bicos"), QStringLiteral("Data da Instalação")},
                    {1170, 1110, 1170, 1440, 2940, 975, 975},
                    QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídos As "
                                   "Ligações das Baterias para Esta Unidade de Abastecimento.)"),
                    QStringLiteral("É necessário incluir uma unidade de abastecimento "
                                   "primeiramente"),
                    QStringLiteral("NBOMBA, NIDENT, NBICO, AINSTL")},
                   []() -> GasEquipForm& { return ui::instance<frmVurezGasBombaM>(); }) {}

} // namespace veq::forms::gas
