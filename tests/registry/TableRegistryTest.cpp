#include "core/TableRegistry.h"
#include "RegistryRows.h"
#include "TestProgramFolder.h"
#include "platform/db/Database.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace veq::core;
using veq::db::Database;
using veq::db::EngineError;
using veq::db::Param;
using veq::db::Params;

namespace {

// The record of every table in the order of the submission file, written out from the record
// lists of the per-table files (not read from the registry).
struct ExpectedTable {
    const char* name;
    const char* columns;
};

#define HEAD "NMUNCP NSEQNC AINFRM "
#define OWNER                                                                                      \
    " DRAZAOSOCIL DCONTT DLOGRD NLOGRD DLOGRDCOMPM DBAIRR CCEP NMUNCPDISTRFORNC DMUNCPDISTRFORNC " \
    "NDDD NTELFN NFAX DEMAIL"

const ExpectedTable kExpected[] = {
    {"EMPRS", "NMUNCP NSEQNC DFANTS DRAZAOSOCIL DLOGRD NLOGRD DLOGRDCOMPM DBAIRR CCEP NDDD NTELFN "
              "NTELEX CCGC NRCQA NBACIA NUGRHI CIBGE DATIVD ACADST NSITCA SMICROEMPRS QLATTD "
              "QLONGT QALTTD CCPF DEMAIL NINSCRESTDL NINSCRMUNCP CSITU"},
    {"TB_VUREZ", HEAD "IESTBL DBANDR NANP NANPANTRR ICLASSABNT QAREATERRN QAREACONST QAREAARLIVRE "
                      "QFUNCNADMNS QFUNCNOPERC HINICIFUNCM HTERMNFUNCM NHORASJORNDDIA "
                      "NDIASJORNDMES NDIASJORNDANO ILOCLZATIVD AINICIATIVD ALEVNT"},
    {"TB_POSTORESPN", HEAD "DRESPN NRG DRGORGAO IUF CCPF DLOGRD NLOGRD DLOGRDCOMPM DBAIRR CCEP "
                           "NMUNCPRESPN DMUNCPRESPN NDDD NTELFN NFAX DEMAIL"},
    {"TB_POSTOCONTT", HEAD "DNOMEROTNR DCARGOROTNR NDDDROTNR NTELFNROTNR NFAX DEMAILROTNR "
                           "NCELLRROTNR DNOMEEMERG DCARGOEMERG NDDDEMERG NTELFNEMERG NFAXEMERG "
                           "DEMAILEMERG NCELLREMERG NPAGEREMERG NDDDACINM NTELFNACINM"},
    {"TB_POSTODISTRFORNC", HEAD "NIDENT DRAZAOSOCIL IDISTRFORNC DCONTT DLOGRD NLOGRD DLOGRDCOMPM "
                                "DBAIRR CCEP NMUNCPDISTRFORNC DMUNCPDISTRFORNC NDDD NTELFN NFAX "
                                "DEMAIL"},
    {"TB_POSTOCOMRCSERVC", HEAD "NCOMRCSERVC DCOMRCSERVC"},
    {"TB_POSTOUSOOCUPCSOLO", HEAD "NUSOOCUPCSOLO"},
    {"TB_POSTOTANQU", HEAD "ITANQU NTANQU NIDENT AINSTL NMATRL QCOMPRT ATESTEESTNQ SSISTMPROTC "
                           "IPROTC DPROTC IFREQNMANTN AMANTNULTMA IPROPR IPOSCA NBASE DMATRLOUTRO "
                           "ITESTEESTNQ ISITCA"},
    {"TB_POSTOTANQUPROPR", HEAD "ITANQU NTANQU" OWNER},
    {"TB_POSTOTANQUCOMPR", HEAD "ITANQU NTANQU NCOMPR NBOCACARRG QCAPCD NCOMBS QRESPRALTRA "
                                "QRESPRDISTCRECPT"},
    {"TB_POSTOBOMBA", HEAD "ITANQU NBOMBA NIDENT AINSTL NVALVLRETNC NFILTRO ATESTEESTNQ "
                           "SSISTMPROTC IPROTC DPROTC ITESTEESTNQ IPROPR"},
    {"TB_POSTOBOMBAPROPR", HEAD "ITANQU NBOMBA" OWNER},
    {"TB_POSTOBOMBATANQU", HEAD "ITANQU NBOMBA NTANQU NCOMPR NMATRL ILINHA"},
    {"TB_POSTOCONTRESTQU", HEAD "ITANQU ICONTRESTQUREGUA ICONTRESTQUHIDRL ICONTRESTQUELETR "
                                "ICONTRESTQUPNEMT ICONTRESTQUMAGNT ICONTRESTQUOUTRO DCONTRESTQU "
                                "SLMC SATULZ"},
    {"TB_POSTOVAZMN", HEAD "ITANQU AVAZMN ILOCAL NTANQU NCOMPR NBOMBA DLOCAL NCOMBS DACAO "
                           "DACAOSITCA"},
    {"TB_POSTOBACIA", HEAD "NBACIA QCONTN IREVST SDRENG DDESTN"},
    {"TB_POSTOBACIARESRV", HEAD "NBACIA ITANQU NTANQU"},
    {"TB_POSTOMOVMN", HEAD "NCOMBS NSEQNCCOMBS DCOMBS QCOMBS CUNIDDMEDDA"},
    {"TB_POSTOAREAABAST", HEAD "SSEMPAVMN SCONCR SASFLT SBLOCR SPARLL SOUTRO SDRENG SDRENGSAO "
                               "SDRENGDEMAS SDRENGDEMASSAO"},
    {"TB_POSTOAREADESCARGA", HEAD "SCONCR SASFLT SBLOCR SPARLL SOUTRO SDRENG SDRENGSAO SSEMPAVMN"},
    {"TB_POSTOAREALAVAGEM", HEAD "SSEMPAVMN SCONCR SASFLT SBLOCR SPARLL SOUTRO SCOLTAAGUASERVD "
                                 "SCAIXARETNCSOLDO SSAO SSAOPROPR SSAOPISTA"},
    {"TB_POSTOAREATROCAOLEO", HEAD "SSEMPAVMN SCONCR SASFLT SBLOCR SPARLL SOUTRO"},
    {"TB_POSTOBALNCHIDRC", HEAD "IFONTEABAST NFONTEABASTIDENT DFONTEABAST QCONSMSANTR "
                                "QCONSMCOMRC"},
    {"TB_POSTOPREVNACIDN", HEAD "AAPRVC NAUTOVISTR AAUTOVISTR SEQUPEEMERG SEQUPEEMERGPROPR "
                                "SEQUPEEMERGTERCR SEQUPEEMERGDISTR DRAZAOSOCIL DCONTT DCARGO NDDD "
                                "NTELFN NCELLR NPAGER NDDDACINM NTELFNACINM"},
    {"TB_POSTOEFLNTLIQDO", HEAD "IEFLNTLIQDO QEFLNTLIQDO NTRATM NDISPSFINAL"},
    {"TB_POSTOGASBATRI", HEAD "NBATRI AINSTL QCILND AMANTNULTMA IPROPR ISITCA"},
    {"TB_POSTOGASBATRIPROPR", HEAD "NBATRI" OWNER},
    {"TB_POSTOGASBOMBA", HEAD "NBOMBA NIDENT AINSTL NBICO AMANTNULTMA IPROPR ISITCA"},
    {"TB_POSTOGASBOMBABATRI", HEAD "NBOMBA NBATRI NMATRL"},
    {"TB_POSTOGASBOMBAPROPR", HEAD "NBOMBA" OWNER},
    {"TB_POSTOGASCOMPR", HEAD "NCOMPR NIDENT AINSTL AMANTNULTMA IPROPR ISITCA"},
    {"TB_POSTOGASCOMPRBATRI", HEAD "NCOMPR NBATRI NMATRL"},
    {"TB_POSTOGASCOMPRPROPR", HEAD "NCOMPR" OWNER},
    {"TB_POSTOGASVAZMN", HEAD "AVAZMN ILOCAL NBOMBA NCOMPR NBATRI DLOCAL DACAO"},
    {"TB_POSTOMONTRAMBNT", HEAD "ITANQU NMONTR IEQUPM NEQUPM DMONTR"},
    {"TB_POSTOPREVNEMISSAR", HEAD "IFONTE DFONTEOUTRO DDISPSCONTR"},
    {"TB_POSTOPREVNVAZMN", HEAD "NPREVNVAZMN DPREVNVAZMN"},
    {"TB_POSTORESDU", HEAD "IRESDU DRESDU QRESDU CUNIDDMEDDA CDESTNRESDU CDESTNRESDU1"},
    {"TB_POSTORUIDO", HEAD "IFONTE DFONTEOUTRO QFONTE HINICIFUNCM HTERMNFUNCM DMEDDACONTR"},
    {"TB_POSTOENTRG", HEAD "DNOME DCARGO NRG IANEXO NQUANT"},
    {"SUGESTOES", "NMUNCP NSEQNC DRAZAOSOCIL SUGESTAO COD"},
};

#undef HEAD
#undef OWNER

QStringList split(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList names(const std::vector<const Table*>& tables) {
    QStringList out;
    for (const Table* t : tables)
        out << t->name;
    return out;
}

TEST(TableRegistry, EveryTableHasTheColumnsOfItsRecordInFileOrder) {
    ASSERT_EQ(tablesInMergeOrder().size(), std::size(kExpected));
    int place = 0;
    for (const ExpectedTable& e : kExpected) {
        SCOPED_TRACE(e.name);
        const Table* t = findTable(QString::fromLatin1(e.name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->columnNames(), split(e.columns));
        EXPECT_EQ(t->mergePosition, ++place);
        EXPECT_EQ(tablesInMergeOrder()[static_cast<size_t>(place - 1)], t);
    }
}

TEST(TableRegistry, OrdersOfTheExportTheMergeAndTheDeletion) {
    QStringList merge = names(tablesInMergeOrder());
    QStringList exportOrder = names(tablesInExportOrder());
    // The export writes the delivery declaration 25th, the merge moves it to 40th.
    EXPECT_EQ(exportOrder.indexOf(QStringLiteral("TB_POSTOENTRG")), 24);
    EXPECT_EQ(merge.indexOf(QStringLiteral("TB_POSTOENTRG")), 39);
    exportOrder.removeAll(QStringLiteral("TB_POSTOENTRG"));
    merge.removeAll(QStringLiteral("TB_POSTOENTRG"));
    EXPECT_EQ(exportOrder, merge);

    const QStringList deletion = names(tablesInDeletionOrder());
    ASSERT_EQ(deletion.size(), 41);
    EXPECT_EQ(deletion.first(), QStringLiteral("TB_POSTORESDU"));
    EXPECT_EQ(deletion[4], QStringLiteral("SUGESTOES"));
    EXPECT_EQ(deletion[12], QStringLiteral("TB_POSTOTANQUCOMPR"));
    EXPECT_EQ(deletion[15], QStringLiteral("TB_POSTOBOMBATANQU"));
    EXPECT_EQ(deletion[39], QStringLiteral("TB_VUREZ"));
    EXPECT_EQ(deletion.last(), QStringLiteral("EMPRS"));
    EXPECT_EQ(QSet<QString>(deletion.begin(), deletion.end()).size(), 41);
    EXPECT_EQ(table(u"TB_POSTOTANQU").deletionPosition, 15);
}

TEST(TableRegistry, LookupIgnoresCaseAndRefusesUnknownNames) {
    EXPECT_EQ(findTable(u"tb_postotanqu"), &table(u"TB_POSTOTANQU"));
    EXPECT_EQ(findTable(u"TB_POSTOX"), nullptr);
    EXPECT_THROW(table(u"TB_POSTOX"), std::out_of_range);
    const Table& compr = table(u"TB_POSTOTANQUCOMPR");
    EXPECT_EQ(compr.indexOf(u"ncompr"), 5);
    EXPECT_EQ(compr.indexOf(u"qCapcd"), 7);
    EXPECT_EQ(compr.indexOf(u"NOPE"), -1);
    EXPECT_EQ(compr.column(u"NOPE"), nullptr);
    EXPECT_TRUE(table(u"TB_VEQpMOVMN").primaryKey.isEmpty());
    EXPECT_EQ(table(u"TB_VEQpMOVMN").mergePosition, 0);
}

TEST(TableRegistry, KindsThatDecideHowValuesAreStoredAndWritten) {
    struct Case {
        const char16_t* table;
        const char16_t* column;
        ColumnKind kind;
    };
    const Case cases[] = {
        {u"EMPRS", u"CCGC", ColumnKind::Int64},
        {u"EMPRS", u"ACADST", ColumnKind::Date},
        {u"TB_VUREZ", u"NANPANTRR", ColumnKind::Text},
        {u"TB_VUREZ", u"HINICIFUNCM", ColumnKind::Time},
        {u"TB_VUREZ", u"QAREATERRN", ColumnKind::Decimal},
        {u"TB_POSTORESPN", u"NRG", ColumnKind::Int64},
        {u"TB_POSTOENTRG", u"NRG", ColumnKind::Int64},
        {u"TB_POSTOENTRG", u"IANEXO", ColumnKind::Int32},
        {u"TB_POSTODISTRFORNC", u"NIDENT", ColumnKind::Int32},
        {u"TB_POSTOTANQU", u"NIDENT", ColumnKind::Text},
        {u"TB_POSTOTANQU", u"SSISTMPROTC", ColumnKind::Text},
        {u"TB_POSTOBOMBA", u"SSISTMPROTC", ColumnKind::YesNo},
        {u"TB_POSTOPREVNACIDN", u"SEQUPEEMERG", ColumnKind::YesNo},
        {u"TB_POSTOCONTRESTQU", u"SLMC", ColumnKind::YesNo},
        {u"TB_POSTOBACIA", u"SDRENG", ColumnKind::YesNo},
        {u"TB_POSTOEFLNTLIQDO", u"QEFLNTLIQDO", ColumnKind::Decimal},
        {u"TB_POSTORUIDO", u"HTERMNFUNCM", ColumnKind::Time},
        {u"SUGESTOES", u"SUGESTAO", ColumnKind::Text},
    };
    for (const Case& c : cases) {
        const Column* column = table(c.table).column(c.column);
        ASSERT_NE(column, nullptr) << QString::fromUtf16(c.column).toStdString();
        EXPECT_EQ(column->kind, c.kind) << QString::fromUtf16(c.column).toStdString();
    }
    EXPECT_EQ(table(u"SUGESTOES").column(u"SUGESTAO")->length, 0);
    EXPECT_FALSE(table(u"EMPRS").hasInformationDate());
    EXPECT_TRUE(table(u"TB_POSTOGASBATRI").hasInformationDate());
}

// ---- the built database ------------------------------------------------------------------------

class RegistryDatabase : public ::testing::Test {
protected:
    void SetUp() override { db = folder.open(); }

    // A row of `t` for statement (nmuncp, nseqnc) with one plain value per column, so that rows of
    // different tables of one statement match each other's keys (tank 1 "A", pump 1, ...).
    void insertRow(const Table& t, int nmuncp, int nseqnc) {
        veq::test::insertTableRow(*db, t, [&](const Column& c, int) {
            if (c.name == QLatin1String("NMUNCP"))
                return Param(nmuncp);
            if (c.name == QLatin1String("NSEQNC"))
                return Param(nseqnc);
            return sampleValue(c);
        });
    }
    static Param sampleValue(const Column& c) {
        switch (c.kind) {
        case ColumnKind::Int32:
            return Param(1);
        case ColumnKind::Int64:
            return Param(12345678901234LL);
        case ColumnKind::Decimal:
            return Param(12.5);
        case ColumnKind::Date:
            return Param(QDate(2024, 2, 29));
        case ColumnKind::Time:
            return Param(QTime(18, 0));
        case ColumnKind::YesNo:
            return Param::yesNo(true);
        case ColumnKind::Text:
            break;
        }
        return Param(QStringLiteral("A"));
    }
    int count(const QString& table, int nmuncp, int nseqnc) {
        return db
            ->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
                         .arg(table),
                     {nmuncp, nseqnc})
            .toInt();
    }
    int errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EngineError& e) {
            return e.number();
        }
        return 0;
    }

