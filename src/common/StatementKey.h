#pragma once

#include <QString>

namespace veq::common {

// A statement's key: the two numbers it is stored, chosen and handed on by. Screens carry it with
// each row, so that a statement is never found again by cutting its shown code apart.
struct StatementKey {
    int NMUNCP = 0;
    int NSEQNC = 0;
    bool operator==(const StatementKey&) const = default;
};

// The seven-digit code a statement is shown by: NMUNCP in three digits followed by NSEQNC in
// four (a longer sequence keeps all its digits). For display only: a statement's key always
// travels as its two numbers, never cut back out of this text.
QString codigoVEQ(int nmuncp, int nseqnc);
inline QString codigoVEQ(const StatementKey& key) {
    return codigoVEQ(key.NMUNCP, key.NSEQNC);
}

} // namespace veq::common
