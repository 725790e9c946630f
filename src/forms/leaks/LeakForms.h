#pragma once

namespace veq::forms::leaks {

// Registers the stock-control form for both of its chain steps, and the leak-event lists.
void registerLeakForms();

} // namespace veq::forms::leaks