    veq::test::TestProgramFolder folder;
    std::unique_ptr<Database> db;
};

TEST_F(RegistryDatabase, EveryTableExistsWithExactlyItsColumns) {
    for (const Table& t : allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        // The name comes from the registry, not from outside input.
        const auto info = db->query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.name));
        ASSERT_EQ(info.recordCount(), t.columnCount());
        for (int i = 0; i < info.recordCount(); ++i) {
            const Column& c = t.columns[static_cast<size_t>(i)];
            EXPECT_EQ(info.at(i, QStringLiteral("name")).toString(), c.name);
            EXPECT_EQ(info.at(i, QStringLiteral("type")).toString(), sqlType(c.kind));
            EXPECT_EQ(info.at(i, QStringLiteral("pk")).toInt(), t.primaryKey.indexOf(c.name) + 1)
                << c.name.toStdString();
        }
    }
}

TEST_F(RegistryDatabase, AStatementFilledInMergeOrderIsDeletedInDeletionOrder) {
    db->begin();
    for (const Table* t : tablesInMergeOrder())
        insertRow(*t, 100, 1);
    insertRow(table(u"EMPRS"), 100, 2); // another statement stays
    db->commit();
    for (const Table* t : tablesInMergeOrder())
        EXPECT_EQ(count(t->name, 100, 1), 1) << t->name.toStdString();

    db->begin();
    for (const Table* t : tablesInDeletionOrder())
        db->execute(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(t->name),
                    {100, 1});
    db->commit();
    for (const Table* t : tablesInMergeOrder())
        EXPECT_EQ(count(t->name, 100, 1), 0) << t->name.toStdString();
    EXPECT_EQ(count(QStringLiteral("EMPRS"), 100, 2), 1);
}

