#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace veq::common {

// One value of the regional settings file (section, key), "&" when the section or key is
// missing, at most 2047 characters.
QString Ler_Ini(const QString& section, const QString& key);

// A number as text with "." as the decimal separator and no thousands separator, whatever the
// regional settings say. A text is read as the operator types a number under the regional marks
// (platform/win/NumberReader.h), a minus sign before it kept; a text that is no number so read is
// given back trimmed, as it is. Null, empty, dates, yes/no and other kinds give an empty text.
QString Formatar_Numero(const QVariant& value);
// The same with the marks given, for a run that has read them once.
QString Formatar_Numero(const QVariant& value, QChar decimal, QChar thousand);

// A number as the operator types it (the one reader, platform/win/NumberReader.h, with the
// regional marks; blanks around allowed); nothing when the text is empty or no such number.
std::optional<double> typedValue(const QString& text);
// A whole number as the operator types it (the same reader: "1.234" is 1234); nothing when the
// text is empty, no such number, or a number with a fraction.
std::optional<qlonglong> typedWhole(const QString& text);

} // namespace veq::common
