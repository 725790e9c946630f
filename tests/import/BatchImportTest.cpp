#include "import/BatchImport.h"
#include "ImportFixture.h"
#include "core/TableRegistry.h"
#include "import/RowImport.h"

using namespace veq;
using namespace veq::import;
using veq::test::ImportFixture;
using Result = ListedFile::Result;

namespace {

class BatchImportTest : public ImportFixture {
protected:
    ListedFile examine(const QString& name, const QByteArray& content) {
        write(name, content);
        return examineListedFile(*db, dirImp(), name);
    }
    void addEstablishment(int nmuncp, int nseqnc, long long cnpj) {
        db->execute(
            "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST) VALUES (?, ?, ?, ?, ?)",
            {nmuncp, nseqnc, "Outra", cnpj, QDate(2001, 1, 1)});
    }
};

struct ListedCase {
    const char* what;
    const char* name;
    QStringList lines;
    Result result;
    QString message; // exact box text ("" for none)
    QString cnpj;    // CNPJImp when accepted
};
void PrintTo(const ListedCase& c, std::ostream* os) {
    *os << c.what;
}

class ListedFiles : public BatchImportTest, public ::testing::WithParamInterface<ListedCase> {};

TEST_P(ListedFiles, AreAcceptedOrRefusedByTheirEstablishmentRow) {
    const ListedCase& c = GetParam();
    const ListedFile file = examine(c.name, bytes(c.lines));
    EXPECT_EQ(file.result, c.result);
    EXPECT_EQ(file.message, c.message);
    if (c.result == Result::Accepted) {
        EXPECT_EQ(file.state.CNPJImp, c.cnpj);
        EXPECT_EQ(file.state.key.NMUNCP, 123);
        EXPECT_EQ(file.state.key.NSEQNC, 45);
        EXPECT_EQ(file.state.NomeArq, QString::fromLatin1(c.name));
    }
}

const QString emprs = ImportFixture::establishment(123, 45, "11222333000181", "Posto");
const QString station = veq::test::stationRow(123, 45);

QString skippedAs(const char* name) {
    return QString::fromUtf8("%1 (não é um arquivo de envio completo: falta a seção [TB_VUREZ] do "
                             "estabelecimento)")
        .arg(QString::fromUtf8(name));
}

const QString corruptedA = QString::fromUtf8(
    "O Arquivo a.txt possui dados que não podem ser importados por este sistema, possivelmente "
    "podem estar corrompidos.");

INSTANTIATE_TEST_SUITE_P(
    Files, ListedFiles,
    ::testing::Values(
        ListedCase{"with its header",
                   "a.txt",
                   {"[EMPRS]", emprs, "[TB_VUREZ]", station},
                   Result::Accepted,
                   "",
                   "11222333000181"},
        ListedCase{"without header",
                   "a.txt",
                   {emprs, "[TB_VUREZ]", station},
                   Result::Accepted,
                   "",
                   "11222333000181"},
        ListedCase{"header repeated",
                   "a.txt",
                   {"[EMPRS]", " [EMPRS] ", emprs, "[TB_VUREZ]", "", station},
                   Result::Accepted,
                   "",
                   "11222333000181"},
        ListedCase{"short CNPJ padded",
                   "a.txt",
                   {ImportFixture::establishment(123, 45, "191", "Banco"), "[TB_VUREZ]", station},
                   Result::Accepted,
                   "",
                   "00000000000191"},
        ListedCase{"CNPJ taken from the name",
                   "REUNIDO_11444777000161.TXT",
                   {ImportFixture::establishment(123, 45, "12345678901230", "Posto"),
                    "[TB_VUREZ]", station},
                   Result::Accepted,
                   "",
                   "11444777000161"},
        ListedCase{"first line empty", "a.txt", {"", emprs}, Result::PassedOver, "", ""},
        ListedCase{"only headers",
                   "a.txt",
                   {"[EMPRS]"},
                   Result::Refused,
                   QString::fromUtf8("O Arquivo a.txt está vazio."),
                   ""},
        ListedCase{"no bytes",
                   "a.txt",
                   {},
                   Result::Refused,
                   QString::fromUtf8("O Arquivo a.txt está vazio."),
                   ""},
        ListedCase{"per-table file of the establishment left by an export",
                   "EMPRS_11222333000181.TXT",
                   {emprs},
                   Result::Skipped,
                   skippedAs("EMPRS_11222333000181.TXT"),
                   ""},
        ListedCase{"per-table file of the tanks left by an export",
                   "TB_POSTOTANQU_11222333000181.TXT",
                   {ImportFixture::tank(1), ImportFixture::tank(2)},
                   Result::Skipped,
                   skippedAs("TB_POSTOTANQU_11222333000181.TXT"),
                   ""},
        ListedCase{"establishment without its station section",
                   "a.txt",
                   {"[EMPRS]", emprs, "[TB_POSTOTANQU]", ImportFixture::tank(1)},
                   Result::Skipped,
                   skippedAs("a.txt"),
                   ""},
        ListedCase{"not a submission file", "leia.txt", {"Leia-me"}, Result::Skipped,
                   skippedAs("leia.txt"), ""},
        ListedCase{"station section of another statement",
                   "a.txt",
                   {"[EMPRS]", emprs, "[TB_VUREZ]", veq::test::stationRow(123, 46)},
                   Result::Refused,
                   QString::fromUtf8("O Arquivo a.txt não foi importado: a seção [TB_VUREZ] é de "
                                     "outro VEQ (123/46) que o da empresa (123/45)."),
                   ""},
        ListedCase{"sequence 0",
                   "a.txt",
                   {ImportFixture::establishment(123, 0, "11222333000181", "Posto"),
                    "[TB_VUREZ]", veq::test::stationRow(123, 0)},
                   Result::Refused,
                   corruptedA,
                   ""},
        ListedCase{"sequence 32768",
                   "a.txt",
                   {ImportFixture::establishment(123, 32768, "11222333000181", "Posto"),
                    "[TB_VUREZ]", veq::test::stationRow(123, 32768)},
                   Result::Refused,
                   corruptedA,
                   ""},
        ListedCase{"stand-in CNPJ in a name without one",
                   "dados.txt",
                   {ImportFixture::establishment(123, 45, "12345678901230", "Posto"),
                    "[TB_VUREZ]", station},
                   Result::Refused,
                   QString::fromUtf8(
                       "O Arquivo dados.txt possui dados que não podem ser importados por este "
                       "sistema, possivelmente podem estar corrompidos."),
                   ""},
        ListedCase{
            "wrong check digits",
            "a.txt",
            {ImportFixture::establishment(123, 45, "11222333000182", "Posto"), "[TB_VUREZ]",
             station},
            Result::Refused,
            QString::fromUtf8("O Arquivo a.txt possui o CNPJ inválido, não poderá ser importado"),
            ""}));

TEST_F(BatchImportTest, AnEstablishmentAlreadyImportedIsRefused) {
    addEstablishment(1, 1, 11222333000181LL);
    const ListedFile file = examine("a.txt", bytes({emprs, "[TB_VUREZ]", station}));
    EXPECT_EQ(file.result, Result::Refused);
    EXPECT_EQ(file.message,
              QString::fromUtf8("Empresa Posto com CNPJ 11222333000181 já cadastrada. O Arquivo "
                                "a.txt não foi importado: outro arquivo do diretório já trouxe "
                                "essa empresa. Deixe no diretório um só arquivo de cada "
                                "empresa."));
}

TEST_F(BatchImportTest, ATakenKeyGetsTheHighestSequencePlusOne) {
    addEstablishment(123, 45, 11444777000161LL);
    addEstablishment(200, 77, 191LL);
    const ListedFile file = examine("a.txt", bytes({emprs, "[TB_VUREZ]", station}));
    ASSERT_EQ(file.result, Result::Accepted);
    EXPECT_EQ(file.state.key.NMUNCP, 123);
    EXPECT_EQ(file.state.key.NSEQNC, 78);
}

TEST_F(BatchImportTest, FileNamesAreOnlyEverFileNames) {
    // A name that reads like SQL is looked up as a file and named in the box, nothing more.
    const QString name = "x' OR '1'='1.txt";
    const ListedFile file = examine(name, bytes({"Leia-me"}));
    EXPECT_EQ(file.result, Result::Skipped);
    EXPECT_TRUE(file.message.contains(name));
    EXPECT_EQ(count("EMPRS"), 0);
}

TEST_F(BatchImportTest, ListsTheTextFilesOfTheFolderInAnyLetterCase) {
    write("b.TXT", "x");
    write("a.txt", "x");
    write("c.doc", "x");
    QDir(importDir.path()).mkdir("pasta.txt");
    EXPECT_EQ(listTextFiles(importDir.path()), QStringList({"a.txt", "b.TXT"}));
}

} // namespace
