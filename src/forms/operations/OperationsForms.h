#pragma once

namespace veq::forms::operations {

// Registers the fuel movement list, the service areas and the water use list as steps of the
// data-entry chain.
void registerOperationsForms();

} // namespace veq::forms::operations
