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

TEST(SharedStateTest, ResetOfRememberedRowsKeepsTheStatementListRow) {
    resetState();
    SharedState& s = state();
    int* rows[] = {&s.LinhaDistrConsl,
                   &s.LinhaVurezTanqu,
                   &s.LinhaVurezTanquCompar,
                   &s.LinhaVurezTanquAereo,
                   &s.LinhaVurezTanquAereoCompar,
                   &s.LinhaBomba,
                   &s.LinhaBombaCompar,
                   &s.LinhaBombaAereo,
                   &s.LinhaBombaAereoCompar,
                   &s.LinhaHistrVazmnSubtr,
                   &s.LinhaHistrVazmnAereo,
                   &s.LinhaProtcCatdc,
                   &s.LinhaBaciaContn,
                   &s.LinhaBaciaContn2,
                   &s.LinhaMontrAmbnt,
                   &s.LinhaMontrAmbntAereo,
                   &s.LinhaMovmn,
                   &s.LinhaConsmAgua,
                   &s.LinhaEflntLiqdo,
                   &s.LinhaResdu,
                   &s.LinhaPrevnEmissAr,
                   &s.LinhaRuido,
                   &s.LinhaGasBatri,
                   &s.LinhaGasCompr,
                   &s.LinhaGasBomba,
                   &s.LinhaGasComprBatri,
                   &s.LinhaGasBombaBatri};
    for (int* row : rows)
        *row = 4;
    s.LinhaVEQ = 7;
    s.QuantComprIncluir = 3;
    s.resetRememberedRows();
    for (int* row : rows)
        EXPECT_EQ(*row, 0);
    EXPECT_EQ(s.QuantComprIncluir, 0);
    EXPECT_EQ(s.LinhaVEQ, 7);
}

} // namespace
