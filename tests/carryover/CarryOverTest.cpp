#include "CarryOverFixture.h"

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "carryover/CarryOver.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "export/FileSink.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"

#include "common/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace veq::test {
namespace {

using carryover::ExtrairDados;

int statusIn(db::Database& db, int nmuncp, int nseqnc) {
    return db
        .scalar(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                {nmuncp, nseqnc})
        .toInt();
}

// ----------------------------------------------------------------------------------------------
// Every row arrives with its values and types, under every regional setting the start-up may
// meet (the carry-over runs before the date-format test).

struct Regional {
    const char* name;
    const char* winIni; // empty: no WIN.INI (decimal comma, day/month/year)
};
void PrintTo(const Regional& c, std::ostream* os) {
    *os << c.name;
}

class CarryOverRoundTrip : public CarryOverFixture,
                           public ::testing::WithParamInterface<Regional> {};

TEST_P(CarryOverRoundTrip, EveryRowArrivesWithTheSameValuesAndTypes) {
    if (*GetParam().winIni)
        writeWinIni(QString::fromLatin1(GetParam().winIni));
    insertStatement(*old, kFirst);
    insertStatement(*old, kSecond);
    insertPurpose(*old);
    const QStringList before = snapshot(*old);
    // 41 tables and the second tank for each statement, and the purpose row.
    ASSERT_EQ(before.size(), 2 * 42 + 1);

    ExtrairDados();

    const QStringList after = snapshot(fresh());
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
    // The user's database is never written: its statements keep their status, and so do the
    // fresh one's (compared above).
    EXPECT_EQ(statusIn(*old, kFirst.nmuncp, kFirst.nseqnc), kFirst.status);
    EXPECT_EQ(statusIn(*old, kSecond.nmuncp, kSecond.nseqnc), kSecond.status);
    EXPECT_TRUE(perTableFiles().isEmpty()) << perTableFiles().join(' ').toStdString();
    EXPECT_EQ(common::state().dbDestino->path(), freshPath);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CarryOverRoundTrip,
    ::testing::Values(Regional{"Brazilian", ""},
                      Regional{"PointDecimalsTwoDigitYears",
                               "[intl]\nsDecimal=.\nsThousand=,\nsShortDate=MM/dd/yy\n"},
                      Regional{"SameSeparators", "[intl]\nsDecimal=,\nsThousand=,\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------------------------------------
// Rows already in the fresh database.

using CarryOver = CarryOverFixture;

TEST_F(CarryOver, RowsAlreadyInTheFreshDatabaseAreKeptAndNotDuplicated) {
    insertStatement(*old, kFirst);
    insertStatement(*old, kSecond);
    insertPurpose(*old);
    // The fresh database holds the first statement's establishment and one tank already, with
    // other values, and a purpose row of its own.
    insertRow(fresh(), QStringLiteral("EMPRS"), kFirst,
              {{QStringLiteral("DRAZAOSOCIL"), QStringLiteral("JÁ NO BANCO NOVO")}});
    insertRow(fresh(), QStringLiteral("TB_POSTOTANQU"), kFirst,
              {{QStringLiteral("NIDENT"), QStringLiteral("TANQUE DO BANCO NOVO")}});
    fresh().execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN) VALUES ('C')"));

    const carryover::CarryOverResult first = carryover::carryOver(fresh());
    EXPECT_EQ(first.statements, 2);
    EXPECT_EQ(first.rowsAlreadyThere, 2 + 1); // the two rows above, and the purpose row once

    for (const core::Table& t : core::allTables())
        EXPECT_EQ(rowCount(fresh(), t.name), rowCount(*old, t.name)) << t.name.toStdString();
    EXPECT_EQ(fresh()
                  .scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NSEQNC = 12"))
                  .toString(),
              QStringLiteral("JÁ NO BANCO NOVO"));
    EXPECT_EQ(fresh()
                  .scalar(QStringLiteral("SELECT NIDENT FROM TB_POSTOTANQU WHERE NSEQNC = 12 AND "
                                         "ITANQU = 'S'"))
                  .toString(),
              QStringLiteral("TANQUE DO BANCO NOVO"));
    EXPECT_EQ(fresh().scalar(QStringLiteral("SELECT IMOVMN FROM TB_VEQpMOVMN")).toString(),
              QStringLiteral("C"));

    // A second run (after a failure, say) inserts nothing more.
    const QStringList once = snapshot(fresh());
    const carryover::CarryOverResult again = carryover::carryOver(fresh());
    EXPECT_EQ(again.rowsInserted, 0);
    EXPECT_EQ(snapshot(fresh()), once);
    EXPECT_TRUE(perTableFiles().isEmpty());
}

TEST_F(CarryOver, TwoEstablishmentsWithTheSameCnpjAreBothCarried) {
    Statement same = kSecond;
    same.cnpj = kFirst.cnpj;
    insertStatement(*old, kFirst);
    insertStatement(*old, same);
    ExtrairDados();
    for (const core::Table* t : core::tablesInMergeOrder())
        EXPECT_EQ(rowCount(fresh(), t->name), rowCount(*old, t->name)) << t->name.toStdString();
    EXPECT_TRUE(perTableFiles().isEmpty());
}

TEST_F(CarryOver, ADatabaseWithoutStatementsCopiesNothing) {
    const carryover::CarryOverResult result = carryover::carryOver(fresh());
    EXPECT_EQ(result.statements, 0);
    EXPECT_EQ(result.rowsInserted, 0);
    EXPECT_EQ(rowCount(fresh(), QStringLiteral("EMPRS")), 0);
    EXPECT_TRUE(perTableFiles().isEmpty());
}

// The purpose of the filling belongs to no statement: it comes over once, with no statement as with
// many.
TEST_F(CarryOver, ThePurposeComesOverWithoutAnyStatement) {
    insertPurpose(*old);
    const QStringList before = snapshot(*old);
    ASSERT_EQ(before.size(), 1);
    const carryover::CarryOverResult result = carryover::carryOver(fresh());
    EXPECT_EQ(result.statements, 0);
    EXPECT_EQ(result.rowsInserted, 1);
    EXPECT_EQ(snapshot(fresh()), before);
    EXPECT_TRUE(perTableFiles().isEmpty()) << perTableFiles().join(' ').toStdString();
}

// A purpose table holding several rows (a database edited by other means), two of them alike,
// comes over whole; a second run adds none.
TEST_F(CarryOver, EveryRowOfThePurposeTableComesOver) {
    insertStatement(*old, kFirst);
    insertPurpose(*old);
    insertPurpose(*old);
    old->execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN, ADOCMNINCLR, ADOCMNALTRR) "
                                "VALUES ('C', NULL, '2003-02-01'), (NULL, NULL, NULL)"));
    const QStringList before = snapshot(*old);
    ASSERT_EQ(rowCount(*old, QStringLiteral("TB_VEQpMOVMN")), 4);

