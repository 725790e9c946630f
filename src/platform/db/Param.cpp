#include "platform/db/Param.h"

namespace veq::db {

Param::Param(const QDate& date) {
    if (date.isValid()) {
        kind_ = Kind::Text;
        text_ = dateToStorage(date);
    }
}

Param::Param(const QTime& time) {
    if (time.isValid()) {
        kind_ = Kind::Text;
        text_ = timeToStorage(time);
    }
}

Param Param::fromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return Param();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
        return Param(value.toLongLong());
    case QMetaType::Double:
        return Param(value.toDouble());
    case QMetaType::QDate:
        return Param(value.toDate());
    case QMetaType::QTime:
        return Param(value.toTime());
    default:
        return Param(value.toString());
    }
}

QString dateToStorage(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString timeToStorage(const QTime& time) {
    if (!time.isValid())
        return QString();
    // Seconds only where a file brought them: a time typed on a form stays "HH:mm".
    return time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

QDate dateFromStorage(const QString& text) {
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

QTime timeFromStorage(const QString& text) {
    if (text.size() >= 8 && text.at(5) == QLatin1Char(':'))
        return QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
    return QTime::fromString(text.left(5), QStringLiteral("HH:mm"));
}

} // namespace veq::db
