#include "HeldFixture.h"

#include "core/StatementRelations.h"
#include "core/TableRegistry.h"
#include "forms/MaintenanceForm.h"
#include "platform/db/Param.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>

namespace veq::test {

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OpenedRowSave);

TEST_P(OpenedRowSave, ChangesTheRowOpenedAndNoOther) {
    const OpenedRowCase& c = std::get<0>(GetParam());
    const bool firstThere = std::get<1>(GetParam());
    const QString table = QString::fromLatin1(c.table);
    const QString lastKey = QString::fromLatin1(c.lastKey);
    c.store(*this);
    const db::Recordset first =
        db().query(QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(table),
                   {kMuncp, kSeqnc});
    ASSERT_EQ(first.recordCount(), 1);
    const QVariant firstKey = first.field(lastKey).value();
    ASSERT_NE(firstKey, c.second);
    ASSERT_EQ(core::table(table).primaryKey.constLast(), lastKey);

    // The second row: the first's copy but for the last column of its key, with copies of the
    // rows that name the first (its owner, its compartments).
    const auto copyRows = [&](const QString& from, const QStringList& columns,
                              const QStringList& firstColumns) {
        QStringList terms;
        db::Params values;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            terms << columns[i] + QStringLiteral(" = ?");
            values.push_back(db::Param::fromVariant(first.field(firstColumns[i]).value()));
        }
        db().execute(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM %1 WHERE %2")
                         .arg(from, terms.join(QStringLiteral(" AND "))),
                     values);
        db().execute(QStringLiteral("UPDATE temp.copied SET %1 = ?").arg(columns.constLast()),
                     {db::Param::fromVariant(c.second)});
        db().execute(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.copied").arg(from));
        db().execute(QStringLiteral("DROP TABLE temp.copied"));
    };
    const QStringList key = core::table(table).primaryKey;
    copyRows(table, key, key);
    for (const core::Reference* ref : core::referencesTo(table))
        if (ref->masterColumns.constLast().compare(lastKey, Qt::CaseInsensitive) == 0)
            copyRows(ref->table, ref->columns, ref->masterColumns);
    if (!firstThere) {
        // Gone with whatever names it, as Excluir leaves it.
        QVariantList firstItem;
        for (const QString& column : key)
            firstItem << first.field(column).value();
        ASSERT_GT(core::deleteItem(db(), table, firstItem), 0);
    }

    // A row by its whole key: the first's but for the last column.
    QStringList terms;
    db::Params keyValues;
    for (const QString& column : core::table(table).primaryKey) {
        terms << column + QStringLiteral(" = ?");
        if (column.compare(lastKey, Qt::CaseInsensitive) != 0)
            keyValues.push_back(db::Param::fromVariant(first.field(column).value()));
    }
    const QString byKey =
        QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, terms.join(QStringLiteral(" AND ")));
    const auto rowOf = [&](const QVariant& value) {
        db::Params params = keyValues;
        params.push_back(db::Param::fromVariant(value));
        return read(byKey, params);
    };
    const StoredRows firstRow = rowOf(firstKey);
    const StoredRows secondRow = rowOf(c.second);
    ASSERT_EQ(secondRow.values.size(), 1u);

    // The operator clicks the second row (the only one without the first), then opens it.
    clickGrid(c.list(*this), firstThere ? 2 : 1);
    const HeldScene scene = c.open(*this);
    ASSERT_TRUE(scene.ok);
    const forms::MaintenanceForm* form = nullptr;
    for (const QWidget* w = scene.ok; w && !form; w = w->parentWidget())
        form = dynamic_cast<const forms::MaintenanceForm*>(w);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->isLoaded());
    // The list opened the second row.
    ASSERT_EQ(form->chave.value(form->chave.size() - 1).toString(), c.second.toString());
    changeOther(scene);
    saveScene(scene, Press::Mouse);

    EXPECT_TRUE(expectKeptBut(secondRow, rowOf(c.second), QString::fromLatin1(c.changedColumn)))
        << "the opened row did not take the change";
    // The first row, when there, is left byte for byte.
    expectKeptBut(firstRow, rowOf(firstKey), QString());
}

} // namespace veq::test
