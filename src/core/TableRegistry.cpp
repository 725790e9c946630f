#include "core/TableRegistry.h"

#include "platform/db/Database.h"

#include <QHash>
#include <limits>
#include <stdexcept>

namespace veq::core {

namespace {

// One table as text, so that the forty-odd definitions read like the record lists they follow.
//
// columns: "NAME kind, NAME kind, ..." in file order, where kind is
//   i  whole number (32 bits)      l  whole number (64 bits)     r  decimal number
//   d  date                        h  time of day                b  yes/no
//   tN text of at most N characters                             m  text without limit
// A number typed on a form carries its limit: iN, lN a whole number of at most N digits, rN.D a
// decimal number of at most N digits before the decimal mark and D after it (N + D at most 15,
// what a double keeps exactly).
// key:     the primary key columns, blank-separated; also the existence key of the import and
//          the carry-over
// parents: foreign keys "COL COL > PARENT; COL > PARENT" (the parent's columns have the same
//          names). Every table with a statement key also hangs on EMPRS; that one is implied.
// unique:  single columns unique over the whole table
struct TableDefinition {
    const char* name;
    const char* columns;
    const char* key;
    const char* parents;
    const char* unique;
};

// The owner and address block shared by the five owner tables, after the item columns.
#define VEQ_OWNER_BLOCK                                                                            \
    "DRAZAOSOCIL t50, DCONTT t50, DLOGRD t50, NLOGRD i5, DLOGRDCOMPM t17, DBAIRR t17, CCEP i, "    \
    "NMUNCPDISTRFORNC i, DMUNCPDISTRFORNC t50, NDDD i4, NTELFN i, NFAX i, DEMAIL t50"

#define VEQ_HEAD "NMUNCP i, NSEQNC i, AINFRM d, "

// Listed in merge order; TB_VEQpMOVMN, which belongs to no statement, last.
const TableDefinition kDefinitions[] = {
    {"EMPRS",
     "NMUNCP i, NSEQNC i, DFANTS t70, DRAZAOSOCIL t70, DLOGRD t45, NLOGRD i5, DLOGRDCOMPM t17, "
     "DBAIRR t17, CCEP i, NDDD i4, NTELFN i, NTELEX i, CCGC l14, NRCQA i, NBACIA i, NUGRHI i, "
     "CIBGE i, DATIVD t50, ACADST d, NSITCA t10, SMICROEMPRS t1, QLATTD r, QLONGT r, QALTTD r, "
     "CCPF l, DEMAIL t50, NINSCRESTDL l12, NINSCRMUNCP l12, CSITU i",
     "NMUNCP NSEQNC", "", ""},
    {"TB_VUREZ",
     VEQ_HEAD "IESTBL t1, DBANDR t20, NANP t9, NANPANTRR t8, ICLASSABNT i, QAREATERRN r8.2, "
              "QAREACONST r8.2, QAREAARLIVRE r8.2, QFUNCNADMNS i4, QFUNCNOPERC i4, HINICIFUNCM h, "
              "HTERMNFUNCM h, NHORASJORNDDIA i2, NDIASJORNDMES i2, NDIASJORNDANO i3, "
              "ILOCLZATIVD t1, AINICIATIVD d, ALEVNT d",
     "NMUNCP NSEQNC", "", ""},
    {"TB_POSTORESPN",
     VEQ_HEAD "DRESPN t50, NRG l15, DRGORGAO t70, IUF t2, CCPF l14, DLOGRD t50, NLOGRD i5, "
              "DLOGRDCOMPM t17, DBAIRR t17, CCEP i, NMUNCPRESPN i, DMUNCPRESPN t50, NDDD i4, "
              "NTELFN i, NFAX i, DEMAIL t50",
     "NMUNCP NSEQNC", "", ""},
    {"TB_POSTOCONTT",
     VEQ_HEAD "DNOMEROTNR t50, DCARGOROTNR t50, NDDDROTNR i4, NTELFNROTNR i, NFAX i, "
              "DEMAILROTNR t50, NCELLRROTNR i, DNOMEEMERG t50, DCARGOEMERG t50, NDDDEMERG i4, "
              "NTELFNEMERG i, NFAXEMERG i, DEMAILEMERG t50, NCELLREMERG i, NPAGEREMERG i, "
              "NDDDACINM i4, NTELFNACINM i",
     "NMUNCP NSEQNC", "", ""},
    {"TB_POSTODISTRFORNC",
     VEQ_HEAD "NIDENT i, DRAZAOSOCIL t50, IDISTRFORNC t1, DCONTT t50, DLOGRD t50, NLOGRD i5, "
              "DLOGRDCOMPM t17, DBAIRR t17, CCEP i, NMUNCPDISTRFORNC i, DMUNCPDISTRFORNC t50, "
              "NDDD i4, NTELFN i, NFAX i, DEMAIL t50",
     "NMUNCP NSEQNC NIDENT", "", "NIDENT"},
    {"TB_POSTOCOMRCSERVC", VEQ_HEAD "NCOMRCSERVC i, DCOMRCSERVC t30", "NMUNCP NSEQNC NCOMRCSERVC",
     "", ""},
    {"TB_POSTOUSOOCUPCSOLO", VEQ_HEAD "NUSOOCUPCSOLO i", "NMUNCP NSEQNC NUSOOCUPCSOLO", "", ""},
    {"TB_POSTOTANQU",
     VEQ_HEAD "ITANQU t1, NTANQU i3, NIDENT t30, AINSTL d, NMATRL i, QCOMPRT i2, ATESTEESTNQ d, "
              "SSISTMPROTC t1, IPROTC t2, DPROTC t30, IFREQNMANTN t2, AMANTNULTMA d, IPROPR t1, "
              "IPOSCA t1, NBASE i, DMATRLOUTRO t255, ITESTEESTNQ t2, ISITCA t1",
     "NMUNCP NSEQNC ITANQU NTANQU", "", ""},
    {"TB_POSTOTANQUPROPR", VEQ_HEAD "ITANQU t1, NTANQU i, " VEQ_OWNER_BLOCK,
     "NMUNCP NSEQNC ITANQU NTANQU", "NMUNCP NSEQNC ITANQU NTANQU > TB_POSTOTANQU", ""},
    {"TB_POSTOTANQUCOMPR",
     VEQ_HEAD "ITANQU t1, NTANQU i, NCOMPR i2, NBOCACARRG i, QCAPCD i3, NCOMBS i, QRESPRALTRA i3, "
              "QRESPRDISTCRECPT i4",
     "NMUNCP NSEQNC ITANQU NTANQU NCOMPR", "NMUNCP NSEQNC ITANQU NTANQU > TB_POSTOTANQU", ""},
    {"TB_POSTOBOMBA",
     VEQ_HEAD "ITANQU t1, NBOMBA i3, NIDENT t30, AINSTL d, NVALVLRETNC i, NFILTRO i, "
              "ATESTEESTNQ d, SSISTMPROTC b, IPROTC t2, DPROTC t30, ITESTEESTNQ t2, IPROPR t1",
     "NMUNCP NSEQNC ITANQU NBOMBA", "", ""},
    {"TB_POSTOBOMBAPROPR", VEQ_HEAD "ITANQU t1, NBOMBA i, " VEQ_OWNER_BLOCK,
     "NMUNCP NSEQNC ITANQU NBOMBA", "NMUNCP NSEQNC ITANQU NBOMBA > TB_POSTOBOMBA", ""},
    // A link names a compartment too, but the deletion of a statement removes compartments and
    // tanks before the links, so only the pump is enforced.
    {"TB_POSTOBOMBATANQU", VEQ_HEAD "ITANQU t1, NBOMBA i, NTANQU i, NCOMPR i, NMATRL i, ILINHA t1",
     "NMUNCP NSEQNC ITANQU NBOMBA NTANQU NCOMPR", "NMUNCP NSEQNC ITANQU NBOMBA > TB_POSTOBOMBA",
     ""},
    {"TB_POSTOCONTRESTQU",
     VEQ_HEAD "ITANQU t1, ICONTRESTQUREGUA t1, ICONTRESTQUHIDRL t1, ICONTRESTQUELETR t1, "
              "ICONTRESTQUPNEMT t1, ICONTRESTQUMAGNT t1, ICONTRESTQUOUTRO t1, DCONTRESTQU t50, "
              "SLMC b, SATULZ b",
     "NMUNCP NSEQNC ITANQU", "", ""},
    {"TB_POSTOVAZMN",
     VEQ_HEAD "ITANQU t1, AVAZMN d, ILOCAL t1, NTANQU i, NCOMPR i, NBOMBA i, DLOCAL t30, "
              "NCOMBS i, DACAO t50, DACAOSITCA t50",
     "NMUNCP NSEQNC ITANQU AVAZMN ILOCAL NTANQU NCOMPR NBOMBA", "", ""},
    {"TB_POSTOBACIA", VEQ_HEAD "NBACIA i3, QCONTN r3.2, IREVST t30, SDRENG b, DDESTN t50",
     "NMUNCP NSEQNC NBACIA", "", ""},
    // The reservoir names a tank too, but the deletion of a statement removes tanks first.
    {"TB_POSTOBACIARESRV", VEQ_HEAD "NBACIA i, ITANQU t1, NTANQU i",
     "NMUNCP NSEQNC NBACIA ITANQU NTANQU", "NMUNCP NSEQNC NBACIA > TB_POSTOBACIA", ""},
    {"TB_POSTOMOVMN", VEQ_HEAD "NCOMBS i, NSEQNCCOMBS i, DCOMBS t60, QCOMBS r8.2, CUNIDDMEDDA i",
     "NMUNCP NSEQNC NCOMBS NSEQNCCOMBS", "", ""},
    {"TB_POSTOAREAABAST",
     VEQ_HEAD "SSEMPAVMN b, SCONCR b, SASFLT b, SBLOCR b, SPARLL b, SOUTRO b, SDRENG b, "
              "SDRENGSAO b, SDRENGDEMAS b, SDRENGDEMASSAO b",
     "NMUNCP NSEQNC", "", ""},
    {"TB_POSTOAREADESCARGA",
     VEQ_HEAD "SCONCR b, SASFLT b, SBLOCR b, SPARLL b, SOUTRO b, SDRENG b, SDRENGSAO b, "
              "SSEMPAVMN b",
     "NMUNCP NSEQNC", "", ""},
    {"TB_POSTOAREALAVAGEM",
     VEQ_HEAD "SSEMPAVMN b, SCONCR b, SASFLT b, SBLOCR b, SPARLL b, SOUTRO b, "
              "SCOLTAAGUASERVD b, SCAIXARETNCSOLDO b, SSAO b, SSAOPROPR b, SSAOPISTA b",
     "NMUNCP NSEQNC", "", ""},
    {"TB_POSTOAREATROCAOLEO",
     VEQ_HEAD "SSEMPAVMN b, SCONCR b, SASFLT b, SBLOCR b, SPARLL b, SOUTRO b", "NMUNCP NSEQNC", "",
     ""},
    {"TB_POSTOBALNCHIDRC",
     VEQ_HEAD "IFONTEABAST t2, NFONTEABASTIDENT i, DFONTEABAST t50, QCONSMSANTR r5.2, "
              "QCONSMCOMRC r5.2",
     "NMUNCP NSEQNC IFONTEABAST NFONTEABASTIDENT", "", ""},
    {"TB_POSTOPREVNACIDN",
     VEQ_HEAD "AAPRVC d, NAUTOVISTR i9, AAUTOVISTR d, SEQUPEEMERG b, SEQUPEEMERGPROPR b, "
              "SEQUPEEMERGTERCR b, SEQUPEEMERGDISTR b, DRAZAOSOCIL t50, DCONTT t50, DCARGO t50, "
              "NDDD i4, NTELFN i, NCELLR i, NPAGER i, NDDDACINM i4, NTELFNACINM i",
     "NMUNCP NSEQNC", "", ""},
    {"TB_POSTOEFLNTLIQDO", VEQ_HEAD "IEFLNTLIQDO t1, QEFLNTLIQDO r13.2, NTRATM i, NDISPSFINAL i",
     "NMUNCP NSEQNC IEFLNTLIQDO", "", ""},
    {"TB_POSTOGASBATRI",
     VEQ_HEAD "NBATRI i3, AINSTL d, QCILND i2, AMANTNULTMA d, IPROPR t1, ISITCA t1",
     "NMUNCP NSEQNC NBATRI", "", ""},
    {"TB_POSTOGASBATRIPROPR", VEQ_HEAD "NBATRI i, " VEQ_OWNER_BLOCK, "NMUNCP NSEQNC NBATRI",
     "NMUNCP NSEQNC NBATRI > TB_POSTOGASBATRI", ""},
    {"TB_POSTOGASBOMBA",
     VEQ_HEAD "NBOMBA i3, NIDENT t15, AINSTL d, NBICO i2, AMANTNULTMA d, IPROPR t1, ISITCA t1",
     "NMUNCP NSEQNC NBOMBA", "", ""},
    {"TB_POSTOGASBOMBABATRI", VEQ_HEAD "NBOMBA i, NBATRI i, NMATRL i",
     "NMUNCP NSEQNC NBOMBA NBATRI",
     "NMUNCP NSEQNC NBOMBA > TB_POSTOGASBOMBA; NMUNCP NSEQNC NBATRI > TB_POSTOGASBATRI", ""},
    {"TB_POSTOGASBOMBAPROPR", VEQ_HEAD "NBOMBA i, " VEQ_OWNER_BLOCK, "NMUNCP NSEQNC NBOMBA",
     "NMUNCP NSEQNC NBOMBA > TB_POSTOGASBOMBA", ""},
    {"TB_POSTOGASCOMPR",
     VEQ_HEAD "NCOMPR i3, NIDENT t15, AINSTL d, AMANTNULTMA d, IPROPR t1, ISITCA t1",
     "NMUNCP NSEQNC NCOMPR", "", ""},
    {"TB_POSTOGASCOMPRBATRI", VEQ_HEAD "NCOMPR i, NBATRI i, NMATRL i",
     "NMUNCP NSEQNC NCOMPR NBATRI",
     "NMUNCP NSEQNC NCOMPR > TB_POSTOGASCOMPR; NMUNCP NSEQNC NBATRI > TB_POSTOGASBATRI", ""},
    {"TB_POSTOGASCOMPRPROPR", VEQ_HEAD "NCOMPR i, " VEQ_OWNER_BLOCK, "NMUNCP NSEQNC NCOMPR",
     "NMUNCP NSEQNC NCOMPR > TB_POSTOGASCOMPR", ""},
    {"TB_POSTOGASVAZMN",
     VEQ_HEAD "AVAZMN d, ILOCAL t1, NBOMBA i, NCOMPR i, NBATRI i, DLOCAL t30, DACAO t50",
     "NMUNCP NSEQNC AVAZMN ILOCAL", "", ""},
    {"TB_POSTOMONTRAMBNT", VEQ_HEAD "ITANQU t1, NMONTR i, IEQUPM t1, NEQUPM i, DMONTR t15",
     "NMUNCP NSEQNC ITANQU NMONTR IEQUPM NEQUPM", "", ""},
    {"TB_POSTOPREVNEMISSAR", VEQ_HEAD "IFONTE t1, DFONTEOUTRO t50, DDISPSCONTR t50",
     "NMUNCP NSEQNC IFONTE", "", ""},
    {"TB_POSTOPREVNVAZMN", VEQ_HEAD "NPREVNVAZMN i, DPREVNVAZMN t255", "NMUNCP NSEQNC NPREVNVAZMN",
     "", ""},
    {"TB_POSTORESDU",
     VEQ_HEAD "IRESDU t1, DRESDU t15, QRESDU r13.2, CUNIDDMEDDA i, CDESTNRESDU t5, CDESTNRESDU1 t5",
     "NMUNCP NSEQNC IRESDU", "", ""},
    {"TB_POSTORUIDO",
     VEQ_HEAD "IFONTE t1, DFONTEOUTRO t50, QFONTE i5, HINICIFUNCM h, HTERMNFUNCM h, "
              "DMEDDACONTR t255",
     "NMUNCP NSEQNC IFONTE", "", ""},
    {"TB_POSTOENTRG", VEQ_HEAD "DNOME t50, DCARGO t50, NRG l10, IANEXO i, NQUANT i4",
     "NMUNCP NSEQNC", "", ""},
    {"SUGESTOES", "NMUNCP i, NSEQNC i, DRAZAOSOCIL t70, SUGESTAO m, COD i", "NMUNCP NSEQNC", "",
     ""},
    {"TB_VEQpMOVMN", "IMOVMN t5, ADOCMNINCLR d, ADOCMNALTRR d", "", "", ""},
};

#undef VEQ_HEAD
#undef VEQ_OWNER_BLOCK

// The export writes TB_POSTOENTRG 25th; the merge moves it to 40th. Everything else is the merge
// order.
const char* const kExportOrder[] = {
    "EMPRS",
    "TB_VUREZ",
    "TB_POSTORESPN",
    "TB_POSTOCONTT",
    "TB_POSTODISTRFORNC",
    "TB_POSTOCOMRCSERVC",
    "TB_POSTOUSOOCUPCSOLO",
    "TB_POSTOTANQU",
    "TB_POSTOTANQUPROPR",
    "TB_POSTOTANQUCOMPR",
    "TB_POSTOBOMBA",
    "TB_POSTOBOMBAPROPR",
    "TB_POSTOBOMBATANQU",
    "TB_POSTOCONTRESTQU",
    "TB_POSTOVAZMN",
    "TB_POSTOBACIA",
    "TB_POSTOBACIARESRV",
    "TB_POSTOMOVMN",
    "TB_POSTOAREAABAST",
    "TB_POSTOAREADESCARGA",
    "TB_POSTOAREALAVAGEM",
    "TB_POSTOAREATROCAOLEO",
    "TB_POSTOBALNCHIDRC",
    "TB_POSTOPREVNACIDN",
    "TB_POSTOENTRG",
    "TB_POSTOEFLNTLIQDO",
    "TB_POSTOGASBATRI",
    "TB_POSTOGASBATRIPROPR",
    "TB_POSTOGASBOMBA",
    "TB_POSTOGASBOMBABATRI",
    "TB_POSTOGASBOMBAPROPR",
    "TB_POSTOGASCOMPR",
    "TB_POSTOGASCOMPRBATRI",
    "TB_POSTOGASCOMPRPROPR",
    "TB_POSTOGASVAZMN",
    "TB_POSTOMONTRAMBNT",
    "TB_POSTOPREVNEMISSAR",
    "TB_POSTOPREVNVAZMN",
    "TB_POSTORESDU",
    "TB_POSTORUIDO",
    "SUGESTOES",
};

const char* const kDeletionOrder[] = {
    "TB_POSTORESDU",
    "TB_POSTORESPN",
    "TB_POSTORUIDO",
    "TB_POSTOEFLNTLIQDO",
    "SUGESTOES",
    "TB_POSTOUSOOCUPCSOLO",
    "TB_POSTOVAZMN",
    "TB_POSTOPREVNVAZMN",
    "TB_POSTOPREVNACIDN",
    "TB_POSTOPREVNEMISSAR",
    "TB_POSTOMOVMN",
    "TB_POSTOMONTRAMBNT",
    "TB_POSTOTANQUCOMPR",
    "TB_POSTOTANQUPROPR",
    "TB_POSTOTANQU",
    "TB_POSTOBOMBATANQU",
    "TB_POSTOBOMBAPROPR",
    "TB_POSTOBOMBA",
    "TB_POSTOGASVAZMN",
    "TB_POSTOGASCOMPRBATRI",
    "TB_POSTOGASCOMPRPROPR",
    "TB_POSTOGASCOMPR",
    "TB_POSTOGASBOMBABATRI",
    "TB_POSTOGASBOMBAPROPR",
    "TB_POSTOGASBOMBA",
    "TB_POSTOGASBATRIPROPR",
    "TB_POSTOGASBATRI",
    "TB_POSTOCONTRESTQU",
    "TB_POSTOCOMRCSERVC",
    "TB_POSTOENTRG",
    "TB_POSTOCONTT",
    "TB_POSTOBALNCHIDRC",
    "TB_POSTOBACIARESRV",
    "TB_POSTOBACIA",
    "TB_POSTOAREATROCAOLEO",
    "TB_POSTOAREALAVAGEM",
    "TB_POSTOAREADESCARGA",
    "TB_POSTOAREAABAST",
    "TB_POSTODISTRFORNC",
    "TB_VUREZ",
    "EMPRS",
};

// What names an item of a statement, besides the statement key (every table with it names its
// EMPRS row). "table: COLUMNS > MASTER: COLUMNS [when COLUMN=VALUE] [zero] [kept]"; the
// statement key NMUNCP NSEQNC is put before both column lists.
const char* const kReferences[] = {
    "TB_POSTOTANQUPROPR: ITANQU NTANQU > TB_POSTOTANQU: ITANQU NTANQU",
    "TB_POSTOTANQUCOMPR: ITANQU NTANQU > TB_POSTOTANQU: ITANQU NTANQU",
    "TB_POSTOBOMBAPROPR: ITANQU NBOMBA > TB_POSTOBOMBA: ITANQU NBOMBA",
    "TB_POSTOBOMBATANQU: ITANQU NBOMBA > TB_POSTOBOMBA: ITANQU NBOMBA",
    "TB_POSTOBOMBATANQU: ITANQU NTANQU > TB_POSTOTANQU: ITANQU NTANQU",
    "TB_POSTOBOMBATANQU: ITANQU NTANQU NCOMPR > TB_POSTOTANQUCOMPR: ITANQU NTANQU NCOMPR",
    "TB_POSTOVAZMN: ITANQU NTANQU > TB_POSTOTANQU: ITANQU NTANQU zero",
    "TB_POSTOVAZMN: ITANQU NTANQU NCOMPR > TB_POSTOTANQUCOMPR: ITANQU NTANQU NCOMPR zero",
    "TB_POSTOVAZMN: ITANQU NBOMBA > TB_POSTOBOMBA: ITANQU NBOMBA zero",
    "TB_POSTOBACIARESRV: NBACIA > TB_POSTOBACIA: NBACIA",
    "TB_POSTOBACIARESRV: ITANQU NTANQU > TB_POSTOTANQU: ITANQU NTANQU kept",
    "TB_POSTOMONTRAMBNT: ITANQU NEQUPM > TB_POSTOTANQU: ITANQU NTANQU when IEQUPM=T",
    "TB_POSTOMONTRAMBNT: ITANQU NEQUPM > TB_POSTOBOMBA: ITANQU NBOMBA when IEQUPM=B",
    "TB_POSTOGASBATRIPROPR: NBATRI > TB_POSTOGASBATRI: NBATRI",
    "TB_POSTOGASBOMBABATRI: NBOMBA > TB_POSTOGASBOMBA: NBOMBA",
    "TB_POSTOGASBOMBABATRI: NBATRI > TB_POSTOGASBATRI: NBATRI",
    "TB_POSTOGASBOMBAPROPR: NBOMBA > TB_POSTOGASBOMBA: NBOMBA",
    "TB_POSTOGASCOMPRBATRI: NCOMPR > TB_POSTOGASCOMPR: NCOMPR",
    "TB_POSTOGASCOMPRBATRI: NBATRI > TB_POSTOGASBATRI: NBATRI",
    "TB_POSTOGASCOMPRPROPR: NCOMPR > TB_POSTOGASCOMPR: NCOMPR",
    "TB_POSTOGASVAZMN: NBOMBA > TB_POSTOGASBOMBA: NBOMBA zero",
    "TB_POSTOGASVAZMN: NCOMPR > TB_POSTOGASCOMPR: NCOMPR zero",
    "TB_POSTOGASVAZMN: NBATRI > TB_POSTOGASBATRI: NBATRI zero",
};

// table, singular, plural: the words of the deletion question and of the error messages.
const char* const kLabels[][3] = {
    {"EMPRS", "declaração", "declarações"},
    {"TB_VUREZ", "dados gerais do posto", "dados gerais do posto"},
    {"TB_POSTORESPN", "responsável", "responsáveis"},
    {"TB_POSTOCONTT", "contato", "contatos"},
    {"TB_POSTODISTRFORNC", "distribuidora", "distribuidoras"},
    {"TB_POSTOCOMRCSERVC", "comércio ou serviço", "comércios e serviços"},
    {"TB_POSTOUSOOCUPCSOLO", "uso e ocupação do solo", "usos e ocupações do solo"},
    {"TB_POSTOTANQU", "tanque", "tanques"},
    {"TB_POSTOTANQUPROPR", "proprietário de tanque", "proprietários de tanque"},
    {"TB_POSTOTANQUCOMPR", "compartimento", "compartimentos"},
    {"TB_POSTOBOMBA", "bomba", "bombas"},
    {"TB_POSTOBOMBAPROPR", "proprietário de bomba", "proprietários de bomba"},
    {"TB_POSTOBOMBATANQU", "ligação de bomba a compartimento",
     "ligações de bomba a compartimento"},
    {"TB_POSTOCONTRESTQU", "controle de estoque", "controles de estoque"},
    {"TB_POSTOVAZMN", "evento de vazamento", "eventos de vazamento"},
    {"TB_POSTOBACIA", "bacia de contenção", "bacias de contenção"},
    {"TB_POSTOBACIARESRV", "reservatório de bacia", "reservatórios de bacia"},
    {"TB_POSTOMOVMN", "movimentação de combustível", "movimentações de combustível"},
    {"TB_POSTOAREAABAST", "área de abastecimento", "áreas de abastecimento"},
    {"TB_POSTOAREADESCARGA", "área de descarga", "áreas de descarga"},
    {"TB_POSTOAREALAVAGEM", "área de lavagem", "áreas de lavagem"},
    {"TB_POSTOAREATROCAOLEO", "área de troca de óleo", "áreas de troca de óleo"},
    {"TB_POSTOBALNCHIDRC", "fonte de abastecimento de água", "fontes de abastecimento de água"},
    {"TB_POSTOPREVNACIDN", "prevenção de acidentes", "prevenções de acidentes"},
    {"TB_POSTOEFLNTLIQDO", "efluente líquido", "efluentes líquidos"},
    {"TB_POSTOGASBATRI", "bateria", "baterias"},
    {"TB_POSTOGASBATRIPROPR", "proprietário de bateria", "proprietários de bateria"},
    {"TB_POSTOGASBOMBA", "unidade de abastecimento de gás", "unidades de abastecimento de gás"},
    {"TB_POSTOGASBOMBABATRI", "ligação de bateria a unidade de abastecimento",
     "ligações de bateria a unidade de abastecimento"},
    {"TB_POSTOGASBOMBAPROPR", "proprietário de unidade de abastecimento",
     "proprietários de unidade de abastecimento"},
    {"TB_POSTOGASCOMPR", "compressor", "compressores"},
    {"TB_POSTOGASCOMPRBATRI", "ligação de bateria a compressor",
     "ligações de bateria a compressor"},
    {"TB_POSTOGASCOMPRPROPR", "proprietário de compressor", "proprietários de compressor"},
    {"TB_POSTOGASVAZMN", "vazamento de gás", "vazamentos de gás"},
    {"TB_POSTOMONTRAMBNT", "item de monitoramento ambiental",
     "itens de monitoramento ambiental"},
    {"TB_POSTOPREVNEMISSAR", "emissão atmosférica", "emissões atmosféricas"},
    {"TB_POSTOPREVNVAZMN", "prevenção de vazamento", "prevenções de vazamento"},
    {"TB_POSTORESDU", "resíduo sólido", "resíduos sólidos"},
    {"TB_POSTORUIDO", "fonte de ruído", "fontes de ruído"},
    {"TB_POSTOENTRG", "entrega", "entregas"},
    {"SUGESTOES", "sugestão", "sugestões"},
    {"TB_VEQpMOVMN", "finalidade do preenchimento", "finalidades do preenchimento"},
};

constexpr int kStatementTables = 41;

[[noreturn]] void registryError(const QString& what) {
    throw std::logic_error(("table registry: " + what).toStdString());
}

QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

Column parseColumn(const QString& table, const QString& item) {
    const QStringList parts = item.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2 || parts[1].isEmpty())
        registryError(QStringLiteral("bad column '%1' in %2").arg(item, table));
    Column c;
    c.name = parts[0];
    const QString kind = parts[1];
    const auto badLimit = [&] {
        registryError(QStringLiteral("bad number limit '%1' in %2").arg(item, table));
    };
    const auto wholeDigits = [&] {
        if (kind.size() == 1)
            return;
        bool ok = false;
        c.digits = kind.mid(1).toInt(&ok);
        if (!ok || c.digits <= 0)
            badLimit();
    };
    switch (kind[0].toLatin1()) {
    case 'i':
        c.kind = ColumnKind::Int32;
        wholeDigits();
        break;
    case 'l':
        c.kind = ColumnKind::Int64;
        wholeDigits();
        break;
    case 'r': {
        c.kind = ColumnKind::Decimal;
        if (kind.size() == 1)
            break;
        const QStringList limit = kind.mid(1).split(QLatin1Char('.'));
        bool digitsOk = false, decimalsOk = false;
        if (limit.size() == 2) {
            c.digits = limit[0].toInt(&digitsOk);
            c.decimals = limit[1].toInt(&decimalsOk);
        }
        if (!digitsOk || !decimalsOk || c.digits <= 0 || c.decimals < 0)
            badLimit();
        // A decimal is held as a double, which keeps 15 significant digits exactly: a wider
        // limit would admit numbers that come back as others.
        if (c.digits + c.decimals > kExactDigits)
            badLimit();
        break;
    }
    case 'd':
        c.kind = ColumnKind::Date;
        break;
    case 'h':
        c.kind = ColumnKind::Time;
        break;
    case 'b':
        c.kind = ColumnKind::YesNo;
        break;
    case 'm':
        c.kind = ColumnKind::Text;
        break;
    case 't': {
        bool ok = false;
        c.kind = ColumnKind::Text;
        c.length = kind.mid(1).toInt(&ok);
        if (!ok || c.length <= 0)
            registryError(QStringLiteral("bad text length '%1' in %2").arg(item, table));
        break;
    }
    default:
        registryError(QStringLiteral("bad column kind '%1' in %2").arg(item, table));
    }
    if (kind.size() > 1 && !QStringLiteral("tilr").contains(kind[0]))
        registryError(QStringLiteral("bad column kind '%1' in %2").arg(item, table));
    return c;
}

Table parseTable(const TableDefinition& definition) {
    Table t;
    t.name = QString::fromLatin1(definition.name);
    for (const QString& item : QString::fromLatin1(definition.columns).split(QLatin1Char(',')))
        t.columns.push_back(parseColumn(t.name, item));
    t.primaryKey = words(definition.key);
    t.existenceKey = t.primaryKey;
    t.uniqueColumns = words(definition.unique);
    if (t.hasStatementKey() && t.name != QLatin1String("EMPRS"))
        t.foreignKeys.push_back(
            {{QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC")}, QStringLiteral("EMPRS")});
    for (const QString& relation :
         QString::fromLatin1(definition.parents).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList sides = relation.split(QLatin1Char('>'));
        if (sides.size() != 2)
            registryError(QStringLiteral("bad relation '%1' in %2").arg(relation, t.name));
        t.foreignKeys.push_back(
            {sides[0].split(QLatin1Char(' '), Qt::SkipEmptyParts), sides[1].trimmed()});
    }
    for (const QStringList* list : {&t.primaryKey, &t.uniqueColumns})
        for (const QString& name : *list)
            if (t.indexOf(name) < 0)
                registryError(QStringLiteral("%1 has no column %2").arg(t.name, name));
    return t;
}

struct Registry {
    std::vector<Table> tables;
    std::vector<Reference> references;
    QHash<QString, TableLabel> labels; // upper-cased name -> words
    QHash<QString, int> byName; // upper-cased name -> index
    std::vector<const Table*> exportOrder;
    std::vector<const Table*> mergeOrder;
    std::vector<const Table*> deletionOrder;
};

std::vector<const Table*> placeOrder(Registry& r, const char* const* names, int count,
                                     int Table::*position) {
    std::vector<const Table*> order;
    for (int i = 0; i < count; ++i) {
        const auto it = r.byName.constFind(QString::fromLatin1(names[i]).toUpper());
        if (it == r.byName.constEnd())
            registryError(QStringLiteral("unknown table %1 in an order").arg(names[i]));
        Table& t = r.tables[static_cast<size_t>(*it)];
        if (t.*position != 0)
            registryError(QStringLiteral("%1 twice in an order").arg(t.name));
        t.*position = i + 1;
        order.push_back(&t);
    }
    return order;
}

Reference parseReference(const QString& text) {
    const QStringList sides = text.split(QLatin1Char('>'));
    const QStringList from = sides.value(0).split(QLatin1Char(':'));
    const QStringList to = sides.value(1).split(QLatin1Char(':'));
    if (sides.size() != 2 || from.size() != 2 || to.size() != 2)
        registryError(QStringLiteral("bad reference '%1'").arg(text));
    const QStringList statementKey{QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC")};
    Reference r;
    r.table = from[0].trimmed();
    r.master = to[0].trimmed();
    r.columns = statementKey + from[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList rest = to[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (!rest.isEmpty()) {
        const QString word = rest.takeLast();
        if (word == QLatin1String("zero")) {
            r.zeroMeansNone = true;
        } else if (word == QLatin1String("kept")) {
            r.keptOnImport = true;
        } else if (rest.size() >= 1 && rest.last() == QLatin1String("when")) {
            rest.removeLast();
            r.whenColumn = word.section(QLatin1Char('='), 0, 0);
            r.whenValue = word.section(QLatin1Char('='), 1);
        } else {
            rest << word;
            break;
        }
    }
    r.masterColumns = statementKey + rest;
    return r;
}

void checkReference(const Registry& reg, const Reference& r) {
    const auto find = [&](const QString& name) -> const Table& {
        const auto it = reg.byName.constFind(name.toUpper());
        if (it == reg.byName.constEnd())
            registryError(QStringLiteral("reference to unknown table %1").arg(name));
        return reg.tables[static_cast<size_t>(*it)];
    };
    const Table& child = find(r.table);
    const Table& master = find(r.master);
    if (r.columns.size() != r.masterColumns.size())
        registryError(QStringLiteral("reference %1 > %2 pairs no columns").arg(r.table, r.master));
    for (const QString& c : r.columns)
        if (child.indexOf(c) < 0)
            registryError(QStringLiteral("%1 has no column %2").arg(r.table, c));
    for (const QString& c : r.masterColumns)
        if (master.indexOf(c) < 0)
            registryError(QStringLiteral("%1 has no column %2").arg(r.master, c));
    if (!r.whenColumn.isEmpty() && child.indexOf(r.whenColumn) < 0)
        registryError(QStringLiteral("%1 has no column %2").arg(r.table, r.whenColumn));
}

Registry buildRegistry() {
    Registry r;
    for (const TableDefinition& definition : kDefinitions) {
        r.tables.push_back(parseTable(definition));
        r.byName.insert(r.tables.back().name.toUpper(), static_cast<int>(r.tables.size()) - 1);
    }
    for (const Table& t : r.tables)
        for (const ForeignKey& fk : t.foreignKeys) {
            const auto parent = r.byName.constFind(fk.parentTable.toUpper());
            if (parent == r.byName.constEnd())
                registryError(QStringLiteral("%1 refers to unknown %2").arg(t.name, fk.parentTable));
            for (const QString& c : fk.columns)
                if (t.indexOf(c) < 0 || r.tables[static_cast<size_t>(*parent)].indexOf(c) < 0)
                    registryError(QStringLiteral("relation %1 > %2 on unknown column %3")
                                  .arg(t.name, fk.parentTable, c));
        }
    r.exportOrder = placeOrder(r, kExportOrder, kStatementTables, &Table::exportPosition);
    r.deletionOrder = placeOrder(r, kDeletionOrder, kStatementTables, &Table::deletionPosition);
    // The merge order is the order of kDefinitions, less TB_VEQpMOVMN.
    for (Table& t : r.tables) {
        if (t.exportPosition == 0)
            continue;
        r.mergeOrder.push_back(&t);
        t.mergePosition = static_cast<int>(r.mergeOrder.size());
    }
    if (r.mergeOrder.size() != kStatementTables)
        registryError(QStringLiteral("merge order holds %1 tables").arg(r.mergeOrder.size()));
    for (const Table& t : r.tables)
        if (t.hasStatementKey() && t.name != QLatin1String("EMPRS"))
            r.references.push_back({t.name,
                                    {QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC")},
                                    QStringLiteral("EMPRS"),
                                    {QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC")}});
    for (const char* text : kReferences)
        r.references.push_back(parseReference(QString::fromLatin1(text)));
    for (const Reference& ref : r.references)
        checkReference(r, ref);
    for (const auto& label : kLabels)
        r.labels.insert(QString::fromLatin1(label[0]).toUpper(),
                        {QString::fromUtf8(label[1]), QString::fromUtf8(label[2])});
    return r;
}

const Registry& registry() {
    static const Registry r = buildRegistry();
    return r;
}

QString columnDefinition(const Table& t, const Column& c) {
    QString sql = c.name + QLatin1Char(' ') + sqlType(c.kind);
    if (t.primaryKey.contains(c.name))
        sql += QStringLiteral(" NOT NULL");
    switch (c.kind) {
    case ColumnKind::Text:
        // The old engine compared text without regard to letter case.
        sql += QStringLiteral(" COLLATE NOCASE");
        break;
    // Each check is named after its column: the engine's refusal names only the constraint, so
    // that the operator's message can say which field was refused.
    case ColumnKind::Date:
        // Missing dates are NULL; a stored date is always 'yyyy-MM-dd'.
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (%1 IS NULL OR %1 GLOB "
                              "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]')")
                   .arg(c.name);
        break;
    case ColumnKind::Time:
        // 'HH:mm', or 'HH:mm:ss' for a time a file brought with its seconds.
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (%1 IS NULL OR %1 GLOB '[0-2][0-9]:[0-5][0-9]' "
                              "OR %1 GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]')")
                   .arg(c.name);
        break;
    case ColumnKind::YesNo:
        sql += QStringLiteral(" DEFAULT 0");
        break;
    default:
        break;
    }
    return sql;
}

// A yes/no column keeps -1 or 0 whatever non-zero number a statement writes into it, as the old
// engine's yes/no columns did (the forms write a ticked box as 1 and read it back as true).
QString yesNoTriggers(const Table& t) {
    QStringList flags;
    for (const Column& c : t.columns)
        if (c.kind == ColumnKind::YesNo)
            flags << c.name;
    if (flags.isEmpty())
        return {};
    QStringList sets;
    QStringList stray;
    for (const QString& f : flags) {
        sets << QStringLiteral("%1 = CASE WHEN %1 IS NULL THEN NULL WHEN %1 = 0 OR "
                               "upper(%1) = 'FALSE' THEN 0 ELSE -1 END")
                    .arg(f);
        stray << QStringLiteral("(NEW.%1 IS NOT NULL AND NEW.%1 NOT IN (0, -1))").arg(f);
    }
    const QString body = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;")
                             .arg(t.name, sets.join(QStringLiteral(", ")));
    const QString when = stray.join(QStringLiteral(" OR "));
    QString sql;
    for (const char* event : {"INSERT", "UPDATE"})
        sql += QStringLiteral("CREATE TRIGGER %1_YESNO_%2 AFTER %2 ON %1 WHEN %3 BEGIN %4 END;\n")
                   .arg(t.name, QLatin1String(event), when, body);
    return sql;
}

} // namespace

bool Table::hasStatementKey() const {
    return indexOf(u"NMUNCP") == 0 && indexOf(u"NSEQNC") == 1;
}

bool Table::hasInformationDate() const {
    return indexOf(u"AINFRM") >= 0;
}

int Table::indexOf(QStringView column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const Column* Table::column(QStringView name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &columns[static_cast<size_t>(i)];
}

QStringList Table::columnNames() const {
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    return names;
}

QString Reference::namesItemSql(const QString& alias) const {
    QStringList terms;
    if (!whenColumn.isEmpty())
        terms << QStringLiteral("%1.%2 = '%3'").arg(alias, whenColumn, whenValue);
    if (zeroMeansNone)
        terms << QStringLiteral("COALESCE(%1.%2, 0) <> 0").arg(alias, columns.last());
    return terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
}

QString Reference::matchSql(const QString& alias, const QString& masterAlias) const {
    QStringList terms;
    for (qsizetype i = 0; i < columns.size(); ++i)
        terms << QStringLiteral("%1.%2 = %3.%4").arg(masterAlias, masterColumns[i], alias, columns[i]);
    return terms.join(QStringLiteral(" AND "));
}

QString Reference::namesAbsentMasterSql(const QString& alias) const {
    const QString masterAlias = alias + QStringLiteral("_m");
    return QStringLiteral("(%1) AND NOT EXISTS (SELECT 1 FROM %2 %3 WHERE %4)")
        .arg(namesItemSql(alias), master, masterAlias, matchSql(alias, masterAlias));
}

const std::vector<Reference>& allReferences() {
    return registry().references;
}

std::vector<const Reference*> referencesFrom(QStringView table) {
    std::vector<const Reference*> found;
    for (const Reference& r : registry().references)
        if (r.table.compare(table, Qt::CaseInsensitive) == 0)
            found.push_back(&r);
    return found;
}

std::vector<const Reference*> referencesTo(QStringView master) {
    std::vector<const Reference*> found;
    for (const Reference& r : registry().references)
        if (r.master.compare(master, Qt::CaseInsensitive) == 0)
            found.push_back(&r);
    return found;
}

TableLabel tableLabel(QStringView table) {
    const auto& labels = registry().labels;
    const auto it = labels.constFind(table.toString().toUpper());
    if (it != labels.constEnd())
        return *it;
    return {table.toString(), table.toString()};
}

const std::vector<Table>& allTables() {
    return registry().tables;
}

const Table* findTable(QStringView name) {
    const Registry& r = registry();
    const auto it = r.byName.constFind(name.toString().toUpper());
    return it == r.byName.constEnd() ? nullptr : &r.tables[static_cast<size_t>(*it)];
}

const Table& table(QStringView name) {
    if (const Table* t = findTable(name))
        return *t;
    throw std::out_of_range(("no station table named " + name.toString()).toStdString());
}

const std::vector<const Table*>& tablesInExportOrder() {
    return registry().exportOrder;
}
const std::vector<const Table*>& tablesInMergeOrder() {
    return registry().mergeOrder;
}
const std::vector<const Table*>& tablesInDeletionOrder() {
    return registry().deletionOrder;
}

QString sqlType(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Int32:
    case ColumnKind::Int64:
    case ColumnKind::YesNo:
        return QStringLiteral("INTEGER");
    case ColumnKind::Decimal:
        return QStringLiteral("REAL");
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::Time:
        break;
    }
    return QStringLiteral("TEXT");
}

QString createTableSql(const Table& t) {
    QStringList parts;
    for (const Column& c : t.columns)
        parts << columnDefinition(t, c);
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    for (const QString& u : t.uniqueColumns)
        parts << QStringLiteral("UNIQUE (%1)").arg(u);
    for (const ForeignKey& fk : t.foreignKeys) {
        const QString cols = fk.columns.join(QStringLiteral(", "));
        parts << QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%1)").arg(cols, fk.parentTable);
    }
    return QStringLiteral("CREATE TABLE %1 (\n    %2\n);\n")
               .arg(t.name, parts.join(QStringLiteral(",\n    "))) +
           yesNoTriggers(t);
}

QString stationSchemaSql() {
    QString sql;
    for (const Table& t : allTables())
        sql += createTableSql(t);
    // The import looks every listed file's establishment up by its CNPJ.
    sql += QStringLiteral("CREATE INDEX IF NOT EXISTS EMPRS_CCGC ON EMPRS (CCGC);");
    return sql;
}

int nextStatementSequence(db::Database& db) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(NSEQNC), 0) + 1 FROM EMPRS")).toInt();
}

namespace {

long long largestOf(const Column& column) {
    return column.kind == ColumnKind::Int32 ? std::numeric_limits<int>::max()
                                            : std::numeric_limits<long long>::max();
}

} // namespace

std::optional<long long> freeNumber(db::Database& db, const Table& table, const Column& column) {
    // Table and column names come from the registry, never from outside input.
    const QVariant highest =
        db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column.name, table.name));
    if (highest.isNull())
        return 1;
    if (highest.toLongLong() < largestOf(column))
        return highest.toLongLong() + 1;
    return lowestFreeNumber(db, table, column);
}

std::optional<long long> lowestFreeNumber(db::Database& db, const Table& table,
                                          const Column& column) {
    // 1 when it is free, else the number after the lowest one in use whose next is free.
    const QVariant lowest = db.scalar(
        QStringLiteral("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM %2 WHERE %1 = 1) THEN 1 ELSE "
                       "(SELECT MIN(a.%1) + 1 FROM %2 a WHERE a.%1 >= 1 AND a.%1 < ? AND NOT "
                       "EXISTS (SELECT 1 FROM %2 b WHERE b.%1 = a.%1 + 1)) END")
            .arg(column.name, table.name),
        {largestOf(column)});
    if (lowest.isNull())
        return std::nullopt;
    return lowest.toLongLong();
}

} // namespace veq::core
