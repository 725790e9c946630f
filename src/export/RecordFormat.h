#pragma once

#include "export/ValueText.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

namespace veq::db {
class Cursor;
}

namespace veq::exporting {

// The byte between two fields and the byte that ends a record.
inline constexpr char kSeparator = '\xAC';
inline constexpr char kRecordEnd = '\r';

// How one field departs from the value rule.
enum class FieldRule {
    Plain,          // the value rule
    DecimalPoint,   // "." decimals whatever the settings and the sign, empty when missing; a
                    // number column holding text goes through Formatar_Numero
    KeepSingleBlank // a value of exactly one blank stays one blank
};

struct FieldFormat {
    QString column; // matched without regard to letter case
    ValueKind kind = ValueKind::Text;
    FieldRule rule = FieldRule::Plain;
};

// The record of one table in its per-table file.
struct RecordFormat {
    QString table;
    std::vector<FieldFormat> fields; // in file order
    bool separatorAfterLast = false; // one 0xAC after the last field too
    bool lineEndAfterRecord = false; // CR LF after the record's own CR
    bool advancesProgress = true;    // the table's step moves the progress bar
};

// A text that the file format cannot carry: the separator byte, a line break, or a character
// outside the code page (whole, one beyond the first 65,536 as its two halves). Names the table
// and the field for the user.
class FieldRefused : public std::runtime_error {
public:
    enum class Reason { Separator, LineBreak, NotInCodePage };
    FieldRefused(QString table, QString column, Reason reason, QString character);

    const QString& table() const { return table_; }
    const QString& column() const { return column_; }
    Reason reason() const { return reason_; }
    // The message the user is shown.
    QString message() const;

private:
    QString table_;
    QString column_;
    Reason reason_;
    QString character_;
};

// Gives the stored value of a column of the current row (by name, without regard to case).
using ColumnReader = std::function<QVariant(const QString& column)>;
// Turns a trimmed number text (a number column holding text) into "." decimals without
// thousands separators.
using DecimalPointFormatter = std::function<QString(const QString& text)>;

// Gives the stored value of the record's field at `field`, its place in file order.
using FieldReader = std::function<QVariant(size_t field)>;

// Appends the bytes of one record (terminator included) to `out`. Raises FieldRefused for a text
// the format cannot carry, leaving part of the record in `out`.
void appendRecord(QByteArray& out, const RecordFormat& format, const FieldReader& read,
                  const Regional& regional, const DecimalPointFormatter& decimalPoint);

// The same for the current row of a cursor, whose column places[i] holds the record's field i.
// The values go into the file from the engine's own form, without a conversion on the way.
void appendRecord(QByteArray& out, const RecordFormat& format, const db::Cursor& row,
                  const std::vector<int>& places, const Regional& regional,
                  const DecimalPointFormatter& decimalPoint);

// The bytes of one record (terminator included). Raises FieldRefused for a text the format
// cannot carry.
QByteArray formatRecord(const RecordFormat& format, const ColumnReader& read,
                        const Regional& regional, const DecimalPointFormatter& decimalPoint);

} // namespace veq::exporting