TEST_F(RegistryDatabase, TheEngineRefusesDuplicatesOrphansAndMastersWithDependants) {
    insertRow(table(u"EMPRS"), 100, 1);
    insertRow(table(u"TB_POSTOTANQU"), 100, 1);
    insertRow(table(u"TB_POSTOTANQUCOMPR"), 100, 1);
    insertRow(table(u"TB_POSTOGASBATRI"), 100, 1);
    insertRow(table(u"TB_POSTODISTRFORNC"), 100, 1);

    struct Case {
        const char* what;
        std::function<void()> action;
        int error;
    };
    const Case cases[] = {
        {"same statement key twice", [&] { insertRow(table(u"EMPRS"), 100, 1); }, 3022},
        {"same tank twice", [&] { insertRow(table(u"TB_POSTOTANQU"), 100, 1); }, 3022},
        {"tank kind differs only in case",
         [&] {
             db->execute(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, ITANQU, "
                                        "NTANQU) VALUES (100, 1, 'a', 1)"));
         },
         3022},
        {"distributor identifier used by another statement",
         [&] {
             insertRow(table(u"EMPRS"), 100, 2);
             insertRow(table(u"TB_POSTODISTRFORNC"), 100, 2);
         },
         3022},
        {"tank with compartments",
         [&] { db->execute(QStringLiteral("DELETE FROM TB_POSTOTANQU WHERE NTANQU = 1")); }, 3200},
        {"establishment with station rows",
         [&] { db->execute(QStringLiteral("DELETE FROM EMPRS WHERE NSEQNC = 1")); }, 3200},
        {"battery with an owner",
         [&] {
             insertRow(table(u"TB_POSTOGASBATRIPROPR"), 100, 1);
             db->execute(QStringLiteral("DELETE FROM TB_POSTOGASBATRI"));
         },
         3200},
        {"compartment without its tank",
         [&] {
             db->execute(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, ITANQU, "
                                        "NTANQU, NCOMPR) VALUES (100, 1, 'A', 2, 1)"));
         },
         3201},
        {"station row without its establishment", [&] { insertRow(table(u"TB_VUREZ"), 100, 9); },
         3201},
        {"dispenser link without its battery",
         [&] {
             insertRow(table(u"TB_POSTOGASBOMBA"), 100, 1);
             db->execute(QStringLiteral("INSERT INTO TB_POSTOGASBOMBABATRI (NMUNCP, NSEQNC, "
                                        "NBOMBA, NBATRI) VALUES (100, 1, 1, 7)"));
         },
         3201},
    };
    for (const Case& c : cases) {
        db->begin();
        EXPECT_EQ(errorOf(c.action), c.error) << c.what;
        db->rollback();
    }
}

