#include "common/SharedState.h"

#include "platform/win/RunTimeError.h"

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

db::Database& opened(const std::unique_ptr<db::Database>& held) {
    if (!held)
        throw win::RunTimeError(
            91, QStringLiteral("O banco de dados não está aberto. Feche o programa, corrija o "
                               "problema informado quando ele foi aberto e abra-o de novo"));
    return *held;
}

void SharedState::resetChainState() {
    QuantComprIncluir = 0;
}

} // namespace veq::common
