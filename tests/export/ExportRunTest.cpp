#include "FileBytes.h"
#include "StatementFixture.h"
#include "common/OwnFiles.h"
#include "core/TableRegistry.h"
#include "export/ExportTables.h"
#include "export/Exporter.h"
#include "export/Merger.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

using namespace veq::exporting;
using veq::test::recordsOf;
using veq::test::StatementFixture;
using veq::test::writtenFile;

namespace {

const StatementKey kKey{100, 5};

class CountingProgress : public ExportProgress {
public:
    void advance() override { ++value; }
    void reset() override {
        value = 0;
        ++resets;
    }
    int value = 0;
    int resets = 0;
};

QString fileOf(const QString& table) {
    return table + QStringLiteral("_") + StatementFixture::cnpj() + QStringLiteral(".TXT");
}

// The name the run's own folder has in the export folder.
QString workFolderName(const ExportOutcome& outcome) {
    return QFileInfo(outcome.run.work->path()).fileName();
}

QList<QByteArray> fieldsOf(const QByteArray& record) {
    return record.split('\xAC');
}

// Fields per record of each table, as the agency's reader expects them.
const std::pair<const char*, int> kFieldCounts[] = {
    {"EMPRS", 29},
    {"TB_VUREZ", 21},
    {"TB_POSTORESPN", 19},
    {"TB_POSTOCONTT", 20},
    {"TB_POSTODISTRFORNC", 18},
    {"TB_POSTOCOMRCSERVC", 5},
    {"TB_POSTOUSOOCUPCSOLO", 4},
    {"TB_POSTOTANQU", 21},
    {"TB_POSTOTANQUPROPR", 18},
    {"TB_POSTOTANQUCOMPR", 11},
    {"TB_POSTOBOMBA", 15},
    {"TB_POSTOBOMBAPROPR", 18},
    {"TB_POSTOBOMBATANQU", 9},
    {"TB_POSTOCONTRESTQU", 13},
    {"TB_POSTOVAZMN", 13},
    {"TB_POSTOBACIA", 8},
    {"TB_POSTOBACIARESRV", 6},
    {"TB_POSTOMOVMN", 8},
    {"TB_POSTOAREAABAST", 13},
    {"TB_POSTOAREADESCARGA", 11},
    {"TB_POSTOAREALAVAGEM", 14},
    {"TB_POSTOAREATROCAOLEO", 10}, // nine fields and the separator after the last
    {"TB_POSTOBALNCHIDRC", 8},
    {"TB_POSTOPREVNACIDN", 19},
    {"TB_POSTOENTRG", 8},
    {"TB_POSTOEFLNTLIQDO", 7},
    {"TB_POSTOGASBATRI", 9},
    {"TB_POSTOGASBATRIPROPR", 17},
    {"TB_POSTOGASBOMBA", 10},
    {"TB_POSTOGASBOMBABATRI", 6},
    {"TB_POSTOGASBOMBAPROPR", 17},
    {"TB_POSTOGASCOMPR", 9},
    {"TB_POSTOGASCOMPRBATRI", 6},
    {"TB_POSTOGASCOMPRPROPR", 17},
    {"TB_POSTOGASVAZMN", 10},
    {"TB_POSTOMONTRAMBNT", 8},
    {"TB_POSTOPREVNEMISSAR", 6},
    {"TB_POSTOPREVNVAZMN", 5},
    {"TB_POSTORESDU", 9},
    {"TB_POSTORUIDO", 9},
    {"SUGESTOES", 5},
};

class ExportRun : public ::testing::Test {
protected:
    ExportOutcome run(const StatementKey& key = kKey) {
        ExportOptions options;
        options.progress = &progress;
        return exportStatement(key, f.folder(), options);
    }