TEST_F(RegistryDatabase, MissingDatesAndTimesAreNullNeverEmptyText) {
    insertRow(table(u"EMPRS"), 100, 1);
    db->execute(QStringLiteral("INSERT INTO TB_POSTOGASBATRI (NMUNCP, NSEQNC, NBATRI, AINSTL, "
                               "AMANTNULTMA) VALUES (100, 1, 1, ?, ?)"),
                {QDate(2020, 5, 1), QDate()});
    EXPECT_TRUE(db->query(QStringLiteral("SELECT AMANTNULTMA FROM TB_POSTOGASBATRI"))[0].isNull());
    const char* refused[] = {
        "UPDATE TB_POSTOGASBATRI SET AMANTNULTMA = ''",
        "UPDATE TB_POSTOGASBATRI SET AMANTNULTMA = '01/05/2020'",
        "UPDATE TB_POSTOGASBATRI SET AINFRM = 'Null'",
    };
    for (const char* sql : refused)
        EXPECT_NE(errorOf([&] { db->execute(QString::fromLatin1(sql)); }), 0) << sql;
    insertRow(table(u"TB_VUREZ"), 100, 1);
    EXPECT_NE(errorOf([&] { db->execute(QStringLiteral("UPDATE TB_VUREZ SET HINICIFUNCM = ''")); }),
              0);
    db->execute(QStringLiteral("UPDATE TB_VUREZ SET HINICIFUNCM = ?"), {QTime(7, 30)});
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT HINICIFUNCM FROM TB_VUREZ")).toString(),
              QStringLiteral("07:30"));
}

