#include "ParamNames.h"
#include "platform/win/Cp1252.h"

#include <gtest/gtest.h>

using namespace veq::win;

namespace {

struct ByteCase {
    const char* what;
    unsigned char byte;
    char16_t character;
    bool written; // a field may hold the character, and it is written back as the same byte
};

class Cp1252Byte : public ::testing::TestWithParam<ByteCase> {};

TEST_P(Cp1252Byte, ReadsAsItsCharacterAndIsWrittenBackOrRefused) {
    const ByteCase& c = GetParam();
    const QString text = cp1252::decode(QByteArray(1, static_cast<char>(c.byte)));
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text.at(0), QChar(c.character));
    const std::optional<char> back = cp1252::encodeChar(c.character);
    ASSERT_EQ(back.has_value(), c.written);
    if (c.written) {
        EXPECT_EQ(static_cast<unsigned char>(*back), c.byte);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp1252Byte,
    ::testing::Values(ByteCase{"a letter", 0x41, u'A', true},
                      ByteCase{"the field separator", 0xAC, 0x00AC, true},
                      ByteCase{"an accented letter", 0xE9, 0x00E9, true},
                      ByteCase{"the euro sign", 0x80, 0x20AC, true},
                      ByteCase{"the last of the high controls", 0x9F, 0x0178, true},
                      // The five bytes the code page leaves undefined keep their number, so a
                      // file's refusal can name the byte; no field holds a control.
                      ByteCase{"undefined 81", 0x81, 0x0081, false},
                      ByteCase{"undefined 8D", 0x8D, 0x008D, false},
                      ByteCase{"undefined 8F", 0x8F, 0x008F, false},
                      ByteCase{"undefined 90", 0x90, 0x0090, false},
                      ByteCase{"undefined 9D", 0x9D, 0x009D, false}),
    veq::test::byWhat);

TEST(Cp1252, EveryByteReadsAsOneCharacterAndEveryDefinedOneRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const auto back = cp1252::encode(text.mid(b, 1));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, all.mid(b, 1)) << b;
    }
}

TEST(Cp1252, NamesTheFirstCharacterItCannotHold) {
    qsizetype bad = -1;
    EXPECT_FALSE(cp1252::encode(QStringLiteral("Ação 中 €"), &bad).has_value());
    EXPECT_EQ(bad, 5);
    EXPECT_FALSE(cp1252::encode(QStringLiteral("A 😀"), &bad).has_value());
    EXPECT_EQ(bad, 2);
}

} // namespace
