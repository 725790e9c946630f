#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace veq::exporting {

// How a stored value turns into text in the files: the kind of its column.
enum class ValueKind {
    Integer, // plain decimal
    Number,  // plain decimal, the regional decimal separator when fractional
    Text,    // as stored (codes too)
    Date,    // the regional short date, and the time when the value carries one
    Time,    // the time of day alone, hh:mm:ss
    YesNo,   // "True" or "False"
};

// The regional settings the conversion follows, read once per run.
struct Regional {
    QChar decimal = QLatin1Char(',');
    QChar thousand = QLatin1Char('.');
    QString shortDate = QStringLiteral("dd/MM/yyyy");

    // The settings of the Windows settings file (WIN.INI stand-in); the number marks are the
    // one reader's (platform/win/NumberReader.h), a comma or a point as decimal mark.
    static Regional current();
};

// The standard conversion of a stored value of the given kind, without trimming; a NULL
// value gives a null QString.
QString standardText(const QVariant& stored, ValueKind kind, const Regional& regional);

// The value rule of every field: the standard conversion with leading and trailing blanks
// removed (blanks inside stay), and "Null" for a missing value.
QString fieldText(const QVariant& stored, ValueKind kind, const Regional& regional);

// Appends the standard conversion of a date or time held in its stored form ("yyyy-MM-dd",
// "HH:mm", "HH:mm:ss") as UTF-8 text, when the regional short date is made of plain numbers and
// signs; false, with nothing appended, for anything else.
bool appendStoredDateTime(QByteArray& out, QByteArrayView stored, const Regional& regional);

// Leading and trailing blanks (spaces only, as the old Trim) removed.
QString trimBlanks(const QString& text);

} // namespace veq::exporting
