// The printed statement read back from its PDF: a statement with data in every section, each
// section's lines (caption and value) checked in its own pages, and a survey through the pages.
#include "PrintFixture.h"

#include "ScriptedDialogs.h"
#include "core/TableRegistry.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"
#include "platform/report/ReportControl.h"
#include "print/frmImpressao.h"

#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <set>
#include <stdexcept>

namespace veq::test {
namespace {

using print::frmImpressao;

class PrintedStatementTest : public PrintFixture {
public:
    void SetUp() override {
        PrintFixture::SetUp();
        fillEverySection(*this);
        DialogScript script;
        script->expectMessage(QStringLiteral("Confirma a Impressão do Memorial?"), ui::Yes);
        script->expectMessageContaining(QStringLiteral("Memorial gravado em PDF"));
        form.ImprimePrimeira(chosen(kKey), {});
        script->verifyDone();
        pdf = QDir(pdfDir.path()).filePath(QStringLiteral("Memorial_VEQ_1010023.pdf"));
        ASSERT_EQ(pdfPages(pdf), form.TotaldePaginas);
        for (int page = 1; page <= form.TotaldePaginas; ++page)
            pages << pdfText(pdf, page);
    }

    // The text of a section's pages, blanks and line ends made single blanks.
    QString sectionText(const print::Section& s) const {
        const int first = form.PaginaInicial.at(s.variable);
        int next = form.TotaldePaginas + 1;
        for (const auto& [name, start] : form.PaginaInicial)
            if (start > first && start < next)
                next = start;
        QString text;
        for (int page = first; page < next; ++page)
            text += pages[page - 1] + QLatin1Char(' ');
        return text.simplified();
    }

