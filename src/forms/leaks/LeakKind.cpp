#include "forms/leaks/LeakKind.h"

namespace veq::forms::leaks {

namespace {

const char* const kCodes = "TBLRVFCO";

QString commonWord(QChar code) {
    switch (code.unicode()) {
    case 'L':
        return QStringLiteral("Linha");
    case 'R':
        return QStringLiteral("Respiro");
    case 'F':
        return QStringLiteral("Filtro");
    case 'C':
        return QStringLiteral("Boca de carregamento");
    case 'O':
        return QStringLiteral("Outros Equipamentos");
    default:
        return {};
    }
}

} // namespace

QStringList LeakKind::codes() const {
    QStringList list;
    for (const char* c = kCodes; *c; ++c)
        if (underground || *c != 'V')
            list << QString(QLatin1Char(*c));
    return list;
}

QString LeakKind::word(const QString& code) const {
    if (code.size() != 1)
        return {};
    const QChar c = code.at(0);
    if (c == QLatin1Char('T'))
        return underground ? QStringLiteral("Tanque") : QStringLiteral("Reservatório");
    if (c == QLatin1Char('B'))
        return underground ? QStringLiteral("Bomba") : QStringLiteral("Unidade de Abastecimento");
    if (c == QLatin1Char('V'))
        return underground ? QStringLiteral("Válvula Extratora") : QString();
    return commonWord(c);
}

QString LeakKind::code(const QString& text) const {
    for (const QString& c : codes())
        if (word(c) == text)
            return c;
    return {};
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
