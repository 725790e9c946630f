#include "common/NumberText.h"

#include "platform/win/WinIni.h"

#include <QMetaType>

namespace veq::common {

namespace {

constexpr qsizetype kProfileBufferChars = 2047;

// The first character of a regional separator, a space when it is empty.
QChar separator(const QString& value) {
    return value.isEmpty() ? QLatin1Char(' ') : value.at(0);
}

QString doubleText(double value, QChar decimal) {
    // Fifteen significant digits, as the old run time converted a double.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text.replace(QLatin1Char('.'), decimal);
}

} // namespace

QString Ler_Ini(const QString& section, const QString& key) {
    return win::readProfileString(section, key, QStringLiteral("&")).left(kProfileBufferChars);
}

QString Formatar_Numero(const QVariant& value) {
    // intlDecimal/intlThousand give the machine's usual separators where WIN.INI lacks them.
    return Formatar_Numero(value, separator(win::intlDecimal()), separator(win::intlThousand()));
}

QString Formatar_Numero(const QVariant& value, QChar decimal, QChar thousand) {
    QString text;
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        text = QString::number(value.toLongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        text = doubleText(value.toDouble(), decimal);
        break;
    case QMetaType::QString:
        text = value.toString();
        break;
    default:
        return QString();
    }
    // When both separators are the same character, removing the thousands separators would
    // also remove the decimal one (12,5 would become 125): only the decimal one is converted.
    if (thousand != decimal)
        text.remove(thousand);
    if (const qsizetype at = text.indexOf(decimal); at >= 0)
        text[at] = QLatin1Char('.');
    return text;
}

} // namespace veq::common
