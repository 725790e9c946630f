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

} // namespace veq::test
