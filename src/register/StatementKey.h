#pragma once

#include <QString>

namespace veq::reg {

// The key of a statement. The list carries it with each row, so that a statement is never found
// again by cutting its shown code apart.
struct StatementKey {
    int nmuncp = 0;
    int nseqnc = 0;
    bool operator==(const StatementKey&) const = default;
};

// The highest key value the program accepts (the keys were 16-bit integers).
inline constexpr int kMaiorChave = 32767;

// The shown statement code: NMUNCP in three digits followed by NSEQNC in four (longer numbers
// keep all their digits).
QString codigoVEQ(int nmuncp, int nseqnc);
inline QString codigoVEQ(const StatementKey& key) {
    return codigoVEQ(key.nmuncp, key.nseqnc);
}

// The label of a status cell ("0" to "4"); any other text stays as it is.
QString situacaoLabel(const QString& cell);

} // namespace veq::reg