    frmImpressao form;
    QString pdf;
    QStringList pages;
};

// What each section shows of the statement that fillEverySection wrote: captions followed by
// their values, and table rows, as they read in the section's pages.
struct SectionLines {
    const char* section;
    std::vector<const char*> lines;
};

const SectionLines kExpected[] = {
    {"rpt01_ident",
     {"Nome Fantasia POSTO TESTE", "Razão Social AUTO POSTO TESTE LTDA",
      "Endereço RUA DAS FLORES, 250 - LOJA 2", "Bairro CENTRO", "CEP 01310-100",
      "Município AMERICANA - SP", "Telefone (011) 3456-7890", "Fax (011) 3456-7891",
      "E-mail posto@teste.com.br", "CNPJ 12.345.678/0001-95", "CPF 987.654.321-01",
      "Inscrição Estadual 110042490114", "Inscrição Municipal 12345",
      "Atividade COMÉRCIO DE COMBUSTÍVEIS", "Código da Atividade 4731", "Microempresa Não",
      "Data de Início das Atividades no Local 06/02/2002", "Latitude 22°45'30\"",
      "Longitude 47°15'30\"", "Altitude 760 m", "Situação OK",
      // the responsible person, of another state
      "Nome JOÃO DA SILVA", "RG 123456789 SSP - SP", "CPF/CNPJ 123.456.789-09",
      "Endereço AV ATLANTICA, 1702", "Bairro COPACABANA", "CEP 22021-001", "Município NITERÓI - RJ",
      "Telefone (021) 234-5678", "Fax (021) 98765-4321", "E-mail joao@teste.com.br",
      // the contacts; the emergency e-mail was stored as the word Null
      "Contato para assuntos de rotina ANA SOUZA", "Cargo GERENTE", "Telefone (011) 3333-4444",
      "Fax (011) 3333-5555", "Celular (011) 98888-7777", "E-mail ana@teste.com.br",
      "Contato para emergências CARLOS LIMA", "Cargo SUPERVISOR",
      // the emergency fax is empty: neither number nor area code
      "Telefone (019) 3333-6666 Fax Celular (019) 97777-6666",
      "Pager 92345-6789 E-mail Telefone para acionamento (011) 3333-8888"}},
    {"rpt03_distrfornc",
     {"Distribuidora nº 1 Razão Social DISTRIBUIDORA PETRO SA Contato PEDRO "
      "Endereço AV BRASIL, 500 Bairro JARDIM CEP 13465-000 Município AMERICANA - SP "
      "Telefone (019) 3406-1000 Fax (019) 3406-1001 E-mail petro@teste.com.br",
      "Fornecedor nº 2 Razão Social FORNECEDOR DE PEÇAS LTDA", "CEP 38010-000",
      "Município UBERABA - MG"}},
    {"rpt02_carct",
     {"Tipo de Estabelecimento Vurez Revendedor",
      "Bandeira BANDEIRA X",
      "Registro ANP 123456789",
      "Registro ANP anterior 87654321",
      "Classificação (NBR 13.786) Classe 2",
      "Área do terreno 1.500,50 m²",
      "Área construída 350,25 m²",
      "Área de atividade ao ar livre 800,00 m²",
      "Funcionários administrativos 3",
      "Funcionários operacionais 12",
      "Horário de funcionamento 06:00 às 22:30",
      "Horas por dia 16 h",
      "Dias por mês 30",
      "Dias por ano 360",
      "Localização da atividade Zona Urbana",
      "Data de Início das Atividades no Local 01/03/1995",
      "Data do Levantamento 25/12/2001",
      "Serviço Especificação Lavagem Simples/Completa Lava Rápido Pulverização Lubrificação "
      "Borracharia Auto Elétrico Loja de Auto Peças Estacionamento Bar/Lanchonete Garagem "
      "Loja de Conveniências Ducha Troca de Óleo Mecânico Restaurante Venda de GLP "
      "Outros ALUGUEL DE VAGAS",
      "Nº Ocupação 1 EDIFÍCIO MULTIFAMILIAR COM ATÉ QUATRO ANDARES",
      "46 GASODUTO 47 OLEODUTO"}},
    {"rpt04_tanqusubtr",
     {"Tanque nº 1 Identificação TQ-S1 Data de instalação 01/03/1995 "
      "Material Aço Carbono - Parede Simples Nº de compartimentos 2 "
      "Proprietário Proprietário Situação Em Uso Teste de estanqueidade Realizado "
      "Data do teste 01/06/2001",
      "Compart. Boca de carregamento Capacidade Produto estocado Respiro: altura "
      "Respiro: distância 1 Descarga Selada à Distância 15 m³ Gasolina Comum 4 m 3 m "
      "2 Descarga Selada Direta 10 m³ Gasolina Aditivada 4 m 3 m",
      "Proprietário Distribuidora Situação Desativado Teste de estanqueidade Não Realizado",
      "Material Fibra de Vidro - Parede Simples", "Teste de estanqueidade Não Disponível",
      "Descarga Direta com Câmara de Contenção", "Alimentação por Gravidade"}},
    {"rpt06_tanqusubtrpropr",
     {"Tanque nº 5 Identificação TQ-S5", "Material Fibra de Vidro - Parede Dupla",
      "Proprietário Outros",
      "Proprietário do tanque Razão Social LOCADORA DE TANQUES SA "
      "Contato ROBERTO Endereço RUA DO PORTO, 12 Bairro CAIS CEP 11010-000 "
      "Município ARAÇATUBA - SP Telefone (013) 3221-5000 Fax (013) 3221-5001",
      "Material Polietileno de Alta Densidade", "Tanque nº 7", "Material Outros"}},
    {"rpt08_bombasubtr",
     {"Bomba nº 1 Identificação BB-S1 Data de instalação 01/04/1996 "
      "Válvula de retenção Junto à Bomba (Sucção) Filtro Filtro na Bomba "
      "Teste de estanqueidade Realizado Data do teste 01/07/2001 Proteção contra corrosão Sim "
      "Tipo de proteção Corrente Impressa - RETIFICADOR Proprietário Proprietário",
      "Tanque Compartimento Material da linha Tipo de linha 1 1 Aço Galvanizado Sucção",
      "Válvula de retenção Junto ao Tanque Filtro Filtro de Linha",
      "Proteção contra corrosão Não Tipo de proteção Proprietário Distribuidora",
      "2 1 Aço Carbono Pressurizada"}},
    {"rpt10_bombasubtrpropr",
     {"Bomba nº 3",
      "Válvula de retenção Bomba Submersa (Pressão) Filtro Filtro Separador de "
      "Água",
      "3 1 Aço Inoxidável Sucção", "Proprietário da bomba Razão Social BOMBAS EM COMODATO SA",
      "Válvula de retenção Inexistente Filtro Filtro Coalescente", "4 1 Cobre Pressurizada"}},
    {"rpt12_contrestqusubtr",
     {"Régua Sim Hidráulico Sim Eletrônico Sim Pneumático Sim Magnético Sim Outros Sim "
      "Descrição TELEMETRIA LMC - Livro de Movimentação de Combustíveis Sim Atualizado Sim"}},
    {"rpt14_histrvazmnsubtr",
     {"Data Local Tanque Compart. Bomba Produto Ação decorrente Situação da ação",
      "10/01/1999 Tanque 1 2 Gasolina Comum TROCA DE JUNTA 1 CONCLUÍDA",
      "10/02/1999 Bomba 2 Gasolina Aditivada", "10/03/1999 Linha Óleo Diesel Comum",
      "10/04/1999 Respiro", "10/05/1999 Válvula Extratora", "10/06/1999 Filtro",
      "10/07/1999 Boca de carregamento", "10/08/1999 Outros Equipamentos - CANALETA",
      "02/02/2000 Tanque Não Identificado Não Identificado LIMPEZA EM ANDAMENTO",
      "Nº Medida de prevenção de vazamentos 1 INSPEÇÃO SEMANAL DAS BOMBAS 2 TREINAMENTO"}},
    {"rpt16_protccatdc",
     {"1 TQ-S1 Sim Anodo de Sacrifício Diária 01/10/2001",
      "2 TQ-S2 Sim Corrente Impressa Semanal 02/10/2001",
      "3 TQ-S3 Não Outros FITA ANTICORROSIVA Quinzenal 03/10/2001", "4 TQ-S4 Sim Primer Mensal",
      "5 TQ-S5 Sim Primer e Resina Epoxi Bimestral", "6 TQ-S6 Sim Sem proteção Semestral",
      "7 TQ-S7 Sim Anodo de Sacrifício Anual"}},
    {"rpt30_monitambntsubtr",
     {"Tipo de monitoramento Equipamento Nº do equipamento Descrição Sensor Intersticial "
      "Tanque 1",
      "Sensor na Câmara de Contenção da Bomba Bomba 1",
      "Poço de Monitoramento Nenhum Monitoramento de Vapores no Solo Nenhum "
      "Análise de Água Subterrânea Nenhum"}},
    {"rpt05_tanquaereo",
     {"Reservatório nº 1 Identificação TQ-A1 Data de instalação 01/03/1995 Material Aço "
      "Material (outros) Posição Horizontal Base Laje de Concreto",
      "Material Outros Material (outros) CONCRETO ARMADO Posição Vertical Base Berço de "
      "Concreto",
      "Compart. Alimentação Capacidade", "Base Berço de Alvenaria", "Base Estrutura Metálica"}},
    {"rpt07_tanquaereopropr",
     {"Reservatório nº 5", "Base Base de Terra Compactada", "Base Outra Base",
      "Proprietário do reservatório Razão Social ARMAZÉNS GERAIS LTDA"}},
    {"rpt09_bombaaereo",
     {"Unidade de abastecimento nº 1", "Filtro Sem Filtro",
      "Reservatório Compartimento Material da linha 1 1 Fibra de Vidro"}},
    {"rpt11_bombaaereopropr",
     {"Unidade de abastecimento nº 2", "2 1 Tubo Flexível de Polietileno",
      "Proprietário da unidade de abastecimento Razão Social UNIDADES ALUGADAS LTDA"}},
    {"rpt13_contrestquaereo",
     {"Régua Sim Hidráulico Não Eletrônico Não Pneumático Não Magnético Não Outros Não "
      "Descrição LMP - Livro de Movimentação de Produtos Não Atualizado Não"}},
    {"rpt15_histrvazmnaereo",
     {"Data Local Reservatório Compart. Unid. abast. Produto",
      "10/01/1999 Reservatório 1 2 Gasolina Comum", "10/02/1999 Unidade de Abastecimento 2",
      "10/07/1999 Outros Equipamentos - CANALETA Querosene Iluminante"}},
    {"rpt17_protccorrs",
     {"Reservatório Identificação Possui proteção Tipo de proteção",
      "1 TQ-A1 Sim Primer e Resina Epoxi Mensal 01/10/2001", "2 TQ-A2 Não 3 TQ-A3",
      "5 TQ-A5 Sim Outros FITA ANTICORROSIVA Semanal"}},
    {"rpt31_monitambntaereo",
     {"Inspeção Visual do Reservatório Tanque 1", "Sensor de Líquido na Bacia de Contenção Nenhum",
      "Inspeção Visual da Unidade Abastecedora Bomba 1", "Outros Outro DRONE"}},
    {"rpt18_baciacontn",
     {"Bacia nº 1 Capacidade de contenção 45,50 m³ Tipo de revestimento Concreto Drenagem Sim "
      "Destino da drenagem CAIXA SEPARADORA Sistema Tanque / Reservatório Aéreo 1 Aéreo 2",
      "Bacia nº 2 Capacidade de contenção 1.200,00 m³ Tipo de revestimento Manta Drenagem Não "
      "Destino da drenagem Sistema Tanque / Reservatório Subterrâneo 3"}},
    {"rpt19_batriarmaz",
     {"Bateria nº 1 Nº de cilindros 10 Data de instalação 01/05/2000 Última manutenção "
      "01/05/2001 Proprietário Proprietário Situação Em Uso",
      "Bateria nº 2 Nº de cilindros 20", "Proprietário Distribuidora Situação Desativado"}},
    {"rpt20_batriarmazpropr",
     {"Bateria nº 3 Nº de cilindros 30", "Proprietário Outros Situação Em Uso",
      "Proprietário Razão Social GÁS COMPRIMIDO SA"}},
    {"rpt21_compr",
     {"Compressor nº 1 Identificação CP-1 Data de instalação 01/06/2000 Última manutenção "
      "01/06/2001 Proprietário Proprietário Situação Em Uso Bateria Material da linha "
      "1 Tubo Flexível de Parede Dupla"}},
    {"rpt22_comprpropr",
     {"Compressor nº 2 Identificação CP-2", "3 Mangueira de Alta Pressão",
      "Proprietário Razão Social COMPRESSORES LOCADOS SA"}},
    {"rpt23_uniddabatc",
     {"Unidade de abastecimento nº 1 Identificação UA-1 Nº de bicos 4",
      "Proprietário Distribuidora Situação Em Uso", "1 Outro Material de Linha"}},
    {"rpt24_uniddabatcpropr",
     {"Unidade de abastecimento nº 2 Identificação UA-2", "3 Aço Galvanizado",
      "Proprietário Razão Social DISPENSERS DE GNV LTDA"}},
    {"rpt25_movmnmensalmedia",
     {"Produto Quantidade mensal média Gasolinas 1.000,25 m³",
      "Gasolina Comum 15.000,00 L Gasolina Aditivada",
      "Óleo Diesel Comum 15.000,00 L Óleo Diesel Aditivado", "Outros - ARLA 32 1.036,25 m³"}},
    {"rpt26_areasserv",
     // the areas and their questions as the service-area form names them
     {"Área Operacional S/Pavimento Não Concreto Sim Asfalto Não Blocrete Sim "
      "Paralelepípedo Não Outros Não Área de Operação c/ Canaletas de Drenagem Sim "
      "Interligadas ao S.A.O. Sim Demais Áreas c/ Canaletas de Drenagem Não "
      "Interligadas ao S.A.O. Não",
      // the unloading area has no "S/Pavimento" box
      "Área de Descarga Concreto Sim",
      "Área de Descarga c/ Canaletas de Drenagem Sim "
      "Interligadas ao S.A.O. Não",
      "Lavagem de Veículos",
      "Coleta de Águas Servidas Sim Caixa de Retenção de Sólidos Sim "
      "Interligadas ao S.A.O. Sim S.A.O. Próprio Não S.A.O. da Pista Sim",
      "Troca de Óleo S/Pavimento Não Concreto Não Asfalto Sim Blocrete Não "
      "Paralelepípedo Sim Outros Não"}},
    {"rpt27_inforutilzagua",
     {"Fonte de abastecimento Nº Descrição Consumo sanitário Consumo comercial",
      "Poços 1 POÇO ARTESIANO 10,50 m³/mês 2,25 m³/mês",
      "Superficial 1 RIBEIRÃO 1,00 m³/mês 0,00 m³/mês", "Rede 1 SABESP 25,00 m³/mês",
      "Outros 1 CAMINHÃO PIPA", "Total 1 38,50 m³/mês 46,00 m³/mês"}},
    {"rpt28_eflntliqds",
     {"Esgoto Doméstico 12,50 m³/mês Tanque Séptico Rede Pública de Esgoto",
      "Efluentes de Serviço 1.234,50 m³/mês Caixa Separadora de Água e Óleo Galeria de Águas "
      "Pluviais",
      "Drenagem de Tanque 0,50 m³/mês Sem Tratamento Coleta por Empresa Especializada"}},
    {"rpt29_residuos",
     {"Tipo Quantidade Armazenamento Disposição final",
      "Caixa de Retenção de Sólidos 103,00 kg/mês Caçamba Estacionária Incineração",
      "Doméstico 100,00 L/mês Tambores em Área Coberta Coleta Pública",
      "Outros - PNEUS 107,00 kg/mês Outro Armazenamento Outra",
      "Óleo Queimado 101,00 kg/mês Tanque de Óleo Usado Rerrefino",
      "Estopa 105,00 kg/mês Sacos Plásticos Aterro Sanitário"}},
    {"rpt32_emissatmosféricas",
     {"Fonte de emissão Descrição Dispositivo de controle", "Bico de Abastecimento DISPOSITIVO 2",
      "Braço de Carregamento DISPOSITIVO 3", "Outros CALDEIRA DISPOSITIVO 5",
      "Respiro DISPOSITIVO 1", "Tubo de Descarga DISPOSITIVO 4"}},
    {"rpt35_ruidos",
     {"Equipamento Quantidade Início Término Medidas de controle",
      "Aspirador 2 08:00 18:00 Adequação de Lay-out e Isolamento Acústico",
      "Gerador 2 08:00 18:00 Outras", "Compressor para GNV 2 08:00 18:00 Isolamento Acústico e",
      "Outros - LAVADORA 2 08:00 18:00",
      "Ventilador para secagem de veículos 2 08:00 18:00 "
      "Nenhuma"}},
    {"rpt33_prevnacidn",
     {"Aprovação pelo Corpo de Bombeiros 15/08/2000", "Nº do Auto de Vistoria 4455",
      "Validade do Auto de Vistoria 15/08/2003", "Equipe de atendimento a emergências Sim",
      "Equipe própria Não", "Equipe terceirizada Sim", "Equipe da companhia distribuidora Não",
      "Empresa terceirizada BRIGADA SEGURA LTDA", "Contato MARCOS", "Cargo COORDENADOR",
      "Telefone (011) 3111-2222", "Celular (011) 99111-2222", "Pager 3456-7890",
      "Telefone para acionamento (011) 193"}},
    {"rpt34_entrega",
     {"Nome MARIA OLIVEIRA", "Cargo SÓCIA", "RG 223334445", "Anexos Sim", "Quantidade de anexos 3",
      "MARIA OLIVEIRA - SÓCIA"}},
};

const print::Section& sectionNamed(const char* variable) {
    for (const print::Section& s : print::sections())
        if (s.variable == QString::fromUtf8(variable))
            return s;
    throw std::out_of_range(variable);
}

TEST_F(PrintedStatementTest, EverySectionShowsItsCaptionsWithTheirValues) {
    ASSERT_EQ(std::size(kExpected), print::sections().size());
    for (const SectionLines& expected : kExpected) {
        SCOPED_TRACE(expected.section);
        const print::Section& s = sectionNamed(expected.section);
        ASSERT_TRUE(form.PaginaInicial.count(s.variable)) << "the section was not printed";
        const QString text = sectionText(s);
        for (const char* line : expected.lines)
            EXPECT_TRUE(text.contains(QString::fromUtf8(line)))
                << "missing: " << line << "\nin: " << text.toStdString();
    }
}

// Through the pages: every section's title heads each of its pages, every page carries its
// label, no value reads "Null", and no code of a dictionary is printed bare.
TEST_F(PrintedStatementTest, SurveyOfThePages) {
    const QString total = QString::number(form.TotaldePaginas);
    for (int page = 1; page <= form.TotaldePaginas; ++page)
        EXPECT_TRUE(pages[page - 1].contains(
            QStringLiteral("Página %1 de %2").arg(page).arg(total)))
            << "page " << page;
    for (const print::Section& s : print::sections()) {
        const int first = form.PaginaInicial.at(s.variable);
        EXPECT_TRUE(pages[first - 1].simplified().contains(s.title)) << s.variable.toStdString();
        // The header, with CNPJ and CPF apart, on every page of the section.
        EXPECT_TRUE(pages[first - 1].simplified().contains(
            QStringLiteral("CNPJ/CPF CNPJ 12.345.678/0001-95 / CPF 987.654.321-01")))
            << s.variable.toStdString();
    }
    // An empty telephone prints nothing, not its area code alone.
    const QRegularExpression loneAreaCode(QStringLiteral("\\(\\d{3}\\)(?!\\s*\\d)"));
    for (int page = 1; page <= form.TotaldePaginas; ++page)
        for (const QString& line : pages[page - 1].split(QLatin1Char('\n')))
            EXPECT_FALSE(line.contains(loneAreaCode)) << "page " << page << ": " << line.toStdString();
    const QString all = pages.join(QLatin1Char(' ')).simplified();
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\bNull\\b"),
                                                 QRegularExpression::CaseInsensitiveOption)));
    // A backtick is no apostrophe: no printed text holds one.
    for (int page = 1; page <= form.TotaldePaginas; ++page)
        for (const QString& line : pages[page - 1].split(QLatin1Char('\n')))
            EXPECT_FALSE(line.contains(QLatin1Char('`')))
                << "page " << page << ": " << line.toStdString();
    // The neighbourhood's land uses print as the form that ticks them names them.
    for (int code = 1; code <= forms::station::frmVurezUSOOCUPCSOLO::kItems; ++code)
        EXPECT_TRUE(all.contains(forms::station::frmVurezUSOOCUPCSOLO::itemCaption(code))) << code;

    // Every code of these dictionaries is stored somewhere in the statement: each prints as its
    // words, and none of the longer codes is left bare.
    for (const char* dictionary :
         {"SELECT NCOMBS, DCOMBS FROM DICNRCOMBS", "SELECT NMATRL, DMATRL FROM DICNRMATRLTANQU",
          "SELECT NBASE, DBASE FROM DICNRBASE",
          "SELECT NBOCACARRG, DBOCACARRG FROM DICNRBOCACARRG",
          "SELECT NVALVLRETNC, DVALVLRETNC FROM DICNRVALVLRETNC",
          "SELECT NFILTRO, DFILTRO FROM DICNRFILTRO",
          "SELECT NMONTR, DMONTR FROM DICNRMONTRAMBNT",
          "SELECT CUNIDDMEDDA, CSIGLAUNIDDMEDDA FROM DICNRUNIDDMEDDA",
          "SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU WHERE CDESTNRESDU <> 'D08'"}) {
        const db::Recordset rows = db->query(QString::fromLatin1(dictionary));
        for (int i = 0; i < rows.recordCount(); ++i) {
            const QString code = rows.at(i, 0).toString();
            const QString word = rows.at(i, 1).toString();
            const QRegularExpression asWord(
                QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(word)));
            EXPECT_TRUE(all.contains(asWord)) << dictionary << ": " << word.toStdString();
            if (code.size() >= 3) {
                EXPECT_FALSE(all.contains(QRegularExpression(
                    QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(code)))))
                    << "bare code " << code.toStdString();
            }
        }
    }
}

