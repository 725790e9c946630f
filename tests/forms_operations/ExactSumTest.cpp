// Totals are summed as decimals: each stored number as the decimal it reads back as, the sum
// exact, rounded once at the column's decimals.

#include "forms/Quantities.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct SumCase {
    const char* name;
    std::vector<double> values;
    int decimals;
    const char* text;
    int integerDigits;
};

void PrintTo(const SumCase& c, std::ostream* os) {
    *os << c.name;
}

class ExactSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(ExactSum, IsTheDecimalSumRoundedOnce) {
    const SumCase& c = GetParam();
    const std::optional<veq::forms::DecimalSum> sum = veq::forms::exactSum(c.values, c.decimals);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->text.toStdString(), c.text);
    EXPECT_EQ(sum->integerDigits, c.integerDigits);
    EXPECT_EQ(sum->value, QString::fromLatin1(c.text).toDouble());
}

const SumCase kSums[] = {
    {"ConsumptionsOfThreeSources", {1500.55, 2300.15, 100.1}, 2, "3900.8", 4},
    {"TenthsThatDoublesMiss", {0.1, 0.2}, 2, "0.3", 0},
    // 1,005 is held as a double a little below it; as a decimal it rounds up.
    {"HalfRoundsAwayFromZero", {1.005}, 2, "1.01", 1},
    {"NegativeHalf", {-0.125}, 2, "-0.13", 0},
    {"CancellingToZero", {5, -5}, 2, "0", 0},
    {"PastEightDigits", {99999999.99, 0.01}, 2, "100000000", 9},
    {"HugeTermsCancelExactly", {1e20, -1e20, 0.5}, 2, "0.5", 0},
    {"WholeColumn", {2.5, 2.4}, 0, "5", 1},
};

INSTANTIATE_TEST_SUITE_P(Totals, ExactSum, ::testing::ValuesIn(kSums),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExactSumOfNothing, IsNothing) {
    EXPECT_FALSE(veq::forms::exactSum({}, 2));
}

} // namespace
