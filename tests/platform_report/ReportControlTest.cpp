#include "ReportFixture.h"

#include "platform/report/PrintJob.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>

using namespace veq;
using namespace veq::report;
using veq::test::havePdfToText;
using veq::test::pdfPages;
using veq::test::pdfText;

namespace {

class ReportControlTest : public veq::test::ReportFixture {
protected:
    ReportControl control(ReportTemplate t = {}) {
        ReportControl rc;
        rc.setTemplate(t.title.isEmpty() ? sample() : std::move(t));
        rc.setParameter(QStringLiteral("NMUNCP"), 101);
        rc.setParameter(QStringLiteral("NSEQNC"), 23);
        return rc;
    }
};

// Every "Página k de T" label of a text, in order.
std::vector<QString> labels(const QString& text) {
    std::vector<QString> found;
    static const QRegularExpression label(QStringLiteral("Página \\d+ de \\d+"));
    for (auto it = label.globalMatch(text); it.hasNext();)
        found.push_back(it.next().captured());
    return found;
}

TEST_F(ReportControlTest, SampleRendersTitleHeaderValuesAndDecodedWordsToPdf) {
    addTanks(2);
    // A tank with neither system nor capacity: the map's entry for an empty value.
    db->execute(QStringLiteral("INSERT INTO TANQU (NMUNCP, NSEQNC, NTANQU) VALUES (101, 23, 3)"));
    ReportControl rc = control();
    rc.setFormula(QStringLiteral("tiporel"), QStringLiteral("CADASTRO"));
    const QString pdf = path(QStringLiteral("sample.pdf"));

    EXPECT_EQ(rc.printToPdf(*db, pdf), 1);
    EXPECT_TRUE(rc.hasRows());
    ASSERT_TRUE(QFile::exists(pdf));
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    for (const char* expected :
         {"Tanques do Posto", "1010023", "Posto Boa Viagem Ltda", "12.345.678/0001-95", "CADASTRO",
          "Vitória", "05/03/2024", "Subterrâneo", "Aéreo", "Não informado", "Tanque nº 1",
          "Tanque nº 2", "15,50", "Capacidade (m³)", "Página 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // A formula left unset shows the template's default; no code or ISO date leaks through.
    EXPECT_FALSE(text.contains(QStringLiteral("2024-03-05")));
    EXPECT_FALSE(text.contains(QStringLiteral("{")));
}

TEST_F(ReportControlTest, LongRunSpansSeveralPagesWithEveryRowOnceAndCaptionsOnEachPage) {
    addTanks(150);
    ReportControl rc = control();
    const int counted = rc.count(*db);
    EXPECT_GT(counted, 2);
    EXPECT_EQ(rc.pageCount(), counted);

    const QString pdf = path(QStringLiteral("long.pdf"));
    EXPECT_EQ(rc.printToPdf(*db, pdf), counted);
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), counted);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Capacidade (m³)")));
        EXPECT_TRUE(page.contains(QStringLiteral("Posto Boa Viagem Ltda")));
    }
    std::map<int, int> seen;
    static const QRegularExpression row(QStringLiteral("Tanque nº (\\d+)"));
    for (auto it = row.globalMatch(text); it.hasNext();)
        ++seen[it.next().captured(1).toInt()];
    ASSERT_EQ(seen.size(), 150u);
    for (const auto& [number, times] : seen)
        EXPECT_EQ(times, 1) << "tank " << number;
}

TEST_F(ReportControlTest, CountingPassOutputsNothingAndMatchesAnyDevice) {
    addTanks(90);
    ReportControl rc = control();
    const int counted = rc.count(*db);

    // A printer-like device of another resolution lays out the same pages.
    const QString viaPrinter = path(QStringLiteral("printer.pdf"));
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(viaPrinter);
        PrintJob job(printer);
        EXPECT_EQ(rc.print(*db, job), counted);
        job.finish();
        EXPECT_EQ(job.pageCount(), counted);
    }
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}), QStringList{"printer.pdf"});
    if (havePdfToText()) {
        EXPECT_EQ(pdfPages(viaPrinter), counted);
    }
}