// The engine's refusal of a date or time names the column as well as the table, so that the
// operator's message names the field.
TEST_F(RegistryDatabase, ARefusedDateOrTimeNamesItsTableAndColumn) {
    db->begin();
    for (const Table* t : tablesInMergeOrder())
        insertRow(*t, 100, 1);
    db->commit();
    for (const Table* t : tablesInMergeOrder()) {
        for (const Column& c : t->columns) {
            if (c.kind != ColumnKind::Date && c.kind != ColumnKind::Time)
                continue;
            SCOPED_TRACE((t->name + u'.' + c.name).toStdString());
            try {
                // The names come from the registry, not from outside input.
                db->execute(QStringLiteral("UPDATE %1 SET %2 = '31/12/2024'").arg(t->name, c.name));
                ADD_FAILURE() << "accepted";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.table(), t->name);
                EXPECT_EQ(e.column(), c.name);
                EXPECT_EQ(e.refusal(), EngineError::Refusal::InvalidValue);
            }
        }
    }
}

TEST_F(RegistryDatabase, YesNoColumnsKeepMinusOneAndZero) {
    insertRow(table(u"EMPRS"), 100, 1);
    // The forms write a ticked box as 1; it reads back as true (-1). An untouched column is 0.
    db->execute(QStringLiteral("INSERT INTO TB_POSTOAREADESCARGA (NMUNCP, NSEQNC, SCONCR, SASFLT, "
                               "SBLOCR) VALUES (100, 1, 1, 0, -1)"));
    auto rs = db->query(QStringLiteral("SELECT SCONCR, SASFLT, SBLOCR, SSEMPAVMN, SDRENG FROM "
                                       "TB_POSTOAREADESCARGA"));
    EXPECT_EQ(rs[0].value().toInt(), -1);
    EXPECT_EQ(rs[1].value().toInt(), 0);
    EXPECT_EQ(rs[2].value().toInt(), -1);
    EXPECT_EQ(rs[3].value().toInt(), 0);
    EXPECT_EQ(rs[4].value().toInt(), 0);
    db->execute(QStringLiteral("UPDATE TB_POSTOAREADESCARGA SET SASFLT = 1, SCONCR = 0"));
    rs = db->query(QStringLiteral("SELECT SCONCR, SASFLT FROM TB_POSTOAREADESCARGA"));
    EXPECT_EQ(rs[0].value().toInt(), 0);
    EXPECT_EQ(rs[1].value().toInt(), -1);
}

