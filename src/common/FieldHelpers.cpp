#include "common/FieldHelpers.h"

#include "platform/win/Cp1252.h"
#include "platform/win/NumberReader.h"

namespace veq::common {

void Trocar_Apostrofo(int& KeyAscii) {
    if (KeyAscii == kKeyApostrophe)
        KeyAscii = kKeyBackquote;
}

void Digitar_Numero(int& KeyAscii) {
    if (KeyAscii == kKeyBackspace || KeyAscii == kKeyEnter)
        return;
    if (KeyAscii < kKeyZero || KeyAscii > kKeyNine)
        KeyAscii = 0;
}

QString Converter_Maiusculas(const QString& text) {
    if (text.trimmed().isEmpty())
        return text;
    // Character by character: one whose upper case is longer ("ß" is "SS") or one the
    // declaration cannot carry ("µ" is a Greek capital) stays as typed, so that nothing is cut at
    // the field's length nor dropped by its rule.
    QString upper;
    upper.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        const QString one = text.mid(i, length);
        i += length - 1;
        const QString big = one.toUpper();
        const QList<uint> codes = big.toUcs4();
        const bool carried = codes.size() == 1 && win::cp1252::encodeChar(codes.first());
        upper += carried ? big : one;
    }
    return upper;
}

QString cepIncorrectMessage(const QString& formWords) {
    return formWords + QStringLiteral("\r\nO CEP tem 8 dígitos: digite-o completo, por exemplo "
                                      "01310-100.");
}

QDate typedDate(const QString& shownText) {
    const QDate date = QDate::fromString(shownText, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid() || date.year() < kFirstDateYear || date.year() > kLastDateYear)
        return {};
    return date;
}

QString dateIncorrectMessage(const QString& formWords) {
    return formWords +
           QStringLiteral("\r\nDigite uma data que exista, no formato dia/mês/ano, por exemplo "
                          "25/03/2024, com o ano entre %1 e %2.")
               .arg(kFirstDateYear)
               .arg(kLastDateYear);
}

int Contar_VirgulaPonto(const QString& text) {
    return static_cast<int>(text.count(QLatin1Char(',')) + text.count(QLatin1Char('.')));
}

int Contar_PontoBarra(const QString& text) {
    return static_cast<int>(text.count(QLatin1Char('.')) + text.count(QLatin1Char('/')));
}

QString Retirar_Espacos(QString& text) {
    if (text.isNull())
        return QString();
    text.remove(QLatin1Char(' '));
    return text;
}

namespace {
QString literalsOf(const QString& mask) {
    QString literals;
    for (const QChar c : mask)
        if (c != QLatin1Char('@'))
            literals += c;
    return literals;
}
} // namespace

QString Retirar_Mascara(const QString& text, const QString& mask) {
    QString result = text;
    for (const QChar literal : literalsOf(mask)) {
        // One pass over the length the text had when the pass began; the character that moves
        // into a cut place is not looked at again in the same pass.
        const qsizetype passLength = result.size();
        for (qsizetype position = 0; position < passLength && position < result.size(); ++position)
            if (result.at(position) == literal)
                result.remove(position, 1);
    }
    return result;
}

QString Aplicar_Mascara(const QString& text, const QString& mask) {
    QString result(mask.size(), QLatin1Char(' '));
    qsizetype next = text.size() - 1;
    for (qsizetype i = mask.size() - 1; i >= 0; --i) {
        if (mask.at(i) != QLatin1Char('@'))
            result[i] = mask.at(i);
        else if (next >= 0)
            result[i] = text.at(next--);
    }
    // Characters beyond the mask's places stay in front, so that nothing typed is lost.
    if (next >= 0)
        result.prepend(text.left(next + 1));
    return result.trimmed();
}

bool isNumeric(const QString& text) {
    const win::NumberMarks marks = win::NumberMarks::regional();
    const QString decimal(marks.decimal);
    const QString thousand(marks.thousand);
    const QString body = text.trimmed();
    qsizetype i = 0;
    if (i < body.size() && (body.at(i) == QLatin1Char('-') || body.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    bool inDecimals = false;
    for (; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (!decimal.isEmpty() && c == decimal.at(0) && !inDecimals) {
            inDecimals = true;
        } else if (!thousand.isEmpty() && c == thousand.at(0) && !inDecimals && digits) {
            // thousands separators are taken loosely among the integer digits
        } else {
            return false;
        }
    }
    return digits;
}

} // namespace veq::common
