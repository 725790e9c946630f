#pragma once

namespace veq::forms::gas {

// Registers the battery, compressor and dispenser lists as steps of the data-entry chain.
void registerGasForms();

} // namespace veq::forms::gas
