// The statements the tests and the fuzz seeds share hold only what their columns can: exported,
// they import back whole.
#include "FullStatement.h"
#include "StatementFixture.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "export/Merger.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

using namespace veq;
using veq::test::StatementFixture;

namespace {

QString rowsOf(const core::Table& table) {
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
        .arg(table.name);
}

TEST(SharedStatements, TheStatementWithARowInEveryTableImportsBackWhole) {
    StatementFixture f;
    f.insertEveryTable(100, 1);
    const exporting::ExportOutcome exported = exporting::exportStatement({100, 1}, f.folder());
    ASSERT_TRUE(exported.ok()) << exported.message.toStdString();

    const import::FileOutcome back =
        f.importSubmission(exporting::mergeSubmission(exported.run), 200, 1);
    ASSERT_TRUE(back.imported) << back.message.toStdString();
    EXPECT_TRUE(back.leftOut.empty());
    EXPECT_EQ(back.rowsInserted, static_cast<int>(core::tablesInMergeOrder().size()));
    for (const core::Table* table : core::tablesInMergeOrder()) {
        EXPECT_EQ(f.db().scalar(rowsOf(*table), {200, 1}).toInt(), 1) << table->name.toStdString();
        // Every text comes back as it was stored, less the blanks the export trims; every other
        // value as it was, of the same type, but the key and the distributor's number, which the
        // first statement holds.
        for (const core::Column& column : table->columns) {
            if (column.name.compare(QStringLiteral("NSEQNC"), Qt::CaseInsensitive) == 0 ||
                column.name.compare(QStringLiteral("NMUNCP"), Qt::CaseInsensitive) == 0 ||
                table->uniqueColumns.contains(column.name, Qt::CaseInsensitive))
                continue;
            const QString select =
                QStringLiteral("SELECT %1 FROM %2 WHERE NMUNCP = ? AND NSEQNC = ?")
                    .arg(column.name, table->name);
            const QVariant back = f.db().scalar(select, {200, 1});
            const QVariant held = f.db().scalar(select, {100, 1});
            if (column.isText())
                EXPECT_EQ(back.toString(), held.toString().trimmed())
                    << table->name.toStdString() << "." << column.name.toStdString();
            else
                EXPECT_EQ(back, held)
                    << table->name.toStdString() << "." << column.name.toStdString();
        }
    }
}

TEST(SharedStatements, EveryTextOfTheFullStatementFitsItsColumn) {
    StatementFixture f;
    f.insertStatement(300, 1);
    test::fillEverySection({&f.db(), 300, 1});
    for (const core::Table* table : core::tablesInMergeOrder())
        for (const core::Column& column : table->columns) {
            if (!column.isText() || column.length == 0)
                continue;
            const QVariant widest =
                f.db().scalar(QStringLiteral("SELECT MAX(LENGTH(%1)) FROM %2 WHERE NMUNCP = 300")
                                  .arg(column.name, table->name));
            EXPECT_LE(widest.toInt(), column.length)
                << table->name.toStdString() << "." << column.name.toStdString();
        }
}

} // namespace