struct LabelCase {
    const char* name;
    std::vector<int> pagesPerRun;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class ContinuousLabels : public ReportControlTest,
                         public ::testing::WithParamInterface<LabelCase> {};

void setTanks(db::Database& db, int rows) {
    db::TransactionGuard transaction(db);
    db.execute(QStringLiteral("DELETE FROM TANQU"));
    for (int n = 1; n <= rows; ++n)
        db.execute(QStringLiteral("INSERT INTO TANQU VALUES (101, 23, ?, 'S', 1)"), {n});
    transaction.commit();
}

// The fewest tank rows for which the sample takes the wanted number of pages.
int rowsFor(ReportControl& rc, int pages, db::Database& db) {
    int low = 1, high = 32;
    for (setTanks(db, high); rc.count(db) < pages; setTanks(db, high)) {
        low = high + 1;
        high *= 2;
    }
    while (low < high) {
        const int mid = (low + high) / 2;
        setTanks(db, mid);
        if (rc.count(db) >= pages)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

TEST_P(ContinuousLabels, PageLabelsRunOnAcrossRunsWithoutBeingCut) {
    const LabelCase& c = GetParam();
    int total = 0;
    for (int p : c.pagesPerRun)
        total += p;

    ReportControl rc = control();
    const QString pdf = path(QStringLiteral("labels.pdf"));
    {
        auto job = PrintJob::toPdf(pdf);
        int first = 1;
        for (int pages : c.pagesPerRun) {
            setTanks(*db, rowsFor(rc, pages, *db));
            rc.setFirstPage(first);
            rc.setFormula(QStringLiteral("pagina"),
                          QStringLiteral("Página {#page} de %1").arg(total));
            ASSERT_EQ(rc.count(*db), pages);
            ASSERT_EQ(rc.print(*db, *job), pages);
            first += pages;
        }
        job->finish();
        EXPECT_EQ(job->pageCount(), total);
    }
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), total);
    for (int k = 1; k <= total; ++k) {
        const std::vector<QString> found = labels(pages[k - 1]);
        ASSERT_EQ(found.size(), 1u) << "page " << k;
        EXPECT_EQ(found.front(), QStringLiteral("Página %1 de %2").arg(k).arg(total));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ContinuousLabels,
                         ::testing::Values(LabelCase{"SecondRunStartsOnPage4", {3, 3}},
                                           LabelCase{"RunStartingOn8CrossesPage10", {7, 4}},
                                           LabelCase{"RunStartingOn10", {9, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportControlTest, ParametersAreBoundSoAnApostropheOrBracePrintsUnchanged) {
    const QString name = QStringLiteral("Posto D'Ávila {#page} & Filhos");
    db->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = ?"), {name});
    ReportControl rc;
    rc.setTemplate(templateOf(R"json({
      "title": "Por nome",
      "parameters": ["RAZAO"],
      "queries": [ { "name": "e", "sql": "SELECT * FROM EMPRS WHERE DRAZAOSOCIL = ?",
                     "bind": ["RAZAO"] } ],
      "body": [ { "type": "fields", "query": "e", "lines": [
        { "label": "Pedido", "value": "{$RAZAO}" },
        { "label": "Encontrado", "value": "{DRAZAOSOCIL}" } ] } ]
    })json"));
    rc.setParameter(QStringLiteral("RAZAO"), name);
    const QString pdf = path(QStringLiteral("bound.pdf"));
    EXPECT_EQ(rc.printToPdf(*db, pdf), 1);
    EXPECT_TRUE(rc.hasRows());
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(pdfText(pdf).count(name), 2) << pdfText(pdf).toStdString();
}

TEST_F(ReportControlTest, RunWithoutRowsReportsNoDataAndWritesNothing) {
    ReportControl rc = control();
    rc.setParameter(QStringLiteral("NSEQNC"), 99);
    EXPECT_EQ(rc.count(*db), 0);
    EXPECT_FALSE(rc.hasRows());
    const QString pdf = path(QStringLiteral("none.pdf"));
    EXPECT_EQ(rc.printToPdf(*db, pdf), 0);
    EXPECT_FALSE(QFile::exists(pdf));

    // The same control on a statement with data has rows again.
    rc.setParameter(QStringLiteral("NSEQNC"), 23);
    EXPECT_EQ(rc.count(*db), 1);
    EXPECT_TRUE(rc.hasRows());
}

TEST_F(ReportControlTest, EmptyTableShowsItsEmptyText) {
    ReportControl rc = control();
    const QString pdf = path(QStringLiteral("notanks.pdf"));
    EXPECT_EQ(rc.printToPdf(*db, pdf), 1);
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Nenhum tanque cadastrado.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Capacidade")));
}

TEST_F(ReportControlTest, GroupQueriesBindTheColumnsOfTheirOuterRow) {
    addTanks(3);
    ReportControl rc = control(templateOf(R"json({
      "title": "Compartimentos",
      "parameters": ["NMUNCP", "NSEQNC"],
      "queries": [
        { "name": "tanque", "sql": "SELECT * FROM TANQU WHERE NMUNCP = ? AND NSEQNC = ? ORDER BY NTANQU",
          "bind": ["NMUNCP", "NSEQNC"] },
        { "name": "compart",
          "sql": "SELECT * FROM COMPR WHERE NMUNCP = ? AND NSEQNC = ? AND NTANQU = ? ORDER BY NCOMPR",
          "bind": ["NMUNCP", "NSEQNC", "tanque.NTANQU"] } ],
      "body": [ { "type": "group", "query": "tanque", "title": "Tanque {NTANQU}", "blocks": [
        { "type": "table", "query": "compart", "columns": [
          { "caption": "Compartimento", "value": "{NCOMPR} de {tanque.NTANQU}" },
          { "caption": "Produto", "value": "{DPRODT}" } ] } ] } ]
    })json"));
    const QString pdf = path(QStringLiteral("group.pdf"));
    EXPECT_EQ(rc.printToPdf(*db, pdf), 1);
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    qsizetype at = 0;
    for (int t = 1; t <= 3; ++t) {
        at = text.indexOf(QStringLiteral("Tanque %1").arg(t), at);
        ASSERT_GE(at, 0) << t;
        for (int c = 1; c <= 2; ++c) {
            at = text.indexOf(QStringLiteral("Produto %1.%2").arg(t).arg(c), at);
            ASSERT_GE(at, 0) << t << "." << c << "\n" << text.toStdString();
        }
    }
    EXPECT_TRUE(text.contains(QStringLiteral("2 de 3")));
}

TEST_F(ReportControlTest, RunErrorsAreRaisedWithTheirNumbers) {
    ReportControl unloaded;
    EXPECT_THROW(unloaded.count(*db), ReportError);

    ReportControl missing = control();
    missing.clearParameters();
    missing.setParameter(QStringLiteral("NMUNCP"), 101);
    try {
        missing.count(*db);
        ADD_FAILURE() << "a missing parameter was accepted";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), kMissingParameter);
        EXPECT_TRUE(e.description().contains(QStringLiteral("NSEQNC")));
    }

    ReportControl badColumn = control(templateOf(R"json({
      "title": "Coluna", "parameters": ["NMUNCP", "NSEQNC"],
      "queries": [ { "name": "e", "sql": "SELECT NMUNCP FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?",
                     "bind": ["NMUNCP", "NSEQNC"] } ],
      "body": [ { "type": "text", "text": "{e.DRAZAOSOCIL}" } ]
    })json"));
    try {
        badColumn.count(*db);
        ADD_FAILURE() << "an unknown column was accepted";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), kBadValue);
        EXPECT_TRUE(e.description().contains(QStringLiteral("DRAZAOSOCIL")));
    }

    try {
        ReportControl().load(path(QStringLiteral("rpt99_nada.rpt")));
        ADD_FAILURE() << "a missing template was accepted";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), kCannotOpenTemplate);
        EXPECT_TRUE(e.description().contains(QStringLiteral("rpt99_nada.rpt")));
    }
}

