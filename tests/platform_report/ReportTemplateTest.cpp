#include "ReportFixture.h"
#include "TestProgramFolder.h"

using namespace veq;
using namespace veq::report;

namespace {

class ReportTemplateTest : public veq::test::ReportFixture {};

struct BadTemplate {
    const char* json;
    const char* named; // a word the message must name, so the author finds the fault
};

// The smallest valid template is {}; each case below breaks one rule.
const BadTemplate kBadTemplates[] = {
    {R"({"title": "x", "tittle": "y"})", "tittle"},
    {R"({"body": [ {"type": "text", "text": "{@tiporel}"} ]})", "tiporel"},
    {R"({"body": [ {"type": "text", "text": "{$NMUNCP}"} ]})", "NMUNCP"},
    {R"({"parameters": ["A"], "queries": [ {"name": "q", "sql": "SELECT ? , ?", "bind": ["A"]} ]})",
     "bind"},
    {R"({"queries": [ {"name": "q", "sql": "SELECT ?", "bind": ["B"]} ]})", "B"},
    {R"({"body": [ {"type": "text", "text": "{nada.COL}"} ]})", "nada"},
    {R"({"body": [ {"type": "text", "text": "{COL}"} ]})", "COL"},
    {R"({"queries": [ {"name": "q", "sql": "SELECT 1"} ],
        "body": [ {"type": "text", "text": "{q.X|map:sistema}"} ]})",
     "sistema"},
    {R"({"queries": [ {"name": "q", "sql": "SELECT 1"} ],
        "body": [ {"type": "text", "text": "{q.X|pad}"} ]})",
     "pad"},
    {R"({"queries": [ {"name": "q", "sql": "SELECT 1"} ],
        "body": [ {"type": "text", "text": "{q.X|negrito}"} ]})",
     "negrito"},
    {R"({"queries": [ {"name": "a", "sql": "SELECT ?", "bind": ["b.X"]},
                      {"name": "b", "sql": "SELECT ?", "bind": ["a.X"]} ], "main": "c"})",
     "c"},
    {R"({"parameters": ["P"], "queries": [ {"name": "m", "sql": "SELECT ?", "bind": ["P"]},
                      {"name": "a", "sql": "SELECT ?", "bind": ["b.X"]},
                      {"name": "b", "sql": "SELECT ?", "bind": ["a.X"]} ]})",
     "ciclo"},
    {R"({"queries": [ {"name": "q", "sql": "SELECT 1"} ],
        "header": [ {"type": "table", "query": "q", "columns": [ {"value": "1"} ]} ]})",
     "table"},
    {R"({"body": [ {"type": "text", "text": "aberto {"} ]})", "{"},
    {R"({"body": [ {"type": "pagina"} ]})", "pagina"},
    {R"({"lookups": {"m": "SELECT 1"}})", "?"},
    {R"({"page": {"orientation": "deitada"}})", "orientation"},
    {R"([1, 2])", "objeto"},
    {R"({"title": )", "JSON"},
};

TEST_F(ReportTemplateTest, FaultyTemplatesAreRefusedWithAMessageNamingTheFault) {
    for (const BadTemplate& bad : kBadTemplates) {
        try {
            templateOf(bad.json);
            ADD_FAILURE() << "accepted: " << bad.json;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), kBadTemplate);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(bad.named)))
                << bad.json << " -> " << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("teste.rpt")));
        }
    }
}

TEST_F(ReportTemplateTest, LoadReadsAFileAndCommentsAndSqlLinesAreAccepted) {
    const QString file = path(QStringLiteral("rpt98_teste.rpt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"({"comment": "x", "title": "Título",
                  "queries": [ {"comment": "y", "name": "q", "sql": ["SELECT 1 AS A", "WHERE 1 = 1"]} ],
                  "body": [ {"type": "text", "text": "{{literal}} {q.A}"} ]})");
    out.close();
    const ReportTemplate t = ReportTemplate::load(file);
    EXPECT_EQ(t.title, QStringLiteral("Título"));
    EXPECT_EQ(t.main, QStringLiteral("q"));
    EXPECT_EQ(t.queries.front().sql, QStringLiteral("SELECT 1 AS A\nWHERE 1 = 1"));
    EXPECT_TRUE(checkAgainst(t, *db).isEmpty());
}

TEST_F(ReportTemplateTest, CheckAgainstTheDatabaseFindsWrongTablesAndColumns) {
    const ReportTemplate t = templateOf(R"json({
      "parameters": ["NMUNCP"],
      "queries": [
        { "name": "e", "sql": "SELECT * FROM EMPRS WHERE NMUNCP = ?", "bind": ["NMUNCP"] },
        { "name": "t", "sql": "SELECT * FROM TANQU WHERE NTANQU = ?", "bind": ["e.NTANQU"] },
        { "name": "x", "sql": "SELECT * FROM NAOEXISTE" } ],
      "lookups": { "m": "SELECT DMUNCP FROM MUNCP WHERE NMUNCP = ?" },
      "body": [
        { "type": "fields", "query": "e", "lines": [ { "label": "A", "value": "{DRAZAO}" },
                                                     { "label": "B", "value": "{CCGC|lookup:m}" } ] },
        { "type": "table", "query": "t", "columns": [ { "value": "{QCAPCD} {e.AINFRM} {e.ZZ}" } ] } ]
    })json");
    const QStringList problems = checkAgainst(t, *db);
    const QString all = problems.join(QLatin1Char('\n'));
    EXPECT_EQ(problems.size(), 4) << all.toStdString();
    for (const char* named : {"NAOEXISTE", "DRAZAO", "e.ZZ", "NTANQU"})
        EXPECT_TRUE(all.contains(QLatin1String(named))) << named << "\n" << all.toStdString();
    EXPECT_TRUE(checkAgainst(sample(), *db).isEmpty());
}

// Every template shipped in the program folder reads and fits the shipped database.
TEST(ShippedTemplates, EveryTemplateLoadsAndFitsTheDatabase) {
    veq::test::TestProgramFolder folder;
    const QStringList files =
        QDir(folder.programDir()).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no template in the program folder";
    auto db = folder.open();
    for (const QString& name : files) {
        try {
            const ReportTemplate t = ReportTemplate::load(templatePath(name));
            const QStringList problems = checkAgainst(t, *db);
            EXPECT_TRUE(problems.isEmpty()) << name.toStdString() << ":\n"
                                            << problems.join(QLatin1Char('\n')).toStdString();
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

} // namespace
