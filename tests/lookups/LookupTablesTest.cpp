// The lookup tables shipped in a fresh database: every table filled, the codes the forms rely on
// present, and the municipalities, postal-code prefixes and agencies consistent with each other.
#include "TestProgramFolder.h"
#include "platform/db/Database.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

using veq::db::Database;
using veq::db::Params;
using veq::db::Recordset;

namespace {

class LookupTablesTest : public ::testing::Test {
protected:
    void SetUp() override { db = folder.open(); }

    Recordset query(const QString& sql, const Params& params = {}) {
        return db->query(sql, params);
    }
    long long count(const QString& sql, const Params& params = {}) {
        return db->scalar(sql, params).toLongLong();
    }
    // First column of every row, as text.
    QStringList column(const QString& sql, const Params& params = {}) {
        const Recordset rs = query(sql, params);
        QStringList values;
        for (int row = 0; row < rs.recordCount(); ++row)
            values << rs.at(row, 0).toString();
        return values;
    }

    veq::test::TestProgramFolder folder;
    std::unique_ptr<Database> db;
};

// Agencies that the agencies panel never lists (1 is shown apart, as the head office).
const QSet<int> kUnlistedAgencies{0, 1, 2, 8, 20};

// The first and last five-digit postal code that a stored prefix stands for.
std::pair<int, int> prefixRange(const QString& prefix) {
    const int stars = static_cast<int>(prefix.count(QLatin1Char('*')));
    const int head = prefix.left(5 - stars).toInt();
    const int width = stars == 2 ? 100 : stars == 1 ? 10 : 1;
    return {head * width, head * width + width - 1};
}

TEST_F(LookupTablesTest, EveryLookupTableHasRows) {
    for (const char* table :
         {"MUNCP", "CEP", "REGNL", "MUNCPPOCO", "DICNRCOMBS", "DICNRUNIDDMEDDA", "DICNRMATRLTANQU",
          "DICNRBASE", "DICNRBOCACARRG", "DICNRVALVLRETNC", "DICNRFILTRO", "DICNRMONTRAMBNT",
          "DICNRTRATM", "DICNRDISPSFINAL", "DICNRDESTNRESDU"}) {
        SCOPED_TRACE(table);
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
    }
}

// Codes that the forms name, with the description where a form or list compares with it
// (an empty description: any text).
struct ExpectedCode {
    const char* table;
    const char* codeColumn;
    const char* descriptionColumn;
    const char* code;
    const char* description;
};

const ExpectedCode kExpectedCodes[] = {
    // Aboveground tank materials are fixed in the form and decoded through the dictionary.
    {"DICNRMATRLTANQU", "NMATRL", "DMATRL", "10", "Aço"},
    {"DICNRMATRLTANQU", "NMATRL", "DMATRL", "9", "Outros"},
    // Monthly movement: the groups, their subtotals, the other products and "Outros".
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "101", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "102", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "105", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "108", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "109", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "110", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "112", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "118", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "119", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "120", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "129", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "130", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "131", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "132", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "133", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "135", ""},
    {"DICNRCOMBS", "NCOMBS", "DCOMBS", "199", "Outros"},
    // Units the movement form shows as fixed texts, and the waste units, decoded alike.
    {"DICNRUNIDDMEDDA", "CUNIDDMEDDA", "CSIGLAUNIDDMEDDA", "1201", "m³"},
    {"DICNRUNIDDMEDDA", "CUNIDDMEDDA", "CSIGLAUNIDDMEDDA", "1203", "L"},
    {"DICNRUNIDDMEDDA", "CUNIDDMEDDA", "CSIGLAUNIDDMEDDA", "2101", "kg"},
    {"DICNRUNIDDMEDDA", "CUNIDDMEDDA", "CSIGLAUNIDDMEDDA", "2310", "L/mês"},
    {"DICNRUNIDDMEDDA", "CUNIDDMEDDA", "CSIGLAUNIDDMEDDA", "2311", "L/ano"},
    {"DICNRUNIDDMEDDA", "CUNIDDMEDDA", "CSIGLAUNIDDMEDDA", "2404", "kg/ano"},
    {"DICNRUNIDDMEDDA", "CUNIDDMEDDA", "CSIGLAUNIDDMEDDA", "2408", "kg/mês"},
    // Effluent treatment systems the entry form offers.
    {"DICNRTRATM", "NTRATM", "DTRATM", "111", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "112", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "113", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "121", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "122", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "129", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "131", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "132", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "141", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "142", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "143", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "145", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "146", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "210", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "240", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "299", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "321", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "331", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "341", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "361", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "371", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "381", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "399", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "539", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "549", ""},
    {"DICNRTRATM", "NTRATM", "DTRATM", "900", ""},
    // Final disposals that the entry form leaves out.
    {"DICNRDISPSFINAL", "NDISPSFINAL", "DDISPSFINAL", "811", ""},
    {"DICNRDISPSFINAL", "NDISPSFINAL", "DDISPSFINAL", "812", ""},
    {"DICNRDISPSFINAL", "NDISPSFINAL", "DDISPSFINAL", "885", ""},
};

