#include "ParamNames.h"
#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "import/FieldConversion.h"

#include <QDir>
#include <QFile>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>

using namespace veq;
using namespace veq::import;
using core::ColumnKind;

namespace {

struct ConversionCase {
    const char* what;
    ColumnKind kind;
    ColumnRule rule;
    QString field;
    db::Param::Kind expectedKind;
    QString expected; // text of the bound value, or its number as text
};
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.what;
}

QString valueText(const db::Param& p) {
    switch (p.kind()) {
    case db::Param::Kind::Null:
        return QStringLiteral("<null>");
    case db::Param::Kind::Text:
        return p.text();
    case db::Param::Kind::Integer:
        return QString::number(p.integer());
    case db::Param::Kind::Decimal:
        return QString::number(p.decimal(), 'g', 15);
    }
    return {};
}

class ConversionCases : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionCases, BindsTheValueOfTheColumnKind) {
    const ConversionCase& c = GetParam();
    core::Column column{QStringLiteral("X"), c.kind, 0};
    const db::Param value = convertField(column, c.field, c.rule, RegionalSettings{});
    EXPECT_EQ(value.kind(), c.expectedKind) << c.what;
    EXPECT_EQ(valueText(value), c.expected) << c.what;
}

const ColumnRule plain{};
const ColumnRule flagWords{EmptyField::Missing, true};
using K = db::Param::Kind;

INSTANTIATE_TEST_SUITE_P(
    Fields, ConversionCases,
    ::testing::Values(
        ConversionCase{"text", ColumnKind::Text, plain, QString::fromUtf8("Ação"), K::Text,
                       QString::fromUtf8("Ação")},
        ConversionCase{"missing text", ColumnKind::Text, plain, "Null", K::Null, "<null>"},
        ConversionCase{"empty text", ColumnKind::Text, plain, "", K::Text, ""},
        ConversionCase{"one blank stays", ColumnKind::Text, plain, " ", K::Text, " "},
        ConversionCase{"memo over several lines, stored on one as the panel stores it",
                       ColumnKind::Text, plain, "um\ndois\r\ntrês", K::Text,
                       QString::fromUtf8("um dois três")},
        ConversionCase{"empty field of a number", ColumnKind::Int32, plain, "", K::Null, "<null>"},
        ConversionCase{"whole number written True", ColumnKind::Int32, flagWords, "True",
                       K::Integer, "-1"},
        ConversionCase{"whole number written false", ColumnKind::Int32, flagWords, "false",
                       K::Integer, "0"},
        ConversionCase{"whole number written -1", ColumnKind::Int32, flagWords, "-1", K::Integer,
                       "-1"},
        ConversionCase{"whole number", ColumnKind::Int32, plain, "42", K::Integer, "42"},
        ConversionCase{"CNPJ", ColumnKind::Int64, plain, "11222333000181", K::Integer,
                       "11222333000181"},
        ConversionCase{"empty number", ColumnKind::Int32, plain, "Null", K::Null, "<null>"},
        ConversionCase{"decimal comma", ColumnKind::Decimal, plain, "1234,5", K::Decimal, "1234.5"},
        ConversionCase{"thousands and decimals", ColumnKind::Decimal, plain, "1.234,5", K::Decimal,
                       "1234.5"},
        ConversionCase{"negative coordinate", ColumnKind::Decimal, plain, "-23,55", K::Decimal,
                       "-23.55"},
        ConversionCase{"quantity written with a point", ColumnKind::Decimal, plain, "12.5",
                       K::Decimal, "12.5"},
        ConversionCase{"empty decimal", ColumnKind::Decimal, plain, "Null", K::Null, "<null>"},
        ConversionCase{"time with seconds keeps them", ColumnKind::Time, plain, "17:45:10", K::Text,
                       "17:45:10"},
        ConversionCase{"day first", ColumnKind::Date, plain, "05/03/2002", K::Text, "2002-03-05"},
        ConversionCase{"short day and month", ColumnKind::Date, plain, "5/3/2002", K::Text,
                       "2002-03-05"},
        ConversionCase{"two-digit year", ColumnKind::Date, plain, "25/12/01", K::Text,
                       "2001-12-25"},
        ConversionCase{"empty optional date", ColumnKind::Date, plain, "Null", K::Null, "<null>"},
        ConversionCase{"time", ColumnKind::Time, plain, "07:30", K::Text, "07:30"},
        ConversionCase{"time with seconds", ColumnKind::Time, plain, "22:00:00", K::Text, "22:00"},
        ConversionCase{"yes", ColumnKind::YesNo, plain, "-1", K::Integer, "-1"},
        ConversionCase{"yes as one", ColumnKind::YesNo, plain, "1", K::Integer, "-1"},
        ConversionCase{"no", ColumnKind::YesNo, plain, "0", K::Integer, "0"},
        ConversionCase{"yes as a word", ColumnKind::YesNo, plain, "True", K::Integer, "-1"},
        ConversionCase{"yes in capitals", ColumnKind::YesNo, plain, "TRUE", K::Integer, "-1"},
        ConversionCase{"no in small letters", ColumnKind::YesNo, plain, "false", K::Integer, "0"},
        ConversionCase{"empty flag", ColumnKind::YesNo, plain, "Null", K::Null, "<null>"}),
    veq::test::byWhat);