TEST_F(ReportControlTest, ValuesTallerThanAPageFlowOnWithNothingCutOff) {
    QStringList words;
    for (int n = 1; n <= 1500; ++n)
        words << QStringLiteral("w%1").arg(n);
    db->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = ?"), {words.join(u' ')});
    ReportControl rc = control(templateOf(R"json({
      "title": "Longo", "parameters": ["NMUNCP", "NSEQNC"],
      "queries": [ { "name": "e", "sql": "SELECT * FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?",
                     "bind": ["NMUNCP", "NSEQNC"] } ],
      "body": [
        { "type": "fields", "query": "e", "lines": [ { "label": "Campo", "value": "{DRAZAOSOCIL}" } ] },
        { "type": "table", "query": "e", "columns": [ { "caption": "Coluna", "value": "{DRAZAOSOCIL}" },
                                                       { "caption": "Outra", "value": "x" } ] } ],
      "footer": [ { "type": "text", "text": "{#runPage}/{#runPages}" } ]
    })json"));
    const QString pdf = path(QStringLiteral("tall.pdf"));
    const int pages = rc.printToPdf(*db, pdf);
    EXPECT_GT(pages, 2);
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    EXPECT_EQ(pdfPages(pdf), pages);
    // Both copies of every word, in order: once in the field, once in the table cell.
    static const QRegularExpression word(QStringLiteral("\\bw(\\d+)\\b"));
    std::vector<int> seen;
    for (auto it = word.globalMatch(text); it.hasNext();)
        seen.push_back(it.next().captured(1).toInt());
    ASSERT_EQ(seen.size(), 3000u);
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i % 1500 + 1) << i;
    // The table's captions open every page the cell runs onto.
    const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    const qsizetype tableStart =
        pageTexts.indexOf(*std::find_if(pageTexts.begin(), pageTexts.end(), [](const QString& p) {
            return p.contains(QStringLiteral("Coluna"));
        }));
    for (qsizetype i = tableStart; i < pageTexts.size(); ++i)
        EXPECT_TRUE(pageTexts[i].contains(QStringLiteral("Coluna"))) << "page " << i + 1;
}

