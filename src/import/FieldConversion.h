#pragma once

#include "platform/db/Param.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace veq::core {
struct Column;
}

namespace veq::import {

// How a field's value is shown in a message: cut after a few dozen characters, control
// characters by their code, so that a hostile value neither floods nor garbles the box.
QString shownValue(const QString& field);

// A line of a text file that cannot become a row: a field that is not what its column holds,
// a line that is no record of its section. The description says which and why, in the
// program's words.
class MalformedLine : public std::runtime_error {
public:
    explicit MalformedLine(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    const QString& description() const { return description_; }

private:
    QString description_;
};

// The regional settings that numbers and dates of a file are read with (WIN.INI's INTL section):
// files carry them in the exporting machine's regional form. The number marks are those of the
// one reader (platform/win/NumberReader.h): a lone comma or point in a file is its decimal mark.
struct RegionalSettings {
    QChar decimal = QLatin1Char(',');
    QChar thousand = QLatin1Char('.');
    QString shortDate = QStringLiteral("dd/MM/yyyy");

    static RegionalSettings current();
};

// How a missing value of a column is taken: the field "Null", as the export writes a missing
// value, or an empty field.
enum class EmptyField {
    Missing, // a missing value (NULL); an empty field of a text column is an empty text
    Refused, // dates and times the forms require: the row cannot be stored
};

// Per-column particulars of the import beyond the column's kind.
struct ColumnRule {
    EmptyField empty = EmptyField::Missing;
    bool flagWords = false;    // a whole number that the original program writes as True/False
    // Texts are checked against the column (width, no control characters). The carry-over
    // carries the old database's texts as they are and turns this off.
    bool checked = true;
};

// The rule of a column of a table.
ColumnRule columnRule(const QString& table, const QString& column);
// Every table and column that has a rule of its own.
std::vector<std::pair<QString, QString>> columnsWithRules();

// The value of one field for its column, as it is bound in the insert and the existence test.
// `field` is the text between two separators as it stands: "Null" is a missing value, an empty
// field of a text column an empty text (as the export writes them). Throws MalformedLine, naming
// the column and the value, when the field is no value of the column's kind, is wider than the
// column or holds a control character.
db::Param convertField(const core::Column& column, const QString& field, const ColumnRule& rule,
                       const RegionalSettings& regional);

// Dates, times and whole numbers as the files carry them (decimals: win::readFileNumber). Each
// returns an invalid value / false when the text is none.
QDate parseFileDate(const QString& text, const QString& shortDate);
QTime parseFileTime(const QString& text);
bool parseWholeNumber(const QString& text, long long* value);

} // namespace veq::import