// One section laid out alone, as the statement's print lays it out.
report::ReportControl laidOut(const print::Section& section, db::Database& db) {
    report::ReportControl rc;
    rc.load(report::templatePath(section.templateFile));
    rc.setParameter(QStringLiteral("NMUNCP"), PrintFixture::kKey.NMUNCP);
    rc.setParameter(QStringLiteral("NSEQNC"), PrintFixture::kKey.NSEQNC);
    rc.count(db);
    return rc;
}

// The lines every section of the statement lays out, with where they go.
class LaidOutStatementTest : public PrintFixture {
public:
    void SetUp() override {
        PrintFixture::SetUp();
        fillEverySection(*this);
    }
};

// Every line of text, measured in its font, starts and ends inside the room it was laid out in
// (its table cell, its label or value column), and that room lies inside the page's text area:
// a long description wraps inside its cell rather than running past the table or the page.
TEST_F(LaidOutStatementTest, EveryTextStaysInsideItsCellAndThePage) {
    constexpr double kDot = 1; // 1/1200 inch
    for (const print::Section& section : print::sections()) {
        const report::ReportControl rc = laidOut(section, *db);
        const double width = rc.laidOutWidth();
        ASSERT_GT(width, 0) << section.variable.toStdString();
        for (const auto& page : rc.laidOutLines())
            for (const report::ReportControl::LaidOutLine& line : page) {
                const double right =
                    line.at.x() + QFontMetricsF(line.font).horizontalAdvance(line.text);
                const std::string where =
                    section.variable.toStdString() + ": \"" + line.text.toStdString() + '"';
                EXPECT_GE(line.roomLeft, 0) << where;
                EXPECT_LE(line.roomRight, width + kDot) << where;
                EXPECT_GE(line.at.x(), line.roomLeft - kDot) << where;
                EXPECT_LE(right, line.roomRight + kDot) << where;
            }
    }
}