TEST_F(LookupTablesTest, CodesTheFormsNameArePresent) {
    for (const ExpectedCode& e : kExpectedCodes) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QLatin1String(e.table), QLatin1String(e.code))
                         .toStdString());
        const QStringList descriptions =
            column(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(QLatin1String(e.descriptionColumn), QLatin1String(e.table),
                            QLatin1String(e.codeColumn)),
                   {QString::fromUtf8(e.code).toInt()});
        ASSERT_EQ(descriptions.size(), 1);
        EXPECT_FALSE(descriptions.first().trimmed().isEmpty());
        if (*e.description) {
            EXPECT_EQ(descriptions.first(), QString::fromUtf8(e.description));
        }
    }
}

TEST_F(LookupTablesTest, TankMaterialsCarryTheirKind) {
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT IMATRLTANQULINHA FROM DICNRMATRLTANQU WHERE NMATRL IN (9, 10)")),
              QStringList({QStringLiteral("T"), QStringLiteral("T")}));
}

// Every list that a form fills from a dictionary, with the form's own condition, offers entries.
TEST_F(LookupTablesTest, EveryComboHasEntries) {
    const std::vector<std::pair<const char*, QString>> combos = {
        {"home-state municipalities",
         QStringLiteral("SELECT NMUNCP, DMUNCP FROM MUNCP WHERE NMUNCP >= 100 ORDER BY DMUNCP")},
        {"other states",
         QStringLiteral(
             "SELECT NMUNCP, DMUNCP, DRESMDMUNCP FROM MUNCP WHERE NMUNCP < 99 ORDER BY DMUNCP")},
        {"underground tank materials",
         QStringLiteral("SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE IMATRLTANQULINHA = 'T' "
                        "AND DMATRL <> 'Aço' ORDER BY NMATRL")},
        {"line materials", QStringLiteral("SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU WHERE "
                                          "IMATRLTANQULINHA = 'L' ORDER BY NMATRL")},
        {"aboveground bases", QStringLiteral("SELECT NBASE, DBASE FROM DICNRBASE ORDER BY NBASE")},
        {"loading points",
         QStringLiteral("SELECT NBOCACARRG, DBOCACARRG FROM DICNRBOCACARRG ORDER BY NBOCACARRG")},
        {"compartment products",
         QStringLiteral(
             "SELECT NCOMBS, DCOMBS FROM DICNRCOMBS WHERE (NCOMBS >= 100 AND NCOMBS <> 109 "
             "AND NCOMBS <> 119 AND NCOMBS <> 129 AND NCOMBS < 131) OR NCOMBS = 135")},
        {"leaked products",
         QStringLiteral(
             "SELECT NCOMBS, DCOMBS FROM DICNRCOMBS WHERE NCOMBS >= 100 AND NCOMBS NOT IN "
             "(109, 119, 129, 132) ORDER BY NCOMBS")},
        {"movement products",
         QStringLiteral(
             "SELECT NCOMBS, DCOMBS FROM DICNRCOMBS WHERE NCOMBS > 100 AND NCOMBS NOT IN "
             "(109, 119, 129, 132) ORDER BY NCOMBS")},
        {"volume units of Outros", QStringLiteral("SELECT CUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE "
                                                  "CUNIDDMEDDA > 1200 AND CUNIDDMEDDA < 1299")},
        {"mass units of Outros", QStringLiteral("SELECT CUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE "
                                                "CUNIDDMEDDA > 2100 AND CUNIDDMEDDA < 2105")},
        {"check valves", QStringLiteral("SELECT NVALVLRETNC, DVALVLRETNC FROM DICNRVALVLRETNC")},
        {"filters", QStringLiteral("SELECT NFILTRO, DFILTRO FROM DICNRFILTRO")},
        {"final disposals",
         QStringLiteral(
             "SELECT NDISPSFINAL FROM DICNRDISPSFINAL WHERE NDISPSFINAL NOT IN (811, 812, 885)")},
        {"waste storage", QStringLiteral("SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU "
                                         "WHERE ISITCA = 'A' ORDER BY DDESTNRESDU")},
        {"waste final disposal",
         QStringLiteral("SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU WHERE ISITCA = 'D' "
                        "AND DDESTNRESDU <> 'Outra' ORDER BY DDESTNRESDU")},
    };
    for (const auto& [name, sql] : combos) {
        SCOPED_TRACE(name);
        EXPECT_GT(query(sql).recordCount(), 0);
    }
}

