#include "PrintFixture.h"

#include "common/SharedState.h"
#include "print/PrintOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace veq::test {

void PrintFixture::SetUp() {
    common::resetState();
    qputenv("VEQ_PDF_OUTPUT_DIR", pdfDir.path().toLocal8Bit());
    print::setPrinterProbe([] { return false; });
    common::state().dbform = folder.open();
    db = common::state().dbform.get();
    addStatement(kKey, QStringLiteral("AUTO POSTO TESTE LTDA"), QDate(2001, 12, 25));
}

void PrintFixture::TearDown() {
    common::resetState();
    print::setPrinterProbe({});
    qunsetenv("VEQ_PDF_OUTPUT_DIR");
}

void PrintFixture::insert(const char* table, Row row, print::StatementKey key) {
    StatementRows{db, key.NMUNCP, key.NSEQNC}.insert(table, row);
}

void PrintFixture::addStatement(print::StatementKey key, const QString& company,
                                const QDate& survey, const QString& opening) {
    insert("EMPRS",
           {{"DRAZAOSOCIL", company},
            {"DFANTS", QStringLiteral("POSTO TESTE")},
            {"DLOGRD", QStringLiteral("RUA DAS FLORES")},
            {"NLOGRD", 100},
            {"CCEP", 1310100},
            {"CCGC", 12345678000195LL},
            {"CSITU", 1}},
           key);
    insert("TB_VUREZ",
           {{"AINFRM", QDate(2002, 2, 6)},
            {"IESTBL", "R"},
            {"ICLASSABNT", 2},
            {"HINICIFUNCM", opening.isEmpty() ? db::Param() : db::Param(opening)},
            {"HTERMNFUNCM", opening.isEmpty() ? db::Param() : db::Param("22:00")},
            {"ILOCLZATIVD", "U"},
            {"ALEVNT", survey}},
           key);
}

void PrintFixture::addTanks(const char* kind, const char* owner, int first, int count,
                            print::StatementKey key) {
    for (int n = first; n < first + count; ++n) {
        insert("TB_POSTOTANQU",
               {{"AINFRM", QDate(2002, 2, 6)},
                {"ITANQU", kind},
                {"NTANQU", n},
                {"NIDENT", QStringLiteral("TQ-%1").arg(n)},
                {"AINSTL", QDate(1995, 3, 1)},
                {"NMATRL", 10},
                {"QCOMPRT", 2},
                {"IPROPR", owner},
                {"ITESTEESTNQ", "R"},
                {"ATESTEESTNQ", QDate(2001, 6, 30)},
                {"ISITCA", "A"}},
               key);
        for (int c = 1; c <= 2; ++c)
            insert("TB_POSTOTANQUCOMPR",
                   {{"AINFRM", QDate(2002, 2, 6)},
                    {"ITANQU", kind},
                    {"NTANQU", n},
                    {"NCOMPR", c},
                    {"QCAPCD", 15},
                    {"NCOMBS", 101}},
                   key);
        if (QLatin1String(owner) == QLatin1String("O"))
            insert("TB_POSTOTANQUPROPR",
                   {{"AINFRM", QDate(2002, 2, 6)},
                    {"ITANQU", kind},
                    {"NTANQU", n},
                    {"DRAZAOSOCIL", QStringLiteral("LOCADORA DE TANQUES SA")},
                    {"DLOGRD", QStringLiteral("AV BRASIL")},
                    {"CCEP", 1000000},
                    {"NMUNCPDISTRFORNC", 100}},
                   key);
    }
}

QString pdfText(const QString& pdf, int page) {
    // Content order: a cell that wraps keeps its lines together.
    QStringList args{QStringLiteral("-raw")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    // The PDF's fonts join some letters into one glyph ("fi"); the text is read without them.
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

int pdfPages(const QString& pdf) {
    // pdftotext ends every page with a form feed.
    return static_cast<int>(pdfText(pdf).count(QLatin1Char('\f')));
}

} // namespace veq::test
