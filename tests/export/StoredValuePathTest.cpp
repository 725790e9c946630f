#include "ParamNames.h"
#include "common/NumberText.h"
#include "export/RecordFormat.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>
#include <optional>

using namespace veq::exporting;
using veq::db::Database;
using veq::db::Param;

namespace {

// The export writes most stored values straight from the engine's own form and hands the rest to
// the value rule; both must give the same bytes, or the same refusal, for the same value.
struct ValueCase {
    const char* what;
    ValueKind kind;
    FieldRule rule;
    Param stored;
};

const ValueCase kValues[] = {
    {"plain text", ValueKind::Text, FieldRule::Plain, Param("POSTO CENTRAL")},
    {"text with blanks around", ValueKind::Text, FieldRule::Plain, Param("  RUA A  ")},
    {"accented text", ValueKind::Text, FieldRule::Plain, Param("Ação São João ç")},
    {"code page signs", ValueKind::Text, FieldRule::Plain, Param("€ “x” – ‰ Ÿ")},
    {"one blank", ValueKind::Text, FieldRule::Plain, Param(" ")},
    {"one blank kept", ValueKind::Text, FieldRule::KeepSingleBlank, Param(" ")},
    {"empty text", ValueKind::Text, FieldRule::Plain, Param("")},
    {"missing text", ValueKind::Text, FieldRule::Plain, Param()},
    {"the separator", ValueKind::Text, FieldRule::Plain, Param("A¬B")},
    {"a line feed", ValueKind::Text, FieldRule::Plain, Param("A\nB")},
    {"a carriage return", ValueKind::Text, FieldRule::Plain, Param("A\rB")},
    {"a next line", ValueKind::Text, FieldRule::Plain, Param(QString(QChar(0x0085)))},
    {"a letter outside the code page", ValueKind::Text, FieldRule::Plain, Param("GERENTE 中")},
    {"a C1 control", ValueKind::Text, FieldRule::Plain, Param(QString(QChar(0x0081)))},
    {"outside the basic plane", ValueKind::Text, FieldRule::Plain, Param("OK 😀")},
    {"a number held as text", ValueKind::Text, FieldRule::Plain, Param(42)},
    {"a whole number", ValueKind::Integer, FieldRule::Plain, Param(32767)},
    {"a negative number", ValueKind::Number, FieldRule::Plain, Param(-5)},
    {"a fraction", ValueKind::Number, FieldRule::Plain, Param(1234.5)},
    {"a fraction with decimal point", ValueKind::Number, FieldRule::DecimalPoint, Param(1234.5)},
    {"a missing number", ValueKind::Number, FieldRule::Plain, Param()},
    {"a missing decimal point number", ValueKind::Number, FieldRule::DecimalPoint, Param()},
    {"yes", ValueKind::YesNo, FieldRule::Plain, Param::yesNo(true)},
    {"no", ValueKind::YesNo, FieldRule::Plain, Param::yesNo(false)},
    {"yes held as a fraction", ValueKind::YesNo, FieldRule::Plain, Param(1.0)},
    {"a date", ValueKind::Date, FieldRule::Plain, Param(QDate(2002, 3, 5))},
    {"a date and time", ValueKind::Date, FieldRule::Plain, Param("2002-03-05 09:05:00")},
    {"a time", ValueKind::Time, FieldRule::Plain, Param(QTime(9, 5))},
    {"a missing date", ValueKind::Date, FieldRule::Plain, Param()},
};

// The bytes of the record, or the refusal's reason.
struct Written {
    QByteArray bytes;
    std::optional<FieldRefused::Reason> refused;
    bool operator==(const Written&) const = default;
};

template <typename Append> Written write(Append&& append) {
    Written w;
    try {
        append(w.bytes);
    } catch (const FieldRefused& e) {
        w.refused = e.reason();
        w.bytes.clear();
    }
    return w;
}

class StoredValuePath : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StoredValuePath, WritesWhatTheValueRuleWrites) {
    const ValueCase& c = GetParam();
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    db->execute(QStringLiteral("CREATE TABLE T (A, V)"));
    db->execute(QStringLiteral("INSERT INTO T (A, V) VALUES (7, ?)"), {c.stored});
    const RecordFormat format{QStringLiteral("T"),
                              {{QStringLiteral("A"), ValueKind::Integer, FieldRule::Plain},
                               {QStringLiteral("V"), c.kind, c.rule}}};
    const Regional regional;
    const DecimalPointFormatter decimalPoint = [](const QString& t) {
        return veq::common::Formatar_Numero(t, QLatin1Char('.'), QLatin1Char(','));
    };
    const std::vector<int> places{0, 1};

    auto fast = db->cursor(QStringLiteral("SELECT A, V FROM T"));
    ASSERT_TRUE(fast.next());
    const Written direct = write([&](QByteArray& out) {
        appendRecord(out, format, fast, places, regional, decimalPoint);
    });
    auto slow = db->cursor(QStringLiteral("SELECT A, V FROM T"));
    ASSERT_TRUE(slow.next());
    const Written byRule = write([&](QByteArray& out) {
        appendRecord(
            out, format, [&](size_t field) { return slow.value(places[field]); }, regional,
            decimalPoint);
    });
    EXPECT_EQ(direct.bytes, byRule.bytes);
    EXPECT_EQ(direct.refused, byRule.refused);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValuePath, ::testing::ValuesIn(kValues), veq::test::byWhat);

} // namespace
