#pragma once

namespace veq::forms::protection {

// Registers the protection, monitoring and containment basin lists as steps of the chain.
void registerProtectionForms();

} // namespace veq::forms::protection