TEST_F(ReportControlTest, RunsOfOneJobKeepTheirOwnPageOrientation) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    ReportControl portrait = control();
    ReportControl landscape = control(templateOf(R"json({
      "title": "Deitado", "page": { "orientation": "landscape", "size": "A4" },
      "body": [ { "type": "text", "text": "{#title}" } ]
    })json"));
    const QString pdf = path(QStringLiteral("mixed.pdf"));
    {
        auto job = PrintJob::toPdf(pdf);
        EXPECT_EQ(portrait.print(*db, *job), 1);
        EXPECT_EQ(landscape.print(*db, *job), 1);
        EXPECT_EQ(portrait.print(*db, *job), 1);
        job->finish();
    }
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QProcess p;
    p.start(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                      QStringLiteral("3"), pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression size(
        QStringLiteral("Page +(\\d) size: +([\\d.]+) x ([\\d.]+)"));
    std::vector<bool> wide;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        wide.push_back(m.captured(2).toDouble() > m.captured(3).toDouble());
    }
    EXPECT_EQ(wide, (std::vector<bool>{false, true, false})) << info.toStdString();
}

struct RegionalCase {
    const char* winIni; // null: no WIN.INI
    const char* printed;
};

TEST_F(ReportControlTest, NumbersAndDatesFollowTheRegionalSettings) {
    const RegionalCase cases[] = {
        {nullptr, "1.234,50 | 12,5 | 05/03/2024 | -1.234.567,00 | 0,25"},
        {"[intl]\nsDecimal=.\nsThousand=,\nsShortDate=dd.MM.yyyy\n",
         "1,234.50 | 12.5 | 05.03.2024 | -1,234,567.00 | 0.25"},
        {"[windows]\nload=\n", "1.234,50 | 12,5 | 05/03/2024 | -1.234.567,00 | 0,25"},
        // Empty or equal separators fall back as the export and the import fall back: never a
        // number printed without its decimal mark or with one mark for both.
        {"[intl]\nsDecimal=\nsThousand=\n", "1.234,50 | 12,5 | 05/03/2024 | -1.234.567,00 | 0,25"},
        {"[intl]\nsDecimal=.\nsThousand=.\n",
         "1,234.50 | 12.5 | 05/03/2024 | -1,234,567.00 | 0.25"},
        // WIN.INI as Windows writes it: the non-breaking space a byte of its code page, a blank
        // in quotes; both print as a blank.
        {"[intl]\r\nsDecimal=,\r\nsThousand=\xA0\r\nsShortDate=dd/MM/yyyy\r\n",
         "1 234,50 | 12,5 | 05/03/2024 | -1 234 567,00 | 0,25"},
        {"[intl]\r\nsDecimal=\",\"\r\nsThousand=\" \"\r\nsShortDate=\"dd/MM/yyyy\"\r\n",
         "1 234,50 | 12,5 | 05/03/2024 | -1 234 567,00 | 0,25"},
    };
    ReportControl rc = control(templateOf(R"json({
      "title": "Regional",
      "queries": [ { "name": "q", "sql":
        "SELECT 1234.5 AS A, 12.5 AS B, '2024-03-05' AS C, -1234567 AS D, 0.25 AS E" } ],
      "body": [ { "type": "text",
                  "text": "{q.A|num:2} | {q.B} | {q.C|date} | {q.D|num:2} | {q.E}" } ]
    })json"));
    for (const RegionalCase& c : cases) {
        QFile::remove(path(QStringLiteral("WIN.INI")));
        if (c.winIni) {
            QFile ini(path(QStringLiteral("WIN.INI")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.winIni);
        }
        const QString pdf = path(QStringLiteral("regional.pdf"));
        EXPECT_EQ(rc.printToPdf(*db, pdf), 1);
        if (!havePdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8(c.printed)))
            << c.printed << "\n"
            << pdfText(pdf).toStdString();
    }
}

