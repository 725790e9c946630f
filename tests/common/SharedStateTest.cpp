#include "common/SharedState.h"

#include <gtest/gtest.h>

#include <vector>

using namespace veq::common;

namespace {

TEST(SharedStateTest, PurposeIsEmptyUntilSetAndReadsAsZero) {
    resetState();
    EXPECT_TRUE(state().Objetivo.isEmpty());
    EXPECT_EQ(int(state().Objetivo), 0);
    EXPECT_TRUE(state().Objetivo < 2);
    state().Objetivo = 3;
    EXPECT_FALSE(state().Objetivo.isEmpty());
    EXPECT_EQ(int(state().Objetivo), 3);
    resetState();
    EXPECT_TRUE(state().Objetivo.isEmpty());
}

TEST(SharedStateTest, ResetOfRememberedRowsKeepsTheStatementListRow) {
    resetState();
    SharedState& s = state();
    std::vector<ListGrid> grids;
    for (int step = int(ChainStep::RespnContt); step <= int(ChainStep::Entrg); ++step)
        for (ListGrid::Which which : {ListGrid::First, ListGrid::Second})
            grids.emplace_back(ChainStep(step), which);
    for (const ListGrid& grid : grids)
        s.Linhas[grid] = 4;
    s.Linhas[ChainStep::StatementList] = 7;
    s.QuantComprIncluir = 3;
    s.resetRememberedRows();
    for (const ListGrid& grid : grids)
        EXPECT_EQ(s.Linhas[grid], 0) << int(grid.step) << " " << grid.grid;
    EXPECT_EQ(s.QuantComprIncluir, 0);
    EXPECT_EQ(s.Linhas[ChainStep::StatementList], 7);
}

} // namespace
