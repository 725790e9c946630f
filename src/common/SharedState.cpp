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

void SharedState::resetChainState() {
    QuantComprIncluir = 0;
}

} // namespace veq::common
