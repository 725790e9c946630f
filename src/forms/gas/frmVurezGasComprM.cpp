#include "forms/gas/frmVurezGasComprM.h"

#include "forms/gas/frmVurezGasCompr.h"

namespace veq::forms::gas {

frmVurezGasComprM::frmVurezGasComprM()
    : GasEquipForm(
          compressorKind(),
          {QStringLiteral("Compressor"), QStringLiteral("Preenchimento Inválido do DDD"),
           QStringLiteral("Preenchimento Obrigatório do Número do Compressor"),
           QStringLiteral("Número de Compressor já está cadastrado, preencha com outro valor"),
           false, true}) {}

GasEquipList& frmVurezGasComprM::equipList() {
    return ui::instance<frmVurezGasCompr>();
}

} // namespace veq::forms::gas
