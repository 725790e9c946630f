// Every shipped template loads, fits the station database and carries its section's title.
#include "PrintFixture.h"

#include "platform/report/ReportTemplate.h"

namespace veq::test {
namespace {

using TemplatesTest = PrintFixture;

TEST_F(TemplatesTest, EverySectionTemplateLoadsAndFitsTheDatabase) {
    ASSERT_EQ(print::sections().size(), 35u);
    for (const print::Section& s : print::sections()) {
        SCOPED_TRACE(s.templateFile.toStdString());
        const report::ReportTemplate t =
            report::ReportTemplate::load(report::templatePath(s.templateFile));
        EXPECT_EQ(t.title, s.title);
        EXPECT_EQ(t.parameters, (QStringList{QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC")}));
        for (const char* formula : {"pagina", "tiporel", "alevnt"})
            EXPECT_TRUE(t.formulas.contains(QLatin1String(formula))) << formula;
        const QStringList faults = report::checkAgainst(t, *db);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(TemplatesTest, ReceiptTemplateLoadsAndFitsTheDatabase) {
    const report::ReportTemplate t =
        report::ReportTemplate::load(report::templatePath(print::kReceiptTemplate));
    for (const char* formula : {"datahora", "tiporel"})
        EXPECT_TRUE(t.formulas.contains(QLatin1String(formula))) << formula;
    const QStringList faults = report::checkAgainst(t, *db);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TemplatesTest, SectionNamesAreUniqueAndFoundByFileOrName) {
    for (const print::Section& s : print::sections()) {
        EXPECT_EQ(print::findSection(s.templateFile), &s);
        EXPECT_EQ(print::findSection(s.variable), &s);
    }
    EXPECT_EQ(print::findSection(QStringLiteral("rpt99_nada")), nullptr);
}

} // namespace
} // namespace veq::test
