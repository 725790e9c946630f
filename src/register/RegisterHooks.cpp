#include "register/RegisterHooks.h"

namespace veq::reg {

RegisterHooks& registerHooks() {
    static RegisterHooks hooks;
    return hooks;
}

} // namespace veq::reg
