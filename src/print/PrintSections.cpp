#include "print/PrintSections.h"

#include "platform/db/Database.h"

namespace veq::print {

namespace {

using Test = Section::Test;

QString rows(const char* table, const char* condition = "") {
    return QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?%2")
        .arg(QLatin1String(table), QLatin1String(condition));
}

// Protection is printed when any tank of the kind has it recorded, whichever row comes first.
QString protection(const char* kind) {
    return QStringLiteral("SELECT SSISTMPROTC FROM TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? "
                          "AND ITANQU = '%1' AND SSISTMPROTC IS NOT NULL")
        .arg(QLatin1String(kind));
}

Section section(const char* variable, const char* title, Test test, QStringList queries) {
    Section s;
    s.variable = QString::fromUtf8(variable);
    s.templateFile = s.variable + QStringLiteral(".rpt");
    s.title = QString::fromUtf8(title);
    s.test = test;
    s.queries = std::move(queries);
    return s;
}

std::vector<Section> buildSections() {
    const Test any = Test::AnyRow;
    return {
        section("rpt01_ident", "Identificação do Empreendimento", Test::Always, {}),
        section("rpt03_distrfornc", "Distribuidoras e Fornecedores", any,
                {rows("TB_POSTODISTRFORNC")}),
        section(
            "rpt02_carct", "Características Gerais do Empreendimento", Test::FirstRow,
            {QStringLiteral("SELECT HINICIFUNCM FROM TB_VUREZ WHERE NMUNCP = ? AND NSEQNC = ?")}),
        section("rpt04_tanqusubtr", "Tanques Subterrâneos", any,
                {rows("TB_POSTOTANQU", " AND ITANQU = 'S' AND IPROPR <> 'O'")}),
        section("rpt06_tanqusubtrpropr", "Tanques Subterrâneos de Terceiros", any,
                {rows("TB_POSTOTANQU", " AND ITANQU = 'S' AND IPROPR = 'O'")}),
        section("rpt08_bombasubtr", "Bombas do Sistema Subterrâneo", any,
                {rows("TB_POSTOBOMBA", " AND ITANQU = 'S' AND IPROPR <> 'O'")}),
        section("rpt10_bombasubtrpropr", "Bombas do Sistema Subterrâneo de Terceiros", any,
                {rows("TB_POSTOBOMBA", " AND ITANQU = 'S' AND IPROPR = 'O'")}),
        section("rpt12_contrestqusubtr", "Controle de Estoque do Sistema Subterrâneo", any,
                {rows("TB_POSTOCONTRESTQU", " AND ITANQU = 'S'")}),
        section("rpt14_histrvazmnsubtr", "Histórico de Vazamentos do Sistema Subterrâneo", any,
                {rows("TB_POSTOVAZMN", " AND ITANQU = 'S'")}),
        section("rpt16_protccatdc", "Proteção Catódica dos Tanques Subterrâneos", any,
                {protection("S")}),
        section("rpt30_monitambntsubtr", "Monitoramento Ambiental do Sistema Subterrâneo", any,
                {rows("TB_POSTOMONTRAMBNT", " AND ITANQU = 'S'")}),
        section("rpt05_tanquaereo", "Reservatórios Aéreos", any,
                {rows("TB_POSTOTANQU", " AND ITANQU = 'A' AND IPROPR <> 'O'")}),
        section("rpt07_tanquaereopropr", "Reservatórios Aéreos de Terceiros", any,
                {rows("TB_POSTOTANQU", " AND ITANQU = 'A' AND IPROPR = 'O'")}),
        section("rpt09_bombaaereo", "Unidades de Abastecimento do Sistema Aéreo", any,
                {rows("TB_POSTOBOMBA", " AND ITANQU = 'A' AND IPROPR <> 'O'")}),
        section("rpt11_bombaaereopropr", "Unidades de Abastecimento do Sistema Aéreo de Terceiros",
                any, {rows("TB_POSTOBOMBA", " AND ITANQU = 'A' AND IPROPR = 'O'")}),
        section("rpt13_contrestquaereo", "Controle de Estoque do Sistema Aéreo", any,
                {rows("TB_POSTOCONTRESTQU", " AND ITANQU = 'A'")}),
        section("rpt15_histrvazmnaereo", "Histórico de Vazamentos do Sistema Aéreo", any,
                {rows("TB_POSTOVAZMN", " AND ITANQU = 'A'")}),
        section("rpt17_protccorrs", "Proteção contra Corrosão dos Reservatórios Aéreos", any,
                {protection("A")}),
        section("rpt31_monitambntaereo", "Monitoramento Ambiental do Sistema Aéreo", any,
                {rows("TB_POSTOMONTRAMBNT", " AND ITANQU = 'A'")}),
        section("rpt18_baciacontn", "Bacias de Contenção", any, {rows("TB_POSTOBACIA")}),
        section("rpt19_batriarmaz", "Baterias de Armazenamento de GNV", any,
                {rows("TB_POSTOGASBATRI", " AND IPROPR <> 'O'")}),
        section("rpt20_batriarmazpropr", "Baterias de Armazenamento de GNV de Terceiros", any,
                {rows("TB_POSTOGASBATRI", " AND IPROPR = 'O'")}),
        section("rpt21_compr", "Compressores de GNV", any,
                {rows("TB_POSTOGASCOMPR", " AND IPROPR <> 'O'")}),
        section("rpt22_comprpropr", "Compressores de GNV de Terceiros", any,
                {rows("TB_POSTOGASCOMPR", " AND IPROPR = 'O'")}),
        section("rpt23_uniddabatc", "Unidades de Abastecimento de GNV", any,
                {rows("TB_POSTOGASBOMBA", " AND IPROPR <> 'O'")}),
        section("rpt24_uniddabatcpropr", "Unidades de Abastecimento de GNV de Terceiros", any,
                {rows("TB_POSTOGASBOMBA", " AND IPROPR = 'O'")}),
        section("rpt25_movmnmensalmedia", "Movimentação Mensal Média de Combustíveis", any,
                {rows("TB_POSTOMOVMN")}),
        section("rpt26_areasserv", "Áreas de Serviço", any,
                {rows("TB_POSTOAREAABAST"), rows("TB_POSTOAREADESCARGA"),
                 rows("TB_POSTOAREALAVAGEM"), rows("TB_POSTOAREATROCAOLEO")}),
        section("rpt27_inforutilzagua", "Utilização de Água", any, {rows("TB_POSTOBALNCHIDRC")}),
        section("rpt28_eflntliqds", "Efluentes Líquidos", any, {rows("TB_POSTOEFLNTLIQDO")}),
        section("rpt29_residuos", "Resíduos Sólidos", any, {rows("TB_POSTORESDU")}),
        section("rpt32_emissatmosféricas", "Emissões Atmosféricas", any,
                {rows("TB_POSTOPREVNEMISSAR")}),
        section("rpt35_ruidos", "Fontes de Ruído", any, {rows("TB_POSTORUIDO")}),
        section("rpt33_prevnacidn", "Prevenção de Acidentes", any, {rows("TB_POSTOPREVNACIDN")}),
        section("rpt34_entrega", "Declaração de Entrega", any, {rows("TB_POSTOENTRG")}),
    };
}

} // namespace

const std::vector<Section>& sections() {
    static const std::vector<Section> all = buildSections();
    return all;
}

const Section* findSection(const QString& nameOrFile) {
    for (const Section& s : sections())
        if (s.variable == nameOrFile || s.templateFile == nameOrFile)
            return &s;
    return nullptr;
}

bool temDados(db::Database& db, const Section& section, const StatementKey& key) {
    const db::Params key2{db::Param(key.NMUNCP), db::Param(key.NSEQNC)};
    switch (section.test) {
    case Section::Test::Always:
        return true;
    case Section::Test::FirstRow: {
        const db::Recordset rs = db.query(section.queries.value(0), key2);
        return !rs.isEmpty() && !rs.at(0, 0).isNull();
    }
    case Section::Test::AnyRow:
        break;
    }
    // Tried in order; the later queries are not run once one has a row.
    for (const QString& sql : section.queries)
        if (!db.query(sql, key2).isEmpty())
            return true;
    return false;
}

} // namespace veq::print
