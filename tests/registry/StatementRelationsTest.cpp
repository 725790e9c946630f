#include "core/StatementRelations.h"
#include "RegistryRows.h"
#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "platform/db/Database.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>

using namespace veq::core;
using veq::db::Database;
using veq::db::EngineError;
using veq::db::Param;

namespace {

constexpr int kNmuncp = 123;
constexpr int kNseqnc = 45;

// Two full sets of rows in one statement: set 1 numbers every item 1, set 2 numbers it 2, so
// that each row of set 1 names only items of set 1. A row's set is told by its dates.
QDate setDate(int set) {
    return QDate(2002, 3, set);
}

class StatementRelations : public ::testing::Test {
protected:
    void SetUp() override {
        db = folder.open();
        db->begin();
        for (int set : {1, 2}) {
            for (const Table* t : tablesInMergeOrder())
                insertSetRow(*t, set, QStringLiteral("T"));
            // A monitoring item on the pump as well as the one on the tank.
            insertSetRow(table(u"TB_POSTOMONTRAMBNT"), set, QStringLiteral("B"));
        }
        db->commit();
    }

    void insertSetRow(const Table& t, int set, const QString& equipmentKind) {
        try {
            veq::test::insertTableRow(*db, t, [&](const Column& c, int) -> Param {
                if (c.kind == ColumnKind::Date)
                    return setDate(set);
                if (c.name == QLatin1String("IEQUPM"))
                    return equipmentKind;
                return veq::test::roundTripValue(c, {kNmuncp, kNseqnc, set});
            });
        } catch (const EngineError&) {
            // Tables with one row per statement hold set 1 only.
        }
    }

    // Rows of each table per set.
    std::map<QString, int> rowsOfSet(int set) {
        std::map<QString, int> counts;
        for (const Table* t : tablesInMergeOrder()) {
            const QString dateColumn =
                t->hasInformationDate() ? QStringLiteral("AINFRM") : QString();
            if (dateColumn.isEmpty())
                continue;
            counts[t->name] =
                db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE AINFRM = ?").arg(t->name),
                           {setDate(set)})
                    .toInt();
        }
        return counts;
    }

    veq::test::TestProgramFolder folder;
    std::unique_ptr<Database> db;
};

struct DeletionCase {
    const char* name; // readable test name
    const char* itemTable;
    QVariantList itemKey;             // after the statement key
    std::map<QString, int> rowsGoing; // the item's own row included
};

