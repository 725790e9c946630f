#include "ImportFixture.h"
#include "RegistryRows.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "export/Merger.h"
#include "import/BatchImport.h"
#include "import/RowImport.h"
#include "import/SubmissionImport.h"
#include "platform/win/Cp1252.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace veq;
using namespace veq::import;

namespace {

// A statement with one row in every table, exported by the export and read back by the import,
// comes back the same, column by column.
class RoundTripTest : public veq::test::ImportFixture {
protected:
    // The submission file imported as the import screen's batch does: into a new database that
    // then takes the operator's place.
    FileOutcome importAsTheBatchDoes(const QString& submission) {
        FileOutcome outcome;
        {
            ImportBatch batch(*db, folder.databasePath(), win::databaseKey());
            const ListedFile file = batch.examine(dirImp(), QFileInfo(submission).fileName());
            EXPECT_EQ(file.result, ListedFile::Result::Accepted) << file.message.toStdString();
            outcome = batch.import(file.state);
            db.reset();
            if (outcome.imported)
                batch.replace();
        }
        db = folder.open();
        return outcome;
    }

    void fillStatement() {
        for (const core::Table* table : core::tablesInMergeOrder())
            test::insertTableRow(*db, *table, [](const core::Column& column, int) {
                return test::roundTripValue(column);
            });
    }

    // Every column that may be empty left empty: texts as empty texts (or missing, when
    // `missingTexts`), every other value missing; keys, the relations' columns, the CNPJ and
    // the dates the forms require keep a value.
    void fillStatementLeftEmpty(bool missingTexts) {
        for (const core::Table* table : core::tablesInMergeOrder())
            test::insertTableRow(*db, *table, [&](const core::Column& column, int) {
                if (mustHoldAValue(*table, column))
                    return test::roundTripValue(column);
                if (column.isText() && !missingTexts)
                    return db::Param(QString(""));
                return db::Param();
            });
    }

    static bool mustHoldAValue(const core::Table& table, const core::Column& column) {
        const auto names = [&](const QStringList& list) {
            return list.contains(column.name, Qt::CaseInsensitive);
        };
        bool related = false;
        for (const core::ForeignKey& key : table.foreignKeys)
            related = related || names(key.columns);
        return names(table.primaryKey) || names(table.existenceKey) || names(table.uniqueColumns) ||
               related || column.name == QStringLiteral("CCGC") ||
               column.name == QStringLiteral("AINFRM") ||
               columnRule(table.name, column.name).empty == EmptyField::Refused;
    }

    // The statement's submission file, as the export writes it into `folder`.
    QString exportTo(const QString& folder) {
        exporting::ExportOptions options;
        options.databasePath = this->folder.databasePath();
        const auto exported = exporting::exportStatement({123, 45}, folder, options);
        EXPECT_TRUE(exported.ok()) << exported.message.toStdString();
        return exporting::mergeSubmission(exported.run);
    }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QStringList typedSnapshot() const {
        QStringList rows;
        for (const core::Table* table : core::tablesInMergeOrder()) {
            auto rs = db->query("SELECT * FROM " + table->name);
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList values;
                for (int c = 0; c < rs.fieldCount(); ++c) {
                    const QVariant v = rs.at(r, c).value();
                    values << rs.columnNames()[c] + "=" +
                                  (v.isNull() ? QStringLiteral("<missing>")
                                              : QStringLiteral("'%1'").arg(v.toString()));
                }
                rows << table->name + ": " + values.join("|");
            }
        }
        return rows;
    }

    QStringList snapshot() const {
        QStringList rows;
        for (const core::Table* table : core::tablesInMergeOrder()) {
            auto rs = db->query("SELECT * FROM " + table->name);
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList values;
                for (int c = 0; c < rs.fieldCount(); ++c)
                    values << rs.columnNames()[c] + "=" + rs.at(r, c).toString();
                rows << table->name + ": " + values.join("|");
            }
        }
        return rows;
    }
};