    const carryover::CarryOverResult first = carryover::carryOver(fresh());
    EXPECT_EQ(snapshot(fresh()), before);
    EXPECT_EQ(first.rowsAlreadyThere, 0);

    const carryover::CarryOverResult again = carryover::carryOver(fresh());
    EXPECT_EQ(again.rowsInserted, 0);
    EXPECT_EQ(snapshot(fresh()), before);
    EXPECT_TRUE(perTableFiles().isEmpty()) << perTableFiles().join(' ').toStdString();
}

TEST_F(CarryOver, AnEstablishmentWithoutCnpjIsCarriedUnderEmptyFileNames) {
    insertRow(*old, QStringLiteral("EMPRS"), kFirst, {{QStringLiteral("CCGC"), QVariant()}});
    insertRow(*old, QStringLiteral("TB_VUREZ"), kFirst);
    ExtrairDados();
    EXPECT_EQ(snapshot(fresh()), snapshot(*old));
    EXPECT_TRUE(perTableFiles().isEmpty());
}

TEST_F(CarryOver, WithoutARegistrationDateTheRowsKeepTheirOwnInformationDate) {
    insertRow(*old, QStringLiteral("EMPRS"), kFirst, {{QStringLiteral("ACADST"), QVariant()}});
    insertRow(*old, QStringLiteral("TB_VUREZ"), kFirst,
              {{QStringLiteral("AINFRM"), QStringLiteral("2001-07-09")}});
    ExtrairDados();
    EXPECT_TRUE(fresh().scalar(QStringLiteral("SELECT ACADST FROM EMPRS")).isNull());
    EXPECT_EQ(fresh().scalar(QStringLiteral("SELECT AINFRM FROM TB_VUREZ")).toString(),
              QStringLiteral("2001-07-09"));
}

