#include "import/SubmissionImport.h"
#include "FileBytes.h"
#include "ImportFixture.h"
#include "ParamNames.h"
#include "export/Exporter.h"
#include "export/Merger.h"
#include "import/TextLines.h"

#include <QRegularExpression>

using namespace veq;
using namespace veq::import;
using veq::test::ImportFixture;

namespace {

class SubmissionImportTest : public ImportFixture {
protected:
    // A small statement exported from 123/0045, with every kind of column.
    QStringList statement() const {
        return {
            "[EMPRS]",
            establishment(123, 45, "11222333000181", QString::fromUtf8("Posto São João Ltda")),
            "[TB_VUREZ]",
            row({"123",   "45",     "05/03/2002", "U",    "Bandeira", "Null",       "Null",
                 "2",     "1234,5", "Null",       "Null", "3",        "4",          "07:30",
                 "22:00", "8",      "26",         "300",  "U",        "01/02/1990", "Null"}),
            "[TB_POSTOTANQU]",
            tank(1),
            "[TB_POSTOTANQUCOMPR]",
            compartment(1, 1),
            "[TB_POSTOAREAABAST]",
            row({"123", "45", "05/03/2002", "-1", "0", "-1", "0", "0", "0", "-1", "0", "0", "0"}),
            "[TB_POSTOEFLNTLIQDO]",
            row({"123", "45", "05/03/2002", "S", "12.5", "1", "2"}),
            "[SUGESTOES]",
            row({"123", "45", "Posto", QString::fromUtf8("Mais prazo, por favor"), "1"}),
            "",
        };
    }

    FileOutcome run(const QByteArray& content, int nseqnc = 45, int* sections = nullptr) {
        TextLines lines = TextLines::fromBytes(content);
        int passed = 0;
        const FileOutcome outcome =
            importSubmission(*db, lines, "REUNIDO_11222333000181.TXT", {123, nseqnc, {}},
                             RegionalSettings{}, [&] { ++passed; });
        if (sections)
            *sections = passed;
        return outcome;
    }

    int totalRows() const {
        int total = 0;
        for (const char* t : {"EMPRS", "TB_VUREZ", "TB_POSTOTANQU", "TB_POSTOTANQUCOMPR",
                              "TB_POSTOAREAABAST", "TB_POSTOEFLNTLIQDO", "SUGESTOES"})
            total += count(t);
        return total;
    }
};

TEST_F(SubmissionImportTest, StoresEverySectionUnderTheImportKeyWithItsTypes) {
    int sections = 0;
    const FileOutcome outcome = run(bytes(statement()), 46, &sections);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    EXPECT_EQ(outcome.rowsInserted, 7);
    EXPECT_EQ(sections, 6);

    auto e = db->query("SELECT * FROM EMPRS");
    ASSERT_EQ(e.recordCount(), 1);
    EXPECT_EQ(e["NMUNCP"].toInt(), 123);
    EXPECT_EQ(e["NSEQNC"].toInt(), 46);
    EXPECT_EQ(e["DRAZAOSOCIL"].toString(), QString::fromUtf8("Posto São João Ltda"));
    EXPECT_EQ(e["CCGC"].toLongLong(), 11222333000181LL);
    EXPECT_EQ(e["ACADST"].toDate(), QDate(2002, 3, 5));
    EXPECT_DOUBLE_EQ(e["QLATTD"].toDouble(), -23.5);
    EXPECT_TRUE(e["DLOGRDCOMPM"].isNull());
    EXPECT_EQ(e["DATIVD"].toString(), QString::fromUtf8("Comércio"));

    auto v = db->query("SELECT * FROM TB_VUREZ");
    ASSERT_EQ(v.recordCount(), 1);
    EXPECT_EQ(v["NSEQNC"].toInt(), 46);
    EXPECT_EQ(v["AINFRM"].toDate(), QDate(2002, 3, 5));
    EXPECT_DOUBLE_EQ(v["QAREATERRN"].toDouble(), 1234.5);
    EXPECT_TRUE(v["QAREACONST"].isNull());
    EXPECT_EQ(v["HINICIFUNCM"].toString(), "07:30");
    EXPECT_EQ(v["HTERMNFUNCM"].toString(), "22:00");
    EXPECT_EQ(v["AINICIATIVD"].toDate(), QDate(1990, 2, 1));
    EXPECT_TRUE(v["ALEVNT"].isNull());

    auto t = db->query("SELECT * FROM TB_POSTOTANQU");
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t["AINSTL"].toDate(), QDate(2001, 12, 25));
    EXPECT_EQ(t["ISITCA"].toString(), "A");
    EXPECT_TRUE(t["ATESTEESTNQ"].isNull());
    EXPECT_TRUE(t["IPROTC"].isNull());