TEST_F(LookupTablesTest, ProductListsLeaveOutTotalsAndTheUnidentified) {
    const QStringList movement = column(QStringLiteral(
        "SELECT NCOMBS FROM DICNRCOMBS WHERE NCOMBS > 100 AND NCOMBS NOT IN (109, 119, 129, 132)"));
    EXPECT_TRUE(movement.contains(QStringLiteral("199")));
    // The subtotal codes are exactly the ones the movement rewrites; no other row is a total.
    EXPECT_EQ(column(QStringLiteral("SELECT NCOMBS FROM DICNRCOMBS WHERE DCOMBS LIKE 'Subtotal%' "
                                    "OR DCOMBS LIKE 'Total%' ORDER BY NCOMBS")),
              QStringList({QStringLiteral("109"), QStringLiteral("119"), QStringLiteral("129"),
                           QStringLiteral("132")}));
}

TEST_F(LookupTablesTest, WasteDestinationsHaveOutraOnlyAsFinalDisposal) {
    EXPECT_EQ(
        column(QStringLiteral("SELECT ISITCA FROM DICNRDESTNRESDU WHERE DDESTNRESDU = 'Outra'")),
        QStringList({QStringLiteral("D")}));
}

TEST_F(LookupTablesTest, EachMonitoringFormOffersEveryKindAndOneOutros) {
    // The one free-text type is "Outros", offered by both forms.
    EXPECT_EQ(
        column(QStringLiteral("SELECT DMONTR || ISISTM FROM DICNRMONTRAMBNT WHERE IEQUPM = 'O'"))
            .size(),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DICNRMONTRAMBNT WHERE IEQUPM = 'O' "
                                   "AND DMONTR = 'Outros' AND ISISTM IN ('D', 'G')")),
              1);
    for (const char* system : {"S", "A"}) {
        for (const char* kind : {"T", "B", "P", "O"}) {
            SCOPED_TRACE(QStringLiteral("system %1 kind %2")
                             .arg(QLatin1String(system), QLatin1String(kind))
                             .toStdString());
            EXPECT_GT(
                count(QStringLiteral("SELECT COUNT(*) FROM DICNRMONTRAMBNT WHERE "
                                     "(ISISTM = ? OR ISISTM = 'D' OR ISISTM = 'G') AND IEQUPM = ?"),
                      {QString::fromLatin1(system), QString::fromLatin1(kind)}),
                0);
        }
    }
}

// The forms find a code again by the description or abbreviation they show: each must name
// one row only.
TEST_F(LookupTablesTest, DescriptionsNameOneRowEach) {
    const std::vector<std::pair<const char*, const char*>> described = {
        {"MUNCP", "DMUNCP"},
        {"DICNRCOMBS", "DCOMBS"},
        {"DICNRUNIDDMEDDA", "CSIGLAUNIDDMEDDA"},
        {"DICNRMATRLTANQU", "DMATRL"},
        {"DICNRBASE", "DBASE"},
        {"DICNRBOCACARRG", "DBOCACARRG"},
        {"DICNRVALVLRETNC", "DVALVLRETNC"},
        {"DICNRFILTRO", "DFILTRO"},
        {"DICNRMONTRAMBNT", "DMONTR"},
        {"DICNRTRATM", "DTRATM"},
        {"DICNRDISPSFINAL", "DDISPSFINAL"},
        {"DICNRDESTNRESDU", "DDESTNRESDU"},
    };
    for (const auto& [table, description] : described) {
        SCOPED_TRACE(table);
        const QStringList texts =
            column(QStringLiteral("SELECT %1 FROM %2")
                       .arg(QLatin1String(description), QLatin1String(table)));
        QSet<QString> seen;
        for (const QString& text : texts) {
            EXPECT_FALSE(text.trimmed().isEmpty());
            // Descriptions are written into quoted text by other programs reading the files.
            EXPECT_FALSE(text.contains(QLatin1Char('\''))) << text.toStdString();
            EXPECT_TRUE(!seen.contains(text.toUpper())) << text.toStdString();
            seen.insert(text.toUpper());
        }
    }
}