TEST_F(CarryOver, ATableTheUserDatabaseLacksIsSkipped) {
    insertStatement(*old, kFirst);
    old->execute(QStringLiteral("DROP TABLE TB_VEQpMOVMN"));
    ExtrairDados();
    EXPECT_EQ(rowCount(fresh(), QStringLiteral("TB_POSTORUIDO")), 1);
    EXPECT_EQ(rowCount(fresh(), QStringLiteral("TB_VEQpMOVMN")), 0);
}

// A column added since the old database was made takes its default (missing); the rest comes.
TEST_F(CarryOver, AnOldDatabaseLackingAColumnCarriesOver) {
    insertStatement(*old, kFirst);
    // The tables as an earlier version made them, without the columns added since.
    for (const auto& [table, column] :
         {std::pair{"EMPRS", "DEMAIL"}, std::pair{"TB_POSTOTANQU", "DMATRLOUTRO"}}) {
        QStringList kept = core::table(QString::fromLatin1(table)).columnNames();
        kept.removeAll(QString::fromLatin1(column));
        old->executeScript(
            QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA legacy_alter_table = ON;"
                           "ALTER TABLE %1 RENAME TO ANTIGA;"
                           "CREATE TABLE %1 AS SELECT %2 FROM ANTIGA;"
                           "DROP TABLE ANTIGA;")
                .arg(QString::fromLatin1(table), kept.join(',')));
    }
    ExtrairDados();
    EXPECT_TRUE(fresh().scalar(QStringLiteral("SELECT DEMAIL FROM EMPRS")).isNull());
    EXPECT_EQ(rowCount(fresh(), QStringLiteral("TB_POSTOTANQU")), 2);
    EXPECT_TRUE(fresh()
                    .scalar(QStringLiteral("SELECT count(*) FROM TB_POSTOTANQU WHERE DMATRLOUTRO "
                                           "IS NOT NULL"))
                    .toInt() == 0);
    EXPECT_EQ(fresh().scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS")).toString(),
              old->scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS")).toString());
}

// The carry-over's files are read by this program alone: any text comes over as it is, and a
// missing value the forms would require stays missing.
struct CarriedText {
    const char* name;
    const char* table;
    const char* column;
    QVariant value;
};

class CarryOverAsItIs : public CarryOverFixture,
                        public ::testing::WithParamInterface<CarriedText> {};