    StatementFixture f;
    CountingProgress progress;
};

TEST_F(ExportRun, WritesOneFilePerTableInExportOrderWithEachTablesFields) {
    f.insertEveryTable(kKey.NMUNCP, kKey.NSEQNC);
    const ExportOutcome outcome = run();
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();

    EXPECT_EQ(progress.value, 39);
    EXPECT_EQ(outcome.run.ccgcExtr, StatementFixture::cnpj());
    ASSERT_EQ(outcome.run.files.size(), std::size(kFieldCounts));
    for (size_t i = 0; i < std::size(kFieldCounts); ++i) {
        const QString table = QString::fromLatin1(kFieldCounts[i].first);
        EXPECT_EQ(outcome.run.files[i].table, table);
        EXPECT_EQ(outcome.run.files[i].path, outcome.run.work->filePath(fileOf(table)));
        const QByteArray bytes = writtenFile(outcome.run, table);
        const QList<QByteArray> records = recordsOf(bytes);
        ASSERT_FALSE(records.isEmpty()) << table.toStdString();
        EXPECT_EQ(fieldsOf(records.first()).size(), kFieldCounts[i].second) << table.toStdString();
        EXPECT_TRUE(bytes.startsWith("100\xAC"
                                     "5\xAC"))
            << table.toStdString();
    }
    // Until the merge the files stay in the run's own folder: none takes its name in the
    // export folder.
    EXPECT_EQ(f.filesInFolder(), QStringList{workFolderName(outcome)});
}

TEST_F(ExportRun, FileBytesFollowTheValueRuleAndTheTablesOwnDepartures) {
    f.insertStatement(kKey.NMUNCP, kKey.NSEQNC);
    f.insertRow(QStringLiteral("TB_POSTOAREATROCAOLEO"), 100, 5, {{QStringLiteral("SCONCR"), 0}});
    f.insertRow(QStringLiteral("TB_POSTOBALNCHIDRC"), 100, 5,
                {{QStringLiteral("IFONTEABAST"), QStringLiteral("5T")},
                 {QStringLiteral("DFONTEABAST"), QStringLiteral(" ")},
                 {QStringLiteral("QCONSMSANTR"), 1000.0}});
    f.insertRow(QStringLiteral("TB_POSTOEFLNTLIQDO"), 100, 5,
                {{QStringLiteral("IEFLNTLIQDO"), QStringLiteral("D")}});
    f.insertRow(QStringLiteral("TB_POSTOEFLNTLIQDO"), 100, 5,
                {{QStringLiteral("IEFLNTLIQDO"), QStringLiteral("S")},
                 {QStringLiteral("QEFLNTLIQDO"), QVariant()}});
    f.insertRow(QStringLiteral("TB_POSTORESDU"), 100, 5);
    f.insertRow(QStringLiteral("TB_POSTORUIDO"), 100, 5,
                {{QStringLiteral("HTERMNFUNCM"), QStringLiteral("18:00")}});
    f.insertRow(QStringLiteral("SUGESTOES"), 100, 5,
                {{QStringLiteral("SUGESTAO"), QStringLiteral("MAIS CAMPOS")}});
    const ExportOutcome outcome = run();
    ASSERT_TRUE(outcome.ok());
    const auto read = [&outcome](const char* table) {
        return writtenFile(outcome.run, QString::fromLatin1(table));
    };

    const QByteArray oil = read("TB_POSTOAREATROCAOLEO");
    EXPECT_EQ(oil, QByteArray("100\xAC"
                              "5\xAC"
                              "05/03/2024\xAC"
                              "True\xAC"
                              "False\xAC"
                              "True\xAC"
                              "True\xAC"
                              "True\xAC"
                              "True\xAC\r"));

    const QList<QByteArray> water = fieldsOf(recordsOf(read("TB_POSTOBALNCHIDRC")).at(0));
    EXPECT_EQ(water.at(3), "5T");
    EXPECT_EQ(water.at(5), " ");
    EXPECT_EQ(water.at(6), "1000");
    EXPECT_EQ(water.at(7), "12,5");

    const QList<QByteArray> effluents = recordsOf(read("TB_POSTOEFLNTLIQDO"));
    ASSERT_EQ(effluents.size(), 2);
    EXPECT_EQ(fieldsOf(effluents.at(0)).at(4), "12.5");
    EXPECT_EQ(fieldsOf(effluents.at(1)).at(4), "");

    const QList<QByteArray> residue = fieldsOf(recordsOf(read("TB_POSTORESDU")).at(0));
    EXPECT_EQ(residue.at(5), "12,5");
    EXPECT_EQ(residue.at(4), "DRESDU A\xC7\xC3O"); // trimmed, in Windows-1252

    const QList<QByteArray> noise = fieldsOf(recordsOf(read("TB_POSTORUIDO")).at(0));
    EXPECT_EQ(noise.at(6), "08:30:00");
    EXPECT_EQ(noise.at(7), "18:00:00");

    EXPECT_EQ(read("SUGESTOES"),
              QByteArray("100\xAC"
                         "5\xAC"
                         "DRAZAOSOCIL A\xC7\xC3O\xAC"
                         "MAIS CAMPOS\xAC") +
                  QByteArray::number(StatementFixture::sampleValue(
                                         {QStringLiteral("COD"), veq::core::ColumnKind::Int32})
                                         .toLongLong()) +
                  QByteArray("\r\r\n"));
}

TEST_F(ExportRun, EmptyTablesGetNoFile) {
    f.insertStatement(kKey.NMUNCP, kKey.NSEQNC);
    const ExportOutcome outcome = run();
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(progress.value, 39);
    ASSERT_EQ(outcome.run.files.size(), 2u);
    EXPECT_EQ(outcome.run.files[0].table, QStringLiteral("EMPRS"));
    EXPECT_EQ(outcome.run.files[1].table, QStringLiteral("TB_VUREZ"));
    EXPECT_EQ(QDir(outcome.run.work->path()).entryList(QDir::Files),
              (QStringList{fileOf(QStringLiteral("EMPRS")), fileOf(QStringLiteral("TB_VUREZ"))}));
}

// The operator's files in the export folder, named as the run names its own or not, of a table
// the run writes or not, stay byte for byte through the export and the merge; only the
// submission file is added.
TEST_F(ExportRun, TheOperatorsFilesInTheFolderStayAsTheyWere) {
    f.insertStatement(kKey.NMUNCP, kKey.NSEQNC);
    const std::pair<QString, QByteArray> operators[] = {
        {fileOf(QStringLiteral("EMPRS")), QByteArray(5000, 'x')}, // a table the run writes
        {fileOf(QStringLiteral("TB_POSTOTANQU")), "OLDER"},       // one it has no rows of
        {QStringLiteral("leiame.TXT"), "do operador\r\n"},
    };
    for (const auto& [name, bytes] : operators)
        f.write(name, bytes);
    QStringList expected = veq::test::contentsOf(f.folder());

    const ExportOutcome outcome = run();
    ASSERT_TRUE(outcome.ok());
    mergeSubmission(outcome.run);

    const QString submission = submissionFileName(StatementFixture::cnpj());
    const QByteArray merged = f.read(submission);
    EXPECT_TRUE(merged.startsWith("[EMPRS]\r\n100\xAC"
                                  "5\xAC"));
    EXPECT_FALSE(merged.contains('x'));
    EXPECT_FALSE(merged.contains("TB_POSTOTANQU"));
    QStringList after = veq::test::contentsOf(f.folder());
    after.removeIf([&](const QString& entry) { return entry.startsWith(f.outPath(submission)); });
    EXPECT_EQ(after, expected);
}

TEST_F(ExportRun, RowsOfAnotherStatementOfTheSameMunicipalityStayOut) {
    f.insertStatement(100, 5);
    f.insertStatement(100, 6);
    f.insertRow(QStringLiteral("TB_POSTOTANQU"), 100, 6);
    const ExportOutcome outcome = run();
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.run.files.size(), 2u);
    EXPECT_EQ(recordsOf(writtenFile(outcome.run, QStringLiteral("TB_VUREZ"))).size(), 1);
}

