#include "common/SuggestionText.h"

#include <QStringList>

namespace veq::common {

QString suggestionAsStored(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

SuggestionTaken suggestionTaken(const QString& given) {
    SuggestionTaken taken;
    taken.text.reserve(given.size());
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QChar c = given.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // One blank for a CR LF pair, as the stored suggestion has it.
            if (c == QLatin1Char('\r') || i == 0 || given.at(i - 1) != QLatin1Char('\r'))
                taken.text += QLatin1Char(' ');
            taken.lineBreaks = true;
        } else if (c == QLatin1Char('\'')) {
            taken.text += QLatin1Char('`');
            taken.apostrophes = true;
        } else if (c == QLatin1Char('|')) {
            taken.bars = true;
        } else {
            taken.text += c;
        }
    }
    return taken;
}

QString suggestionChangeWords(const SuggestionTaken& taken) {
    QStringList words;
    if (taken.apostrophes)
        words << QStringLiteral("A sugestão não guarda o apóstrofo ('): ele foi trocado pelo "
                                "acento grave (`).");
    if (taken.bars)
        words << QStringLiteral("A sugestão não guarda a barra vertical (|): ela foi retirada.");
    if (taken.lineBreaks)
        words << QStringLiteral("A sugestão é guardada numa linha só: a quebra de linha foi "
                                "trocada por um espaço.");
    return words.join(QLatin1Char(' '));
}

} // namespace veq::common
