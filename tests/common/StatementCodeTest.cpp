#include "common/StatementKey.h"

#include <gtest/gtest.h>

namespace {

TEST(StatementCode, MunicipalityInThreeDigitsThenSequenceInFour) {
    struct Case {
        int nmuncp, nseqnc;
        const char* code;
    } const cases[] = {
        {100, 12, "1000012"},
        {5, 1, "0050001"},
        {185, 9999, "1859999"},
        {100, 10000, "10010000"}, // a longer sequence keeps every digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(veq::common::codigoVEQ(c.nmuncp, c.nseqnc), QString::fromLatin1(c.code))
            << c.nmuncp << "/" << c.nseqnc;
}

} // namespace