struct StatusCase {
    QVariant before;
    QVariant after;
    QByteArray lastFieldOfEmprs;
};

TEST_F(ExportRun, OnceMergedRaisesAStatusBelowTwoToTwoAndLeavesTheOthers) {
    const StatusCase cases[] = {
        {0, 2, "0"}, {1, 2, "1"}, {2, 2, "2"},
        {3, 3, "3"}, {4, 4, "4"}, {QVariant(), QVariant(), "Null"},
    };
    int seq = 10;
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.before.toString().toStdString());
        f.insertStatement(100, seq, c.before);
        const ExportOutcome outcome = run({100, seq});
        ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
        // The per-table files alone are no submission: the status waits for the merge.
        EXPECT_EQ(f.status(100, seq), c.before);
        EXPECT_EQ(
            fieldsOf(recordsOf(writtenFile(outcome.run, QStringLiteral("EMPRS"))).at(0)).last(),
            c.lastFieldOfEmprs);
        mergeSubmission(outcome.run);
        markExported(outcome.run);
        EXPECT_EQ(f.status(100, seq), c.after);
        ++seq;
    }
}

TEST_F(ExportRun, AnEstablishmentWithoutCnpjNamesItsFilesWithAnEmptyKey) {
    f.insertRow(QStringLiteral("EMPRS"), 100, 5, {{QStringLiteral("CCGC"), QVariant()}});
    const ExportOutcome outcome = run();
    ASSERT_TRUE(outcome.ok());
    ASSERT_EQ(outcome.run.files.size(), 1u);
    EXPECT_EQ(QFileInfo(outcome.run.files[0].path).fileName(), QStringLiteral("EMPRS_.TXT"));
    mergeSubmission(outcome.run);
    EXPECT_EQ(f.filesInFolder(), QStringList{QStringLiteral("REUNIDO_.TXT")});
}