TEST_F(LookupTablesTest, MunicipalityNumbersFollowTheStateRule) {
    const QStringList otherStates = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
        QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT DRESMDMUNCP FROM MUNCP WHERE NMUNCP < 99 ORDER BY DRESMDMUNCP")),
              otherStates);
    // 99 belongs to neither group.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUNCP WHERE NMUNCP = 99")), 0);
    // The home state's municipalities: "SP", and a number that fits the three digits of the
    // statement code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUNCP WHERE NMUNCP >= 100 "
                                   "AND (DRESMDMUNCP <> 'SP' OR NMUNCP > 999)")),
              0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM MUNCP WHERE NMUNCP >= 100")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUNCP WHERE NMUNCP = 100")), 1);
    // Stored in capitals, as the combo leaves its text once it is left.
    for (const QString& name : column(QStringLiteral("SELECT DMUNCP FROM MUNCP")))
        EXPECT_EQ(name, name.toUpper());
}

TEST_F(LookupTablesTest, PostalCodePrefixesBelongToHomeMunicipalitiesAndListedAgencies) {
    const Recordset rs = query(QStringLiteral(
        "SELECT c.NMUNCP, c.CCEP, c.NREGNL, m.NMUNCP, r.NREGNL FROM CEP c "
        "LEFT JOIN MUNCP m ON m.NMUNCP = c.NMUNCP LEFT JOIN REGNL r ON r.NREGNL = c.NREGNL"));
    ASSERT_GT(rs.recordCount(), 0);
    std::map<int, std::pair<int, QString>> codeOwner; // five-digit code -> municipality, prefix
    for (int row = 0; row < rs.recordCount(); ++row) {
        const int municipality = rs.at(row, 0).toInt();
        const QString prefix = rs.at(row, 1).toString();
        const int agency = rs.at(row, 2).toInt();
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(municipality).arg(prefix).toStdString());
        EXPECT_FALSE(rs.at(row, 3).isNull()) << "municipality missing";
        EXPECT_FALSE(rs.at(row, 4).isNull()) << "agency missing";
        EXPECT_GE(municipality, 100);
        EXPECT_FALSE(kUnlistedAgencies.contains(agency));
        // A postal code falls under one prefix only, so it has one municipality and one agency.
        const auto [first, last] = prefixRange(prefix);
        for (int code = first; code <= last; ++code) {
            const auto [it, inserted] =
                codeOwner.emplace(code, std::make_pair(municipality, prefix));
            EXPECT_TRUE(inserted) << "also under " << it->second.first << " "
                                  << it->second.second.toStdString();
        }
    }
    // Every home-state municipality can pass the postal-code check.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM MUNCP m WHERE NMUNCP >= 100 AND NOT EXISTS "
                             "(SELECT 1 FROM CEP c WHERE c.NMUNCP = m.NMUNCP)")),
        0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CEP c WHERE c.NMUNCP < 100")), 0);
}

// The lookup the address blocks run: the five digits, the four digits with "*" or the three with
// "**", for the chosen municipality only.
TEST_F(LookupTablesTest, PostalCodeLookupMatchesTheStoredPrefixForms) {
    struct Case {
        int municipality;
        const char* cep;
        bool found;
    };
    const Case cases[] = {
        {100, "01310-100", true},  // a four-digit prefix of the capital
        {100, "02031-000", true},  // a three-digit prefix
        {100, "13035-680", false}, // another municipality's code
        {100, "_____-___", false}, // the empty mask
        {100, "99999-999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cep);
        const QString cep = QString::fromLatin1(c.cep);
        const Params params{c.municipality, cep.left(4) + QLatin1Char('*'),
                            cep.left(3) + QStringLiteral("**"), cep.left(5)};
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CEP WHERE NMUNCP = ? AND "
                                       "(CCEP = ? OR CCEP = ? OR CCEP = ?)"),
                        params) > 0,
                  c.found);
    }
    const QString campinas =
        db->scalar(QStringLiteral("SELECT NMUNCP FROM MUNCP WHERE DMUNCP = 'CAMPINAS'")).toString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CEP WHERE NMUNCP = ? AND CCEP IN "
                                   "('130**', '1303*', '13035')"),
                    {campinas.toInt()}),
              1);
}

