#include "register/StatementDeletion.h"
#include "RegisterFixture.h"
#include "RegistryRows.h"
#include "core/TableRegistry.h"

using namespace veq;

namespace {

// One row of a statement in every one of its tables: every whole-number column 1, every text
// "S", so that the rows of the child tables find their master rows.
class StatementDeletionTest : public test::RegisterFixture {
protected:
    void fillStatement(int nmuncp, int nseqnc) {
        for (const core::Table* t : core::tablesInMergeOrder()) {
            test::insertTableRow(db(), *t, [&](const core::Column& c, int) -> db::Param {
                if (c.name == QStringLiteral("NMUNCP"))
                    return nmuncp;
                if (c.name == QStringLiteral("NSEQNC"))
                    return nseqnc;
                if (t->uniqueColumns.contains(c.name))
                    return nmuncp * 100000 + nseqnc;
                if (c.kind == core::ColumnKind::Text)
                    return QStringLiteral("S");
                if (c.kind == core::ColumnKind::Date)
                    return QDate(2002, 3, 5);
                if (c.kind == core::ColumnKind::Time)
                    return QTime(8, 0);
                if (c.kind == core::ColumnKind::YesNo)
                    return db::Param::yesNo(true);
                return 1;
            });
        }
    }
    // Rows of the statement in each of the 41 tables.
    std::vector<int> rowsOf(int nmuncp, int nseqnc) {
        std::vector<int> counts;
        for (const core::Table* t : core::tablesInDeletionOrder())
            counts.push_back(
                count(QStringLiteral("SELECT count(*) FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
                          .arg(t->name),
                      {nmuncp, nseqnc}));
        return counts;
    }
    const std::vector<int> one = std::vector<int>(41, 1);
    const std::vector<int> none = std::vector<int>(41, 0);
};

TEST_F(StatementDeletionTest, DeletesEveryRowOfTheStatementAndNothingElse) {
    ASSERT_EQ(core::tablesInDeletionOrder().size(), 41u);
    fillStatement(100, 1);
    fillStatement(100, 2);
    fillStatement(101, 1); // the same sequence in another municipality
    EXPECT_EQ(rowsOf(100, 1), one);
    EXPECT_TRUE(reg::excluirDeclaracao(db(), {100, 1}));
    EXPECT_EQ(rowsOf(100, 1), none);
    EXPECT_EQ(rowsOf(100, 2), one);
    EXPECT_EQ(rowsOf(101, 1), one);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(StatementDeletionTest, NewStatementWithOnlyItsTwoRowsIsDeleted) {
    insertStatement(100, 7, QStringLiteral("NOVO"));
    EXPECT_TRUE(reg::excluirDeclaracao(db(), {100, 7}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TB_VUREZ")), 0);
}

// A row that cannot be deleted in the middle of the order fails the whole deletion: the rows of
// the tables before it come back, whatever the operator answers.
TEST_F(StatementDeletionTest, FailureInTheMiddleLeavesAllTablesUnchanged) {
    fillStatement(100, 1);
    fillStatement(100, 2);
    db().execute(QStringLiteral("CREATE TRIGGER falha BEFORE DELETE ON TB_POSTOGASBATRI "
                                "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
    // The trigger's own text is never shown.
    dialogs->expectMessageContaining(
        QStringLiteral("Não foi possível excluir o registro.\r\nO banco de dados recusou a "
                       "exclusão do registro de "),
        ui::Ok, ui::OkOnly + ui::Exclamation, QStringLiteral("VEQ"));
    EXPECT_FALSE(reg::excluirDeclaracao(db(), {100, 1}));
    EXPECT_EQ(rowsOf(100, 1), one);
    EXPECT_EQ(rowsOf(100, 2), one);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(common::state().ErroGravacao);
}

} // namespace