TEST_F(ExportRun, AMissingStatementFailsWithAMessageAndWritesNothing) {
    const ExportOutcome outcome = run({100, 99});
    EXPECT_EQ(outcome.result, ExportResult::Failed);
    EXPECT_EQ(outcome.message, QStringLiteral("O VEQ 1000099 não foi encontrado no cadastro."));
    EXPECT_TRUE(f.filesInFolder().isEmpty());
}

TEST_F(ExportRun, ATableThatCannotBeReadFailsTheExportAndWritesNothing) {
    f.insertStatement(kKey.NMUNCP, kKey.NSEQNC, 1);
    f.db().executeScript(QStringLiteral("ALTER TABLE TB_POSTORUIDO RENAME TO TB_POSTORUIDO_X;"));
    const ExportOutcome outcome = run();
    EXPECT_EQ(outcome.result, ExportResult::Failed);
    // The rows as the operator calls them, never the table's name; what the refusal means, in
    // the operator's words, never the engine's English; and no disk blamed: the engine refused
    // for a cause of its own.
    EXPECT_FALSE(outcome.message.contains(QStringLiteral("TB_POSTORUIDO")))
        << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.startsWith(
        QStringLiteral("Não foi possível ler os dados de fontes de ruído: o banco de dados "
                       "recusou a leitura dos dados por uma causa própria, não por uma falha do "
                       "disco. O arquivo de envio não foi gravado. Feche o programa e abra-o de "
                       "novo, para que ele confira o banco de dados, e exporte o VEQ novamente; "
                       "se a recusa continuar, comunique-a ao suporte.")))
        << outcome.message.toStdString();
    EXPECT_FALSE(outcome.message.contains(QStringLiteral("defeito")))
        << outcome.message.toStdString();
    EXPECT_FALSE(outcome.message.contains(QStringLiteral("no such table")))
        << outcome.message.toStdString();
    EXPECT_TRUE(f.filesInFolder().isEmpty());
    EXPECT_EQ(f.status(100, 5), 1);
}

