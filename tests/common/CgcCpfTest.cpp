#include "common/CgcCpf.h"

#include <gtest/gtest.h>

using veq::common::Consistir_CGCCPF;

namespace {

TEST(CgcCpfTest, CheckDigits) {
    struct {
        const char* text;
        bool valid;
    } const cases[] = {
        {"12345678000195", true},
        {"12345678000194", false}, // second check digit wrong
        {"12345678000185", false}, // first check digit wrong
        {"00000000000000", true},
        {"11111111111", true}, // a repeated digit is not refused for its own sake
        {"11144477735", true},
        {"11144477734", false},
        {"11144477725", false},
        {"", true}, // a CPF of zeros
        {"12.345.678/0001-95", false},
        {"111.444.777-35", false}, // 14 characters: read as a CNPJ
        {"00000000191", true},
        {"0000000191", true}, // leading zeros dropped
        {"000000191", true},
        {"000000192", false},
        {"123456000149", true}, // 12 digits: a CNPJ with its leading zeros dropped
        {"0123456000149", true},
        {"123456000148", false},
        {"1234567800019500", false}, // longer than a CNPJ
    };
    for (const auto& c : cases)
        EXPECT_EQ(Consistir_CGCCPF(QString::fromLatin1(c.text)), c.valid) << c.text;
}

} // namespace
