#include "common/SharedState.h"

namespace veq::common {

namespace {
SharedState& instance() {
    static SharedState shared;
    return shared;
}
} // namespace

SharedState& state() {
    return instance();
}

void resetState() {
    instance() = SharedState();
}

void SharedState::resetRememberedRows() {
    for (int* row : {&LinhaDistrConsl,
                     &LinhaVurezTanqu,
                     &LinhaVurezTanquCompar,
                     &LinhaVurezTanquAereo,
                     &LinhaVurezTanquAereoCompar,
                     &LinhaBomba,
                     &LinhaBombaCompar,
                     &LinhaBombaAereo,
                     &LinhaBombaAereoCompar,
                     &LinhaHistrVazmnSubtr,
                     &LinhaHistrVazmnAereo,
                     &LinhaProtcCatdc,
                     &LinhaBaciaContn,
                     &LinhaBaciaContn2,
                     &LinhaMontrAmbnt,
                     &LinhaMontrAmbntAereo,
                     &LinhaMovmn,
                     &LinhaConsmAgua,
                     &LinhaEflntLiqdo,
                     &LinhaResdu,
                     &LinhaPrevnEmissAr,
                     &LinhaRuido,
                     &LinhaGasBatri,
                     &LinhaGasCompr,
                     &LinhaGasBomba,
                     &LinhaGasComprBatri,
                     &LinhaGasBombaBatri})
        *row = 0;
    QuantComprIncluir = 0;
}

} // namespace veq::common
