#include "RegistryRows.h"

#include "common/SuggestionText.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <limits>

namespace veq::test {

void insertTableRow(db::Database& db, const core::Table& table, const ColumnValue& valueOf) {
    QStringList marks;
    db::Params values;
    for (int i = 0; i < table.columnCount(); ++i) {
        marks << QStringLiteral("?");
        values.push_back(valueOf(table.columns[static_cast<std::size_t>(i)], i));
    }
    // Table and column names come from the registry, never from outside input.
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table.name, table.columnNames().join(QLatin1Char(',')),
                        marks.join(QLatin1Char(','))),
               values);
}

namespace {

// A text at the column's full width: the column's name, then letters of the code page, quotes and
// inner blanks over and over, never a blank at either end (the export trims those).
QString fullWidthText(const QString& name, int width) {
    static const QString kLetters =
        QString::fromUtf8(" Ação  ÉÍÓÚ €“x”‘y’–ªº üÑç 'um' \"dois\" 0123456789");
    QString text = name;
    while (text.size() < width)
        text += kLetters;
    text.truncate(width);
    if (text.endsWith(QLatin1Char(' ')))
        text[text.size() - 1] = QLatin1Char('z');
    return text;
}

// A decimal with every digit its column admits: 99999999.99 for eight and two.
double fullWidthDecimal(const core::Column& column) {
    const QString digits = QString(column.digits, QLatin1Char('9')) + QLatin1Char('.') +
                           QString(column.decimals, QLatin1Char('9'));
    return digits.toDouble();
}

} // namespace

db::Param limitValue(const core::Column& column, Limit limit, const RoundTripRow& row) {
    const QString name = column.name.toUpper();
    const bool lowest = limit == Limit::Lowest;
    if (name == QStringLiteral("NMUNCP") || name == QStringLiteral("NSEQNC") ||
        name == QStringLiteral("CCGC"))
        return roundTripValue(column, row);
    switch (column.kind) {
    case core::ColumnKind::Text:
        if (lowest)
            return QStringLiteral("A");
        if (column.length == 1)
            return QString::fromUtf8("Ç");
        return fullWidthText(name,
                             column.length > 0 ? column.length : common::kSuggestionMaxLength);
    case core::ColumnKind::Int32:
        return lowest ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    case core::ColumnKind::Int64:
        return lowest ? std::numeric_limits<long long>::min()
                      : std::numeric_limits<long long>::max();
    case core::ColumnKind::Decimal:
        // A column without a limit (the coordinates) holds any double: one that takes 17 digits.
        if (column.digits == 0)
            return lowest ? -123456789.12345678 : 0.1 + 0.2;
        return lowest ? -fullWidthDecimal(column) : fullWidthDecimal(column);
    case core::ColumnKind::Date:
        return lowest ? QDate(1, 1, 1) : QDate(9999, 12, 31);
    case core::ColumnKind::Time:
        return lowest ? QTime(0, 0, 1) : QTime(23, 59, 59);
    case core::ColumnKind::YesNo:
        return db::Param::yesNo(!lowest);
    }
    return {};
}

db::Param roundTripValue(const core::Column& column, const RoundTripRow& row) {
    const QString name = column.name.toUpper();
    if (name == QStringLiteral("NMUNCP"))
        return row.nmuncp;
    if (name == QStringLiteral("NSEQNC"))
        return row.nseqnc;
    switch (column.kind) {
    case core::ColumnKind::Text:
        if (column.length == 1)
            return QStringLiteral("S");
        if (column.length > 0 && column.length < 10)
            return QStringLiteral("AB");
        // No wider than the column: the import refuses a text its column cannot hold.
        return (QString::fromUtf8("Ação ") + name.toLower())
            .left(column.length > 0 ? column.length : -1)
            .trimmed();
    case core::ColumnKind::Int32:
        return row.whole;
    case core::ColumnKind::Int64:
        return 11222333000181LL; // a CNPJ with right check digits
    case core::ColumnKind::Decimal:
        return 1234.5;
    case core::ColumnKind::Date:
        return QDate(2002, 3, 5);
    case core::ColumnKind::Time:
        return QTime(7, 30);
    case core::ColumnKind::YesNo:
        return db::Param::yesNo(true);
    }
    return {};
}

} // namespace veq::test
