#include "forms/gas/frmVurezGasCompr.h"

#include "common/SharedState.h"
#include "forms/gas/GasItemForm.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"

namespace veq::forms::gas {

frmVurezGasCompr::frmVurezGasCompr()
    : GasEquipList(ChainStep::GasCompr, compressorKind(),
                   {QStringLiteral("Compressor"),
                    QStringLiteral("Compressor"),
                    {QStringLiteral("Nº Compressor"), QStringLiteral("Identificação"),
                     QStringLiteral("Data da Instalação")},
                    {1170, 1110, 1440, 2940, 975, 975},
                    QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídos As "
                                   "Ligações das Baterias para Este Compressor.)"),
                    QStringLiteral("É necessário incluir um compressor primeiramente"),
                    QStringLiteral("NCOMPR, NIDENT, AINSTL")},
                   []() -> GasEquipForm& { return ui::instance<frmVurezGasComprM>(); }) {}

} // namespace veq::forms::gas
