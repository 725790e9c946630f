#pragma once

#include <QString>
#include <optional>

namespace veq::common {

// A statement's key: the two numbers it is stored, chosen and handed on by. Screens carry it with
// each row, so that a statement is never found again by cutting its shown code apart.
struct StatementKey {
    int NMUNCP = 0;
    int NSEQNC = 0;
    bool operator==(const StatementKey&) const = default;
};

// The highest number either half of a key may hold (the keys were 16-bit integers).
inline constexpr int kMaiorChave = 32767;

// The seven-digit code a statement is shown by: NMUNCP in three digits followed by NSEQNC in
// four (longer numbers keep all their digits). For display only: a statement's key always
// travels as its two numbers, never cut back out of this text.
QString codigoVEQ(int nmuncp, int nseqnc);
inline QString codigoVEQ(const StatementKey& key) {
    return codigoVEQ(key.NMUNCP, key.NSEQNC);
}

// Where a statement stands (EMPRS.CSITU), as stored.
enum class Situacao : int {
    EmManutencao = 0,
    Ok = 1,        // saved, not exported yet
    Exportado = 2,
    Enviado = 3,   // sent by e-mail once
    Reenviado = 4, // sent again
};

// The status a stored cell holds ("0" to "4"); nothing for any other text.
std::optional<Situacao> situacaoOf(const QString& cell);

} // namespace veq::common
