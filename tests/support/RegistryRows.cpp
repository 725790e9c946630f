#include "RegistryRows.h"

#include "platform/db/Database.h"

#include <QStringList>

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