// Within a section, the values of every caption/value line start at one column, whatever block
// (the item's own lines, its owner's, the contacts) they belong to.
TEST_F(LaidOutStatementTest, ValuesOfASectionStartAtOneColumn) {
    for (const print::Section& section : print::sections()) {
        std::set<int> valueColumns;
        for (const auto& page : laidOut(section, *db).laidOutLines())
            for (const report::ReportControl::LaidOutLine& caption : page) {
                if (!caption.font.bold() || caption.at.x() != 0)
                    continue;
                // the value is the plain text that starts on the caption's line
                for (const report::ReportControl::LaidOutLine& value : page)
                    if (!value.font.bold() && value.at.y() == caption.at.y())
                        valueColumns.insert(qRound(value.at.x()));
            }
        EXPECT_LE(valueColumns.size(), 1u) << section.variable.toStdString();
    }
}

// What a record's heading reads like: the literal parts of a group's title as they are, each
// value any text; the outermost groups of a section's body only, since nested records (an
// owner) stay within theirs.
QStringList recordHeadings(const report::ReportTemplate& t) {
    QStringList patterns;
    for (const report::Block& b : t.body) {
        if (b.kind != report::Block::Kind::Group)
            continue;
        QString pattern;
        for (const report::TextPiece& piece : b.text.pieces)
            pattern += piece.kind == report::TextPiece::Kind::Literal
                           ? QRegularExpression::escape(piece.text)
                           : QStringLiteral(".+");
        patterns << pattern.trimmed();
    }
    return patterns;
}

