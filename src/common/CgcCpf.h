#pragma once

#include <QString>

namespace veq::common {

// Whether the text holds a valid CNPJ (more than 11 characters) or CPF by their modulus-11
// check digits. The text is read right-aligned in 14 places; anything but a digit counts as 0.
// A text longer than 14 characters (a punctuated CNPJ) never passes.
bool Consistir_CGCCPF(const QString& text);

} // namespace veq::common
