#pragma once

namespace veq::forms::environment {

// Registers the environmental forms, the accident prevention and the delivery declaration as
// steps of the data-entry chain.
void registerEnvironmentForms();

} // namespace veq::forms::environment