TEST_P(CarryOverAsItIs, ComesOverUnchanged) {
    const CarriedText& c = GetParam();
    insertStatement(*old, kFirst);
    old->execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(c.table, c.column),
                 {db::Param::fromVariant(c.value)});
    ExtrairDados();
    const QVariant carried =
        fresh().scalar(QStringLiteral("SELECT %2 FROM %1 LIMIT 1").arg(c.table, c.column));
    EXPECT_EQ(carried.isNull(), c.value.isNull());
    EXPECT_EQ(carried.toString().toStdString(), c.value.toString().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Values, CarryOverAsItIs,
    ::testing::Values(
        CarriedText{"SuggestionOverSeveralLines", "SUGESTOES", "SUGESTAO",
                    QStringLiteral("primeira linha\r\nsegunda linha")},
        CarriedText{"SeparatorInTheCompanyName", "EMPRS", "DRAZAOSOCIL",
                    QStringLiteral("Posto ¬ Bom")},
        CarriedText{"CharacterOutsideTheCodePage", "EMPRS", "DFANTS", QStringLiteral("Posto Ω ✓")},
        CarriedText{"TheWordNull", "TB_VUREZ", "DBANDR", QStringLiteral("Null")},
        CarriedText{"BlanksAtBothEnds", "TB_POSTOTANQU", "NIDENT", QStringLiteral("  T1 ")},
        CarriedText{"EscapeLookalike", "TB_POSTOTANQU", "DPROTC", QStringLiteral("a\\u0041b\\")},
        CarriedText{"EmptyText", "TB_POSTOCONTT", "DCARGOROTNR", QStringLiteral("")},
        CarriedText{"ControlCharacter", "TB_POSTOTANQU", "DPROTC",
                    QStringLiteral("a") + QChar(7) + QStringLiteral("b")},
        CarriedText{"RequiredDateMissing", "TB_POSTOGASBATRI", "AINSTL", QVariant()},
        // Decimals come over as the same doubles, however many digits they hold.
        CarriedText{"QuantityOfFifteenDigits", "TB_POSTORESDU", "QRESDU", 9999999999999.99},
        CarriedText{"QuantityOfSixteenDigits", "TB_POSTORESDU", "QRESDU", 12345678901234.56},
        CarriedText{"QuantityBeyondWhatADoubleKeeps", "TB_POSTORESDU", "QRESDU",
                    999999999999999.99},
        CarriedText{"NegativeEffluent", "TB_POSTOEFLNTLIQDO", "QEFLNTLIQDO", -5.5},
        CarriedText{"EffluentOfFifteenDigits", "TB_POSTOEFLNTLIQDO", "QEFLNTLIQDO",
                    -9999999999999.99},
        CarriedText{"DecimalNoShortTextHolds", "EMPRS", "QLATTD", 0.1 + 0.2},
        CarriedText{"TimeWithSeconds", "TB_VUREZ", "HINICIFUNCM", QStringLiteral("17:45:10")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarryOver, WithoutAnOpenFreshDatabaseNothingIsDone) {
    insertStatement(*old, kFirst);
    common::state().dbDestino.reset();
    try {
        ExtrairDados();
        FAIL() << "no error";
    } catch (const win::RunTimeError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("não foi substituído")));
    }
    EXPECT_EQ(statusIn(*old, kFirst.nmuncp, kFirst.nseqnc), 1);
}

// ----------------------------------------------------------------------------------------------
// A missing value stays missing: no text is invented for it.

struct EmptyValue {
    const char* table;
    const char* column;
    QVariant expected; // null QVariant: missing
};
void PrintTo(const EmptyValue& c, std::ostream* os) {
    *os << c.table << "." << c.column;
}

class CarryOverEmptyValue : public CarryOverFixture,
                            public ::testing::WithParamInterface<EmptyValue> {};

TEST_P(CarryOverEmptyValue, IsTakenAsTheCarryOverReadsIt) {
    const EmptyValue& c = GetParam();
    insertStatement(*old, kFirst);
    old->execute(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(c.table, c.column));
    ExtrairDados();
    const QVariant v =
        fresh().scalar(QStringLiteral("SELECT %2 FROM %1 LIMIT 1").arg(c.table, c.column));
    if (c.expected.isNull())
        EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    else
        EXPECT_EQ(v.toString(), c.expected.toString());
}

INSTANTIATE_TEST_SUITE_P(
    Columns, CarryOverEmptyValue,
    ::testing::Values(
        EmptyValue{"EMPRS", "NSITCA", {}}, EmptyValue{"EMPRS", "SMICROEMPRS", {}},
        EmptyValue{"EMPRS", "QLATTD", {}}, EmptyValue{"TB_VUREZ", "DBANDR", {}},
        EmptyValue{"TB_VUREZ", "NANP", {}}, EmptyValue{"TB_VUREZ", "HINICIFUNCM", {}},
        EmptyValue{"TB_VUREZ", "ALEVNT", {}}, EmptyValue{"TB_POSTOCONTT", "DNOMEROTNR", {}},
        EmptyValue{"TB_POSTOCONTT", "DCARGOEMERG", {}},
        EmptyValue{"TB_POSTOTANQU", "ATESTEESTNQ", {}}, EmptyValue{"TB_POSTOTANQU", "ISITCA", {}},
        EmptyValue{"TB_POSTOBOMBATANQU", "ILINHA", {}},
        EmptyValue{"TB_POSTOBOMBA", "SSISTMPROTC", {}},
        EmptyValue{"TB_POSTOBALNCHIDRC", "DFONTEABAST", {}},
        EmptyValue{"TB_POSTOEFLNTLIQDO", "QEFLNTLIQDO", {}},
        EmptyValue{"TB_POSTORESDU", "CDESTNRESDU", {}}, EmptyValue{"TB_POSTOENTRG", "NQUANT", {}}),
    [](const auto& info) {
        return std::string(info.param.table) + "_" + std::string(info.param.column);
    });

