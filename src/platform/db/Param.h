#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <vector>

namespace veq::db {

// A typed value bound to a `?` of a statement. Text never reaches SQL by concatenation.
// Storage: dates as ISO "yyyy-MM-dd", times as "HH:mm" ("HH:mm:ss" when they carry seconds),
// yes/no as -1/0; an invalid (empty)
// date or time and a null optional become NULL.
class Param {
public:
    enum class Kind { Null, Text, Integer, Decimal };

    Param() = default; // NULL
    Param(std::nullopt_t) {}
    Param(const QString& text) : kind_(Kind::Text), text_(text) {}
    Param(const char* text) : kind_(Kind::Text), text_(QString::fromUtf8(text)) {}
    Param(int value) : kind_(Kind::Integer), integer_(value) {}
    Param(long value) : kind_(Kind::Integer), integer_(value) {}
    Param(long long value) : kind_(Kind::Integer), integer_(value) {}
    Param(double value) : kind_(Kind::Decimal), decimal_(value) {}
    Param(bool) = delete; // use yesNo(): the stored form (-1/0) must be chosen on purpose
    Param(const QDate& date);
    Param(const QTime& time);
    template <typename T> Param(const std::optional<T>& value) {
        if (value)
            *this = Param(*value);
    }

    static Param yesNo(bool value) { return Param(value ? -1 : 0); }
    // Empty text becomes NULL: used for optional text columns.
    static Param textOrNull(const QString& text) { return text.isEmpty() ? Param() : Param(text); }
    // A QVariant as read from a recordset, written back unchanged.
    static Param fromVariant(const QVariant& value);

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }
    long long integer() const { return integer_; }
    double decimal() const { return decimal_; }

private:
    Kind kind_ = Kind::Null;
    QString text_;
    long long integer_ = 0;
    double decimal_ = 0;
};

using Params = std::vector<Param>;

// Storage forms shared by writers and readers.
QString dateToStorage(const QDate& date);
QString timeToStorage(const QTime& time);
QDate dateFromStorage(const QString& text);
QTime timeFromStorage(const QString& text);

} // namespace veq::db