TEST_F(RegistryDatabase, TextIsComparedWithoutRegardToCase) {
    insertRow(table(u"EMPRS"), 100, 1);
    db->execute(QStringLiteral("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) "
                               "VALUES (100, 1, 'Vurez X', 'BOM', 0)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM SUGESTOES WHERE DRAZAOSOCIL = ?"),
                         {QStringLiteral("VUREZ X")})
                  .toInt(),
              1);
}

TEST_F(RegistryDatabase, NewStatementsTakeTheHighestSequencePlusOne) {
    const auto createStatement = [&](int nmuncp) {
        veq::db::TransactionGuard guard(*db);
        const int nseqnc = nextStatementSequence(*db);
        db->execute(
            QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)"),
            {nmuncp, nseqnc, QStringLiteral("POSTO")});
        guard.commit();
        return nseqnc;
    };
    EXPECT_EQ(createStatement(100), 1);
    EXPECT_EQ(createStatement(100), 2);
    // An imported statement under a high number: the next one continues after it, whatever the
    // municipality.
    db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (250, 700)"));
    EXPECT_EQ(createStatement(100), 701);
    EXPECT_EQ(createStatement(250), 702);
    // The number is never left to the engine: a row without one is refused.
    EXPECT_NE(
        errorOf([&] { db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP) VALUES (100)")); }),
        0);
}

} // namespace

namespace {

// The limits of the numbers the forms take typed live with their columns.
TEST(TableRegistry, NumbersTypedOnFormsCarryTheirDigits) {
    const struct {
        const char* table;
        const char* column;
        int digits;
        int decimals;
    } cases[] = {
        {"TB_POSTOTANQU", "NTANQU", 3, 0},
        {"TB_POSTOTANQUCOMPR", "QRESPRDISTCRECPT", 4, 0},
        {"TB_POSTOBACIA", "QCONTN", 3, 2},
        {"TB_POSTOMOVMN", "QCOMBS", 8, 2},
        {"TB_POSTOBALNCHIDRC", "QCONSMCOMRC", 5, 2},
        {"TB_POSTOTANQU", "NMATRL", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const Column* column =
            table(QString::fromLatin1(c.table)).column(QString::fromLatin1(c.column));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->digits, c.digits);
        EXPECT_EQ(column->decimals, c.decimals);
    }
}

} // namespace