// ----------------------------------------------------------------------------------------------
// A failure in the middle: the run stops, says where, leaves no per-table file, and the start-up
// copies and deletes no database file.

// The real file system, failing to create its n-th file.
class FailingFiles : public exporting::FileSystem {
public:
    explicit FailingFiles(int failAt) : failAt_(failAt) {}
    std::unique_ptr<exporting::OutputFile> createForOutput(const QString& path) override {
        if (++created_ == failAt_)
            throw exporting::DestinationError(exporting::DestinationFailure::Full, path,
                                              QStringLiteral("no space left on device"));
        return exporting::realFileSystem().createForOutput(path);
    }
    bool folderExists(const QString& path) override {
        return exporting::realFileSystem().folderExists(path);
    }
    QByteArray readAll(const QString& path) override {
        return exporting::realFileSystem().readAll(path);
    }
    void remove(const QString& path) override { exporting::realFileSystem().remove(path); }
    QString rename(const QString& from, const QString& to) override {
        return exporting::realFileSystem().rename(from, to);
    }
    void flushFolder(const QString& folder) override {
        exporting::realFileSystem().flushFolder(folder);
    }

private:
    int failAt_;
    int created_ = 0;
};

struct Failure {
    const char* name;
    std::function<void(CarryOverFixture&, db::Database& old, db::Database& fresh)> inject;
    bool fromEngine;
    int number; // 0: any engine number
    const char* saying;
    int failAtFile; // 0: the real file system
};
void PrintTo(const Failure& c, std::ostream* os) {
    *os << c.name;
}

class CarryOverFailure : public CarryOverFixture, public ::testing::WithParamInterface<Failure> {
protected:
    // Runs the carry-over into the fresh database and reports its error as the start-up does.
    void runMove() {
        FailingFiles files(GetParam().failAtFile);
        carryover::CarryOverOptions options;
        if (GetParam().failAtFile)
            options.fileSystem = &files;
        auto destino = db::Database::open(freshPath, win::databaseKey());
        try {
            carryover::carryOver(*destino, options);
            ADD_FAILURE() << "the carry-over did not fail";
        } catch (...) {
            common::errorTail();
        }
    }
};