void PrintTo(const DeletionCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryDeletableItem : public StatementRelations,
                           public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(EveryDeletableItem, TakesEveryRowNamingItAndLeavesItsNeighboursWhole) {
    const DeletionCase& c = GetParam();
    QVariantList key{kNmuncp, kNseqnc};
    key += c.itemKey;
    ASSERT_TRUE(rowsNamingAbsentItems(*db).isEmpty())
        << rowsNamingAbsentItems(*db).join('\n').toStdString();
    const auto set1Before = rowsOfSet(1);
    const auto set2Before = rowsOfSet(2);

    std::map<QString, int> announced;
    for (const DependantRows& r : rowsGoingWith(*db, QString::fromLatin1(c.itemTable), key))
        announced[r.table->name] = r.count;
    db->begin();
    const int deleted = deleteItem(*db, QString::fromLatin1(c.itemTable), key);
    db->commit();

    std::map<QString, int> gone;
    for (const auto& [name, before] : set1Before) {
        const int after = rowsOfSet(1).at(name);
        if (after != before)
            gone[name] = before - after;
    }
    EXPECT_EQ(gone, c.rowsGoing);
    auto expectedAnnounced = c.rowsGoing;
    expectedAnnounced.erase(QString::fromLatin1(c.itemTable));
    EXPECT_EQ(announced, expectedAnnounced);
    int total = 0;
    for (const auto& [name, n] : c.rowsGoing)
        total += n;
    EXPECT_EQ(deleted, total);
    EXPECT_EQ(rowsOfSet(2), set2Before) << "the item numbered 2 keeps every row";
    EXPECT_TRUE(rowsNamingAbsentItems(*db).isEmpty())
        << rowsNamingAbsentItems(*db).join('\n').toStdString();
}

const QString S = QStringLiteral("S");

INSTANTIATE_TEST_SUITE_P(
    Items, EveryDeletableItem,
    ::testing::Values(
        DeletionCase{"Tank",
                     "TB_POSTOTANQU",
                     {S, 1},
                     {{"TB_POSTOTANQU", 1},
                      {"TB_POSTOTANQUPROPR", 1},
                      {"TB_POSTOTANQUCOMPR", 1},
                      {"TB_POSTOBOMBATANQU", 1},
                      {"TB_POSTOVAZMN", 1},
                      {"TB_POSTOBACIARESRV", 1},
                      {"TB_POSTOMONTRAMBNT", 1}}},
        DeletionCase{"Compartment",
                     "TB_POSTOTANQUCOMPR",
                     {S, 1, 1},
                     {{"TB_POSTOTANQUCOMPR", 1}, {"TB_POSTOBOMBATANQU", 1}, {"TB_POSTOVAZMN", 1}}},
        DeletionCase{"Pump",
                     "TB_POSTOBOMBA",
                     {S, 1},
                     {{"TB_POSTOBOMBA", 1},
                      {"TB_POSTOBOMBAPROPR", 1},
                      {"TB_POSTOBOMBATANQU", 1},
                      {"TB_POSTOVAZMN", 1},
                      {"TB_POSTOMONTRAMBNT", 1}}},
        DeletionCase{
            "Basin", "TB_POSTOBACIA", {1}, {{"TB_POSTOBACIA", 1}, {"TB_POSTOBACIARESRV", 1}}},
        DeletionCase{"GasBattery",
                     "TB_POSTOGASBATRI",
                     {1},
                     {{"TB_POSTOGASBATRI", 1},
                      {"TB_POSTOGASBATRIPROPR", 1},
                      {"TB_POSTOGASBOMBABATRI", 1},
                      {"TB_POSTOGASCOMPRBATRI", 1},
                      {"TB_POSTOGASVAZMN", 1}}},
        DeletionCase{"GasDispenser",
                     "TB_POSTOGASBOMBA",
                     {1},
                     {{"TB_POSTOGASBOMBA", 1},
                      {"TB_POSTOGASBOMBAPROPR", 1},
                      {"TB_POSTOGASBOMBABATRI", 1},
                      {"TB_POSTOGASVAZMN", 1}}},
        DeletionCase{"GasCompressor",
                     "TB_POSTOGASCOMPR",
                     {1},
                     {{"TB_POSTOGASCOMPR", 1},
                      {"TB_POSTOGASCOMPRPROPR", 1},
                      {"TB_POSTOGASCOMPRBATRI", 1},
                      {"TB_POSTOGASVAZMN", 1}}}),
    [](const ::testing::TestParamInfo<DeletionCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(StatementRelations, TheIntegrityCheckNamesRowsWhoseItemIsAbsent) {
    // A leak of an unidentified tank names none; a monitoring item on an absent tank does.
    db->execute(
        QStringLiteral("INSERT INTO TB_POSTOVAZMN (NMUNCP, NSEQNC, AINFRM, ITANQU, AVAZMN, "
                       "ILOCAL, NTANQU, NCOMPR, NBOMBA) VALUES (?, ?, ?, 'S', ?, 'T', 0, 0, 0)"),
        {kNmuncp, kNseqnc, setDate(1), setDate(9)});
    EXPECT_TRUE(rowsNamingAbsentItems(*db).isEmpty());
    db->execute(QStringLiteral("INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                               "NMONTR, IEQUPM, NEQUPM) VALUES (?, ?, ?, 'S', 1, 'T', 99)"),
                {kNmuncp, kNseqnc, setDate(1)});
    const QStringList found = rowsNamingAbsentItems(*db, std::make_pair(kNmuncp, kNseqnc));
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains(QStringLiteral("TB_POSTOMONTRAMBNT"))) << found[0].toStdString();
    EXPECT_TRUE(found[0].contains(QStringLiteral("NEQUPM=99"))) << found[0].toStdString();
    EXPECT_TRUE(rowsNamingAbsentItems(*db, std::make_pair(kNmuncp, kNseqnc + 1)).isEmpty());
}

TEST_F(StatementRelations, TheQuestionNamesWhatGoesWithAnItemInWords) {
    const auto rows = rowsGoingWith(*db, u"TB_POSTOTANQUCOMPR", {kNmuncp, kNseqnc, S, 1, 1});
    EXPECT_EQ(describeDependants(rows),
              QString::fromUtf8("1 evento de vazamento, 1 ligação de bomba a compartimento"));
}

TEST(TableRelations, EveryReferenceNamesColumnsBothTablesHave) {
    ASSERT_FALSE(allReferences().empty());
    for (const Reference& r : allReferences()) {
        const Table& child = table(r.table);
        const Table& master = table(r.master);
        ASSERT_EQ(r.columns.size(), r.masterColumns.size());
        for (const QString& c : r.columns)
            EXPECT_GE(child.indexOf(c), 0) << r.table.toStdString() << " " << c.toStdString();
        for (const QString& c : r.masterColumns)
            EXPECT_GE(master.indexOf(c), 0) << r.master.toStdString() << " " << c.toStdString();
        EXPECT_NE(tableLabel(r.table).plural, r.table) << "the operator reads a word";
    }
    EXPECT_EQ(referencesTo(u"TB_POSTOBACIA").size(), 1u);
    EXPECT_EQ(referencesFrom(u"TB_POSTOMONTRAMBNT").size(), 3u); // EMPRS, a tank, a pump
}

} // namespace