struct RefusedCase {
    const char* what;
    ColumnKind kind;
    ColumnRule rule;
    QString field;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.what;
}

class RefusedCases : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCases, NamesTheColumnOfAFieldThatIsNoValue) {
    const RefusedCase& c = GetParam();
    core::Column column{QStringLiteral("QCOLUNA"), c.kind, 0};
    try {
        convertField(column, c.field, c.rule, RegionalSettings{});
        ADD_FAILURE() << c.what << ": accepted";
    } catch (const MalformedLine& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("QCOLUNA"))) << c.what;
    }
}

const ColumnRule required{EmptyField::Refused};

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedCases,
    ::testing::Values(
        RefusedCase{"letters in a number", ColumnKind::Int32, plain, "12a"},
        RefusedCase{"decimal comma in a whole number", ColumnKind::Int32, plain, "12,5"},
        RefusedCase{"too big for 32 bits", ColumnKind::Int32, plain, "99999999999"},
        RefusedCase{"no number", ColumnKind::Decimal, plain, "abc"},
        RefusedCase{"no date", ColumnKind::Date, plain, "32/13/2002"},
        RefusedCase{"date cut in its year", ColumnKind::Date, plain, "05/03/2"},
        RefusedCase{"date with a three-digit year", ColumnKind::Date, plain, "05/03/200"},
        RefusedCase{"date without its day", ColumnKind::Date, plain, "2002-03-"},
        RefusedCase{"True in a plain whole number", ColumnKind::Int32, plain, "True"},
        RefusedCase{"required date left empty", ColumnKind::Date, required, "Null"},
        RefusedCase{"required time left empty", ColumnKind::Time, required, "Null"},
        RefusedCase{"no time", ColumnKind::Time, plain, "25:00"},
        RefusedCase{"no flag", ColumnKind::YesNo, plain, "talvez"}),
    veq::test::byWhat);

