#include "FullStatement.h"

#include <QDate>
#include <QStringList>

namespace veq::test {

namespace {

using P = db::Param;

void establishment(const StatementRows& f) {
    f.db->execute(
        QStringLiteral(
            "UPDATE EMPRS SET DFANTS = ?, DLOGRD = ?, NLOGRD = ?, DLOGRDCOMPM = ?, DBAIRR = ?, "
            "CCEP = ?, NDDD = ?, NTELFN = ?, NTELEX = ?, CCGC = ?, CCPF = ?, CIBGE = ?, DATIVD = "
            "?, "
            "ACADST = ?, SMICROEMPRS = ?, QLATTD = ?, QLONGT = ?, QALTTD = ?, DEMAIL = ?, "
            "NINSCRESTDL = ?, NINSCRMUNCP = ?, CSITU = ? WHERE NMUNCP = ? AND NSEQNC = ?"),
        {P("POSTO TESTE"),
         P("RUA DAS FLORES"),
         P(250),
         P(" LOJA 2"),
         P("CENTRO"),
         P(1310100),
         P(11),
         P(34567890),
         P(34567891),
         P(12345678000195LL),
         P(98765432101LL),
         P(4731),
         P(QStringLiteral("COMÉRCIO DE COMBUSTÍVEIS")),
         P(QDate(2002, 2, 6)),
         P("N"),
         P(224530.0),
         P(471530.0),
         P(760.0),
         P("posto@teste.com.br"),
         P(110042490114LL),
         P(12345),
         P(1),
         P(f.NMUNCP),
         P(f.NSEQNC)});
    f.db->execute(
        QStringLiteral(
            "UPDATE TB_VUREZ SET IESTBL = 'R', DBANDR = 'BANDEIRA X', NANP = '123456789', "
            "NANPANTRR = '87654321', ICLASSABNT = 2, QAREATERRN = 1500.5, QAREACONST = 350.25, "
            "QAREAARLIVRE = 800, QFUNCNADMNS = 3, QFUNCNOPERC = 12, HINICIFUNCM = '06:00', "
            "HTERMNFUNCM = '22:30', NHORASJORNDDIA = 16, NDIASJORNDMES = 30, "
            "NDIASJORNDANO = 360, ILOCLZATIVD = 'U', AINICIATIVD = '1995-03-01' "
            "WHERE NMUNCP = ? AND NSEQNC = ?"),
        {P(f.NMUNCP), P(f.NSEQNC)});
    f.insert("TB_POSTORESPN", {{"DRESPN", QStringLiteral("JOÃO DA SILVA")},
                               {"NRG", 123456789LL},
                               {"DRGORGAO", "SSP"},
                               {"IUF", "SP"},
                               {"CCPF", 12345678909LL},
                               {"DLOGRD", "AV ATLANTICA"},
                               {"NLOGRD", 1702},
                               {"DBAIRR", "COPACABANA"},
                               {"CCEP", 22021001},
                               {"NMUNCPRESPN", 19},
                               {"DMUNCPRESPN", QStringLiteral("NITERÓI")},
                               {"NDDD", 21},
                               {"NTELFN", 2345678},
                               {"NFAX", 987654321},
                               {"DEMAIL", "joao@teste.com.br"}});
    f.insert("TB_POSTOCONTT", {{"DNOMEROTNR", "ANA SOUZA"},
                               {"DCARGOROTNR", "GERENTE"},
                               {"NDDDROTNR", 11},
                               {"NTELFNROTNR", 33334444},
                               {"NFAX", 33335555},
                               {"DEMAILROTNR", "ana@teste.com.br"},
                               {"NCELLRROTNR", 988887777},
                               {"DNOMEEMERG", "CARLOS LIMA"},
                               {"DCARGOEMERG", "SUPERVISOR"},
                               {"NDDDEMERG", 19},
                               {"NTELFNEMERG", 33336666},
                               {"DEMAILEMERG", "Null"},
                               {"NCELLREMERG", 977776666},
                               {"NPAGEREMERG", 923456789},
                               {"NDDDACINM", 11},
                               {"NTELFNACINM", 33338888}});
    f.insert("TB_POSTODISTRFORNC", {{"NIDENT", 1},
                                    {"IDISTRFORNC", "D"},
                                    {"DRAZAOSOCIL", "DISTRIBUIDORA PETRO SA"},
                                    {"DCONTT", "PEDRO"},
                                    {"DLOGRD", "AV BRASIL"},
                                    {"NLOGRD", 500},
                                    {"DBAIRR", "JARDIM"},
                                    {"CCEP", 13465000},
                                    {"NMUNCPDISTRFORNC", 101},
                                    {"DMUNCPDISTRFORNC", "Null"},
                                    {"NDDD", 19},
                                    {"NTELFN", 34061000},
                                    {"NFAX", 34061001},
                                    {"DEMAIL", "petro@teste.com.br"}});
    f.insert("TB_POSTODISTRFORNC", {{"NIDENT", 2},
                                    {"IDISTRFORNC", "F"},
                                    {"DRAZAOSOCIL", QStringLiteral("FORNECEDOR DE PEÇAS LTDA")},
                                    {"NMUNCPDISTRFORNC", 13},
                                    {"DMUNCPDISTRFORNC", "UBERABA"},
                                    {"CCEP", 38010000}});
    for (int n = 1; n <= 17; ++n)
        f.insert("TB_POSTOCOMRCSERVC",
                 {{"NCOMRCSERVC", n}, {"DCOMRCSERVC", n == 17 ? P("ALUGUEL DE VAGAS") : P()}});
    for (int n = 1; n <= 47; ++n)
        f.insert("TB_POSTOUSOOCUPCSOLO", {{"NUSOOCUPCSOLO", n}});
}

struct Tank {
    const char* kind;
    int n;
    const char* owner;
    int material;
    const char* protection; // SSISTMPROTC
    const char* protectionType;
    const char* frequency;
    const char* test;
    const char* situation;
    const char* position;
    int base;
};

const Tank kTanks[] = {
    {"S", 1, "P", 1, "S", "A", "D", "R", "A", nullptr, 0},
    {"S", 2, "D", 2, "S", "C", "S", "NR", "D", nullptr, 0},
    {"S", 3, "P", 3, "N", "O", "Q", "ND", "A", nullptr, 0},
    {"S", 4, "D", 4, "S", "P", "M", "R", "A", nullptr, 0},
    {"S", 5, "O", 5, "S", "R", "B", "R", "A", nullptr, 0},
    {"S", 6, "O", 6, "S", "S", "E", "NR", "D", nullptr, 0},
    {"S", 7, "O", 9, "S", "A", "A", "ND", "A", nullptr, 0},
    {"A", 1, "P", 10, "S", "R", "M", "R", "A", "H", 1},
    {"A", 2, "D", 9, "N", nullptr, nullptr, "ND", "A", "V", 2},
    {"A", 3, "P", 1, "S", "P", "A", "NR", "D", "H", 3},
    {"A", 4, "D", 2, "S", "C", "D", "R", "A", "V", 4},
    {"A", 5, "O", 3, "S", "O", "S", "R", "A", "H", 5},
    {"A", 6, "O", 6, "N", nullptr, nullptr, "NR", "D", "V", 6},
};

// Fuels, cycled over the compartments.
const int kStored[] = {101, 102, 110, 114, 120, 122, 130, 131, 133, 199};

P text(const char* s) {
    return s ? P(QString::fromUtf8(s)) : P();
}

void owner(const StatementRows& f, const char* table, const char* item, int n, const char* name,
           const char* kind = nullptr) {
    QString t = QString::fromLatin1(table);
    f.db->execute(
        QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, %2%3, DRAZAOSOCIL, DCONTT, DLOGRD, NLOGRD, "
                       "DBAIRR, CCEP, NMUNCPDISTRFORNC, NDDD, NTELFN, NFAX) "
                       "VALUES (?, ?, %4?, ?, 'ROBERTO', 'RUA DO PORTO', 12, 'CAIS', 11010000, "
                       "102, 13, 32215000, 32215001)")
            .arg(t, kind ? QStringLiteral("ITANQU, ") : QString(), QLatin1String(item),
                 kind ? QStringLiteral("'%1', ").arg(QLatin1String(kind)) : QString()),
        {P(f.NMUNCP), P(f.NSEQNC), P(n), P(QString::fromUtf8(name))});
}

void tanksAndPumps(const StatementRows& f) {
    int compartment = 0;
    for (const Tank& t : kTanks) {
        f.insert("TB_POSTOTANQU",
                 {{"ITANQU", t.kind},
                  {"NTANQU", t.n},
                  {"NIDENT", QStringLiteral("TQ-%1%2").arg(t.kind).arg(t.n)},
                  {"AINSTL", QDate(1995, 3, t.n)},
                  {"NMATRL", t.material},
                  {"QCOMPRT", 2},
                  {"ATESTEESTNQ", QDate(2001, 6, t.n)},
                  {"SSISTMPROTC", text(t.protection)},
                  {"IPROTC", text(t.protectionType)},
                  {"DPROTC",
                   t.protectionType && *t.protectionType == 'O' ? P("FITA ANTICORROSIVA") : P()},
                  {"IFREQNMANTN", text(t.frequency)},
                  {"AMANTNULTMA", t.frequency ? P(QDate(2001, 10, t.n)) : P()},
                  {"IPROPR", t.owner},
                  {"IPOSCA", text(t.position)},
                  {"NBASE", t.base ? P(t.base) : P()},
                  {"DMATRLOUTRO", t.material == 9 && *t.kind == 'A' ? P("CONCRETO ARMADO") : P()},
                  {"ITESTEESTNQ", t.test},
                  {"ISITCA", t.situation}});
        for (int c = 1; c <= 2; ++c, ++compartment)
            f.insert("TB_POSTOTANQUCOMPR", {{"ITANQU", t.kind},
                                            {"NTANQU", t.n},
                                            {"NCOMPR", c},
                                            {"NBOCACARRG", compartment % 6 + 1},
                                            {"QCAPCD", c == 1 ? 15 : 10},
                                            {"NCOMBS", kStored[compartment % std::size(kStored)]},
                                            {"QRESPRALTRA", 4},
                                            {"QRESPRDISTCRECPT", 3}});
        if (*t.owner == 'O')
            owner(f, "TB_POSTOTANQUPROPR", "NTANQU", t.n,
                  *t.kind == 'S' ? "LOCADORA DE TANQUES SA" : "ARMAZÉNS GERAIS LTDA", t.kind);
    }
    struct Pump {
        const char* kind;
        int n;
        const char* owner;
        int valve;
        int filter;
        int lineMaterial;
        const char* line;
    };
    const Pump pumps[] = {{"S", 1, "P", 1, 1, 11, "S"},     {"S", 2, "D", 2, 2, 12, "P"},
                          {"S", 3, "O", 3, 3, 13, "S"},     {"S", 4, "O", 4, 4, 14, "P"},
                          {"A", 1, "P", 1, 5, 15, nullptr}, {"A", 2, "O", 2, 1, 16, nullptr}};
    for (const Pump& p : pumps) {
        const bool first = p.n == 1 && *p.kind == 'S';
        f.insert("TB_POSTOBOMBA", {{"ITANQU", p.kind},
                                   {"NBOMBA", p.n},
                                   {"NIDENT", QStringLiteral("BB-%1%2").arg(p.kind).arg(p.n)},
                                   {"AINSTL", QDate(1996, 4, p.n)},
                                   {"NVALVLRETNC", p.valve},
                                   {"NFILTRO", p.filter},
                                   {"ATESTEESTNQ", QDate(2001, 7, p.n)},
                                   {"SSISTMPROTC", first ? -1 : 0},
                                   {"IPROTC", first ? P("C") : P()},
                                   {"DPROTC", first ? P("RETIFICADOR") : P()},
                                   {"ITESTEESTNQ", p.n % 2 ? "R" : "ND"},
                                   {"IPROPR", p.owner}});
        f.insert("TB_POSTOBOMBATANQU", {{"ITANQU", p.kind},
                                        {"NBOMBA", p.n},
                                        {"NTANQU", p.n},
                                        {"NCOMPR", 1},
                                        {"NMATRL", p.lineMaterial},
                                        {"ILINHA", text(p.line)}});
        if (*p.owner == 'O')
            owner(f, "TB_POSTOBOMBAPROPR", "NBOMBA", p.n,
                  *p.kind == 'S' ? "BOMBAS EM COMODATO SA" : "UNIDADES ALUGADAS LTDA", p.kind);
    }
}

void stockLeaksMonitoring(const StatementRows& f) {
    f.insert("TB_POSTOCONTRESTQU", {{"ITANQU", "S"},
                                    {"ICONTRESTQUREGUA", "R"},
                                    {"ICONTRESTQUHIDRL", "H"},
                                    {"ICONTRESTQUELETR", "E"},
                                    {"ICONTRESTQUPNEMT", "P"},
                                    {"ICONTRESTQUMAGNT", "M"},
                                    {"ICONTRESTQUOUTRO", "O"},
                                    {"DCONTRESTQU", "TELEMETRIA"},
                                    {"SLMC", -1},
                                    {"SATULZ", -1}});
    f.insert("TB_POSTOCONTRESTQU",
             {{"ITANQU", "A"}, {"ICONTRESTQUREGUA", "R"}, {"SLMC", 0}, {"SATULZ", 0}});
    const char* underground = "TBLRVFCO";
    const char* aboveground = "TBLRFCO";
    for (const char* kind : {"S", "A"}) {
        const char* places = *kind == 'S' ? underground : aboveground;
        for (int i = 0; places[i]; ++i) {
            const char place = places[i];
            f.insert("TB_POSTOVAZMN", {{"ITANQU", kind},
                                       {"AVAZMN", QDate(1999, 1 + i, 10)},
                                       {"ILOCAL", QString(QLatin1Char(place))},
                                       {"NTANQU", place == 'T' ? 1 : 0},
                                       {"NCOMPR", place == 'T' ? 2 : 0},
                                       {"NBOMBA", place == 'B' ? 2 : 0},
                                       {"DLOCAL", place == 'O' ? P("CANALETA") : P()},
                                       {"NCOMBS", kStored[i]},
                                       {"DACAO", QStringLiteral("TROCA DE JUNTA %1").arg(i + 1)},
                                       {"DACAOSITCA", "CONCLUÍDA"}});
        }
    }
    // A leak at a tank that was not identified.
    f.insert("TB_POSTOVAZMN", {{"ITANQU", "S"},
                               {"AVAZMN", QDate(2000, 2, 2)},
                               {"ILOCAL", "T"},
                               {"NTANQU", 0},
                               {"NCOMPR", 0},
                               {"NBOMBA", 0},
                               {"NCOMBS", 100},
                               {"DACAO", "LIMPEZA"},
                               {"DACAOSITCA", "EM ANDAMENTO"}});
    f.insert("TB_POSTOPREVNVAZMN",
             {{"NPREVNVAZMN", 1}, {"DPREVNVAZMN", QStringLiteral("INSPEÇÃO SEMANAL DAS BOMBAS")}});
    f.insert("TB_POSTOPREVNVAZMN", {{"NPREVNVAZMN", 2}, {"DPREVNVAZMN", "TREINAMENTO"}});
    struct Monitoring {
        const char* kind;
        int type;
        const char* equipment;
        int number;
    };
    const Monitoring items[] = {
        {"S", 1, "T", 1},  {"S", 2, "T", 2},  {"S", 3, "T", 3}, {"S", 4, "B", 1}, {"S", 5, "B", 2},
        {"S", 6, "P", 0},  {"S", 7, "P", 0},  {"S", 8, "P", 0}, {"A", 9, "T", 1}, {"A", 10, "P", 0},
        {"A", 11, "P", 0}, {"A", 12, "B", 1}, {"A", 99, "O", 0}};
    for (const Monitoring& m : items)
        f.insert("TB_POSTOMONTRAMBNT", {{"ITANQU", m.kind},
                                        {"NMONTR", m.type},
                                        {"IEQUPM", m.equipment},
                                        {"NEQUPM", m.number},
                                        {"DMONTR", m.type == 99 ? P("DRONE") : P()}});
}

void basinsAndGas(const StatementRows& f) {
    f.insert("TB_POSTOBACIA", {{"NBACIA", 1},
                               {"QCONTN", 45.5},
                               {"IREVST", "Concreto"},
                               {"SDRENG", -1},
                               {"DDESTN", "CAIXA SEPARADORA"}});
    f.insert("TB_POSTOBACIA",
             {{"NBACIA", 2}, {"QCONTN", 1200.0}, {"IREVST", "Manta"}, {"SDRENG", 0}});
    f.insert("TB_POSTOBACIARESRV", {{"NBACIA", 1}, {"ITANQU", "A"}, {"NTANQU", 1}});
    f.insert("TB_POSTOBACIARESRV", {{"NBACIA", 1}, {"ITANQU", "A"}, {"NTANQU", 2}});
    f.insert("TB_POSTOBACIARESRV", {{"NBACIA", 2}, {"ITANQU", "S"}, {"NTANQU", 3}});

    const struct {
        int n;
        const char* owner;
        const char* situation;
    } batteries[] = {{1, "P", "A"}, {2, "D", "D"}, {3, "O", "A"}};
    for (const auto& b : batteries) {
        f.insert("TB_POSTOGASBATRI", {{"NBATRI", b.n},
                                      {"AINSTL", QDate(2000, 5, b.n)},
                                      {"QCILND", 10 * b.n},
                                      {"AMANTNULTMA", QDate(2001, 5, b.n)},
                                      {"IPROPR", b.owner},
                                      {"ISITCA", b.situation}});
    }
    owner(f, "TB_POSTOGASBATRIPROPR", "NBATRI", 3, "GÁS COMPRIMIDO SA");
    for (const char* table : {"TB_POSTOGASCOMPR", "TB_POSTOGASBOMBA"}) {
        const bool compressor = QLatin1String(table) == QLatin1String("TB_POSTOGASCOMPR");
        const char* item = compressor ? "NCOMPR" : "NBOMBA";
        for (int n = 1; n <= 2; ++n) {
            f.db->execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, %2, NIDENT, AINSTL, "
                                         "AMANTNULTMA, IPROPR, ISITCA%3) VALUES (?, ?, ?, ?, "
                                         "'2000-06-01', '2001-06-01', ?, ?%4)")
                              .arg(QLatin1String(table), QLatin1String(item),
                                   compressor ? QString() : QStringLiteral(", NBICO"),
                                   compressor ? QString() : QStringLiteral(", 4")),
                          {P(f.NMUNCP), P(f.NSEQNC), P(n),
                           P(QStringLiteral("%1-%2").arg(compressor ? "CP" : "UA").arg(n)),
                           P(n == 1 ? (compressor ? "P" : "D") : "O"), P(n == 1 ? "A" : "D")});
            f.db->execute(QStringLiteral("INSERT INTO %1BATRI (NMUNCP, NSEQNC, %2, NBATRI, NMATRL) "
                                         "VALUES (?, ?, ?, ?, ?)")
                              .arg(QLatin1String(table), QLatin1String(item)),
                          {P(f.NMUNCP), P(f.NSEQNC), P(n), P(n == 1 ? 1 : 3),
                           P(compressor ? (n == 1 ? 17 : 18) : (n == 1 ? 19 : 11))});
        }
        owner(f, compressor ? "TB_POSTOGASCOMPRPROPR" : "TB_POSTOGASBOMBAPROPR", item, 2,
              compressor ? "COMPRESSORES LOCADOS SA" : "DISPENSERS DE GNV LTDA");
    }
}