// The formats that print telephones, coordinates, CPF or CNPJ and units, and a text stored as
// the word Null: each value is one row of the query, printed as one line.
TEST_F(ReportControlTest, TelephonesCoordinatesDocumentsUnitsAndStoredNullPrintAsTheOperatorReadsThem) {
    struct Case {
        const char* value;  // the stored value (SQL literal)
        const char* format; // the formats after the column
        const char* printed;
    };
    const Case cases[] = {
        {"34567890", "phone", "34567890=3456-7890"},
        {"2345678", "phone", "2345678=234-5678"},
        {"987654321", "phone", "987654321=98765-4321"},
        {"193", "phone", "193=193"},
        {"224530", "dms", "224530=22°45'30\""},
        {"24530", "dms", "24530=02°45'30\""},
        {"12345678909", "cpfcnpj", "12345678909=123.456.789-09"},
        {"345678909", "cpfcnpj", "345678909=003.456.789-09"},
        {"12345678000195", "cpfcnpj", "12345678000195=12.345.678/0001-95"},
        {"11", "pad:3|prefix:(|suffix:) ", "11=(011) "},
        {"45.5", "num:2|suffix: m³", "45.5=45,50 m³"},
        {"NULL", "num:2|suffix: m³", "NULL=<>"},
        {"'Null'", "prefix:CPF ", "'Null'=<>"},
        {"' null '", "", "' null '=<>"},
        {"'Nullo'", "", "'Nullo'=<Nullo>"},
    };
    QStringList selects;
    QString lines;
    for (const Case& c : cases) {
        selects << QStringLiteral("SELECT %1 AS V, %2 AS N")
                       .arg(QLatin1String(c.value))
                       .arg(selects.size());
        lines += QStringLiteral("{ \"type\": \"text\", \"text\": \"%1=%2\" },")
                     .arg(QString::fromUtf8(c.value).replace(QLatin1Char('"'), QStringLiteral("\\\"")),
                          QStringLiteral("<{r%1.V%2}>")
                              .arg(selects.size() - 1)
                              .arg(*c.format ? QStringLiteral("|") + QString::fromUtf8(c.format)
                                             : QString()));
    }
    QString queries;
    for (int i = 0; i < selects.size(); ++i)
        queries += QStringLiteral("{ \"name\": \"r%1\", \"sql\": \"%2\" },").arg(i).arg(selects[i]);
    queries.chop(1);
    lines.chop(1);
    const QByteArray json = QStringLiteral("{ \"title\": \"Formatos\", \"queries\": [%1], "
                                           "\"main\": \"r0\", \"body\": [%2] }")
                                .arg(queries, lines)
                                .toUtf8();
    ReportControl rc = control(templateOf(json.constData()));
    const QString pdf = path(QStringLiteral("formats.pdf"));
    EXPECT_EQ(rc.printToPdf(*db, pdf), 1);
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    for (const Case& c : cases) {
        QString expected = QString::fromUtf8(c.printed);
        // The sample's own "<…>" marks show where the value begins and ends.
        if (!expected.contains(QLatin1Char('<'))) {
            const qsizetype eq = expected.indexOf(QLatin1Char('='));
            expected = expected.left(eq + 1) + QLatin1Char('<') + expected.mid(eq + 1) +
                       QLatin1Char('>');
        }
        EXPECT_TRUE(text.contains(expected)) << c.value << " |" << c.format << "\n"
                                             << text.toStdString();
    }
}