// The register's regional check of the capital's postal codes never refuses a prefix the table
// gives the capital.
TEST_F(LookupTablesTest, CapitalPrefixesAgreeWithItsRegionalRule) {
    struct Range {
        int low; // excluded
        int high;
        std::set<int> agencies;
    };
    const std::vector<Range> rule = {{32000, 42000, {45}},
                                     {99000, 99999, {45}},
                                     {42000, 52000, {29}},
                                     {96000, 97000, {29}},
                                     {72000, 82000, {30}},
                                     {97000, 98000, {30}},
                                     {52000, 62000, {45, 16, 30, 31}},
                                     {62000, 72000, {33}},
                                     {98000, 99000, {33}}};
    const Recordset rs = query(QStringLiteral("SELECT CCEP, NREGNL FROM CEP WHERE NMUNCP = 100"));
    ASSERT_GT(rs.recordCount(), 0);
    for (int row = 0; row < rs.recordCount(); ++row) {
        const auto [first, last] = prefixRange(rs.at(row, 0).toString());
        for (int code = first; code <= last; ++code) {
            for (const Range& range : rule) {
                if (code > range.low && code <= range.high) {
                    EXPECT_TRUE(range.agencies.count(rs.at(row, 1).toInt())) << code;
                    break;
                }
            }
        }
    }
}

TEST_F(LookupTablesTest, AgenciesAreNumberedSoThatTheListShowsThemAll) {
    const long long agencies = count(QStringLiteral("SELECT COUNT(NREGNL) FROM REGNL"));
    // The panel lists the agencies numbered below the count plus one.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(NREGNL) FROM REGNL")), agencies - 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MIN(NREGNL) FROM REGNL")), 0);
    // The head office and the agencies that the regional rule names.
    for (int number : {1, 16, 29, 30, 31, 33, 45})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM REGNL WHERE NREGNL = ?"), {number}), 1)
            << number;

    const Recordset rs = query(QStringLiteral("SELECT NREGNL, DRESMDREGNL, NMUNCP, DLOGRD, NLOGRD, "
                                              "DBAIRR, CCEP, NDDD, NTELFN, NDDDFAX, NFAX "
                                              "FROM REGNL WHERE NREGNL <> 0"));
    for (int row = 0; row < rs.recordCount(); ++row) {
        const int agency = rs.at(row, 0).toInt();
        SCOPED_TRACE(agency);
        for (const char* name :
             {"DRESMDREGNL", "NMUNCP", "DLOGRD", "NLOGRD", "DBAIRR", "CCEP", "NDDD", "NTELFN"})
            EXPECT_FALSE(rs.at(row, QLatin1String(name)).isNull()) << name;
        const long long cep = rs.at(row, QStringLiteral("CCEP")).toLongLong();
        EXPECT_TRUE(cep >= 1000000 && cep <= 99999999) << cep;
        EXPECT_GE(rs.at(row, QStringLiteral("NTELFN")).toLongLong(), 1000000);
        EXPECT_EQ(rs.at(row, QStringLiteral("NDDDFAX")).isNull(),
                  rs.at(row, QStringLiteral("NFAX")).isNull());
        // A listed agency's own address lies in its own area.
        if (!kUnlistedAgencies.contains(agency)) {
            const QString code = QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
            const Params params{rs.at(row, QStringLiteral("NMUNCP")).toInt(),
                                code.left(4) + QLatin1Char('*'),
                                code.left(3) + QStringLiteral("**"), code.left(5)};
            EXPECT_EQ(column(QStringLiteral("SELECT NREGNL FROM CEP WHERE NMUNCP = ? AND (CCEP = ? "
                                            "OR CCEP = ? OR CCEP = ?)"),
                             params),
                      QStringList{QString::number(agency)});
        }
    }
    // Every listed agency is in charge of some postal codes.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM REGNL r WHERE NREGNL NOT IN (0, 1, 2, 8, 20) "
                             "AND NOT EXISTS (SELECT 1 FROM CEP c WHERE c.NREGNL = r.NREGNL)")),
        0);
}

TEST_F(LookupTablesTest, WellMunicipalitiesAreHomeStateOnes) {
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM MUNCPPOCO p WHERE NOT EXISTS "
                  "(SELECT 1 FROM MUNCP m WHERE m.NMUNCP = p.NMUNCP AND m.NMUNCP >= 100)")),
              0);
    // Both outcomes of the class lock occur.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM MUNCPPOCO WHERE NPOCO > 0")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM MUNCPPOCO WHERE NPOCO = 0")), 0);
}

} // namespace