// Every fuel of the dictionary with a unit of the dictionary; two rows with the same quantity
// and unit (told apart by their product), a free text for "Outros" and a stored "Null".
void movement(const StatementRows& f) {
    const db::Recordset fuels =
        f.db->query(QStringLiteral("SELECT NCOMBS FROM DICNRCOMBS ORDER BY NCOMBS"));
    const db::Recordset units =
        f.db->query(QStringLiteral("SELECT CUNIDDMEDDA FROM DICNRUNIDDMEDDA ORDER BY 1"));
    for (int i = 0; i < fuels.recordCount(); ++i) {
        const int code = fuels.at(i, 0).toInt();
        const bool pair = code == 101 || code == 110;
        f.insert("TB_POSTOMOVMN",
                 {{"NCOMBS", code},
                  {"NSEQNCCOMBS", 1},
                  {"DCOMBS", code == 199   ? P("ARLA 32")
                             : code == 101 ? P("Null")
                                           : P()},
                  {"QCOMBS", pair ? 15000.0 : 1000.0 + i + 0.25},
                  {"CUNIDDMEDDA", pair ? 1203 : units.at(i % units.recordCount(), 0).toInt()}});
    }
}

void environment(const StatementRows& f) {
    f.insert("TB_POSTOAREAABAST", {{"SSEMPAVMN", 0},
                                   {"SCONCR", -1},
                                   {"SASFLT", 0},
                                   {"SBLOCR", -1},
                                   {"SPARLL", 0},
                                   {"SOUTRO", 0},
                                   {"SDRENG", -1},
                                   {"SDRENGSAO", -1},
                                   {"SDRENGDEMAS", 0},
                                   {"SDRENGDEMASSAO", 0}});
    f.insert("TB_POSTOAREADESCARGA", {{"SCONCR", -1}, {"SDRENG", -1}, {"SDRENGSAO", 0}});
    f.insert("TB_POSTOAREALAVAGEM", {{"SCONCR", -1},
                                     {"SCOLTAAGUASERVD", -1},
                                     {"SCAIXARETNCSOLDO", -1},
                                     {"SSAO", -1},
                                     {"SSAOPROPR", 0},
                                     {"SSAOPISTA", -1}});
    f.insert("TB_POSTOAREATROCAOLEO", {{"SASFLT", -1}, {"SPARLL", -1}});
    const struct {
        const char* code;
        const char* description;
        double sanitary;
        double commercial;
    } water[] = {{"1P", "POÇO ARTESIANO", 10.5, 2.25},
                 {"2S", "RIBEIRÃO", 1, 0},
                 {"3R", "SABESP", 25, 40.75},
                 {"4O", "CAMINHÃO PIPA", 2, 3},
                 {"5T", " ", 38.5, 46}};
    for (const auto& w : water)
        f.insert("TB_POSTOBALNCHIDRC", {{"IFONTEABAST", w.code},
                                        {"NFONTEABASTIDENT", 1},
                                        {"DFONTEABAST", QString::fromUtf8(w.description)},
                                        {"QCONSMSANTR", w.sanitary},
                                        {"QCONSMCOMRC", w.commercial}});
    f.insert("TB_POSTOEFLNTLIQDO",
             {{"IEFLNTLIQDO", "D"}, {"QEFLNTLIQDO", 12.5}, {"NTRATM", 141}, {"NDISPSFINAL", 801}});
    f.insert(
        "TB_POSTOEFLNTLIQDO",
        {{"IEFLNTLIQDO", "S"}, {"QEFLNTLIQDO", 1234.5}, {"NTRATM", 112}, {"NDISPSFINAL", 802}});
    f.insert("TB_POSTOEFLNTLIQDO",
             {{"IEFLNTLIQDO", "T"}, {"QEFLNTLIQDO", 0.5}, {"NTRATM", 900}, {"NDISPSFINAL", 807}});
    const char* wastes = "DQLCESFO";
    for (int i = 0; wastes[i]; ++i)
        f.insert("TB_POSTORESDU",
                 {{"IRESDU", QString(QLatin1Char(wastes[i]))},
                  {"DRESDU", wastes[i] == 'O' ? P("PNEUS") : P()},
                  {"QRESDU", 100.0 + i},
                  {"CUNIDDMEDDA", i % 2 ? 2408 : 2310},
                  {"CDESTNRESDU",
                   wastes[i] == 'O' ? QStringLiteral("A99") : QStringLiteral("A0%1").arg(i + 1)},
                  {"CDESTNRESDU1",
                   wastes[i] == 'O' ? QStringLiteral("D99") : QStringLiteral("D0%1").arg(i + 1)}});
    const char* emissions = "RBCTO";
    for (int i = 0; emissions[i]; ++i)
        f.insert("TB_POSTOPREVNEMISSAR",
                 {{"IFONTE", QString(QLatin1Char(emissions[i]))},
                  {"DFONTEOUTRO", emissions[i] == 'O' ? P("CALDEIRA") : P()},
                  {"DDISPSCONTR", QStringLiteral("DISPOSITIVO %1").arg(i + 1)}});
    const struct {
        const char* source;
        const char* measure;
    } noises[] = {{"A", "12"}, {"C", "1234"}, {"N", "24"}, {"G", "9"}, {"V", "0"}, {"O", "134"}};
    for (const auto& n : noises)
        f.insert("TB_POSTORUIDO", {{"IFONTE", n.source},
                                   {"DFONTEOUTRO", *n.source == 'O' ? P("LAVADORA") : P()},
                                   {"QFONTE", 2},
                                   {"HINICIFUNCM", "08:00"},
                                   {"HTERMNFUNCM", "18:00"},
                                   {"DMEDDACONTR", n.measure}});
    f.insert("TB_POSTOPREVNACIDN", {{"AAPRVC", QDate(2000, 8, 15)},
                                    {"NAUTOVISTR", 4455},
                                    {"AAUTOVISTR", QDate(2003, 8, 15)},
                                    {"SEQUPEEMERG", -1},
                                    {"SEQUPEEMERGPROPR", 0},
                                    {"SEQUPEEMERGTERCR", -1},
                                    {"SEQUPEEMERGDISTR", 0},
                                    {"DRAZAOSOCIL", "BRIGADA SEGURA LTDA"},
                                    {"DCONTT", "MARCOS"},
                                    {"DCARGO", "COORDENADOR"},
                                    {"NDDD", 11},
                                    {"NTELFN", 31112222},
                                    {"NCELLR", 991112222},
                                    {"NPAGER", 34567890},
                                    {"NDDDACINM", 11},
                                    {"NTELFNACINM", 193}});
    f.insert("TB_POSTOENTRG", {{"DNOME", "MARIA OLIVEIRA"},
                               {"DCARGO", QStringLiteral("SÓCIA")},
                               {"NRG", 223334445LL},
                               {"IANEXO", -1},
                               {"NQUANT", 3}});
}

} // namespace

void StatementRows::insert(const char* table, Row row) const {
    QStringList columns;
    db::Params values;
    bool named = false;
    for (const auto& [column, value] : row) {
        named = named || QLatin1String(column) == QLatin1String("NMUNCP");
        columns << QString::fromLatin1(column);
        values.push_back(value);
    }
    if (!named) {
        columns.prepend(QStringLiteral("NSEQNC"));
        columns.prepend(QStringLiteral("NMUNCP"));
        values.insert(values.begin(), {P(NMUNCP), P(NSEQNC)});
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(table), columns.join(QLatin1Char(',')),
                         marks.join(QLatin1Char(','))),
                values);
}

void fillEverySection(const StatementRows& f) {
    establishment(f);
    tanksAndPumps(f);
    stockLeaksMonitoring(f);
    basinsAndGas(f);
    movement(f);
    environment(f);
}

} // namespace veq::test
