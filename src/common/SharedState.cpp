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
    for (auto& [grid, row] : Linhas)
        if (grid.step != ChainStep::StatementList)
            row = 0;
    QuantComprIncluir = 0;
}

} // namespace veq::common
