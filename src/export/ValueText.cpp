#include "export/ValueText.h"

#include "platform/db/Param.h"
#include "platform/win/NumberReader.h"
#include "platform/win/WinIni.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <optional>

namespace veq::exporting {

namespace {

// A double as the files carry it: the shortest text that reads back as the same double, so that
// a value typed or read with up to 15 significant digits comes out as it was typed and none is
// rounded on its way into a file.
QString doubleText(double value, QChar decimal) {
    if (!std::isfinite(value))
        return QString::number(value);
    return win::exactText(value).replace(QLatin1Char('.'), decimal);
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

// A short text put together in place, then appended to a file's bytes at once.
class ShortText {
public:
    // False when the text would be longer than a date or a time can be.
    bool put(char c) {
        if (size_ == sizeof data_)
            return false;
        data_[size_++] = c;
        return true;
    }
    bool putNumber(int n, int minimumDigits) {
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (count < minimumDigits)
            digits[count++] = '0';
        while (count > 0)
            if (!put(digits[--count]))
                return false;
        return true;
    }
    void appendTo(QByteArray& out) const { out.append(data_, size_); }

private:
    char data_[48];
    int size_ = 0;
};

void appendTime(QByteArray& out, int hour, int minute, int second) {
    ShortText text;
    text.putNumber(hour, 2);
    text.put(':');
    text.putNumber(minute, 2);
    text.put(':');
    text.putNumber(second, 2);
    text.appendTo(out);
}

QString timeText(const QTime& t) {
    if (!t.isValid())
        return t.toString(QStringLiteral("HH:mm:ss"));
    QByteArray text;
    appendTime(text, t.hour(), t.minute(), t.second());
    return QString::fromLatin1(text);
}

// Appends the date in the regional short-date format when the format is made of day, month and
// year numbers between other plain signs; false (with `out` as it was) for any other format
// (names of months, quoted text), which the general formatter writes.
bool appendShortDate(QByteArray& out, int year, int month, int day, const QString& format) {
    if (year < 1000 || year > 9999)
        return false;
    ShortText text;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        bool fits = true;
        if (c == QLatin1Char('d') && run <= 2)
            fits = text.putNumber(day, static_cast<int>(run));
        else if (c == QLatin1Char('M') && run <= 2)
            fits = text.putNumber(month, static_cast<int>(run));
        else if (c == QLatin1Char('y') && run == 2)
            fits = text.putNumber(year % 100, 2);
        else if (c == QLatin1Char('y') && run == 4)
            fits = text.putNumber(year, 4);
        else if (c.unicode() >= 0x80 || c.isLetter() || c == QLatin1Char('\''))
            return false;
        else
            for (qsizetype k = 0; k < run && fits; ++k)
                fits = text.put(static_cast<char>(c.unicode()));
        if (!fits)
            return false;
        i += run;
    }
    text.appendTo(out);
    return true;
}

bool appendShortDate(QByteArray& out, const QDate& date, const QString& format) {
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    return date.isValid() && appendShortDate(out, year, month, day, format);
}

QString shortDateText(const QDate& date, const QString& format) {
    QByteArray text;
    if (appendShortDate(text, date, format))
        return QString::fromLatin1(text);
    return date.toString(format);
}

char16_t unitOf(QChar c) {
    return c.unicode();
}
char16_t unitOf(char c) {
    return static_cast<unsigned char>(c);
}

// The number written in `count` digits from `from`; -1 when one of them is no digit.
template <typename Text> int digitsAt(const Text& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = unitOf(text[i]);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A value in one of the stored forms themselves: "yyyy-MM-dd", "HH:mm" or "HH:mm:ss".
struct StoredForm {
    bool isDate = false;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads the stored forms directly; any other text (a date carrying a time, blanks, a text that is
// no date) is left to the general parser, which reads these forms alike.
template <typename Text> std::optional<StoredForm> storedForm(const Text& text, qsizetype size) {
    auto at = [&](qsizetype i) { return unitOf(text[i]); };
    if (size == 10 && at(4) == u'-' && at(7) == u'-') {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        if (year < 1000 || month < 0 || day < 0)
            return std::nullopt;
        if (!QDate::isValid(year, month, day))
            return std::nullopt;
        StoredForm form;
        form.isDate = true;
        form.year = year;
        form.month = month;
        form.day = day;
        return form;
    }
    const bool withSeconds = size == 8 && at(5) == u':';
    if ((size == 5 || withSeconds) && at(2) == u':') {
        StoredForm form;
        form.hour = digitsAt(text, 0, 2);
        form.minute = digitsAt(text, 3, 2);
        form.second = withSeconds ? digitsAt(text, 6, 2) : 0;
        if (form.hour < 0 || form.hour > 23 || form.minute < 0 || form.minute > 59 ||
            form.second < 0 || form.second > 59)
            return std::nullopt;
        return form;
    }
    return std::nullopt;
}

bool appendStoredForm(QByteArray& out, const StoredForm& form, const Regional& regional) {
    if (form.isDate)
        return appendShortDate(out, form.year, form.month, form.day, regional.shortDate);
    appendTime(out, form.hour, form.minute, form.second);
    return true;
}

// Dates are stored as "yyyy-MM-dd", optionally followed by a time; times as "HH:mm", with their
// seconds ("HH:mm:ss") when they carry any (db::timeToStorage).
QString dateTimeText(const QVariant& v, const Regional& regional) {
    if (v.typeId() == QMetaType::QDate)
        return shortDateText(v.toDate(), regional.shortDate);
    if (v.typeId() == QMetaType::QTime)
        return timeText(v.toTime());
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? shortDateText(dt.date(), regional.shortDate)
                                        : shortDateText(dt.date(), regional.shortDate) +
                                              QLatin1Char(' ') + timeText(dt.time());
    }
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString();
        QByteArray bytes;
        if (const std::optional<StoredForm> form = storedForm(text, text.size());
            form && appendStoredForm(bytes, *form, regional))
            return QString::fromLatin1(bytes);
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
            return shortDateText(date, regional.shortDate) + QLatin1Char(' ') + timeText(time);
        return shortDateText(date, regional.shortDate);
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
    const win::NumberMarks marks = win::NumberMarks::regional();
    r.decimal = marks.decimal;
    r.thousand = marks.thousand;
    const QString shortDate = win::intlShortDate();
    if (!shortDate.isEmpty() && shortDate != QStringLiteral("&"))
        r.shortDate = shortDate;
    return r;
}

bool appendStoredDateTime(QByteArray& out, QByteArrayView stored, const Regional& regional) {
    const std::optional<StoredForm> form = storedForm(stored, stored.size());
    return form && appendStoredForm(out, *form, regional);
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