TEST(ExportOfADamagedDatabase, ADamagedPageOfTheStatementRefusesItAndLeavesTheFolderAsItWas) {
    // The first table read, for the company's name, and one read after many files were begun.
    for (const char* table : {"EMPRS", "TB_POSTORUIDO"}) {
        SCOPED_TRACE(table);
        StatementFixture fixture;
        fixture.insertEveryTable(kKey.NMUNCP, kKey.NSEQNC);
        fixture.write(fileOf(QStringLiteral("EMPRS")), "OLDER");
        const int page = fixture.db()
                             .scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                    "type = 'table' AND name = ?"),
                                     {QString::fromLatin1(table)})
                             .toInt();
        const int pageSize = fixture.db().scalar(QStringLiteral("PRAGMA page_size")).toInt();
        fixture.db().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_GT(page, 1);
        // One byte changed in the middle of the table's first page, as a failing disk does.
        QFile file(fixture.db().path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 at = qint64(page - 1) * pageSize + pageSize / 2;
        ASSERT_TRUE(file.seek(at));
        const char byte = file.read(1).at(0);
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write(QByteArray(1, char(byte ^ 0x5a))), 1);
        file.close();

        const ExportOutcome outcome = exportStatement(kKey, fixture.folder(), ExportOptions());
        EXPECT_EQ(outcome.result, ExportResult::Failed);
        EXPECT_TRUE(outcome.message.startsWith(
            QStringLiteral("O banco de dados \"%1\" está danificado: partes dele não podem mais "
                           "ser lidas.")
                .arg(QDir::toNativeSeparators(fixture.db().path()))))
            << outcome.message.toStdString();
        EXPECT_EQ(fixture.filesInFolder(), QStringList{fileOf(QStringLiteral("EMPRS"))});
        EXPECT_EQ(fixture.read(fileOf(QStringLiteral("EMPRS"))), "OLDER");
    }
}

TEST_F(ExportRun, ATextTheFileCannotCarryIsRefusedAndNothingIsWritten) {
    // The column, its text, and the field as the screen shows it.
    const std::tuple<QString, QString, QString> texts[] = {
        {QStringLiteral("DCARGO"), QStringLiteral("GERENTE ¬ SÓCIO"), QStringLiteral("Cargo")},
        {QStringLiteral("DNOME"), QStringLiteral("JOSÉ\r\nDA SILVA"), QStringLiteral("Nome")},
        {QStringLiteral("DCARGO"), QStringLiteral("GERENTE ★"), QStringLiteral("Cargo")},
    };
    int seq = 20;
    for (const auto& [column, text, caption] : texts) {
        f.insertStatement(100, seq, 1);
        f.insertRow(QStringLiteral("TB_POSTOENTRG"), 100, seq, {{column, text}});
        const ExportOutcome outcome = run({100, seq});
        EXPECT_EQ(outcome.result, ExportResult::Refused);
        EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("O campo %1 ").arg(caption)))
            << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("TB_POSTOENTRG")));
        EXPECT_FALSE(outcome.message.contains(column)) << outcome.message.toStdString();
        EXPECT_TRUE(f.filesInFolder().isEmpty());
        EXPECT_EQ(f.status(100, seq), 1);
        ++seq;
    }
}

TEST_F(ExportRun, ARefusalAfterTablesWereReadLeavesTheOlderFilesAsTheyWere) {
    f.insertStatement(kKey.NMUNCP, kKey.NSEQNC, 1);
    f.insertRow(QStringLiteral("TB_POSTOENTRG"), 100, 5,
                {{QStringLiteral("DCARGO"), QStringLiteral("GERENTE ★")}});
    QFile older(f.outPath(fileOf(QStringLiteral("EMPRS"))));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("OLDER");
    older.close();

    EXPECT_EQ(run().result, ExportResult::Refused);
    EXPECT_EQ(f.filesInFolder(), QStringList{fileOf(QStringLiteral("EMPRS"))});
    EXPECT_EQ(f.read(fileOf(QStringLiteral("EMPRS"))), "OLDER");
}

