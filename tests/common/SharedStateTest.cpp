#include "common/SharedState.h"

#include <gtest/gtest.h>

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

} // namespace