    auto a = db->query("SELECT * FROM TB_POSTOAREAABAST");
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a["SSEMPAVMN"].value().toInt(), -1);
    EXPECT_EQ(a["SCONCR"].value().toInt(), 0);
    EXPECT_TRUE(a["SDRENG"].toYesNo());

    // The effluent quantity travels with a point, whatever the regional settings.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT QEFLNTLIQDO FROM TB_POSTOEFLNTLIQDO").toDouble(), 12.5);

    auto s = db->query("SELECT * FROM SUGESTOES");
    ASSERT_EQ(s.recordCount(), 1);
    EXPECT_EQ(s["NSEQNC"].toInt(), 46);
    EXPECT_EQ(s["SUGESTAO"].toString(), "Mais prazo, por favor");
}

TEST_F(SubmissionImportTest, ReadsFilesWithLoneCarriageReturnsAlike) {
    const FileOutcome outcome = run(bytes(statement(), "\r"));
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    EXPECT_EQ(totalRows(), 7);
    EXPECT_EQ(db->scalar("SELECT DRAZAOSOCIL FROM EMPRS").toString(),
              QString::fromUtf8("Posto São João Ltda"));
}

// "Null" is a missing value and an empty field an empty text: neither becomes the word Null.
TEST_F(SubmissionImportTest, NoTextIsInventedForMissingOrEmptyFields) {
    QStringList lines = statement();
    lines[5] = row({"123",  "45", "05/03/2002", "S",    "1",    "T1",   "25/12/2001",
                    "1",    "2",  "Null",       "N",    "Null", "Null", "Null",
                    "Null", "P",  "",           "Null", "Null", "Null", "Null"});
    ASSERT_TRUE(run(bytes(lines)).imported);
    const auto t = db->query("SELECT IPOSCA, ISITCA FROM TB_POSTOTANQU");
    EXPECT_TRUE(t["ISITCA"].isNull());
    EXPECT_FALSE(t["IPOSCA"].isNull());
    EXPECT_EQ(t["IPOSCA"].toString(), QString());
}

TEST_F(SubmissionImportTest, RowsAlreadyThereAreSkippedNeverDuplicated) {
    QStringList lines = statement();
    lines.insert(6, tank(1)); // the same tank twice
    ASSERT_TRUE(run(bytes(lines)).imported);
    EXPECT_EQ(count("TB_POSTOTANQU"), 1);

    // The same file again under the same key: every row is there already.
    const FileOutcome again = run(bytes(lines));
    EXPECT_TRUE(again.imported);
    EXPECT_EQ(again.rowsInserted, 0);
    EXPECT_EQ(totalRows(), 7);
}

struct MalformedCase {
    const char* what;
    int line;         // 0-based line of statement() replaced
    QString content;  // its new content
    const char* said; // part of the message
};
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.what;
}

class MalformedFiles : public SubmissionImportTest,
                       public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedFiles, LeaveTheDatabaseAsItWasAndSaySo) {
    const MalformedCase& c = GetParam();
    QStringList lines = statement();
    lines[c.line] = c.content;
    const FileOutcome outcome = run(bytes(lines));
    EXPECT_FALSE(outcome.imported);
    EXPECT_TRUE(outcome.message.contains("REUNIDO_11222333000181.TXT"))
        << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(c.said)) << outcome.message.toStdString();
    EXPECT_EQ(totalRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedFiles,
    ::testing::Values(
        MalformedCase{"letters in a number", 5, ImportFixture::tank(0, "25/12/2001", "abc"),
                      "NTANQU"},
        MalformedCase{"empty installation date", 5, ImportFixture::tank(1, "Null"), "AINSTL"},
        MalformedCase{"no date", 5, ImportFixture::tank(1, "31/02/2001"), "AINSTL"},
        MalformedCase{"header in other letter case", 6, "[tb_postotanqucompr]", "linha 7"},
        MalformedCase{"earlier header inside a section", 9, "[TB_VUREZ]", "TB_POSTOAREAABAST"},
        MalformedCase{"decimal comma in a whole number", 7,
                      ImportFixture::row({"123", "45", "05/03/2002", "S", "1", "1", "1", "15000,5",
                                          "101", "Null", "Null"}),
                      "QCAPCD"},
        MalformedCase{"no establishment date", 1,
                      ImportFixture::establishment(123, 45, "11222333000181", "X", "Null"),
                      "ACADST"}),
    veq::test::byWhat);

