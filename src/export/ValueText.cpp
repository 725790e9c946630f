#include "export/ValueText.h"

#include "platform/db/Param.h"
#include "platform/win/WinIni.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace veq::exporting {

namespace {

// A separator as the settings give it: its first character, a blank when it is empty.
QChar separatorOf(const QString& value) {
    return value.isEmpty() ? QLatin1Char(' ') : value.at(0);
}

// A double as the old standard conversion writes it: at most 15 significant digits, never an
// exponent, no trailing zeros.
QString doubleText(double value, QChar decimal) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int decimals = std::clamp(15 - magnitude, 0, 30);
    QString text = QLocale::c().toString(value, 'f', decimals);
    text.remove(QLatin1Char(',')); // no group separators from the C locale, but be sure
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), decimal);
    return text;
}

QString numberText(const QVariant& v, const Regional& regional) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(v.toDouble(), regional.decimal);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return v.toString(); // a number column holding text: as stored
    }
}

QString timeText(const QTime& t) {
    return t.toString(QStringLiteral("HH:mm:ss"));
}

// Dates are stored as "yyyy-MM-dd", optionally followed by a time; times as "HH:mm".
QString dateTimeText(const QVariant& v, const Regional& regional) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(regional.shortDate);
    if (v.typeId() == QMetaType::QTime)
        return timeText(v.toTime());
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(regional.shortDate)
                                        : dt.date().toString(regional.shortDate) +
                                              QLatin1Char(' ') + timeText(dt.time());
    }
    const QString stored = v.toString().trimmed();
    const QDate date = db::dateFromStorage(stored);
    if (date.isValid()) {
        QString rest = stored.mid(10).trimmed();
        if (rest.startsWith(QLatin1Char('T')))
            rest = rest.mid(1);
        QTime time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(rest, QStringLiteral("HH:mm"));
        if (time.isValid() && time != QTime(0, 0))
            return date.toString(regional.shortDate) + QLatin1Char(' ') + timeText(time);
        return date.toString(regional.shortDate);
    }
    QTime time = QTime::fromString(stored, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(stored, QStringLiteral("HH:mm"));
    if (time.isValid())
        return timeText(time);
    return v.toString(); // not a stored date or time: as stored
}

} // namespace

Regional Regional::current() {
    Regional r;
    r.decimal = separatorOf(win::intlDecimal());
    r.thousand = separatorOf(win::intlThousand());
    const QString shortDate = win::intlShortDate();
    if (!shortDate.isEmpty() && shortDate != QStringLiteral("&"))
        r.shortDate = shortDate;
    return r;
}

QString standardText(const QVariant& stored, ValueKind kind, const Regional& regional) {
    if (stored.isNull() || !stored.isValid())
        return QString();
    switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Number:
        return numberText(stored, regional);
    case ValueKind::Text:
        return stored.toString();
    case ValueKind::Date:
    case ValueKind::Time:
        return dateTimeText(stored, regional);
    case ValueKind::YesNo:
        if (stored.typeId() == QMetaType::QString) {
            bool ok = false;
            const long long n = stored.toString().trimmed().toLongLong(&ok);
            if (!ok)
                return stored.toString();
            return n != 0 ? QStringLiteral("True") : QStringLiteral("False");
        }
        return stored.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    return stored.toString();
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString fieldText(const QVariant& stored, ValueKind kind, const Regional& regional) {
    if (stored.isNull() || !stored.isValid())
        return QStringLiteral("Null");
    return trimBlanks(standardText(stored, kind, regional));
}

} // namespace veq::exporting
