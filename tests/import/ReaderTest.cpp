#include "ParamNames.h"
#include "import/FieldReader.h"
#include "import/TextLines.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

using namespace veq::import;

namespace {

const QString S = QString(kSeparator);

struct ReaderCase {
    const char* what;
    QString line;
    QStringList fields; // what successive calls return
};
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.what;
}

class FieldReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(FieldReaderCases, ReturnsTheFieldsInOrderThenNull) {
    const ReaderCase& c = GetParam();
    FieldReader reader;
    reader.startLine(c.line);
    for (const QString& expected : c.fields)
        EXPECT_EQ(reader.next(), expected) << c.what;
    for (int extra = 0; extra < 3; ++extra)
        EXPECT_EQ(reader.next(), kNull) << c.what << ": past the last field";
}

const QString longField = QString(1200, QLatin1Char('x'));

INSTANTIATE_TEST_SUITE_P(
    Lines, FieldReaderCases,
    ::testing::Values(ReaderCase{"three fields", "a" + S + "b" + S + "c", {"a", "b", "c"}},
                      ReaderCase{"leading separator", S + "x", {kNull, "x"}},
                      ReaderCase{"two separators in a row", "a" + S + S + "c", {"a", kNull, "c"}},
                      ReaderCase{
                          "separator at the end of the line", "a" + S + "b" + S, {"a", "b", kNull}},
                      ReaderCase{"the word Null", "Null" + S + "x", {kNull, "x"}},
                      ReaderCase{"empty line", "", {kNull}},
                      ReaderCase{"blanks stay", " " + S + " b ", {" ", " b "}},
                      ReaderCase{"header line", "[EMPRS]", {"[EMPRS]"}},
                      ReaderCase{"accented text",
                                 QString::fromUtf8("São João") + S + QString::fromUtf8("Ação"),
                                 {QString::fromUtf8("São João"), QString::fromUtf8("Ação")}},
                      ReaderCase{"a field longer than 1000 characters is kept whole",
                                 longField + S + "z",
                                 {longField, "z"}}),
    veq::test::byWhat);

struct LinesCase {
    const char* what;
    QByteArray bytes;
    QStringList lines;
};
void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.what;
}

class TextLinesCases : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextLinesCases, EndAtEveryKindOfLineEnd) {
    const LinesCase& c = GetParam();
    TextLines lines = TextLines::fromBytes(c.bytes);
    QStringList read;
    while (!lines.atEnd())
        read << lines.readLine();
    EXPECT_EQ(read, c.lines) << c.what;
    EXPECT_EQ(lines.lineNumber(), c.lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TextLinesCases,
    ::testing::Values(LinesCase{"CR LF", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"lone CR", "a\rb\r", {"a", "b"}},
                      LinesCase{"no ending on the last line", "a\r\nb", {"a", "b"}},
                      LinesCase{"empty lines kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                      LinesCase{"lone LF", "a\nb\n", {"a", "b"}},
                      LinesCase{"endings mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
                      LinesCase{"suggestion record end", "a\r\r\nb\r\r\n", {"a", "", "b", ""}},
                      LinesCase{"separator byte and accents in Windows-1252",
                                QByteArray("S\xe3o\xac"
                                           "A\xe7\xe3o\xac\x80\r\n"),
                                {QString::fromUtf8("São¬Ação¬€")}},
                      LinesCase{"nothing", "", {}}),
    veq::test::byWhat);

} // namespace
