#include "forms/gas/frmVurezGasBombaM.h"

#include "forms/gas/frmVurezGasBomba.h"

namespace veq::forms::gas {

frmVurezGasBombaM::frmVurezGasBombaM()
    : GasEquipForm(dispenserKind(),
                   {QStringLiteral("Unidade de Abastecimento"),
                    QStringLiteral("Preenchimento Inválido do DDD"),
                    QStringLiteral("Preenchimento Obrigatório do Número da Bomba"),
                    QStringLiteral("Número de Unidade de Armazenamento já está cadastrado, "
                                   "preencha com outro valor"),
                    true, false}) {}

GasEquipList& frmVurezGasBombaM::equipList() {
    return ui::instance<frmVurezGasBomba>();
}

} // namespace veq::forms::gas
