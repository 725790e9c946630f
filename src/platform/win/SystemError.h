#pragma once

#include <QString>

namespace veq::win {

// What a system error number (errno) means, in the operator's Portuguese, for a message that
// names the file or folder: never the system's own English text.
QString systemErrorText(int error);

} // namespace veq::win
