#pragma once

#include <QString>

namespace veq::win {

// What a system error number (errno) means, in the operator's Portuguese, for a message that
// names the file or folder: never the system's own English text.
QString systemErrorText(int error);

// What the operator does about a file or folder the system refused with `error`, once words have
// named it and why: the start of a sentence the caller ends ("Libere espaço nessa unidade",
// "Verifique o disco dessa pasta", ...).
QString remedyFor(int error);

} // namespace veq::win