TEST_F(RoundTripTest, EveryTableComesBackAsItWasExported) {
    fillStatement();
    exporting::ExportOptions options;
    options.databasePath = folder.databasePath();
    const auto exported = exporting::exportStatement({123, 45}, importDir.path(), options);
    ASSERT_TRUE(exported.ok()) << exported.message.toStdString();
    const QString submission = exporting::mergeSubmission(exported.run);
    const QStringList before = snapshot();
    ASSERT_EQ(before.size(), static_cast<int>(core::tablesInMergeOrder().size()));

    const FileOutcome outcome = importAsTheBatchDoes(submission);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();

    const QStringList after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
}

// Telephones of nine digits (mobiles) come back whole, every one of them.
TEST_F(RoundTripTest, NineDigitTelephonesComeBackWhole) {
    fillStatement();
    db->execute(QStringLiteral("UPDATE TB_POSTOCONTT SET NCELLREMERG = 987654321, "
                               "NTELFNROTNR = 912345678"));
    db->execute(QStringLiteral("UPDATE TB_POSTORESPN SET NTELFN = 998887777, NFAX = 33334444"));
    const QString submission = exportTo(importDir.path());
    const FileOutcome outcome = importAsTheBatchDoes(submission);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    const auto number = [&](const char* sql) {
        return db->scalar(QString::fromLatin1(sql)).toLongLong();
    };
    EXPECT_EQ(number("SELECT NCELLREMERG FROM TB_POSTOCONTT"), 987654321);
    EXPECT_EQ(number("SELECT NTELFNROTNR FROM TB_POSTOCONTT"), 912345678);
    EXPECT_EQ(number("SELECT NTELFN FROM TB_POSTORESPN"), 998887777);
    EXPECT_EQ(number("SELECT NFAX FROM TB_POSTORESPN"), 33334444);
}

// A basin reservoir is stored as the file holds it, whether or not the file describes its tank:
// the reservoir belongs to its basin, and the next export writes it again.
TEST_F(RoundTripTest, AReservoirWhoseTankIsNotInTheFileIsStoredAndExportedBack) {
    const QString reservoir = row({"123", "45", "05/03/2002", "1", "A", "7"});
    QStringList lines = head(123, 45, "11222333000181", "Posto");
    lines << "[TB_POSTOTANQU]" << tank(1) << "[TB_POSTOBACIA]"
          << row({"123", "45", "05/03/2002", "1", "12,5", "Concreto", "True", "Null"})
          << "[TB_POSTOBACIARESRV]" << reservoir;
    const QString submission = write("REUNIDO_11222333000181.TXT", bytes(lines));

    const FileOutcome outcome = importAsTheBatchDoes(submission);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.leftOut.empty());
    const auto stored = db->query("SELECT NBACIA, ITANQU, NTANQU FROM TB_POSTOBACIARESRV");
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.at(0, 0).toInt(), 1);
    EXPECT_EQ(stored.at(0, 1).toString(), "A");
    EXPECT_EQ(stored.at(0, 2).toInt(), 7);
    EXPECT_EQ(count("TB_POSTOTANQU"), 1);

    QTemporaryDir again;
    const QByteArray exported = contents(exportTo(again.path()));
    EXPECT_TRUE(exported.contains(QByteArray("[TB_POSTOBACIARESRV]\r\n") +
                                  win::cp1252::encode(reservoir).value() + "\r\n"))
        << exported.toStdString();
}

