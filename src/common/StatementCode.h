#pragma once

#include <QString>

namespace veq::common {

// The seven-digit code a statement is shown by: NMUNCP in three digits followed by NSEQNC in
// four (a longer sequence keeps all its digits). For display only: a statement's key always
// travels as its two numbers, never cut back out of this text.
QString codigoVEQ(int nmuncp, int nseqnc);

} // namespace veq::common
