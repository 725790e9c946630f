#include "register/EstablishmentRules.h"

#include <gtest/gtest.h>

using namespace veq::reg;

namespace {

// The regional rule of municipality 100: the first five digits of the postal code fall in the
// first range that holds them (lower bound excluded, upper included), whose agencies are the
// only ones accepted.
TEST(RegionalRule, RangesAndTheirAgencies) {
    struct Case {
        const char* cep;
        int nmuncp;
        int regional;
        bool refused;
    } cases[] = {
        {"32001-000", 100, 45, false}, {"32001-000", 100, 29, true},
        {"32000-000", 100, 29, false}, // lower bound excluded: in no range
        {"42000-000", 100, 45, false}, // upper bound included
        {"42001-000", 100, 29, false}, {"42001-000", 100, 45, true},
        {"96500-000", 100, 29, false}, {"55000-000", 100, 31, false},
        {"55000-000", 100, 33, true},  {"99999-999", 100, 45, false},
        {"98500-000", 100, 33, false}, {"97500-000", 100, 33, true},
        {"01310-100", 100, 39, false}, // in no range
        {"32001-000", 101, 29, false}, // the rule holds only for municipality 100
        {"_____-___", 100, 29, false}, // not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cep) + " " + std::to_string(c.regional));
        EXPECT_EQ(consistecep100(QLatin1String(c.cep), c.nmuncp, c.regional) ==
                      QStringLiteral("sim"),
                  c.refused);
    }
}

TEST(CnpjText, CutByPositionAndLeadingNumber) {
    EXPECT_EQ(cnpjCortado(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    EXPECT_EQ(numeroInicial(QStringLiteral("00.000.123/0001-91")), 0.0);
    EXPECT_GT(numeroInicial(QStringLiteral("00.001.123/0001-91")), 0.0);
    EXPECT_FALSE(somenteDigitos(QStringLiteral("1122233300018A")));
}

} // namespace