// A WIN.INI whose regional section lacks the separator keys means the usual "," and ".": the
// reader's "&" default never reaches a file, and the statement comes back whole.
TEST_F(RoundTripTest, ExportUnderAWinIniWithoutTheSeparatorKeys) {
    QFile ini(QDir(folder.windowsDir()).filePath("WIN.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[intl]\r\nsShortDate=dd/MM/yyyy\r\niCountry=55\r\n");
    ini.close();
    fillStatement();
    const QStringList before = snapshot();
    const QString submission = exportTo(importDir.path());
    const QByteArray bytes = contents(submission);
    EXPECT_FALSE(bytes.contains('&'));
    EXPECT_TRUE(bytes.contains("\xac"
                               "1234,5\xac"))
        << "decimals with the usual comma";

    ASSERT_TRUE(importAsTheBatchDoes(submission).imported);
    EXPECT_EQ(snapshot(), before);
}

// A statement with decimals exported under one machine's WIN.INI and imported under another's
// comes back with the same values: an empty, equal or unusual separator falls back to the comma
// for decimals (never a blank, never the field separator), and a lone mark in the file is read as
// the decimal mark whatever the importing machine's settings.
struct RegionalCase {
    const char* name;
    const char* exportIntl;
    const char* importIntl;
    const char* written; // how 1234.5 stands in the file
};

class RegionalRoundTrip : public RoundTripTest, public ::testing::WithParamInterface<RegionalCase> {
protected:
    void useWinIni(const char* intl) {
        QFile ini(QDir(folder.windowsDir()).filePath("WIN.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[intl]\r\nsShortDate=dd/MM/yyyy\r\n");
        ini.write(intl);
        ini.close();
    }
};

TEST_P(RegionalRoundTrip, DecimalsComeBackTheSame) {
    const RegionalCase& c = GetParam();
    useWinIni(c.exportIntl);
    fillStatement();
    const QStringList before = snapshot();
    const QString submission = exportTo(importDir.path());
    const QByteArray bytes = contents(submission);
    EXPECT_TRUE(bytes.contains(QByteArray("\xac") + c.written + "\xac")) << bytes.toStdString();

    useWinIni(c.importIntl);
    const FileOutcome outcome = importAsTheBatchDoes(submission);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    WinIni, RegionalRoundTrip,
    ::testing::Values(RegionalCase{"EmptySeparators", "sDecimal=\r\nsThousand=\r\n",
                                   "sDecimal=\r\nsThousand=\r\n", "1234,5"},
                      RegionalCase{"EqualPoints", "sDecimal=.\r\nsThousand=.\r\n",
                                   "sDecimal=.\r\nsThousand=.\r\n", "1234.5"},
                      RegionalCase{"EqualCommas", "sDecimal=,\r\nsThousand=,\r\n",
                                   "sDecimal=,\r\nsThousand=,\r\n", "1234,5"},
                      RegionalCase{"UnusualMarks", "sDecimal=\xac\r\nsThousand=#\r\n",
                                   "sDecimal=\xac\r\nsThousand=#\r\n", "1234,5"},
                      RegionalCase{"PointThenComma", "sDecimal=.\r\nsThousand=,\r\n",
                                   "sDecimal=,\r\nsThousand=.\r\n", "1234.5"},
                      RegionalCase{"CommaThenEmpty", "sDecimal=,\r\nsThousand=.\r\n",
                                   "sDecimal=\r\nsThousand=\r\n", "1234,5"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every column at either end of what it admits, or every column that may be missing left
// missing, exported and imported back into a fresh database on the same machine, under each
// regional setting the program accepts: every column comes back equal, its type too. The values
// come from the table registry, so a new column is covered as it is added.
enum class Fill { Lowest, Highest, Missing };

struct Machine {
    const char* name;
    const char* intl; // the [intl] section as WIN.INI holds it (Windows-1252); nullptr: no WIN.INI
};

const Machine kMachines[] = {
    {"NoWinIni", nullptr},
    {"Brazilian", "sDecimal=,\r\nsThousand=.\r\nsShortDate=dd/MM/yyyy\r\n"},
    {"PointDecimalsMonthFirst", "sDecimal=.\r\nsThousand=,\r\nsShortDate=MM/dd/yyyy\r\n"},
    {"YearFirstDayBeforeMonth", "sDecimal=,\r\nsThousand=.\r\nsShortDate=yyyy/dd/MM\r\n"},
    {"IsoDatesBlankThousands", "sDecimal=.\r\nsThousand= \r\nsShortDate=yyyy-MM-dd\r\n"},
    {"NonBreakingSpaceThousands", "sDecimal=,\r\nsThousand=\xA0\r\nsShortDate=dd.MM.yyyy\r\n"},
    {"QuotedValues", "sDecimal=\",\"\r\nsThousand=\" \"\r\nsShortDate=\"dd MM yyyy\"\r\n"},
    {"EmptyMarks", "sDecimal=\r\nsThousand=\r\nsShortDate=yyyy.MM.dd\r\n"},
    {"UnusualMarks", "sDecimal=#\r\nsThousand=#\r\nsShortDate=dd'/'MM'/'yyyy\r\n"},
    {"MonthNames", "sDecimal=,\r\nsThousand=.\r\nsShortDate=dd-MMMyyyy\r\n"},
};

const char* const kFillNames[] = {"Lowest", "Highest", "Missing"};

class LimitsRoundTrip : public RoundTripTest,
                        public ::testing::WithParamInterface<std::tuple<Machine, Fill>> {
protected:
    void fill(Fill which) {
        if (which == Fill::Missing) {
            fillStatementLeftEmpty(true);
            return;
        }
        const test::Limit limit =
            which == Fill::Lowest ? test::Limit::Lowest : test::Limit::Highest;
        for (const core::Table* table : core::tablesInMergeOrder())
            test::insertTableRow(*db, *table, [&](const core::Column& column, int) {
                return test::limitValue(column, limit);
            });
    }

    // Every column of every row, with the type the engine holds it in.
    QStringList everyColumn() const {
        QStringList rows;
        for (const core::Table* table : core::tablesInMergeOrder()) {
            const auto rs = db->query("SELECT * FROM " + table->name);
            for (int r = 0; r < rs.recordCount(); ++r)
                for (int c = 0; c < rs.fieldCount(); ++c) {
                    const QVariant v = rs.at(r, c).value();
                    rows << table->name + "." + rs.columnNames()[c] + " = " +
                                (v.isNull() ? QStringLiteral("<missing>")
                                            : QStringLiteral("%1 '%2'").arg(
                                                  QString::fromLatin1(v.typeName()), v.toString()));
                }
        }
        return rows;
    }
};

TEST_P(LimitsRoundTrip, EveryColumnComesBackEqual) {
    const auto& [machine, which] = GetParam();
    if (machine.intl) {
        QFile ini(QDir(folder.windowsDir()).filePath("WIN.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[windows]\r\nload=\r\n[intl]\r\n") + machine.intl);
    }
    fill(which);
    const QStringList before = everyColumn();
    int columns = 0;
    for (const core::Table* table : core::tablesInMergeOrder())
        columns += table->columnCount();
    ASSERT_EQ(before.size(), columns);

    const FileOutcome outcome = importAsTheBatchDoes(exportTo(importDir.path()));
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.leftOut.empty());
    const QStringList after = everyColumn();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) // the suggestion is long: shown cut
            << "before: " << before[i].left(200).toStdString() << "\n"
            << "after:  " << after[i].left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Machines, LimitsRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kMachines),
                                            ::testing::Values(Fill::Lowest, Fill::Highest,
                                                              Fill::Missing)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    kFillNames[static_cast<int>(std::get<1>(info.param))];
                         });

// A statement whose every column that may be empty is empty comes back the same, and its second
// export is the first one byte for byte: no "Null" text invented on the way.
class EmptyRoundTrip : public RoundTripTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptyRoundTrip, ExportImportExportGivesTheSameRowsAndBytes) {
    fillStatementLeftEmpty(GetParam());
    QTemporaryDir secondDir;
    const QString first = exportTo(importDir.path());
    const QStringList before = typedSnapshot();
    ASSERT_EQ(before.size(), static_cast<int>(core::tablesInMergeOrder().size()));

    const FileOutcome outcome = importAsTheBatchDoes(first);
    ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.leftOut.empty());

    const QStringList after = typedSnapshot();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
    for (const QString& row : after)
        EXPECT_FALSE(row.contains(QStringLiteral("'Null'"))) << row.toStdString();

    const QString second = exportTo(secondDir.path());
    EXPECT_EQ(contents(second), contents(first));
}

INSTANTIATE_TEST_SUITE_P(Texts, EmptyRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "MissingTexts" : "EmptyTexts");
                         });

} // namespace
