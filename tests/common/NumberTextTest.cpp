#include "common/NumberText.h"
#include "TestProgramFolder.h"
#include "platform/win/NumberReader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace veq::common;

namespace {

void writeWinIni(const veq::test::TestProgramFolder& folder, const char* intl) {
    QFile file(QDir(folder.windowsDir()).filePath(QStringLiteral("WIN.INI")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("[windows]\nload=\n\n[INTL]\n");
    file.write(intl);
}

struct NumberCase {
    const char* name;
    QVariant value;
    QString text;
};

template <size_t N> void checkAll(const NumberCase (&cases)[N]) {
    for (const NumberCase& c : cases)
        EXPECT_EQ(Formatar_Numero(c.value), c.text) << c.name;
}

TEST(NumberTextTest, BrazilianSeparators) {
    veq::test::TestProgramFolder folder;
    writeWinIni(folder, "sDecimal=,\nsThousand=.\n");
    const NumberCase cases[] = {
        {"double", 1234.5, QStringLiteral("1234.5")},
        {"negative double", -0.25, QStringLiteral("-0.25")},
        {"integer", 42, QStringLiteral("42")},
        {"long long", 1234567890123LL, QStringLiteral("1234567890123")},
        {"text", QStringLiteral("1.234,56"), QStringLiteral("1234.56")},
        {"two thousands separators", QStringLiteral("1.234.567,8"), QStringLiteral("1234567.8")},
        {"negative text", QStringLiteral(" -5,5 "), QStringLiteral("-5.5")},
        {"a sign alone", QStringLiteral("-"), QStringLiteral("-")},
        // A text that is no number as the operator types one stays as it is: it reads as no
        // number rather than as another ("4.5" is never 45, "1,2,3" never 1.2).
        {"two decimal marks", QStringLiteral("1,2,3"), QStringLiteral("1,2,3")},
        {"a point between no thousands", QStringLiteral("4.5"), QStringLiteral("4.5")},
        {"thousands alone", QStringLiteral("4.500"), QStringLiteral("4500")},
        {"empty text", QStringLiteral(""), QString()},
        {"empty value", QVariant(), QString()},
        {"null", QVariant::fromValue(nullptr), QString()},
        {"date", QDate(2024, 5, 1), QString()},
        {"yes/no", true, QString()},
    };
    checkAll(cases);
}

TEST(NumberTextTest, EnglishSeparators) {
    veq::test::TestProgramFolder folder;
    writeWinIni(folder, "sDecimal=.\nsThousand=,\n");
    const NumberCase cases[] = {
        {"text", QStringLiteral("1,234.56"), QStringLiteral("1234.56")},
        {"double", 1234.5, QStringLiteral("1234.5")},
    };
    checkAll(cases);
}

// One character for both separators: it is read as the decimal separator, and the other of comma
// and point separates thousands, so that a number keeps its value.
TEST(NumberTextTest, SameCharacterForBothSeparators) {
    veq::test::TestProgramFolder folder;
    struct Setting {
        const char* intl;
        std::vector<NumberCase> cases;
    };
    const Setting settings[] = {
        {"sDecimal=,\nsThousand=,\n",
         {{"double", 12.5, QStringLiteral("12.5")},
          {"text", QStringLiteral("12,5"), QStringLiteral("12.5")},
          {"thousands with the point", QStringLiteral("1.234,5"), QStringLiteral("1234.5")},
          {"two decimal marks: no number", QStringLiteral("1,234,5"), QStringLiteral("1,234,5")},
          {"integer", 125, QStringLiteral("125")}}},
        {"sDecimal=.\nsThousand=.\n",
         {{"double", 12.5, QStringLiteral("12.5")},
          {"text", QStringLiteral("12.5"), QStringLiteral("12.5")}}},
        {"", // both missing: the usual "," and "."
         {{"double", -0.25, QStringLiteral("-0.25")},
          {"text", QStringLiteral("1.212,5"), QStringLiteral("1212.5")}}},
    };
    for (const Setting& s : settings) {
        writeWinIni(folder, s.intl);
        for (const NumberCase& c : s.cases)
            EXPECT_EQ(Formatar_Numero(c.value), c.text) << s.intl << c.name;
    }
}

TEST(NumberTextTest, MissingOrEmptySettings) {
    veq::test::TestProgramFolder folder;
    {
        writeWinIni(folder, "sDecimal=,\n");
        const NumberCase cases[] = {
            {"missing thousands: the usual point", QStringLiteral("1.234,5"),
             QStringLiteral("1234.5")},
        };
        checkAll(cases);
    }
    {
        writeWinIni(folder, "sThousand=.\n");
        const NumberCase cases[] = {
            {"missing decimal: the usual comma", QStringLiteral("1.234,5"),
             QStringLiteral("1234.5")},
            // A number is written with the separator read, so it still comes out with ".".
            {"missing decimal, number", 1234.5, QStringLiteral("1234.5")},
        };
        checkAll(cases);
    }
    {
        writeWinIni(folder, "sDecimal=,\nsThousand=\n");
        const NumberCase cases[] = {
            {"empty thousands: the point", QStringLiteral(" 1.234,5 "), QStringLiteral("1234.5")},
            {"empty thousands: a blank is none", QStringLiteral("1 234,5"),
             QStringLiteral("1 234,5")},
        };
        checkAll(cases);
    }
}

// The one reader of what the operator types: a number as he meant it, or none (a point after a
// leading zero or before a group of other than three digits is a decimal typed with the wrong
// mark, never a thousands separator). A field too small for the number refuses it by its digits
// (platform/ui/ValueRules.h).
TEST(NumberTextTest, ReadsATypedNumberAsMeantOrNotAtAll) {
    veq::test::TestProgramFolder folder;
    writeWinIni(folder, "sDecimal=,\nsThousand=.\n");
    const struct {
        const char* typed;
        std::optional<double> value;
        std::optional<qlonglong> whole;
    } cases[] = {
        {"0.506", std::nullopt, std::nullopt},
        {"0.004", std::nullopt, std::nullopt},
        {"00.123", std::nullopt, std::nullopt},
        {"01.234", std::nullopt, std::nullopt},
        {"1.22", std::nullopt, std::nullopt},
        {"1.234", 1234, 1234},
        {"12.345", 12345, 12345},
        {"1.234,5", 1234.5, std::nullopt},
        {"007", 7, 7},
        {"0,506", 0.506, std::nullopt},
        {"1.234,00", 1234, 1234},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(typedValue(typed), c.value) << c.typed;
        EXPECT_EQ(typedWhole(typed), c.whole) << c.typed;
    }
    // Sent on to a file as a number only when it is one.
    EXPECT_EQ(Formatar_Numero(QStringLiteral("0.506")), QStringLiteral("0.506"));
    EXPECT_EQ(Formatar_Numero(QStringLiteral("12.345")), QStringLiteral("12345"));
}

TEST(NumberTextTest, NoWinIniUsesTheRegionalDefaults) {
    veq::test::TestProgramFolder folder;
    EXPECT_EQ(Formatar_Numero(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(Formatar_Numero(QStringLiteral("1.234,5")), QStringLiteral("1234.5"));
}

TEST(NumberTextTest, ReadsOneValueWithTheAmpersandDefault) {
    veq::test::TestProgramFolder folder;
    writeWinIni(folder, "sDecimal=,\n");
    EXPECT_EQ(Ler_Ini(QStringLiteral("INTL"), QStringLiteral("sDecimal")), QStringLiteral(","));
    EXPECT_EQ(Ler_Ini(QStringLiteral("INTL"), QStringLiteral("sThousand")), QStringLiteral("&"));
    EXPECT_EQ(Ler_Ini(QStringLiteral("Nowhere"), QStringLiteral("sDecimal")), QStringLiteral("&"));
}

// WIN.INI is read as Windows writes and reads it: in the Windows code page, blanks around a
// value and the quotes around it taken off.
TEST(NumberTextTest, ReadsWinIniInTheWindowsCodePageWithoutItsQuotes) {
    veq::test::TestProgramFolder folder;
    writeWinIni(folder, "sCountry=Brasil \xC9\r\n"
                        "sLongDate=\"dddd, d' de 'MMMM' de 'yyyy\"\r\n"
                        "sList=';'\r\n"
                        "sTime=\"\r\n"
                        "sThousand=\xA0\r\n"
                        "s1159= \" \" \r\n");
    const auto read = [](const char* key) {
        return Ler_Ini(QStringLiteral("INTL"), QString::fromLatin1(key));
    };
    EXPECT_EQ(read("sCountry"), QStringLiteral("Brasil É"));
    EXPECT_EQ(read("sLongDate"), QStringLiteral("dddd, d' de 'MMMM' de 'yyyy"));
    EXPECT_EQ(read("sList"), QStringLiteral(";"));
    EXPECT_EQ(read("sTime"), QStringLiteral("\"")); // a lone quote stays
    EXPECT_EQ(read("sThousand"), QString(QChar(0x00A0)));
    EXPECT_EQ(read("s1159"), QStringLiteral(" "));
}

// A mark the program cannot use falls back as an empty one does; a blank of any kind separates
// thousands as the plain blank.
TEST(NumberTextTest, UnusableMarksFallBackAndBlanksSeparateThousands) {
    struct Case {
        const char* intl;
        QChar decimal;
        QChar thousand;
    } cases[] = {
        {"sDecimal=\",\"\r\nsThousand=\".\"\r\n", u',', u'.'},
        {"sDecimal='.'\r\nsThousand=','\r\n", u'.', u','},
        {"sDecimal=\" \"\r\nsThousand=.\r\n", u',', u'.'},
        {"sDecimal=\xA0\r\nsThousand=.\r\n", u',', u'.'},
        {"sDecimal=5\r\nsThousand=.\r\n", u',', u'.'},
        {"sDecimal=.\r\nsThousand=.\r\n", u'.', u','},
        {"sDecimal=,\r\nsThousand=\xA0\r\n", u',', u' '},
        {"sDecimal=,\r\nsThousand=\" \"\r\n", u',', u' '},
        {"sDecimal=,\r\nsThousand=\"\"\r\n", u',', u'.'},
        {"sDecimal=,\r\nsThousand=7\r\n", u',', u'.'},
    };
    veq::test::TestProgramFolder folder;
    for (const Case& c : cases) {
        writeWinIni(folder, c.intl);
        const veq::win::NumberMarks marks = veq::win::NumberMarks::regional();
        EXPECT_EQ(marks.decimal, c.decimal) << c.intl;
        EXPECT_EQ(marks.thousand, c.thousand) << c.intl;
    }
}

} // namespace
