#include "export/RecordFormat.h"
#include "TestProgramFolder.h"
#include "common/NumberText.h"
#include "export/ValueText.h"

#include "platform/win/WinIni.h"
#include <QFile>
#include <QVariant>
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>

using namespace veq::exporting;

namespace {

Regional brazilian() {
    return Regional{};
}
Regional pointDecimals() {
    Regional r;
    r.decimal = QLatin1Char('.');
    r.thousand = QLatin1Char(',');
    return r;
}

// Points the regional settings file at the case's separators, as the export reads them.
void writeWinIni(const Regional& r) {
    QFile ini(veq::win::winIniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[intl]\nsDecimal=%1\nsThousand=%2\nsShortDate=%3\n")
                  .arg(r.decimal, r.thousand, r.shortDate)
                  .toUtf8());
}

QByteArray render(const RecordFormat& format, const std::vector<QVariant>& values,
                  const Regional& regional = brazilian()) {
    const ColumnReader read = [&](const QString& column) {
        for (size_t i = 0; i < format.fields.size(); ++i)
            if (format.fields[i].column.compare(column, Qt::CaseInsensitive) == 0)
                return values.at(i);
        ADD_FAILURE() << "unknown column " << column.toStdString();
        return QVariant();
    };
    veq::test::TestProgramFolder folder;
    writeWinIni(regional);
    return formatRecord(format, read, regional,
                        [](const QString& t) { return veq::common::Formatar_Numero(t); });
}

QVariant null() {
    return QVariant();
}

// Test names from the case's description: letters and digits, words joined by "_".
template <typename Info> std::string caseName(const Info& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

struct FieldCase {
    const char* what;
    ValueKind kind;
    FieldRule rule;
    QVariant stored;
    bool pointDecimals;
    QByteArray expected; // the field's bytes
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.what;
}

class FieldBytes : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldBytes, AreWrittenByTheValueRule) {
    const FieldCase& c = GetParam();
    RecordFormat format{QStringLiteral("T"), {{QStringLiteral("C"), c.kind, c.rule}}};
    const QByteArray record =
        render(format, {c.stored}, c.pointDecimals ? pointDecimals() : brazilian());
    EXPECT_EQ(record, c.expected + '\r') << c.what;
}

const FieldCase kFieldCases[] = {
    {"text trimmed at both ends, inner blanks kept", ValueKind::Text, FieldRule::Plain,
     QStringLiteral("  POSTO  DO ZÉ "), false, "POSTO  DO Z\xC9"},
    {"text of blanks only", ValueKind::Text, FieldRule::Plain, QStringLiteral("    "), false, ""},
    {"empty text", ValueKind::Text, FieldRule::Plain, QStringLiteral(""), false, ""},
    {"null text", ValueKind::Text, FieldRule::Plain, null(), false, "Null"},
    {"null number", ValueKind::Number, FieldRule::Plain, null(), false, "Null"},
    {"null date", ValueKind::Date, FieldRule::Plain, null(), false, "Null"},
    {"integer", ValueKind::Integer, FieldRule::Plain, QVariant(qlonglong(100)), false, "100"},
    {"negative integer", ValueKind::Integer, FieldRule::Plain, QVariant(qlonglong(-7)), false,
     "-7"},
    {"CNPJ-sized integer", ValueKind::Integer, FieldRule::Plain,
     QVariant(qlonglong(12345678000195)), false, "12345678000195"},
    {"decimal with the regional comma", ValueKind::Number, FieldRule::Plain, QVariant(12.5), false,
     "12,5"},
    {"decimal with a regional point", ValueKind::Number, FieldRule::Plain, QVariant(12.5), true,
     "12.5"},
    {"whole decimal without fraction or thousands", ValueKind::Number, FieldRule::Plain,
     QVariant(1000.0), false, "1000"},
    {"negative decimal", ValueKind::Number, FieldRule::Plain, QVariant(-23.456789), false,
     "-23,456789"},
    {"decimal written whole, never rounded", ValueKind::Number, FieldRule::Plain,
     QVariant(0.1 + 0.2), false, "0,30000000000000004"},
    {"quantity of fifteen digits", ValueKind::Number, FieldRule::Plain, QVariant(9999999999999.99),
     false, "9999999999999,99"},
    {"fifteen digits after the mark", ValueKind::Number, FieldRule::Plain,
     QVariant(0.123456789012345), false, "0,123456789012345"},
    {"large whole decimal without exponent", ValueKind::Number, FieldRule::Plain, QVariant(1e20),
     false, "100000000000000000000"},
    {"small decimal without exponent", ValueKind::Number, FieldRule::Plain, QVariant(0.00005),
     false, "0,00005"},
    {"decimal stored whole", ValueKind::Number, FieldRule::Plain, QVariant(qlonglong(42)), false,
     "42"},
    {"date dd/mm/yyyy", ValueKind::Date, FieldRule::Plain, QStringLiteral("2024-03-05"), false,
     "05/03/2024"},
    {"date carrying a time", ValueKind::Date, FieldRule::Plain, QStringLiteral("2024-03-05 10:30"),
     false, "05/03/2024 10:30:00"},
    {"time of day alone", ValueKind::Time, FieldRule::Plain, QStringLiteral("08:00"), false,
     "08:00:00"},
    {"evening time", ValueKind::Time, FieldRule::Plain, QStringLiteral("18:45"), false, "18:45:00"},
    {"yes", ValueKind::YesNo, FieldRule::Plain, QVariant(qlonglong(-1)), false, "True"},
    {"no", ValueKind::YesNo, FieldRule::Plain, QVariant(qlonglong(0)), false, "False"},
    {"null yes/no", ValueKind::YesNo, FieldRule::Plain, null(), false, "Null"},
    {"accented letters in Windows-1252", ValueKind::Text, FieldRule::Plain,
     QStringLiteral("AÇÃO ÀÉÍÓÚ ÂÊÔ ÜÑ ºª"), false,
     "A\xC7\xC3O \xC0\xC9\xCD\xD3\xDA \xC2\xCA\xD4 \xDC\xD1 \xBA\xAA"},
    {"the 0x80-0x9F characters", ValueKind::Text, FieldRule::Plain,
     QStringLiteral("€ – — “x” ‘y’ • … ™ Œ š"), false,
     "\x80 \x96 \x97 \x93x\x94 \x91y\x92 \x95 \x85 \x99 \x8C \x9A"},
    {"effluent quantity with point decimals", ValueKind::Number, FieldRule::DecimalPoint,
     QVariant(12.5), false, "12.5"},
    {"effluent quantity of one thousand", ValueKind::Number, FieldRule::DecimalPoint,
     QVariant(1000.0), false, "1000"},
    {"effluent quantity under point settings", ValueKind::Number, FieldRule::DecimalPoint,
     QVariant(12.5), true, "12.5"},
    {"missing effluent quantity is empty", ValueKind::Number, FieldRule::DecimalPoint, null(),
     false, ""},
    {"negative effluent quantity with point decimals", ValueKind::Number, FieldRule::DecimalPoint,
     QVariant(-5.5), false, "-5.5"},
    {"negative effluent quantity under point settings", ValueKind::Number, FieldRule::DecimalPoint,
     QVariant(-5.5), true, "-5.5"},
    {"negative effluent quantity held as text", ValueKind::Number, FieldRule::DecimalPoint,
     QStringLiteral(" -5,5 "), false, "-5.5"},
    {"effluent quantity of fifteen digits", ValueKind::Number, FieldRule::DecimalPoint,
     QVariant(-9999999999999.99), false, "-9999999999999.99"},
    {"water total row keeps its single blank", ValueKind::Text, FieldRule::KeepSingleBlank,
     QStringLiteral(" "), false, " "},
    {"water description of two blanks is empty", ValueKind::Text, FieldRule::KeepSingleBlank,
     QStringLiteral("  "), false, ""},
    {"water description trimmed", ValueKind::Text, FieldRule::KeepSingleBlank,
     QStringLiteral("  POÇO ARTESIANO "), false, "PO\xC7O ARTESIANO"},
    {"missing water description", ValueKind::Text, FieldRule::KeepSingleBlank, null(), false,
     "Null"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FieldBytes, ::testing::ValuesIn(kFieldCases),
                         caseName<::testing::TestParamInfo<FieldCase>>);

struct DateTimeCase {
    const char* what;
    ValueKind kind;
    const char* shortDate;
    QVariant stored;
    QByteArray expected; // the field's bytes
};

void PrintTo(const DateTimeCase& c, std::ostream* os) {
    *os << c.what;
}

class DateTimeBytes : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(DateTimeBytes, FollowTheRegionalShortDate) {
    const DateTimeCase& c = GetParam();
    Regional regional;
    regional.shortDate = QString::fromLatin1(c.shortDate);
    RecordFormat format{QStringLiteral("T"), {{QStringLiteral("C"), c.kind}}};
    EXPECT_EQ(render(format, {c.stored}, regional), c.expected + '\r') << c.what;
}

const DateTimeCase kDateTimeCases[] = {
    {"day month year", ValueKind::Date, "dd/MM/yyyy", QStringLiteral("2024-03-05"), "05/03/2024"},
    {"numbers without leading zeros", ValueKind::Date, "d/M/yy", QStringLiteral("2024-03-05"),
     "5/3/24"},
    {"year first", ValueKind::Date, "yyyy-MM-dd", QStringLiteral("1999-12-31"), "1999-12-31"},
    {"leap day between dots", ValueKind::Date, "MM.dd.yyyy", QStringLiteral("2000-02-29"),
     "02.29.2000"},
    {"two-digit year of 2000", ValueKind::Date, "dd/MM/yy", QStringLiteral("2000-01-09"),
     "09/01/00"},
    {"month name", ValueKind::Date, "dd MMM yyyy", QStringLiteral("2024-03-05"), "05 Mar 2024"},
    {"quoted text", ValueKind::Date, "d 'de' M", QStringLiteral("2024-03-05"), "5 de 3"},
    {"year before 1000", ValueKind::Date, "dd/MM/yyyy", QStringLiteral("0999-01-02"),
     "02/01/0999"},
    {"day that does not exist", ValueKind::Date, "dd/MM/yyyy", QStringLiteral("2023-02-29"),
     "2023-02-29"},
    {"date between blanks", ValueKind::Date, "dd/MM/yyyy", QStringLiteral(" 2024-03-05 "),
     "05/03/2024"},
    {"date carrying seconds", ValueKind::Date, "dd/MM/yyyy", QStringLiteral("2024-03-05 10:30:15"),
     "05/03/2024 10:30:15"},
    {"date carrying midnight", ValueKind::Date, "dd/MM/yyyy", QStringLiteral("2024-03-05 00:00"),
     "05/03/2024"},
    {"date and time joined by T", ValueKind::Date, "dd/MM/yyyy",
     QStringLiteral("2024-03-05T10:30"), "05/03/2024 10:30:00"},
    {"date read as a date value", ValueKind::Date, "d/M/yyyy", QVariant(QDate(2024, 3, 5)),
     "5/3/2024"},
    {"midnight", ValueKind::Time, "dd/MM/yyyy", QStringLiteral("00:00"), "00:00:00"},
    {"last minute of the day", ValueKind::Time, "dd/MM/yyyy", QStringLiteral("23:59"), "23:59:00"},
    {"time with seconds", ValueKind::Time, "dd/MM/yyyy", QStringLiteral("07:30:15"), "07:30:15"},
    {"hour 24", ValueKind::Time, "dd/MM/yyyy", QStringLiteral("24:00"), "24:00"},
    {"hour of one digit", ValueKind::Time, "dd/MM/yyyy", QStringLiteral("7:30"), "7:30"},
    {"text that is no time", ValueKind::Time, "dd/MM/yyyy", QStringLiteral("ab:cd"), "ab:cd"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DateTimeBytes, ::testing::ValuesIn(kDateTimeCases),
                         caseName<::testing::TestParamInfo<DateTimeCase>>);

RecordFormat threeFields(const char* table) {
    return RecordFormat{QString::fromLatin1(table),
                        {{QStringLiteral("nMuncp"), ValueKind::Integer},
                         {QStringLiteral("DRESPN"), ValueKind::Text},
                         {QStringLiteral("NFAX"), ValueKind::Integer}}};
}

TEST(Record, FieldsAreJoinedBy0xACAndEndWithOneCarriageReturn) {
    EXPECT_EQ(render(threeFields("TB_POSTORESPN"),
                     {QVariant(qlonglong(100)), QStringLiteral(" JOSÉ "), null()}),
              QByteArray("100\xAC"
                         "JOS\xC9\xACNull\r"));
}

TEST(Record, BlanksOnlyLastFieldGivesSeparatorThenTerminator) {
    EXPECT_EQ(render(threeFields("T"), {QVariant(qlonglong(1)), null(), QStringLiteral("  ")}),
              QByteArray("1\xACNull\xAC\r"));
}

TEST(Record, OilChangeRecordEndsWithASeparatorBeforeTheTerminator) {
    RecordFormat f = threeFields("TB_POSTOAREATROCAOLEO");
    f.separatorAfterLast = true;
    EXPECT_EQ(render(f, {QVariant(qlonglong(1)), QStringLiteral("X"), QVariant(qlonglong(0))}),
              QByteArray("1\xACX\xAC"
                         "0\xAC\r"));
}

TEST(Record, SuggestionRecordIsFollowedByALineEnd) {
    RecordFormat f = threeFields("SUGESTOES");
    f.lineEndAfterRecord = true;
    EXPECT_EQ(render(f, {QVariant(qlonglong(1)), QStringLiteral("BOM"), QVariant(qlonglong(3))}),
              QByteArray("1\xAC"
                         "BOM\xAC"
                         "3\r\r\n"));
}

TEST(Record, ColumnsAreReadWithoutRegardToCase) {
    RecordFormat f{QStringLiteral("T"), {{QStringLiteral("aInfrm"), ValueKind::Date}}};
    const ColumnReader read = [](const QString& c) {
        return c.compare(QStringLiteral("AINFRM"), Qt::CaseInsensitive) == 0
                   ? QVariant(QStringLiteral("2023-12-31"))
                   : QVariant();
    };
    EXPECT_EQ(formatRecord(f, read, brazilian(), [](const QString& t) { return t; }),
              QByteArray("31/12/2023\r"));
}

struct RefusalCase {
    const char* what;
    QString text;
    FieldRefused::Reason reason;
    QString named; // the character the words name, whole, between quotes ("" for none)
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

class RefusedText : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedText, NamesTheTableAndTheField) {
    const RefusalCase& c = GetParam();
    RecordFormat f{
        QStringLiteral("TB_POSTOENTRG"),
        {{QStringLiteral("DNOME"), ValueKind::Text}, {QStringLiteral("DCARGO"), ValueKind::Text}}};
    try {
        render(f, {QStringLiteral("OK"), c.text});
        FAIL() << c.what << ": accepted";
    } catch (const FieldRefused& e) {
        EXPECT_EQ(e.reason(), c.reason) << c.what;
        EXPECT_EQ(e.table(), QStringLiteral("TB_POSTOENTRG"));
        EXPECT_EQ(e.column(), QStringLiteral("DCARGO"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("DCARGO")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("TB_POSTOENTRG")));
        if (!c.named.isEmpty()) {
            EXPECT_TRUE(e.message().contains(u'"' + c.named + u'"')) << e.message().toStdString();
        }
    }
}

const RefusalCase kRefusals[] = {
    {"the separator byte", QStringLiteral("A¬B"), FieldRefused::Reason::Separator, QString()},
    {"a carriage return", QStringLiteral("A\rB"), FieldRefused::Reason::LineBreak, QString()},
    {"a line feed", QStringLiteral("A\nB"), FieldRefused::Reason::LineBreak, QString()},
    {"a character outside the code page", QStringLiteral("GERENTE 中"),
     FieldRefused::Reason::NotInCodePage, QStringLiteral("中")},
    {"a character outside the basic plane", QStringLiteral("OK 😀 E 中"),
     FieldRefused::Reason::NotInCodePage, QStringLiteral("😀")},
    {"a C1 control", QString(QChar(0x81)), FieldRefused::Reason::NotInCodePage,
     QString(QChar(0x81))},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedText, ::testing::ValuesIn(kRefusals),
                         caseName<::testing::TestParamInfo<RefusalCase>>);

} // namespace