TEST_F(SubmissionImportTest, ARowTheDatabaseRefusesUndoesTheWholeFile) {
    // An earlier statement stays whatever happens to this file.
    ASSERT_TRUE(run(bytes(statement()), 45).imported);
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON TB_POSTOTANQUCOMPR WHEN NEW.NSEQNC = 46 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const FileOutcome outcome = run(bytes(statement()), 46);
    EXPECT_FALSE(outcome.imported);
    EXPECT_TRUE(outcome.message.contains("linha 8, o banco de dados recusou o registro de "
                                         "TB_POSTOTANQUCOMPR"))
        << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains("nenhum registro deste arquivo foi gravado"))
        << outcome.message.toStdString();
    for (const char* table : {"EMPRS", "TB_VUREZ", "TB_POSTOTANQU", "SUGESTOES"}) {
        EXPECT_EQ(count(table, 46), 0) << table;
        EXPECT_EQ(count(table, 45), 1) << table;
    }
}

TEST_F(SubmissionImportTest, AFileWithoutEstablishmentRowIsNotImported) {
    const FileOutcome outcome = run(bytes({"[TB_VUREZ]", "[SUGESTOES]"}));
    EXPECT_FALSE(outcome.imported);
    EXPECT_TRUE(outcome.message.contains("registro da empresa")) << outcome.message.toStdString();
}

TEST_F(SubmissionImportTest, RepeatedEstablishmentHeadersAndEmptyLinesAreSkipped) {
    QStringList lines = statement();
    lines.insert(1, "  [EMPRS]  ");
    lines.insert(1, "");
    lines.insert(4, "[TB_VUREZ]");
    ASSERT_TRUE(run(bytes(lines)).imported);
    EXPECT_EQ(totalRows(), 7);
}

TEST_F(SubmissionImportTest, LeakSectionOfTheGasInstallationGoesToItsOwnTable) {
    const QStringList lines = {
        "[EMPRS]",
        establishment(123, 45, "11222333000181", "Posto"),
        "[TB_POSTOGASCOMPR]",
        row({"123", "45", "05/03/2002", "1", "C1", "01/01/2001", "Null", "P", "A"}),
        "[TB_POSTOGASVAZMN]",
        row({"123", "45", "05/03/2002", "10/10/2001", "C", "Null", "1", "Null", "Local",
             QString::fromUtf8("Ação")}),
        "[TB_POSTOMONTRAMBNT]",
        row({"123", "45", "05/03/2002", "S", "1", "P", "1", "Null"})};
    ASSERT_TRUE(run(bytes(lines)).imported);
    EXPECT_EQ(count("TB_POSTOGASCOMPR"), 1);
    EXPECT_EQ(count("TB_POSTOGASCOMPRPROPR"), 0);
    EXPECT_EQ(db->scalar("SELECT AVAZMN FROM TB_POSTOGASVAZMN").toString(), "2001-10-10");
    EXPECT_EQ(count("TB_POSTOMONTRAMBNT"), 1);
}

TEST_F(SubmissionImportTest, ADistributorNumberTakenByAnotherStatementGetsTheNextFreeOne) {
    const QStringList first = {"[EMPRS]", establishment(123, 45, "11222333000181", "A"),
                               "[TB_POSTODISTRFORNC]", distributor(1), distributor(2)};
    ASSERT_TRUE(run(bytes(first), 45).imported);
    const QStringList second = {"[EMPRS]",
                                establishment(123, 45, "11444777000161", "B"),
                                "[TB_POSTODISTRFORNC]",
                                distributor(1),
                                distributor(1),
                                distributor(7)};
    ASSERT_TRUE(run(bytes(second), 46).imported);
    auto rows =
        db->query("SELECT NIDENT FROM TB_POSTODISTRFORNC WHERE NSEQNC = 46 ORDER BY NIDENT");
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.at(0, 0).toInt(), 3);
    EXPECT_EQ(rows.at(1, 0).toInt(), 7);
}

