#pragma once

// The one reader of numbers, for what the operator types and for what a file holds, and the one
// place the regional number marks are read (WIN.INI's sDecimal and sThousand).
//
// Typed, a thousands separator stands only between groups of three digits, the first of one to
// three digits that does not begin with a zero ("4.500" is 4500); anywhere else ("4.5", "45.",
// ".5", "1.23.4", "0.506", "00.123") it makes no number, so that a decimal typed with the wrong
// mark is never taken as a larger number. In a file the program never writes a
// thousands separator, so a lone comma or point can only be the decimal mark ("1234.5" is
// 1234,5 whatever the settings); a text with both is read by the regional marks.

#include <QChar>
#include <QString>
#include <optional>

namespace veq::win {

// The marks numbers are written and read with. The decimal mark is always a comma or a point,
// so that a file the program writes can be read back on any machine.
struct NumberMarks {
    QChar decimal = QLatin1Char(',');
    QChar thousand = QLatin1Char('.');

    // The marks the settings give: sDecimal's first character when it is a comma or a point,
    // else (empty, a blank, a digit, anything else) the comma; sThousand's first character when it
    // is there, no digit or sign and not the decimal mark, else the other of comma and point; a
    // blank of any kind (the non-breaking space) is the plain blank.
    static NumberMarks from(const QString& sDecimal, const QString& sThousand);
    // Those of WIN.INI (its usual "," and "." where it lacks them).
    static NumberMarks regional();
};

// What keeps a text from being a number.
enum class NumberFault {
    None,
    Empty,
    // A thousands group not yet whole at the end ("4.5", "4."): more digits may make it one.
    Unfinished,
    NotANumber,         // a character that is no digit nor mark
    MisplacedThousands, // a thousands separator elsewhere than between groups of three
    SecondDecimalMark,
};

// A number as the operator types it: digits, thousands separators between groups of three, at
// most one decimal mark and its decimals; no sign.
struct TypedNumber {
    NumberFault fault = NumberFault::None;
    QString integerDigits; // the digits before the decimal mark, without separators
    QString decimals;      // the digits after it
    bool decimalMark = false;
    bool thousands = false; // whether thousands separators were typed
    // The character at fault (NotANumber, MisplacedThousands, SecondDecimalMark).
    qsizetype faultAt = -1;

    bool ok() const { return fault == NumberFault::None; }
    // The number without separators, its decimal mark a point ("1234.5"); empty unless ok().
    QString plain() const;
    // The same with `decimal` as its decimal mark, as a field shows it.
    QString plain(QChar decimal) const;
};

TypedNumber readTyped(const QString& text, const NumberMarks& marks);

// What keeps a file's text from being a number the program holds.
enum class FileNumberFault {
    None,
    NotANumber,
    // A number with more significant digits than a double keeps: it would be held as another
    // number (999999999999999.99 as 1000000000000000). Up to 15 are always kept.
    NotHeldExactly,
};

// A number read from a file.
struct FileNumber {
    FileNumberFault fault = FileNumberFault::NotANumber;
    // The number read; for NotHeldExactly, the other number it would be held as.
    double value = 0;

    bool ok() const { return fault == FileNumberFault::None; }
};

// A number from a file: blanks around and a sign allowed; a lone comma or point (once) is its
// decimal mark; a text with both has the regional decimal mark as its decimal mark and the other
// between groups of three digits. Any other text is no number, and a number that would be held
// as another is refused too.
FileNumber readFileNumber(const QString& text, const NumberMarks& marks);

// The shortest text that reads back as `value`, its decimal mark a point, never an exponent:
// how the files carry a decimal, so that none is rounded on its way.
QString exactText(double value);

} // namespace veq::win