// A survey of the laid-out pages of every section made of records (tanks, pumps, basins, gas
// items, the responsible person and contacts): each page but a section's first begins with a
// record's heading, its own or the one a longer record repeats with "(continuação)", never with
// a lone line of a record started on the page before.
TEST_F(LaidOutStatementTest, NoPageBeginsWithALoneLineOfARecord) {
    int surveyed = 0;
    for (const print::Section& section : print::sections()) {
        const report::ReportControl rc = laidOut(section, *db);
        const QStringList headings = recordHeadings(rc.reportTemplate());
        if (headings.isEmpty())
            continue;
        const QRegularExpression heading(
            QStringLiteral("^(%1)( \\(continuação\\))?$").arg(headings.join(QLatin1Char('|'))));
        const std::vector<QStringList> pages = rc.laidOutTexts();
        for (size_t page = 1; page < pages.size(); ++page) {
            ASSERT_FALSE(pages[page].isEmpty());
            EXPECT_TRUE(heading.match(pages[page].first()).hasMatch())
                << section.variable.toStdString() << " page " << page + 1 << " begins with \""
                << pages[page].first().toStdString() << '"';
            ++surveyed;
        }
    }
    EXPECT_GT(surveyed, 3) << "the statement must fill more than one page in several sections";
}

// A record longer than a page (a tank of sixty compartments) runs on to the next pages, each of
// which begins with its heading followed by "(continuação)", and its table's captions above its
// rows; every compartment is printed once, and the next record is not split.
TEST_F(LaidOutStatementTest, ARecordLongerThanAPageRepeatsItsHeadingOnTheNextPage) {
    for (int c = 3; c <= 60; ++c)
        insert("TB_POSTOTANQUCOMPR", {{"ITANQU", "S"},
                                      {"NTANQU", 2},
                                      {"NCOMPR", c},
                                      {"NBOCACARRG", 1},
                                      {"QCAPCD", 10},
                                      {"NCOMBS", 101},
                                      {"QRESPRALTRA", 4},
                                      {"QRESPRDISTCRECPT", 3}});
    const report::ReportControl rc = laidOut(sectionNamed("rpt04_tanqusubtr"), *db);
    const std::vector<QStringList> pages = rc.laidOutTexts();
    const auto lines = rc.laidOutLines();
    int tankFrom = -1, tankTo = -1;
    for (size_t page = 0; page < pages.size(); ++page) {
        if (pages[page].contains(QStringLiteral("Tanque nº 2")))
            tankFrom = int(page);
        if (pages[page].contains(QStringLiteral("Tanque nº 2 (continuação)")))
            tankTo = int(page);
    }
    ASSERT_GE(tankFrom, 0);
    ASSERT_GT(tankTo, tankFrom) << "sixty compartments take more than a page";
    // The compartment column: numbers alone in the table's first cell, from the tank's heading
    // on.
    QStringList compartments;
    bool inTank = false;
    for (int page = tankFrom; page <= tankTo; ++page) {
        SCOPED_TRACE(page + 1);
        if (page > tankFrom) {
            EXPECT_EQ(pages[page].first(), QStringLiteral("Tanque nº 2 (continuação)"));
            EXPECT_TRUE(pages[page].contains(QStringLiteral("Compart.")));
        }
        for (const report::ReportControl::LaidOutLine& line : lines[page]) {
            inTank = inTank || line.text == QStringLiteral("Tanque nº 2");
            if (inTank && line.roomLeft > 0 && line.roomRight < rc.laidOutWidth() / 5 &&
                line.text.contains(QRegularExpression(QStringLiteral("^\\d+$"))))
                compartments << line.text;
        }
    }
    QStringList expected;
    for (int c = 1; c <= 60; ++c)
        expected << QString::number(c);
    EXPECT_EQ(compartments, expected);
    // The next tank, which fits on a page, is whole on one: its heading and its table's
    // captions on the same page.
    for (const QStringList& page : pages) {
        const qsizetype at = page.indexOf(QStringLiteral("Tanque nº 3"));
        if (at >= 0) {
            EXPECT_GT(page.indexOf(QStringLiteral("Compart."), at), at)
                << page.join(u'|').toStdString();
        }
    }
}