// Renumbered within the column's range: the file the export then writes imports back.
TEST_F(SubmissionImportTest, ADistributorRenumberedBesideTheHighestNumberStillImportsBack) {
    const QStringList first = {"[EMPRS]", establishment(123, 45, "11222333000181", "A"),
                               "[TB_POSTODISTRFORNC]", distributor(1), distributor(2147483647)};
    ASSERT_TRUE(run(bytes(first), 45).imported);
    const QStringList second = {"[EMPRS]", establishment(123, 45, "11444777000161", "B"),
                                "[TB_POSTODISTRFORNC]", distributor(2147483647)};
    ASSERT_TRUE(run(bytes(second), 46).imported);
    EXPECT_EQ(db->scalar("SELECT NIDENT FROM TB_POSTODISTRFORNC WHERE NSEQNC = 46").toLongLong(),
              2);

    exporting::ExportOptions options;
    options.databasePath = folder.databasePath();
    const auto exported = exporting::exportStatement({123, 46}, importDir.path(), options);
    ASSERT_TRUE(exported.ok()) << exported.message.toStdString();
    TextLines lines = TextLines::fromBytes(test::bytesOf(exporting::mergeSubmission(exported.run)));
    const FileOutcome back = importSubmission(*db, lines, "REUNIDO_11444777000161.TXT",
                                              {123, 47, {}}, RegionalSettings{});
    ASSERT_TRUE(back.imported) << back.message.toStdString();
    EXPECT_EQ(db->scalar("SELECT NIDENT FROM TB_POSTODISTRFORNC WHERE NSEQNC = 47").toLongLong(),
              3);
}

TEST_F(SubmissionImportTest, AListedFileThatCannotBeReadIsNamed) {
    ImportState state;
    state.DirImp = dirImp();
    state.NomeArq = "outro.txt";
    state.CNPJImp = "11222333000181";
    state.key = {123, 45, {}};
    write("REUNIDO_11222333000181.TXT", bytes(statement()));
    const FileOutcome outcome = EMPRSimp(*db, state);
    EXPECT_FALSE(outcome.imported);
    // Gone from the folder: told as such, with the folder to look in.
    EXPECT_EQ(outcome.message,
              QString::fromUtf8("O Arquivo outro.txt não pode ser lido: esse arquivo não está mais "
                                "na pasta (foi movido ou apagado enquanto o programa o lia). "
                                "Confira essa pasta e importe de novo."));
    EXPECT_EQ(totalRows(), 0);
}

} // namespace

namespace {

// A suggestion record that lacks a field swallows the lines after it as the rest of its text;
// each is read once, and the record is refused where it passes what a suggestion can hold.
TEST_F(SubmissionImportTest, ADamagedSuggestionFollowedByManyLinesIsRefusedWhereItRunsOver) {
    QStringList lines = statement();
    const int record = static_cast<int>(lines.size()) - 1; // 1-based line of the damaged record
    lines[record - 1] = row({"123", "45", "Posto", "Sugestão sem o campo final"});
    lines.removeLast();
    for (int n = 1; n <= 64000; ++n)
        lines << QStringLiteral("linha %1 de um texto que continua").arg(n);
    const FileOutcome outcome = run(bytes(lines));
    EXPECT_FALSE(outcome.imported);
    const QRegularExpression said(QString::fromUtf8(
        "^O Arquivo REUNIDO_11222333000181.TXT não foi importado: linha ([0-9]+), o registro de "
        "SUGESTOES que começa na linha %1 continua por mais de 65535 caracteres, mais do que uma "
        "sugestão pode ter: falta um campo nele e o arquivo está danificado.$")
                                      .arg(record));
    const QRegularExpressionMatch match = said.match(outcome.message);
    ASSERT_TRUE(match.hasMatch()) << outcome.message.toStdString();
    // Refused as soon as the text is too long, not at the end of the file.
    EXPECT_LT(match.captured(1).toInt(), record + 64000 / 10);
    EXPECT_EQ(totalRows(), 0);
}

} // namespace