struct FormulaTextCase {
    const char* text;
    const char* name; // null: refused
    const char* value;
};

TEST_F(ReportControlTest, FormulaTextsInTheOldFormSetTheirFormula) {
    const FormulaTextCase cases[] = {
        {"tiporel='CADASTRO'", "tiporel", "CADASTRO"},
        {"alevnt=''", "alevnt", ""},
        {"0 = 'Página 1 de 12'", "0", "Página 1 de 12"},
        {"datahora='05/03/2024 14:07'", "datahora", "05/03/2024 14:07"},
        {"x='D''Ávila'", "x", "D'Ávila"},
        {"tiporel=CADASTRO", nullptr, nullptr},
        {"='x'", nullptr, nullptr},
        {"semigual", nullptr, nullptr},
        {"a='b' + 'c'", nullptr, nullptr},
    };
    for (const FormulaTextCase& c : cases) {
        ReportControl rc;
        const QString text = QString::fromUtf8(c.text);
        if (!c.name) {
            EXPECT_THROW(rc.setFormulaText(text), ReportError) << c.text;
            continue;
        }
        rc.setFormulaText(text);
        EXPECT_EQ(rc.formula(QString::fromUtf8(c.name)), QString::fromUtf8(c.value)) << c.text;
    }
}

TEST_F(ReportControlTest, PdfOutputGoesToTheChosenFolderAndReportsAnUnwritablePlace) {
    qputenv("VEQ_PDF_OUTPUT_DIR", path(QStringLiteral("saida/novos")).toLocal8Bit());
    const QString chosen = pdfOutputPath(QStringLiteral("VEQ 1010023.pdf"));
    qunsetenv("VEQ_PDF_OUTPUT_DIR");
    EXPECT_EQ(chosen, path(QStringLiteral("saida/novos/VEQ 1010023.pdf")));

    ReportControl rc = control();
    // A folder that is missing is made; a file standing where the folder should be is an error.
    EXPECT_EQ(rc.printToPdf(*db, chosen), 1);
    EXPECT_TRUE(QFile::exists(chosen));
    try {
        rc.printToPdf(*db, chosen + QStringLiteral("/dentro.pdf"));
        ADD_FAILURE() << "a PDF inside a file was accepted";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), kOutputFailed);
        EXPECT_TRUE(e.description().contains(QStringLiteral("dentro.pdf")));
    }

    if (printerAvailable())
        GTEST_SKIP() << "this machine has a printer";
    const QString fallback = path(QStringLiteral("sem-impressora.pdf"));
    auto job = PrintJob::toPrinterOrPdf(fallback);
    EXPECT_EQ(rc.print(*db, *job), 1);
    job->finish();
    EXPECT_EQ(job->pdfPath(), fallback);
    EXPECT_TRUE(QFile::exists(fallback));
}

TEST_F(ReportControlTest, PrinterOutputNeedsAPrinter) {
    if (printerAvailable())
        GTEST_SKIP() << "this machine has a printer";
    ReportControl rc = control();
    try {
        rc.printToPrinter(*db);
        ADD_FAILURE() << "printing without a printer was accepted";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), kNoPrinter);
    }
}

} // namespace