// The texts the report code lays out for every section, before they are drawn. Where a stored
// description brings its own blanks, or an optional part (a complement, an "other" description,
// an issuing body, a position) is blank or empty, the parts of a line are joined with single
// blanks: no line holds two blanks in a row, nor begins or ends with one.
struct StoredParts {
    const char* name;
    const char* value;   // what each part is set to; %1 stands for the part as it was
    bool everyDescription; // every description of the statement, or the optional parts only
    std::vector<const char*> lines; // whole lines some section lays out
};

class PrintedJoinsTest : public PrintFixture, public ::testing::WithParamInterface<StoredParts> {
};

TEST_P(PrintedJoinsTest, PartsAreJoinedWithSingleBlanks) {
    const StoredParts parts = GetParam();
    fillEverySection(*this);
    const QStringList optional = {"DLOGRDCOMPM", "DRGORGAO", "DCARGO", "DPROTC", "DCOMBS",
                                  "DRESDU",      "DLOCAL",   "DFONTEOUTRO"};
    for (const core::Table* table : core::tablesInMergeOrder())
        for (const core::Column& column : table->columns) {
            const bool chosen = parts.everyDescription
                                    ? column.isText() && column.name.startsWith(u'D')
                                    : optional.contains(column.name);
            if (!chosen)
                continue;
            db->execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE NMUNCP = ? AND NSEQNC = ? "
                                       "AND %2 IS NOT NULL AND %2 <> 'Null'")
                            .arg(table->name, column.name,
                                 QString::fromLatin1(parts.value).arg(column.name)),
                        {kKey.NMUNCP, kKey.NSEQNC});
        }

    QStringList lines;
    for (const print::Section& section : print::sections()) {
        for (const QStringList& page : laidOut(section, *db).laidOutTexts())
            for (const QString& line : page) {
                lines << line;
                EXPECT_FALSE(line.contains(QStringLiteral("  "))) << section.variable.toStdString()
                                                                  << ": \"" << line.toStdString() << '"';
                EXPECT_EQ(line.toStdString(), line.trimmed().toStdString())
                    << section.variable.toStdString();
            }
    }
    for (const char* line : parts.lines)
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Stored, PrintedJoinsTest,
    ::testing::Values(
        StoredParts{"DescriptionsWithTheirOwnBlanks", "'  ' || %1 || ' '", true,
                    {"RUA DAS FLORES, 250 - LOJA 2", "AV ATLANTICA, 1702", "NITERÓI - RJ",
                     "123456789 SSP - SP", "MARIA OLIVEIRA - SÓCIA"}},
        StoredParts{"OptionalPartsBlank", "' '", false,
                    {"RUA DAS FLORES, 250", "123456789 - SP", "MARIA OLIVEIRA"}},
        StoredParts{"OptionalPartsEmpty", "''", false,
                    {"RUA DAS FLORES, 250", "123456789 - SP", "MARIA OLIVEIRA"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes a statement holds once (its kind of establishment, class, location, status), the codes
// of lists keyed so that one statement cannot hold them all (treatments and disposals of the
// three effluents, waste destinations, noise measures), and unknown codes: each section is
// printed alone for each value.
class SectionCodesTest : public PrintFixture {
public:
    QString printAlone(const char* variable) {
        const print::Section& s = sectionNamed(variable);
        report::ReportControl rc;
        rc.load(report::templatePath(s.templateFile));
        rc.setParameter(QStringLiteral("NMUNCP"), kKey.NMUNCP);
        rc.setParameter(QStringLiteral("NSEQNC"), kKey.NSEQNC);
        const QString pdf = QDir(pdfDir.path()).filePath(QStringLiteral("secao.pdf"));
        rc.printToPdf(*db, pdf);
        return pdfText(pdf).simplified();
    }
    // Each code of a dictionary, stored by `store` (its one parameter is the code), printed in
    // the section as the dictionary's word.
    void everyCodeOf(const char* dictionary, const char* store, const char* variable) {
        const db::Recordset rows = db->query(QString::fromUtf8(dictionary));
        ASSERT_GT(rows.recordCount(), 0);
        for (int i = 0; i < rows.recordCount(); ++i) {
            db->execute(QString::fromLatin1(store), {db::Param::fromVariant(rows.at(i, 0).value())});
            const QString word = rows.at(i, 1).toString();
            EXPECT_TRUE(printAlone(variable).contains(word))
                << variable << ": " << rows.at(i, 0).toString().toStdString() << " "
                << word.toStdString();
        }
    }
};

TEST_F(SectionCodesTest, CodesOfTheStatementsOwnRowsPrintAsWordsAndUnknownOnesAsTheCode) {
    struct Case {
        const char* section;
        const char* update;
        const char* printed;
    };
    const Case cases[] = {
        {"rpt02_carct", "UPDATE TB_VUREZ SET IESTBL = 'R'",
         "Tipo de Estabelecimento Vurez Revendedor"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET IESTBL = 'I'",
         "Tipo de Estabelecimento Instalação de Sistema Retalhista"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET IESTBL = 'A'",
         "Tipo de Estabelecimento Vurez de Abastecimento"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET IESTBL = 'F'",
         "Tipo de Estabelecimento Vurez Flutuante"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET IESTBL = 'X'", "Tipo de Estabelecimento X Bandeira"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET IESTBL = 'Null'", "Tipo de Estabelecimento Bandeira"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET ICLASSABNT = 0", "(NBR 13.786) Classe 0"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET ICLASSABNT = 1", "(NBR 13.786) Classe 1"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET ICLASSABNT = 3", "(NBR 13.786) Classe 3"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET ILOCLZATIVD = 'U'",
         "Localização da atividade Zona Urbana"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET ILOCLZATIVD = 'R'",
         "Localização da atividade Zona Rural"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET ILOCLZATIVD = 'E'",
         "Localização da atividade Zona Fluvial/Lacustre"},
        {"rpt02_carct", "UPDATE TB_VUREZ SET ILOCLZATIVD = 'C'",
         "Localização da atividade Zona Marítima"},
        {"rpt01_ident", "UPDATE EMPRS SET CSITU = 0", "Situação EM MANUTENÇÃO"},
        {"rpt01_ident", "UPDATE EMPRS SET CSITU = 1", "Situação OK"},
        {"rpt01_ident", "UPDATE EMPRS SET CSITU = 2", "Situação EXPORTADO"},
        {"rpt01_ident", "UPDATE EMPRS SET CSITU = 3", "Situação ENVIADO"},
        {"rpt01_ident", "UPDATE EMPRS SET CSITU = 4", "Situação REENVIADO"},
        {"rpt01_ident", "UPDATE EMPRS SET SMICROEMPRS = 'S'", "Microempresa Sim"},
        {"rpt25_movmnmensalmedia",
         "INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, NCOMBS, NSEQNCCOMBS, QCOMBS, CUNIDDMEDDA) "
         "VALUES (101, 23, 555, 1, 10, 9999)",
         "555 10,00 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        db->execute(QString::fromLatin1(c.update));
        const QString text = printAlone(c.section);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << text.toStdString();
    }
}

TEST_F(SectionCodesTest, EveryTreatmentDisposalDestinationAndNoiseMeasurePrintsAsItsWords) {
    insert("TB_POSTOEFLNTLIQDO", {{"IEFLNTLIQDO", "D"}, {"QEFLNTLIQDO", 1.0}});
    everyCodeOf("SELECT NTRATM, DTRATM FROM DICNRTRATM",
                "UPDATE TB_POSTOEFLNTLIQDO SET NTRATM = ?", "rpt28_eflntliqds");
    everyCodeOf("SELECT NDISPSFINAL, DDISPSFINAL FROM DICNRDISPSFINAL",
                "UPDATE TB_POSTOEFLNTLIQDO SET NDISPSFINAL = ?", "rpt28_eflntliqds");
    insert("TB_POSTORESDU", {{"IRESDU", "D"}});
    everyCodeOf("SELECT CDESTNRESDU, DDESTNRESDU FROM DICNRDESTNRESDU",
                "UPDATE TB_POSTORESDU SET CDESTNRESDU1 = ?", "rpt29_residuos");
    insert("TB_POSTORUIDO", {{"IFONTE", "A"}});
    everyCodeOf("SELECT '123', 'Adequação de Lay-out, Isolamento Acústico e Substituição' UNION "
                "SELECT '13', 'Adequação de Lay-out e Substituição de Equipamento' UNION "
                "SELECT '14', 'Adequação de Lay-out e Base Anti-Vibratória' UNION "
                "SELECT '124', 'Adequação de Lay-out, Isolamento Acústico e Base' UNION "
                "SELECT '23', 'Isolamento Acústico e Substituição de Equipamento' UNION "
                "SELECT '234', 'Isolamento Acústico, Substituição de Equipamento e Base'",
                "UPDATE TB_POSTORUIDO SET DMEDDACONTR = ?", "rpt35_ruidos");
}

} // namespace
} // namespace veq::test
