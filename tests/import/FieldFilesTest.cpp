// Files as they come from the field: as the original Windows program writes them (imported,
// rows without their master named), and with hostile fields (refused with the real reason, the
// database unchanged).
#include "ImportFixture.h"
#include "import/BatchImport.h"
#include "import/SubmissionImport.h"

#include <functional>

using namespace veq;
using namespace veq::import;
using veq::test::ImportFixture;

namespace {

const QString kFile = QStringLiteral("POSTO.TXT");
const QString kCnpj = QStringLiteral("11222333000181");

QString est(const QString& name = QStringLiteral("Posto Bom")) {
    return ImportFixture::establishment(123, 45, kCnpj, name);
}

// A whole submission file: the establishment and station sections, then `rest`.
QStringList withHead(const QStringList& rest, const QString& establishmentLine = est()) {
    return QStringList{"[EMPRS]", establishmentLine, "[TB_VUREZ]", veq::test::stationRow(123, 45)} +
           rest;
}

QString owner(int ntanqu) {
    return ImportFixture::row({"123", "45", "05/03/2002", "S", QString::number(ntanqu), "Dono",
                               "Contato", "Rua", "1", "Null", "Centro", "1310100", "Null", "Null",
                               "11", "55551234", "Null", "Null"});
}

QString pump(int nbomba) {
    return ImportFixture::row({"123", "45", "05/03/2002", "S", QString::number(nbomba), "B1",
                               "01/01/2001", "1", "1", "Null", "True", "Null", "Null", "Null",
                               "P"});
}

QString pumpLink(int nbomba, int ntanqu) {
    return ImportFixture::row({"123", "45", "05/03/2002", "S", QString::number(nbomba),
                               QString::number(ntanqu), "1", "1", "Null"});
}

QString delivery(const QString& ianexo) {
    return ImportFixture::row(
        {"123", "45", "05/03/2002", "Maria", "Gerente", "123456", ianexo, "2"});
}

QString fuelArea(const QStringList& flags) {
    return ImportFixture::row(QStringList{"123", "45", "05/03/2002"} + flags);
}

// The bytes of lines each ended as given; a suggestion record ends with CR and CR LF.
QByteArray joined(const QStringList& lines, const char* ending) {
    return ImportFixture::bytes(lines, ending);
}

// ----------------------------------------------------------------------------------------------

struct OriginalFile {
    const char* name;
    QByteArray content;
    std::function<void(db::Database&)> check;
    QStringList leftOut; // "TABLE linha N (MASTER)"
};
void PrintTo(const OriginalFile& c, std::ostream* os) {
    *os << c.name;
}

class OriginalProgramFiles : public ImportFixture,
                             public ::testing::WithParamInterface<OriginalFile> {};

TEST_P(OriginalProgramFiles, AreImportedWithTheOrphanRowsNamed) {
    const OriginalFile& c = GetParam();
    write(kFile, c.content);
    const ListedFile file = examineListedFile(*db, dirImp(), kFile);
    ASSERT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
    const FileOutcome outcome = EMPRSimp(*db, file.state);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    QStringList leftOut;
    for (const LeftOutRow& row : outcome.leftOut)
        leftOut << QStringLiteral("%1 linha %2 (%3)").arg(row.table).arg(row.line).arg(row.master);
    EXPECT_EQ(leftOut, c.leftOut) << leftOut.join(", ").toStdString();
    EXPECT_EQ(count("EMPRS"), 1);
    c.check(*db);
}

const QStringList kTankFile = withHead({"[TB_POSTOTANQU]", ImportFixture::tank(1)});

INSTANTIATE_TEST_SUITE_P(
    Files, OriginalProgramFiles,
    ::testing::Values(
        OriginalFile{"TrueFalseFlagsInAnyCase",
                     joined(withHead({"[TB_POSTOAREAABAST]",
                             fuelArea({"True", "False", "TRUE", "false", "-1", "0", "true", "FALSE",
                                       "1", "0"}),
                             "[TB_POSTOENTRG]", delivery("True")}),
                            "\r\n"),
                     [](db::Database& db) {
                         auto a = db.query("SELECT SSEMPAVMN, SCONCR, SASFLT, SBLOCR, SPARLL "
                                           "FROM TB_POSTOAREAABAST");
                         EXPECT_EQ(a.at(0, 0).toInt(), -1);
                         EXPECT_EQ(a.at(0, 1).toInt(), 0);
                         EXPECT_EQ(a.at(0, 2).toInt(), -1);
                         EXPECT_EQ(a.at(0, 3).toInt(), 0);
                         EXPECT_EQ(a.at(0, 4).toInt(), -1);
                         EXPECT_EQ(db.scalar("SELECT IANEXO FROM TB_POSTOENTRG").toInt(), -1);
                     },
                     {}},
        OriginalFile{"LineFeedsOnly",
                     joined(kTankFile, "\n"),
                     [](db::Database& db) {
                         EXPECT_EQ(db.scalar("SELECT count(*) FROM TB_POSTOTANQU").toInt(), 1);
                     },
                     {}},
        OriginalFile{"CarriageReturnsOnly",
                     joined(kTankFile, "\r"),
                     [](db::Database& db) {
                         EXPECT_EQ(db.scalar("SELECT count(*) FROM TB_POSTOTANQU").toInt(), 1);
                     },
                     {}},
        OriginalFile{"SuggestionOverSeveralLines",
                     joined(withHead({"[SUGESTOES]"}), "\r\n") +
                         QString::fromUtf8("123¬45¬Posto Bom¬Primeira linha\r\nsegunda "
                                           "linha\r\n\r\nquarta¬1\r\r\n")
                             .toLatin1(),
                     [](db::Database& db) {
                         EXPECT_EQ(db.scalar("SELECT SUGESTAO FROM SUGESTOES").toString(),
                                   "Primeira linha segunda linha  quarta");
                         EXPECT_EQ(db.scalar("SELECT COD FROM SUGESTOES").toInt(), 1);
                     },
                     {}},
        OriginalFile{"OwnerRowWithoutItsTank",
                     joined(withHead({"[TB_POSTOTANQU]", ImportFixture::tank(1),
                             "[TB_POSTOTANQUPROPR]", owner(1), owner(9)}),
                            "\r\n"),
                     [](db::Database& db) {
                         EXPECT_EQ(db.scalar("SELECT count(*) FROM TB_POSTOTANQUPROPR").toInt(), 1);
                     },
                     {"TB_POSTOTANQUPROPR linha 9 (TB_POSTOTANQU)"}},
        OriginalFile{
            "PumpLinkWithoutItsPump",
            joined(withHead({"[TB_POSTOTANQU]", ImportFixture::tank(1),
                    "[TB_POSTOTANQUCOMPR]", ImportFixture::compartment(1, 1), "[TB_POSTOBOMBA]",
                    pump(1), "[TB_POSTOBOMBATANQU]", pumpLink(5, 1), pumpLink(1, 1)}),
                   "\r\n"),
            [](db::Database& db) {
                EXPECT_EQ(db.scalar("SELECT NBOMBA FROM TB_POSTOBOMBATANQU").toInt(), 1);
                EXPECT_EQ(db.scalar("SELECT SSISTMPROTC FROM TB_POSTOBOMBA").toInt(), -1);
            },
            {"TB_POSTOBOMBATANQU linha 12 (TB_POSTOBOMBA)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------------------------------------

struct HostileField {
    const char* name;
    QByteArray content;
    QStringList said; // every part must be in the message
};
void PrintTo(const HostileField& c, std::ostream* os) {
    *os << c.name;
}

class HostileFields : public ImportFixture, public ::testing::WithParamInterface<HostileField> {
protected:
    // The message of a refusal, from the batch's checks or from the import itself.
    QString refusal() {
        write(kFile, GetParam().content);
        const ListedFile file = examineListedFile(*db, dirImp(), kFile);
        if (file.result != ListedFile::Result::Accepted)
            return file.message;
        const FileOutcome outcome = EMPRSimp(*db, file.state);
        EXPECT_FALSE(outcome.imported);
        return outcome.message;
    }

    QStringList everyRow() const {
        QStringList rows;
        for (const char* table : {"EMPRS", "TB_POSTOTANQU"}) {
            auto rs = db->query(QStringLiteral("SELECT * FROM %1").arg(table));
            for (int r = 0; r < rs.recordCount(); ++r)
                for (int c = 0; c < rs.fieldCount(); ++c)
                    rows << rs.at(r, c).toString();
        }
        return rows;
    }
};

TEST_P(HostileFields, AreRefusedWithTheRealReasonAndChangeNothing) {
    // A statement already there stays as it is.
    db->execute("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST) VALUES (1, 9, "
                "'Antiga', 191, '2001-01-01')");
    const QStringList before = everyRow();
    const QString said = refusal();
    EXPECT_TRUE(said.startsWith(QStringLiteral("O Arquivo POSTO.TXT não foi importado: linha ")))
        << said.toStdString();
    for (const QString& part : GetParam().said)
        EXPECT_TRUE(said.contains(part)) << said.toStdString() << "\nlacks: " << part.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("CNPJ inválido"))) << said.toStdString();
    EXPECT_LT(said.size(), 400) << "a hostile value must not flood the box";
    EXPECT_EQ(everyRow(), before);
}

QByteArray withTank(const QString& tankLine, const QString& establishmentLine = est()) {
    return ImportFixture::bytes(withHead({"[TB_POSTOTANQU]", tankLine}, establishmentLine));
}

QString cutTank() {
    // The line ends inside the installation date, as a copy cut short leaves it.
    const QString line = ImportFixture::tank(1);
    return line.left(line.indexOf(QStringLiteral("25/12/2001")) + 7);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HostileFields,
    ::testing::Values(
        HostileField{"TenMegabyteCompanyName",
                     withTank(ImportFixture::tank(1), est(QString(10 * 1024 * 1024, 'x'))),
                     {"linha 2", "a linha tem mais de", "o arquivo está danificado"}},
        HostileField{"NulInTheCompanyName",
                     withTank(ImportFixture::tank(1),
                              est(QStringLiteral("Posto") + QChar(0) + QStringLiteral("Bom"))),
                     {"linha 2", "DRAZAOSOCIL", "\"Posto[0]Bom\"", "caractere de controle"}},
        HostileField{"ControlCharacterInATank",
                     withTank(ImportFixture::tank(1).replace(QStringLiteral("T1"),
                                                             QStringLiteral("T") + QChar(0x1B))),
                     {"linha 6", "NIDENT", "T[27]", "caractere de controle (código 27)"}},
        HostileField{"LineCutInsideADate",
                     withTank(cutTank()),
                     {"linha 6", "AINSTL", "\"25/12/2\"", "a linha está cortada"}},
        HostileField{"DateWithACutYear",
                     withTank(ImportFixture::tank(1, "05/03/2")),
                     {"linha 6", "AINSTL", "\"05/03/2\"", "não é uma data"}},
        // A number is refused whole where its marks read no one way: a blank for its decimal
        // mark (what an empty sDecimal once wrote), points between no groups of three.
        HostileField{"BlankForTheDecimalMark",
                     withTank(ImportFixture::tank(1), est().replace(QString::fromUtf8("¬-23,5¬"),
                                                                    QString::fromUtf8("¬1234 5¬"))),
                     {"linha 2", "\"1234 5\"", "não é um número"}},
        HostileField{"PointsBetweenNoThousands",
                     withTank(ImportFixture::tank(1), est().replace(QString::fromUtf8("¬-23,5¬"),
                                                                    QString::fromUtf8("¬1.2.3¬"))),
                     {"linha 2", "\"1.2.3\"", "não é um número"}},
        // A number a double would hold as another is refused, never rounded.
        HostileField{"MoreDigitsThanADoubleKeeps",
                     withTank(ImportFixture::tank(1),
                              est().replace(QString::fromUtf8("¬-23,5¬"),
                                            QString::fromUtf8("¬999999999999999,99¬"))),
                     {"linha 2", "\"999999999999999,99\"", "seria guardado como 1000000000000000",
                      "15 algarismos"}},
        HostileField{"SeparatorInTheCompanyName",
                     withTank(ImportFixture::tank(1), est(QString::fromUtf8("Posto ¬ Bom"))),
                     {"linha 2", "EMPRS", "contém o caractere \"¬\""}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
