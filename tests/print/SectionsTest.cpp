// Which sections a statement prints, decided by each section's data test.
#include "PrintFixture.h"

#include <functional>

namespace veq::test {
namespace {

using print::StatementKey;

struct Case {
    const char* name;
    std::function<void(class SectionsTest&)> setup;
    QStringList printed; // besides the identification, which always prints
};

class SectionsTest : public PrintFixture {
public:
    void tank(const char* kind, int n, db::Param owner, db::Param protection = {}) {
        insert("TB_POSTOTANQU",
               {{"ITANQU", kind}, {"NTANQU", n}, {"IPROPR", owner}, {"SSISTMPROTC", protection}});
    }
    void pump(const char* kind, int n, const char* owner) {
        insert("TB_POSTOBOMBA", {{"ITANQU", kind}, {"NBOMBA", n}, {"IPROPR", owner}});
    }
    QStringList printedSections(const StatementKey& key = kKey) {
        QStringList names;
        for (const print::Section& s : print::sections())
            if (s.variable != QLatin1String("rpt01_ident") && print::temDados(*db, s, key))
                names << s.variable;
        return names;
    }
};

const Case kCases[] = {
    {"only the establishment and station rows", [](SectionsTest&) {}, {"rpt02_carct"}},
    {"station without opening hour",
     [](SectionsTest& t) {
         t.db->execute(QStringLiteral("UPDATE TB_VUREZ SET HINICIFUNCM = NULL"));
     },
     {}},
    {"underground tanks of the station and of its distributor",
     [](SectionsTest& t) {
         t.tank("S", 1, "P");
         t.tank("S", 2, "D");
     },
     {"rpt02_carct", "rpt04_tanqusubtr"}},
    {"underground tanks of both kinds of owner",
     [](SectionsTest& t) {
         t.tank("S", 1, "P");
         t.tank("S", 2, "O");
     },
     {"rpt02_carct", "rpt04_tanqusubtr", "rpt06_tanqusubtrpropr"}},
    {"a tank without owner type makes neither tank section print",
     [](SectionsTest& t) { t.tank("S", 1, db::Param()); },
     {"rpt02_carct"}},
    {"aboveground tanks of others only",
     [](SectionsTest& t) { t.tank("A", 1, "O"); },
     {"rpt02_carct", "rpt07_tanquaereopropr"}},
    {"protection recorded on a later tank only",
     [](SectionsTest& t) {
         t.tank("S", 1, "P");
         t.tank("S", 2, "P", "S");
         t.tank("A", 1, "P");
         t.tank("A", 2, "P", "N");
     },
     {"rpt02_carct", "rpt04_tanqusubtr", "rpt16_protccatdc", "rpt05_tanquaereo",
      "rpt17_protccorrs"}},
    {"no protection recorded on any tank",
     [](SectionsTest& t) {
         t.tank("S", 1, "P");
         t.tank("A", 1, "D");
     },
     {"rpt02_carct", "rpt04_tanqusubtr", "rpt05_tanquaereo"}},
    {"pumps own and of others in both systems",
     [](SectionsTest& t) {
         t.pump("S", 1, "P");
         t.pump("S", 2, "O");
         t.pump("A", 1, "O");
     },
     {"rpt02_carct", "rpt08_bombasubtr", "rpt10_bombasubtrpropr", "rpt11_bombaaereopropr"}},
    {"only a washing area among the service areas",
     [](SectionsTest& t) {
         t.insert("TB_POSTOAREALAVAGEM", {{"SCONCR", -1}});
     },
     {"rpt02_carct", "rpt26_areasserv"}},
    {"natural-gas equipment own and of others",
     [](SectionsTest& t) {
         t.insert("TB_POSTOGASBATRI", {{"NBATRI", 1}, {"IPROPR", "P"}});
         t.insert("TB_POSTOGASCOMPR", {{"NCOMPR", 1}, {"IPROPR", "O"}});
         t.insert("TB_POSTOGASBOMBA", {{"NBOMBA", 1}, {"IPROPR", "D"}});
     },
     {"rpt02_carct", "rpt19_batriarmaz", "rpt22_comprpropr", "rpt23_uniddabatc"}},
    {"one row in each of the remaining tables",
     [](SectionsTest& t) {
         t.insert("TB_POSTODISTRFORNC", {{"NIDENT", 1}, {"IDISTRFORNC", "D"}});
         t.insert("TB_POSTOCONTRESTQU", {{"ITANQU", "S"}});
         t.insert("TB_POSTOVAZMN", {{"ITANQU", "A"},
                                    {"AVAZMN", QDate(2000, 1, 1)},
                                    {"ILOCAL", "O"},
                                    {"NTANQU", 0},
                                    {"NCOMPR", 0},
                                    {"NBOMBA", 0}});
         t.insert("TB_POSTOMONTRAMBNT",
                  {{"ITANQU", "S"}, {"NMONTR", 1}, {"IEQUPM", "P"}, {"NEQUPM", 0}});
         t.insert("TB_POSTOBACIA", {{"NBACIA", 1}});
         t.insert("TB_POSTOMOVMN", {{"NCOMBS", 101}, {"NSEQNCCOMBS", 1}});
         t.insert("TB_POSTOBALNCHIDRC", {{"IFONTEABAST", "3R"}, {"NFONTEABASTIDENT", 1}});
         t.insert("TB_POSTOEFLNTLIQDO", {{"IEFLNTLIQDO", "D"}});
         t.insert("TB_POSTORESDU", {{"IRESDU", "D"}});
         t.insert("TB_POSTOPREVNEMISSAR", {{"IFONTE", "R"}});
         t.insert("TB_POSTORUIDO", {{"IFONTE", "G"}});
         t.insert("TB_POSTOPREVNACIDN", {{"NAUTOVISTR", 5}});
         t.insert("TB_POSTOENTRG", {{"DNOME", "JOSE"}});
     },
     {"rpt03_distrfornc", "rpt02_carct", "rpt12_contrestqusubtr", "rpt30_monitambntsubtr",
      "rpt15_histrvazmnaereo", "rpt18_baciacontn", "rpt25_movmnmensalmedia", "rpt27_inforutilzagua",
      "rpt28_eflntliqds", "rpt29_residuos", "rpt32_emissatmosféricas", "rpt35_ruidos",
      "rpt33_prevnacidn", "rpt34_entrega"}},
};

TEST_F(SectionsTest, EachSectionPrintsOnlyWhenTheStatementHasItsData) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case on a statement of its own, so that cases do not see each other's rows.
        for (const char* table : {"TB_POSTOTANQU",       "TB_POSTOBOMBA",
                                  "TB_POSTOAREALAVAGEM", "TB_POSTOGASBATRI",
                                  "TB_POSTOGASCOMPR",    "TB_POSTOGASBOMBA",
                                  "TB_POSTODISTRFORNC",  "TB_POSTOCONTRESTQU",
                                  "TB_POSTOVAZMN",       "TB_POSTOMONTRAMBNT",
                                  "TB_POSTOBACIA",       "TB_POSTOMOVMN",
                                  "TB_POSTOBALNCHIDRC",  "TB_POSTOEFLNTLIQDO",
                                  "TB_POSTORESDU",       "TB_POSTOPREVNEMISSAR",
                                  "TB_POSTORUIDO",       "TB_POSTOPREVNACIDN",
                                  "TB_POSTOENTRG",       "TB_VUREZ"})
            db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db->execute(QStringLiteral("DELETE FROM EMPRS"));
        addStatement(kKey, QStringLiteral("AUTO POSTO TESTE LTDA"), QDate(2001, 12, 25));
        c.setup(*this);
        EXPECT_EQ(printedSections().join(QLatin1Char(' ')).toStdString(),
                  c.printed.join(QLatin1Char(' ')).toStdString());
    }
}

TEST_F(SectionsTest, AnotherStatementsRowsDoNotCount) {
    const StatementKey other{101, 24};
    addStatement(other, QStringLiteral("OUTRO POSTO"), QDate(2001, 1, 1), QString());
    tank("S", 1, "O");
    EXPECT_EQ(printedSections(other), QStringList());
    EXPECT_EQ(printedSections(kKey), (QStringList{QStringLiteral("rpt02_carct"),
                                                  QStringLiteral("rpt06_tanqusubtrpropr")}));
}

} // namespace
} // namespace veq::test