// A text is held to its column: a wider text or a control character is refused with the column,
// the value as shown and the reason.
struct TextCase {
    const char* what;
    QString field;
    const char* reason;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class TextChecks : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextChecks, RefuseWithTheRealReason) {
    const TextCase& c = GetParam();
    const core::Column column{QStringLiteral("DRAZAOSOCIL"), ColumnKind::Text, 10};
    try {
        convertField(column, c.field, ColumnRule{}, RegionalSettings{});
        ADD_FAILURE() << c.what << ": accepted";
    } catch (const MalformedLine& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("DRAZAOSOCIL"))) << c.what;
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason)))
            << e.description().toStdString();
        EXPECT_LT(e.description().size(), 200) << "a hostile value must not flood the message";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextChecks,
    ::testing::Values(
        TextCase{"one character too many", "Posto ABCDE", "tem 11 caracteres, mais do que os 10"},
        TextCase{"ten megabytes", QString(10 * 1024 * 1024, QLatin1Char('x')), "mais do que os 10"},
        TextCase{"NUL inside", QStringLiteral("Pos") + QChar(0) + QStringLiteral("to"),
                 "caractere de controle (código 0)"},
        TextCase{"bell", QStringLiteral("Posto") + QChar(7), "Posto[7]"},
        TextCase{"line break in a short text", QStringLiteral("Pos\nto"), "código 10"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(TextChecks, ACarriedTextIsNotHeldToTheColumn) {
    const core::Column column{QStringLiteral("DRAZAOSOCIL"), ColumnKind::Text, 3};
    ColumnRule carried;
    carried.checked = false;
    EXPECT_EQ(convertField(column, QStringLiteral("Posto\tX"), carried, RegionalSettings{}).text(),
              QStringLiteral("Posto\tX"));
}

TEST(ColumnRules, FollowWhatTheFormsRequire) {
    EXPECT_EQ(columnRule(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("ISITCA")).empty,
              EmptyField::Missing);
    EXPECT_TRUE(columnRule(QStringLiteral("TB_POSTOENTRG"), QStringLiteral("IANEXO")).flagWords);
    EXPECT_FALSE(columnRule(QStringLiteral("TB_POSTOENTRG"), QStringLiteral("NQUANT")).flagWords);
    EXPECT_EQ(columnRule(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("DPROTC")).empty,
              EmptyField::Missing);
    EXPECT_EQ(columnRule(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("AINSTL")).empty,
              EmptyField::Refused);
    EXPECT_EQ(columnRule(QStringLiteral("TB_POSTOTANQU"), QStringLiteral("ATESTEESTNQ")).empty,
              EmptyField::Missing);
}

// Every column a rule names is a column of the registry: a misspelt name would go unnoticed.
TEST(ColumnRules, NameOnlyColumnsOfTheRegistry) {
    const auto ruled = columnsWithRules();
    EXPECT_GT(ruled.size(), 10u);
    for (const auto& [table, column] : ruled) {
        const core::Table* t = core::findTable(table);
        ASSERT_NE(t, nullptr) << table.toStdString();
        EXPECT_GE(t->indexOf(column), 0) << table.toStdString() << "." << column.toStdString();
    }
}

// A date of a file is read as the export writes it under the same regional short date, whatever
// the order of its parts, then as other machines write one.
struct FileDateCase {
    const char* shortDate;
    const char* field;
    QDate read; // invalid: refused
};

const FileDateCase kFileDates[] = {
    {"dd/MM/yyyy", "03/05/2020", QDate(2020, 5, 3)},
    {"yyyy/dd/MM", "2020/03/05", QDate(2020, 5, 3)},
    {"yyyy/dd/MM", "2020/31/12", QDate(2020, 12, 31)},
    {"yyyy-MM-dd", "2020-05-03", QDate(2020, 5, 3)},
    {"MM/dd/yyyy", "05/03/2020", QDate(2020, 5, 3)},
    {"dd.MM.yyyy", "03.05.2020", QDate(2020, 5, 3)},
    {"yyyy.MM.dd", "2020.05.03", QDate(2020, 5, 3)},
    {"dd MM yyyy", "03 05 2020", QDate(2020, 5, 3)},
    {"d/M/yyyy", "3/5/2020", QDate(2020, 5, 3)},
    {"dd'/'MM'/'yyyy", "03/05/2020", QDate(2020, 5, 3)},
    {"dd-MMMyyyy", "03-May2020", QDate(2020, 5, 3)},
    {"dd/MM/yy", "03/05/29", QDate(2029, 5, 3)},
    {"dd/MM/yy", "03/05/30", QDate(1930, 5, 3)},
    {"dd/MM/yyyy", "01/01/0001", QDate(1, 1, 1)},
    {"yyyy/dd/MM", "9999/31/12", QDate(9999, 12, 31)},
    // Other signs between the parts, and a date carrying a time: the parts in the regional order.
    {"yyyy/dd/MM", "2020-03-05", QDate(2020, 5, 3)},
    {"dd/MM/yyyy", "2020-05-03", QDate(2020, 5, 3)},
    {"dd/MM/yyyy", "05/03/2024 10:30:00", QDate(2024, 3, 5)},
    {"yyyy/dd/MM", "2020/05/13", QDate()},
    {"dd/MM/yyyy", "31/02/2020", QDate()},
};

TEST(FileDates, ReadAsTheExportWritesThemUnderEveryShortDate) {
    for (const FileDateCase& c : kFileDates) {
        RegionalSettings regional;
        regional.shortDate = QString::fromLatin1(c.shortDate);
        const core::Column column{QStringLiteral("AINSTL"), ColumnKind::Date, 0};
        const std::string where = std::string(c.shortDate) + " \"" + c.field + "\"";
        try {
            const db::Param value =
                convertField(column, QString::fromLatin1(c.field), ColumnRule{}, regional);
            EXPECT_TRUE(c.read.isValid()) << where << ": read as " << value.text().toStdString();
            EXPECT_EQ(value.text(), db::dateToStorage(c.read)) << where;
        } catch (const MalformedLine& e) {
            EXPECT_FALSE(c.read.isValid()) << where << ": " << e.description().toStdString();
        }
    }
}

// A decimal of a file is held as a double: a number it keeps comes back as written, however
// many digits it has; one it would hold as another number is refused, saying which.
struct WideNumberCase {
    const char* field;
    const char* held;    // the number held, as the files carry it; nullptr where refused
    const char* becomes; // for a refusal, the number the words say it would become
};

const WideNumberCase kWideNumbers[] = {
    {"9999999999999,99", "9999999999999.99", nullptr},
    {"-9999999999999,99", "-9999999999999.99", nullptr},
    {"0,000000000000001", "0.000000000000001", nullptr},
    {"000123,4500", "123.45", nullptr},
    {"12345678901234,56", "12345678901234.56", nullptr},
    {"999999999999999,99", nullptr, "1000000000000000"},
    {"-999999999999999.99", nullptr, "-1000000000000000"},
    {"12345678901234567", nullptr, "12345678901234568"},
    {"0,12345678901234567", nullptr, "0,12345678901234566"},
};

TEST(FileNumbers, AreKeptAsWrittenOrRefusedWithTheNumberTheyWouldBecome) {
    const core::Column column{QStringLiteral("QRESDU"), ColumnKind::Decimal, 0, 13, 2};
    for (const WideNumberCase& c : kWideNumbers) {
        const QString field = QString::fromLatin1(c.field);
        try {
            const db::Param value = convertField(column, field, ColumnRule{}, RegionalSettings{});
            ASSERT_NE(c.held, nullptr) << c.field << ": read as " << value.decimal();
            EXPECT_EQ(value.decimal(), QString::fromLatin1(c.held).toDouble()) << c.field;
        } catch (const MalformedLine& e) {
            ASSERT_EQ(c.held, nullptr) << c.field << ": " << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("QRESDU"))) << c.field;
            EXPECT_TRUE(e.description().contains(
                QStringLiteral("seria guardado como %1").arg(QLatin1String(c.becomes))))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("15 algarismos")))
                << e.description().toStdString();
        }
    }
}