TEST_P(CarryOverFailure, StopsTheMoveLeavesNoFileAndSaysWhy) {
    const Failure& f = GetParam();
    insertStatement(*old, kFirst);
    insertStatement(*old, kSecond);
    common::state().dbDestino.reset();
    {
        auto freshDb = db::Database::open(freshPath, win::databaseKey());
        f.inject(*this, *old, *freshDb);
    }
    const QString oldPath = program.databasePath();
    const QByteArray oldBytes = bytesOf(oldPath);
    const QByteArray oldWal = bytesOf(oldPath + "-wal");
    ASSERT_FALSE(oldBytes.isEmpty());

    DialogScript dialogs;
    const QString where = QStringLiteral("VEQ 1000007");
    if (f.fromEngine)
        dialogs->expectMessageContaining(where, ui::Ok, std::nullopt, QStringLiteral("VEQ"));
    else
        dialogs->expectMessageContaining(QStringLiteral("Anote este Numero : <%1>").arg(f.number),
                                         ui::Ok, std::nullopt, QStringLiteral("Atenção"));
    runMove();
    ASSERT_FALSE(dialogs->shown().empty());
    const QString said = dialogs->shown().back().prompt;
    EXPECT_TRUE(said.contains(where)) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8(f.saying))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("não foi substituído"))) << said.toStdString();
    if (f.number && f.fromEngine) {
        EXPECT_TRUE(said.contains(QString::number(f.number))) << said.toStdString();
    }

    // Both database files where they were, the user's byte for byte; no per-table file left.
    EXPECT_TRUE(QFileInfo::exists(oldPath));
    EXPECT_EQ(bytesOf(oldPath), oldBytes);
    EXPECT_EQ(bytesOf(oldPath + "-wal"), oldWal);
    EXPECT_TRUE(QFileInfo::exists(freshPath));
    EXPECT_TRUE(perTableFiles().isEmpty()) << perTableFiles().join(' ').toStdString();
    // The user's database still holds both statements whole; the first one is in the fresh one.
    auto freshDb = db::Database::open(freshPath, win::databaseKey());
    for (const core::Table* t : core::tablesInMergeOrder()) {
        EXPECT_EQ(rowCount(*old, t->name), t->name == "TB_POSTOTANQU" ? 4 : 2)
            << t->name.toStdString();
        EXPECT_GE(rowCount(*freshDb, t->name), t->name == "TB_POSTOTANQU" ? 2 : 1)
            << t->name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    InTheMiddle, CarryOverFailure,
    ::testing::Values(
        Failure{"TheFreshDatabaseRefusesARow",
                [](CarryOverFixture&, db::Database&, db::Database& fresh) {
                    fresh.execute(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE INSERT ON TB_POSTOBOMBA WHEN NEW.NSEQNC = 7 "
                        "BEGIN SELECT RAISE(ABORT, 'row refused'); END"));
                },
                true, 0, "TB_POSTOBOMBA", 0},
        // The second statement's fifth file: the disk is full.
        Failure{"TheProgramFolderIsFull", [](CarryOverFixture&, db::Database&, db::Database&) {},
                false, win::kDiskFull, "não foi possível gravar", 45}),
    [](const auto& info) { return std::string(info.param.name); });

// The real file system, the process killed as it makes its n-th file.
class KilledAtFile : public FailingFiles {
public:
    explicit KilledAtFile(int at) : FailingFiles(0), at_(at) {}
    std::unique_ptr<exporting::OutputFile> createForOutput(const QString& path) override {
        if (++made_ == at_)
            ::raise(SIGKILL);
        return FailingFiles::createForOutput(path);
    }

private:
    int at_;
    int made_ = 0;
};

// A carry-over into a work folder of the program's own (as the upgrade runs it) killed while it
// writes a statement's files: every file it made was recorded first, so the next start removes
// them and the folder, and nothing else.
TEST_F(CarryOver, AKilledCarryOverLeavesNothingTheNextStartDoesNotClear) {
    insertStatement(*old, kFirst);
    insertStatement(*old, kSecond);
    // The data folder's files, but the engine's shared index, which any reader changes.
    const auto dataFolder = [] {
        QStringList entries = contentsOf(win::dataDir());
        entries.removeIf([](const QString& entry) {
            return entry.section(QLatin1Char(' '), 0, 0).endsWith(QLatin1String("-shm"));
        });
        return entries;
    };
    const QStringList before = dataFolder();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        common::WorkFolder work(win::dataDir(), win::databasePath());
        KilledAtFile files(50); // in the second statement's files
        carryover::CarryOverOptions options;
        options.folder = work.path();
        options.fileSystem = &files;
        auto destino = db::Database::open(freshPath, win::databaseKey());
        try {
            carryover::carryOver(*destino, options);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed";
    const QStringList left =
        QDir(win::dataDir()).entryList({QStringLiteral("transferencia-*")}, QDir::Dirs);
    ASSERT_EQ(left.size(), 1);
    EXPECT_FALSE(QDir(QDir(win::dataDir()).filePath(left.first()))
                     .entryList({QStringLiteral("*.TXT")}, QDir::Files)
                     .isEmpty());

    common::clearUnfinishedWork(win::databasePath());

    EXPECT_EQ(dataFolder(), before);
}

} // namespace
} // namespace veq::test