TEST_F(ExportRun, RegionalSettingsChangedBetweenTwoExportsAreFollowedByTheSecond) {
    f.insertStatement(kKey.NMUNCP, kKey.NSEQNC);
    f.insertRow(QStringLiteral("TB_POSTOAREATROCAOLEO"), 100, 5);
    f.insertRow(QStringLiteral("TB_POSTORESDU"), 100, 5);
    const auto dateAndDecimal = [](const ExportOutcome& outcome) {
        const QList<QByteArray> oil = fieldsOf(
            recordsOf(writtenFile(outcome.run, QStringLiteral("TB_POSTOAREATROCAOLEO"))).at(0));
        const QList<QByteArray> residue =
            fieldsOf(recordsOf(writtenFile(outcome.run, QStringLiteral("TB_POSTORESDU"))).at(0));
        return oil.at(2) + ' ' + residue.at(5);
    };
    EXPECT_EQ(dateAndDecimal(run()), "05/03/2024 12,5");

    QFile ini(QDir(f.program().windowsDir()).filePath(QStringLiteral("WIN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write("[intl]\nsDecimal=.\nsThousand=,\nsShortDate=yyyy-MM-dd\n");
    ini.close();
    EXPECT_EQ(dateAndDecimal(run()), "2024-03-05 12.5");
}

// The effluent quantity is written with a point whatever the regional decimal mark and its sign:
// a comma, an empty mark and one the program cannot use alike.
class EffluentUnderRegionalMarks : public ::testing::TestWithParam<const char*> {};

TEST_P(EffluentUnderRegionalMarks, ANegativeQuantityIsWrittenWithAPoint) {
    StatementFixture f;
    QFile ini(QDir(f.program().windowsDir()).filePath(QStringLiteral("WIN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[intl]\r\nsDecimal=") + GetParam() +
              "\r\nsThousand=.\r\nsShortDate=dd/MM/yyyy\r\n");
    ini.close();
    f.insertStatement(kKey.NMUNCP, kKey.NSEQNC);
    f.insertRow(QStringLiteral("TB_POSTOEFLNTLIQDO"), kKey.NMUNCP, kKey.NSEQNC,
                {{QStringLiteral("QEFLNTLIQDO"), -5.5}});
    f.insertRow(QStringLiteral("TB_POSTORESDU"), kKey.NMUNCP, kKey.NSEQNC,
                {{QStringLiteral("QRESDU"), -5.5}});
    const ExportOutcome outcome = exportStatement(kKey, f.folder());
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();

    const QList<QByteArray> effluent =
        fieldsOf(recordsOf(writtenFile(outcome.run, QStringLiteral("TB_POSTOEFLNTLIQDO"))).at(0));
    EXPECT_EQ(effluent.at(4), "-5.5");
    // Every other decimal keeps the comma the program falls back to.
    const QList<QByteArray> residue =
        fieldsOf(recordsOf(writtenFile(outcome.run, QStringLiteral("TB_POSTORESDU"))).at(0));
    EXPECT_EQ(residue.at(5), "-5,5");
}

const char* const kMarkNames[] = {"Comma", "Empty", "QuotedEmpty", "Unusual", "NonBreakingSpace",
                                  "Digit"};

INSTANTIATE_TEST_SUITE_P(Marks, EffluentUnderRegionalMarks,
                         ::testing::Values(",", "", "\"\"", "#", "\xA0", "5"),
                         [](const auto& info) { return std::string(kMarkNames[info.index]); });

// The files the process holds open under `folders` (each as its descriptor points to it), sorted:
// the export's own, not the descriptors Qt's threads or the engine open and close on their own.
std::vector<std::string> openFilesUnder(const QStringList& folders) {
    QStringList prefixes;
    for (const QString& folder : folders)
        prefixes << QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    std::vector<std::string> open;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(fd));
        for (const QString& prefix : prefixes)
            if (target.startsWith(prefix))
                open.push_back(target.toStdString());
    }
    std::sort(open.begin(), open.end());
    return open;
}

TEST_F(ExportRun, ASecondExportInTheSameRunWorksAndLeavesNoFileOpen) {
    f.insertEveryTable(kKey.NMUNCP, kKey.NSEQNC);
    ASSERT_TRUE(run().ok());
    // The operator's database (open before and after), its record of work beside it, the export
    // folder and the run's folder in it.
    const QStringList folders{f.program().root(), f.folder()};
    const std::vector<std::string> before = openFilesUnder(folders);
    ASSERT_FALSE(before.empty()) << "the fixture's database is open under its folder";
    mergeSubmission(run().run);
    progress.value = 0;
    const ExportOutcome second = run();
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(progress.value, 39);
    EXPECT_EQ(second.run.files.size(), 41u);
    // The first run's folder went with its merge; the second's holds its files until its own.
    EXPECT_EQ(f.filesInFolder(),
              (QStringList{submissionFileName(StatementFixture::cnpj()), workFolderName(second)}));
    EXPECT_EQ(openFilesUnder(folders), before);
}

} // namespace
