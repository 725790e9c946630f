#include "ReportFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace veq::test {

namespace {

const char* kSample = R"json({
  "comment": "Tanks of one statement, for the tests of the report layer.",
  "title": "Tanques do Posto",
  "parameters": ["NMUNCP", "NSEQNC"],
  "formulas": { "pagina": "Página {#page}", "tiporel": "", "alevnt": "" },
  "queries": [
    { "name": "empresa", "sql": "SELECT * FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?",
      "bind": ["NMUNCP", "NSEQNC"] },
    { "name": "tanque",
      "sql": ["SELECT * FROM TANQU", "WHERE NMUNCP = ? AND NSEQNC = ?", "ORDER BY NTANQU"],
      "bind": ["NMUNCP", "NSEQNC"] }
  ],
  "maps": { "sistema": { "S": "Subterrâneo", "A": "Aéreo", "": "Não informado" } },
  "lookups": { "municipio": "SELECT DMUNCP FROM MUNCP WHERE NMUNCP = ?" },
  "header": [
    { "type": "fields", "lines": [
      { "label": "VEQ", "value": "{empresa.NMUNCP|pad:3}{empresa.NSEQNC|pad:4}" },
      { "label": "Razão Social", "value": "{empresa.DRAZAOSOCIL}" },
      { "label": "CNPJ", "value": "{empresa.CCGC|mask:##.###.###/####-##}" } ] },
    { "type": "heading", "text": "{#title}" },
    { "type": "text", "text": "{@tiporel}", "align": "right" }
  ],
  "body": [
    { "type": "fields", "query": "empresa", "lines": [
      { "label": "Município", "value": "{NMUNCP|lookup:municipio}" },
      { "label": "Data da Informação", "value": "{AINFRM|date}" },
      { "label": "Data do Levantamento", "value": "{@alevnt}" } ] },
    { "type": "table", "query": "tanque", "empty": "Nenhum tanque cadastrado.", "columns": [
      { "caption": "Tanque", "value": "Tanque nº {NTANQU}" },
      { "caption": "Sistema", "value": "{ITANQU|map:sistema}" },
      { "caption": "Capacidade (m³)", "value": "{QCAPCD|num:2}", "align": "right" } ] }
  ],
  "footer": [ { "type": "text", "text": "{@pagina}", "align": "right" } ]
})json";

} // namespace

void ReportFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // Regional settings from this test's own (missing) WIN.INI, not the machine's.
    qputenv("VEQ_WINDOWS_DIR", dir.path().toLocal8Bit());
    db = db::Database::create(path(QStringLiteral("station.db")), QStringLiteral("test-key"));
    db->executeScript(QStringLiteral(
        "CREATE TABLE EMPRS (NMUNCP INTEGER, NSEQNC INTEGER, DRAZAOSOCIL TEXT, CCGC TEXT,"
        " AINFRM TEXT, PRIMARY KEY (NMUNCP, NSEQNC));"
        "CREATE TABLE MUNCP (NMUNCP INTEGER PRIMARY KEY, DMUNCP TEXT);"
        "CREATE TABLE TANQU (NMUNCP INTEGER, NSEQNC INTEGER, NTANQU INTEGER, ITANQU TEXT,"
        " QCAPCD REAL, PRIMARY KEY (NMUNCP, NSEQNC, NTANQU));"
        "CREATE TABLE COMPR (NMUNCP INTEGER, NSEQNC INTEGER, NTANQU INTEGER, NCOMPR INTEGER,"
        " DPRODT TEXT, PRIMARY KEY (NMUNCP, NSEQNC, NTANQU, NCOMPR));"));
    db->execute(QStringLiteral("INSERT INTO MUNCP VALUES (?, ?)"), {101, "Vitória"});
    db->execute(QStringLiteral("INSERT INTO EMPRS VALUES (?, ?, ?, ?, ?)"),
                {101, 23, "Posto Boa Viagem Ltda", "12345678000195", "2024-03-05"});
}

void ReportFixture::TearDown() {
    qunsetenv("VEQ_WINDOWS_DIR");
}

void ReportFixture::addTanks(int count) {
    for (int n = 1; n <= count; ++n) {
        db->execute(QStringLiteral("INSERT INTO TANQU VALUES (?, ?, ?, ?, ?)"),
                    {101, 23, n, n % 2 ? "S" : "A", 15.0 + n / 2.0});
        for (int c = 1; c <= 2; ++c)
            db->execute(QStringLiteral("INSERT INTO COMPR VALUES (?, ?, ?, ?, ?)"),
                        {101, 23, n, c, QStringLiteral("Produto %1.%2").arg(n).arg(c)});
    }
}

report::ReportTemplate ReportFixture::templateOf(const char* json) const {
    return report::ReportTemplate::parse(QByteArray(json), QStringLiteral("teste.rpt"));
}

report::ReportTemplate ReportFixture::sample() const {
    return templateOf(kSample);
}

bool havePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString& pdf, int page) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& pdf) {
    return static_cast<int>(pdfText(pdf).count(QLatin1Char('\f')));
}

} // namespace veq::test
