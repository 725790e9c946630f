#pragma once

// What tells the underground pump forms (system kind "S", "Bomba") from the aboveground ones
// ("A", "Unidade de Abastecimento").

#include "forms/Chain.h"

#include <QString>

namespace veq::forms::pumps {

struct PumpKind {
    QString itanqu; // "S" or "A"
    bool aereo = false;
    ChainStep step;
    QString caption;
    QString item; // "Bomba" / "Unidade de Abastecimento"

    static const PumpKind& underground() {
        static const PumpKind kind{QStringLiteral("S"), false, ChainStep::Bomba,
                                   QStringLiteral("Bombas - Subterrâneo"), QStringLiteral("Bomba")};
        return kind;
    }
    static const PumpKind& aboveground() {
        static const PumpKind kind{QStringLiteral("A"), true, ChainStep::BombaAereo,
                                   QStringLiteral("Unidades de Abastecimento - Aéreo"),
                                   QStringLiteral("Unidade de Abastecimento")};
        return kind;
    }
};

} // namespace veq::forms::pumps