// A decimal of a file read under the regional settings of the machine that imports it: a lone
// comma or point is the decimal mark ("1234.5" is never 12345); with both, the regional decimal
// mark is the decimal one and the other separates thousands; anything else is refused naming the
// column. Empty, equal and unusual settings fall back to the comma as decimal mark.
struct FileNumberCase {
    const char* field;
    // The value read under each setting of kSettings, or nullptr where it is refused.
    std::array<const char*, 5> read;
};

struct Setting {
    const char* name;
    const char* intl;
};
const Setting kSettings[] = {
    {"comma", "sDecimal=,\nsThousand=.\n"},   {"point", "sDecimal=.\nsThousand=,\n"},
    {"empty", "sDecimal=\nsThousand=\n"},     {"equal", "sDecimal=.\nsThousand=.\n"},
    {"unusual", "sDecimal=#\nsThousand=;\n"},
};

const FileNumberCase kFileNumbers[] = {
    {"1234,5", {"1234.5", "1234.5", "1234.5", "1234.5", "1234.5"}},
    {"1234.5", {"1234.5", "1234.5", "1234.5", "1234.5", "1234.5"}},
    {"1500.5", {"1500.5", "1500.5", "1500.5", "1500.5", "1500.5"}},
    {"760.5", {"760.5", "760.5", "760.5", "760.5", "760.5"}},
    {"1.234", {"1.234", "1.234", "1.234", "1.234", "1.234"}},
    {" -23,55 ", {"-23.55", "-23.55", "-23.55", "-23.55", "-23.55"}},
    {"42", {"42", "42", "42", "42", "42"}},
    {"1.234,5", {"1234.5", nullptr, "1234.5", nullptr, "1234.5"}},
    {"1,234.5", {nullptr, "1234.5", nullptr, "1234.5", nullptr}},
    {"1.234.567,8", {"1234567.8", nullptr, "1234567.8", nullptr, "1234567.8"}},
    // A lone mark is the decimal mark, after a zero too; with both, a thousands separator after a
    // first group that begins with a zero is none, and the text no number (never 506,5).
    {"0.506", {"0.506", "0.506", "0.506", "0.506", "0.506"}},
    {"0,506", {"0.506", "0.506", "0.506", "0.506", "0.506"}},
    {"0.506,5", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"00.123,4", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"1.23,5", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"1.2.3", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"12,34,5", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"1234 5", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"1234#5", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"12a", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {",", {nullptr, nullptr, nullptr, nullptr, nullptr}},
};

TEST(FileNumbers, ReadTheSameUnderEveryRegionalSetting) {
    veq::test::TestProgramFolder folder;
    const core::Column column{QStringLiteral("QAREATERRN"), ColumnKind::Decimal, 0};
    for (std::size_t s = 0; s < std::size(kSettings); ++s) {
        QFile ini(QDir(folder.windowsDir()).filePath(QStringLiteral("WIN.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write("[INTL]\n");
        ini.write(kSettings[s].intl);
        ini.close();
        const RegionalSettings regional = RegionalSettings::current();
        for (const FileNumberCase& c : kFileNumbers) {
            const QString field = QString::fromLatin1(c.field);
            const char* expected = c.read[s];
            const std::string where = std::string(kSettings[s].name) + " \"" + c.field + "\"";
            try {
                const db::Param value = convertField(column, field, ColumnRule{}, regional);
                ASSERT_NE(expected, nullptr) << where << ": read as " << value.decimal();
                EXPECT_EQ(value.kind(), db::Param::Kind::Decimal) << where;
                EXPECT_EQ(valueText(value), QString::fromLatin1(expected)) << where;
            } catch (const MalformedLine& e) {
                EXPECT_EQ(expected, nullptr) << where << ": " << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QStringLiteral("QAREATERRN"))) << where;
                EXPECT_TRUE(e.description().contains(field)) << where;
            }
        }
    }
}

} // namespace
