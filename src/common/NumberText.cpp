#include "common/NumberText.h"

#include "platform/win/NumberReader.h"
#include "platform/win/WinIni.h"

#include <QMetaType>

#include <algorithm>

namespace veq::common {

namespace {

constexpr qsizetype kProfileBufferChars = 2047;

// Fifteen significant digits, as the old run time converted a double.
QString doubleText(double value) {
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('e'), QLatin1Char('E'));
}

} // namespace

QString Ler_Ini(const QString& section, const QString& key) {
    return win::readProfileString(section, key, QStringLiteral("&")).left(kProfileBufferChars);
}

QString Formatar_Numero(const QVariant& value) {
    const win::NumberMarks marks = win::NumberMarks::regional();
    return Formatar_Numero(value, marks.decimal, marks.thousand);
}

QString Formatar_Numero(const QVariant& value, QChar decimal, QChar thousand) {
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
        return QString::number(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return doubleText(value.toDouble());
    case QMetaType::QString: {
        // Read as the operator types a number, a minus sign kept; a text that is none stays as
        // it is, so that it is refused as no number rather than read as another.
        const QString text = value.toString().trimmed();
        const bool negative = text.startsWith(QLatin1Char('-'));
        const win::TypedNumber number =
            win::readTyped(negative ? text.mid(1) : text, {decimal, thousand});
        if (!number.ok())
            return text;
        return negative ? QLatin1Char('-') + number.plain() : number.plain();
    }
    default:
        return QString();
    }
}

std::optional<double> typedValue(const QString& text) {
    const win::TypedNumber number = win::readTyped(text.trimmed(), win::NumberMarks::regional());
    if (!number.ok())
        return std::nullopt;
    bool ok = false;
    const double value = number.plain().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<qlonglong> typedWhole(const QString& text) {
    const win::TypedNumber number = win::readTyped(text.trimmed(), win::NumberMarks::regional());
    if (!number.ok() || number.integerDigits.isEmpty() ||
        std::any_of(number.decimals.begin(), number.decimals.end(),
                    [](QChar digit) { return digit != QLatin1Char('0'); }))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = number.integerDigits.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

} // namespace veq::common
