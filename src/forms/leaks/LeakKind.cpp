#include "forms/leaks/LeakKind.h"

namespace veq::forms::leaks {

const CodedEntries& LeakKind::locations() const {
    static const CodedEntries undergroundLocations{
        {QStringLiteral("T"), QStringLiteral("Tanque")},
        {QStringLiteral("B"), QStringLiteral("Bomba")},
        {QStringLiteral("L"), QStringLiteral("Linha")},
        {QStringLiteral("R"), QStringLiteral("Respiro")},
        {QStringLiteral("V"), QStringLiteral("Válvula Extratora")},
        {QStringLiteral("F"), QStringLiteral("Filtro")},
        {QStringLiteral("C"), QStringLiteral("Boca de carregamento")},
        {QStringLiteral("O"), QStringLiteral("Outros Equipamentos")},
    };
    static const CodedEntries abovegroundLocations{
        {QStringLiteral("T"), QStringLiteral("Reservatório")},
        {QStringLiteral("B"), QStringLiteral("Unidade de Abastecimento")},
        {QStringLiteral("L"), QStringLiteral("Linha")},
        {QStringLiteral("R"), QStringLiteral("Respiro")},
        {QStringLiteral("F"), QStringLiteral("Filtro")},
        {QStringLiteral("C"), QStringLiteral("Boca de carregamento")},
        {QStringLiteral("O"), QStringLiteral("Outros Equipamentos")},
    };
    return underground ? undergroundLocations : abovegroundLocations;
}

const LeakKind& LeakKind::subterraneo() {
    static const LeakKind kind{
        QStringLiteral("S"),
        true,
        QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
        QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
        QStringLiteral("Nº Tanque"),
        QStringLiteral("Nº Bomba"),
        ChainStep::HistrVazmnSubtr,
        ChainStep::ContrEstqSubtr,
        QStringLiteral(
            "Sistema de Controle de Estoque para Armazenamento de Combustíveis Subterrâneo"),
    };
    return kind;
}

const LeakKind& LeakKind::aereo() {
    static const LeakKind kind{
        QStringLiteral("A"),
        false,
        QStringLiteral("Sistema de Armazenamento de Combustível - Aéreo"),
        QStringLiteral("Histórico de Vazamento - Aéreo"),
        QStringLiteral("Nº Reservatório"),
        QStringLiteral("Nº Unid. de Abastecimento"),
        ChainStep::HistrVazmnAereo,
        ChainStep::ContrEstqAereo,
        QStringLiteral("Sistema de Controle de Estoque para Armazenamento de Combustíveis Aéreo"),
    };
    return kind;
}

} // namespace veq::forms::leaks
