#include "common/StatementKey.h"

#include <gtest/gtest.h>

namespace veq::common {
namespace {

TEST(StatementCode, MunicipalityInThreeDigitsThenSequenceInFour) {
    struct Case {
        int nmuncp, nseqnc;
        const char* code;
    } const cases[] = {
        {100, 12, "1000012"},
        {5, 1, "0050001"},
        {12, 5, "0120005"},
        {185, 9999, "1859999"},
        {100, 10000, "10010000"}, // a longer sequence keeps every digit
        {1234, 7, "12340007"},    // and so does a longer municipality
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codigoVEQ(c.nmuncp, c.nseqnc), QString::fromLatin1(c.code))
            << c.nmuncp << "/" << c.nseqnc;
        EXPECT_EQ(codigoVEQ(StatementKey{c.nmuncp, c.nseqnc}), QString::fromLatin1(c.code));
    }
}

TEST(Situacao, OnlyTheFiveStoredCodesAreAStatus) {
    EXPECT_EQ(situacaoOf(QStringLiteral("0")), Situacao::EmManutencao);
    EXPECT_EQ(situacaoOf(QStringLiteral("1")), Situacao::Ok);
    EXPECT_EQ(situacaoOf(QStringLiteral("2")), Situacao::Exportado);
    EXPECT_EQ(situacaoOf(QStringLiteral("3")), Situacao::Enviado);
    EXPECT_EQ(situacaoOf(QStringLiteral("4")), Situacao::Reenviado);
    for (const char* other : {"", "5", "-1", "01", " 1", "1.0", "X"})
        EXPECT_FALSE(situacaoOf(QString::fromLatin1(other)).has_value()) << other;
}

} // namespace
} // namespace veq::common
