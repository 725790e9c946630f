#!/usr/bin/env python3
"""Writes the report templates of the printed statement into data/reports/.

The 35 sections and the receipt share one page frame (header with the statement code, company,
CNPJ and section title; footer with the survey date and the page label), so they are written
from here rather than by hand. Run it from the repository root after changing a section:

    python3 tools/make_report_templates.py [folder]

The test suite writes them into a folder of its own and compares them with data/reports/.
"""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "reports")

KEY = ["NMUNCP", "NSEQNC"]
WHERE = "WHERE NMUNCP = ? AND NSEQNC = ?"

MAPS = {
    "simnao": {"-1": "Sim", "1": "Sim", "0": "Não", "": ""},
    "sn": {"S": "Sim", "N": "Não", "": ""},
    "marca": {"": "Não", "*": "Sim"},
    "propr": {"P": "Proprietário", "D": "Distribuidora", "O": "Outros"},
    "sitca": {"A": "Em Uso", "D": "Desativado"},
    "teste": {"R": "Realizado", "NR": "Não Realizado", "ND": "Não Disponível"},
    "posca": {"H": "Horizontal", "V": "Vertical"},
    "sistema": {"S": "Subterrâneo", "A": "Aéreo"},
    "iprotc": {"A": "Anodo de Sacrifício", "C": "Corrente Impressa", "O": "Outros",
               "P": "Primer", "R": "Primer e Resina Epoxi", "S": "Sem proteção"},
    "freq": {"D": "Diária", "S": "Semanal", "Q": "Quinzenal", "M": "Mensal", "B": "Bimestral",
             "E": "Semestral", "A": "Anual"},
    "linha": {"S": "Sucção", "P": "Pressurizada"},
    "localS": {"T": "Tanque", "B": "Bomba", "L": "Linha", "R": "Respiro",
               "V": "Válvula Extratora", "F": "Filtro", "C": "Boca de carregamento",
               "O": "Outros Equipamentos"},
    "localA": {"T": "Reservatório", "B": "Unidade de Abastecimento", "L": "Linha",
               "R": "Respiro", "F": "Filtro", "C": "Boca de carregamento",
               "O": "Outros Equipamentos"},
    "estbl": {"R": "Vurez Revendedor", "I": "Instalação de Sistema Retalhista",
              "A": "Vurez de Abastecimento", "F": "Vurez Flutuante"},
    "classe": {"0": "Classe 0", "1": "Classe 1", "2": "Classe 2", "3": "Classe 3"},
    "zona": {"U": "Zona Urbana", "R": "Zona Rural", "E": "Zona Fluvial/Lacustre",
             "C": "Zona Marítima"},
    "distr": {"D": "Distribuidora", "F": "Fornecedor"},
    "csitu": {"0": "EM MANUTENÇÃO", "1": "OK", "2": "EXPORTADO", "3": "ENVIADO",
              "4": "REENVIADO"},
    "servico": {"1": "Lavagem Simples/Completa", "2": "Lava Rápido", "3": "Pulverização",
                "4": "Lubrificação", "5": "Borracharia", "6": "Auto Elétrico",
                "7": "Loja de Auto Peças", "8": "Estacionamento", "9": "Bar/Lanchonete",
                "10": "Garagem", "11": "Loja de Conveniências", "12": "Ducha",
                "13": "Troca de Óleo", "14": "Mecânico", "15": "Restaurante",
                "16": "Venda de GLP", "17": "Outros"},
    "equpm": {"T": "Tanque", "B": "Bomba", "O": "Outro", "P": "Nenhum"},
    "fonte": {"1P": "Poços", "2S": "Superficial", "3R": "Rede", "4O": "Outros",
              "5T": "Total"},
    "eflnt": {"D": "Esgoto Doméstico", "S": "Efluentes de Serviço", "T": "Drenagem de Tanque"},
    "resdu": {"D": "Doméstico", "Q": "Óleo Queimado", "L": "Limpeza de Tanque",
              "C": "Caixa de Retenção de Sólidos", "E": "Embalagens", "S": "Estopa",
              "F": "Filtros", "O": "Outros"},
    "emissar": {"R": "Respiro", "B": "Bico de Abastecimento", "C": "Braço de Carregamento",
                "T": "Tubo de Descarga", "O": "Outros"},
    "ruido": {"A": "Aspirador", "C": "Compressor para Serviço", "N": "Compressor para GNV",
              "G": "Gerador", "V": "Ventilador para secagem de veículos", "O": "Outros"},
    "medida": {"12": "Adequação de Lay-out e Isolamento Acústico",
               "123": "Adequação de Lay-out, Isolamento Acústico e Substituição de Equipamento",
               "1234": "Adequação de Lay-out, Isolamento Acústico, Substituição de Equipamento "
                       "e Base Anti-Vibratória",
               "13": "Adequação de Lay-out e Substituição de Equipamento",
               "134": "Adequação de Lay-out, Substituição de Equipamento e Base Anti-Vibratória",
               "14": "Adequação de Lay-out e Base Anti-Vibratória",
               "124": "Adequação de Lay-out, Isolamento Acústico e Base Anti-Vibratória",
               "23": "Isolamento Acústico e Substituição de Equipamento",
               "24": "Isolamento Acústico e Base Anti-Vibratória",
               "234": "Isolamento Acústico, Substituição de Equipamento e Base Anti-Vibratória",
               "9": "Outras", "0": "Nenhuma"},
}

LOOKUPS = {
    "municipio": "SELECT DMUNCP FROM MUNCP WHERE NMUNCP = ?",
    "uf": "SELECT DRESMDMUNCP FROM MUNCP WHERE NMUNCP = ?",
    "combs": "SELECT DCOMBS FROM DICNRCOMBS WHERE NCOMBS = ?",
    "matrl": "SELECT DMATRL FROM DICNRMATRLTANQU WHERE NMATRL = ?",
    "base": "SELECT DBASE FROM DICNRBASE WHERE NBASE = ?",
    "boca": "SELECT DBOCACARRG FROM DICNRBOCACARRG WHERE NBOCACARRG = ?",
    "valvula": "SELECT DVALVLRETNC FROM DICNRVALVLRETNC WHERE NVALVLRETNC = ?",
    "filtro": "SELECT DFILTRO FROM DICNRFILTRO WHERE NFILTRO = ?",
    "montr": "SELECT DMONTR FROM DICNRMONTRAMBNT WHERE NMONTR = ?",
    "tratm": "SELECT DTRATM FROM DICNRTRATM WHERE NTRATM = ?",
    "disps": "SELECT DDISPSFINAL FROM DICNRDISPSFINAL WHERE NDISPSFINAL = ?",
    "destino": "SELECT DDESTNRESDU FROM DICNRDESTNRESDU WHERE CDESTNRESDU = ?",
    "unidade": "SELECT CSIGLAUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?",
}

CNPJ = "{empresa.CCGC|pad:14|mask:##.###.###/####-##}"
CPF = "{empresa.CCPF|pad:11|mask:###.###.###-##}"
# CNPJ and CPF side by side, each with its name, " / " between them only when both are there.
CNPJ_CPF = ("{empresa.CCGC|pad:14|mask:##.###.###/####-##|prefix:CNPJ }{empresa.ENTREDOCS}"
            "{empresa.CCPF|pad:11|mask:###.###.###-##|prefix:CPF }")


def phone(ddd, number, p=""):
    """A telephone with its area code: "(011) 3456-7890". The area code is read from the
    column area_codes() adds, so that an empty number prints nothing, not its area code alone."""
    return "{%s%s_%s|pad:3|prefix:(|suffix:) }{%s%s|phone}" % (p, ddd, number, p, number)


def area_codes(*pairs):
    """Columns for phone(): each (area code, number) pair's area code, only where the number is
    there."""
    return "".join(f", CASE WHEN TRIM(COALESCE({number}, '')) NOT IN ('', 'Null') THEN {ddd} "
                   f"END AS {ddd}_{number}" for ddd, number in pairs)


def street(p=""):
    """Street, number and complement: "RUA DAS FLORES, 100 - SALA 2"."""
    return "{%sDLOGRD|trim}{%sNLOGRD|trim|prefix:, }{%sDLOGRDCOMPM|trim|prefix: - }" % (p, p, p)


def city(p=""):
    return "{%sMUNICIPIO}{%sUF|prefix: - }" % (p, p)


def q(name, sql, bind=None):
    return {"name": name, "sql": sql, "bind": bind if bind is not None else KEY}


def rows(name, table, cond="", order="", phones=()):
    sql = f"SELECT *{area_codes(*phones)} FROM {table} {WHERE}{cond}"
    if order:
        sql += f" ORDER BY {order}"
    return q(name, sql)


# The telephones of an address: area code and number columns.
ADDRESS_PHONES = [("NDDD", "NTELFN"), ("NDDD", "NFAX")]


def with_city(name, table, number_col, name_col, cond="", order="", bind=None):
    """Rows of an address table with the municipality's name (typed for another state, else
    the list's) and its state as MUNICIPIO and UF."""
    where = WHERE.replace("NMUNCP", "X.NMUNCP").replace("NSEQNC", "X.NSEQNC")
    sql = (f"SELECT X.*, COALESCE(NULLIF(X.{name_col}, 'Null'), M.DMUNCP) AS MUNICIPIO, "
           f"CASE WHEN X.{number_col} >= 100 THEN 'SP' ELSE M.DRESMDMUNCP END AS UF"
           f"{area_codes(*ADDRESS_PHONES)} "
           f"FROM {table} X LEFT JOIN MUNCP M ON M.NMUNCP = X.{number_col} {where}{cond}")
    if order:
        sql += f" ORDER BY {order}"
    return q(name, sql, bind)


def fields(lines, query=None, label_width=None):
    b = {"type": "fields", "lines": [{"label": l, "value": v} for l, v in lines]}
    if query:
        b["query"] = query
    if label_width:
        b["labelWidth"] = label_width
    return b


def table(query, cols, empty=None):
    b = {"type": "table", "query": query,
         "columns": [dict(caption=c, value=v, width=w) for c, v, w in cols]}
    if empty:
        b["empty"] = empty
    return b


def group(query, title, blocks):
    b = {"type": "group", "query": query, "blocks": blocks}
    if title:
        b["title"] = title
    return b


def heading(text):
    return {"type": "heading", "text": text}


def space(h=2):
    return {"type": "space", "height": h}


def address():
    return [
        ("Endereço", street()),
        ("Bairro", "{DBAIRR}"),
        ("CEP", "{CCEP|pad:8|mask:#####-###}"),
        ("Município", city()),
        ("Telefone", phone(*ADDRESS_PHONES[0])),
        ("Fax", phone(*ADDRESS_PHONES[1])),
        ("E-mail", "{DEMAIL}"),
    ]


def owner_block(name, table, item_col, group_query, title="Proprietário"):
    """Queries and blocks of the owner of an item owned by others."""
    by_kind = table in ("TB_POSTOTANQUPROPR", "TB_POSTOBOMBAPROPR")
    query = with_city(name, table, "NMUNCPDISTRFORNC", "DMUNCPDISTRFORNC",
                      f" AND X.{item_col} = ?" + (" AND X.ITANQU = ?" if by_kind else ""),
                      bind=KEY + [f"{group_query}.{item_col}"] +
                      ([f"{group_query}.ITANQU"] if by_kind else []))
    block = group(name, title, [fields([("Razão Social", "{DRAZAOSOCIL}"),
                                        ("Contato", "{DCONTT}")] + address(), None, 40)])
    return query, block


def frame(title, queries, main, body, formulas=None, footer=None, header_title=None):
    empresa = q("empresa",
                "SELECT E.*, M.DMUNCP AS MUNICIPIO, M.DRESMDMUNCP AS UF, "
                "CASE WHEN E.CCGC IS NOT NULL AND E.CCPF IS NOT NULL THEN ' / ' END "
                "AS ENTREDOCS FROM EMPRS E "
                "LEFT JOIN MUNCP M ON M.NMUNCP = E.NMUNCP "
                "WHERE E.NMUNCP = ? AND E.NSEQNC = ?")
    t = {
        "title": title,
        "parameters": KEY,
        "formulas": formulas or {"pagina": "", "tiporel": "", "alevnt": ""},
        "queries": [empresa] + queries,
    }
    if main:
        t["main"] = main
    t["maps"] = MAPS
    t["lookups"] = LOOKUPS
    t["header"] = [
        {"type": "text", "text": header_title or
         "VEQ - Memorial de Caracterização do Empreendimento - {@tiporel}",
         "bold": True, "align": "center"},
        fields([("VEQ", "{$NMUNCP|pad:3}{$NSEQNC|pad:4}"),
                ("Razão Social", "{empresa.DRAZAOSOCIL}"),
                ("CNPJ/CPF", CNPJ_CPF)], "empresa", 28),
        heading("{#title}"),
    ]
    t["body"] = body
    t["footer"] = footer or [
        {"type": "text", "text": "Data do Levantamento: {@alevnt}"},
        {"type": "text", "text": "{@pagina}", "align": "right"},
    ]
    return t


TEMPLATES = {}


def section(var, title, queries, main, body, landscape=False):
    TEMPLATES[var] = frame(title, queries, main, body)
    if landscape:
        TEMPLATES[var] = dict(list(TEMPLATES[var].items())[:1] +
                              [("page", {"orientation": "landscape"})] +
                              list(TEMPLATES[var].items())[1:])


CONTACT_PHONES = [("NDDDROTNR", "NTELFNROTNR"), ("NDDDROTNR", "NFAX"),
                  ("NDDDROTNR", "NCELLRROTNR"), ("NDDDEMERG", "NTELFNEMERG"),
                  ("NDDDEMERG", "NFAXEMERG"), ("NDDDEMERG", "NCELLREMERG"),
                  ("NDDDACINM", "NTELFNACINM")]

# 1: identification of the establishment, its responsible person and contacts.
section("rpt01_ident", "Identificação do Empreendimento",
        [with_city("respn", "TB_POSTORESPN", "NMUNCPRESPN", "DMUNCPRESPN"),
         rows("contt", "TB_POSTOCONTT", phones=CONTACT_PHONES)], "empresa", [
            fields([
                ("Nome Fantasia", "{empresa.DFANTS}"),
                ("Razão Social", "{empresa.DRAZAOSOCIL}"),
                ("Endereço", street("empresa.")),
                ("Bairro", "{empresa.DBAIRR}"),
                ("CEP", "{empresa.CCEP|pad:8|mask:#####-###}"),
                ("Município", city("empresa.")),
                ("Telefone", phone("NDDD", "NTELFN", "empresa.")),
                # The register keeps the fax in the old telex column.
                ("Fax", phone("NDDD", "NTELEX", "empresa.")),
                ("E-mail", "{empresa.DEMAIL}"),
                ("CNPJ", CNPJ),
                ("CPF", CPF),
                ("Inscrição Estadual", "{empresa.NINSCRESTDL}"),
                ("Inscrição Municipal", "{empresa.NINSCRMUNCP}"),
                ("Atividade", "{empresa.DATIVD}"),
                ("Código da Atividade", "{empresa.CIBGE}"),
                ("Microempresa", "{empresa.SMICROEMPRS|map:sn}"),
                ("Data de Início das Atividades no Local", "{empresa.ACADST|date}"),
                ("Latitude", "{empresa.QLATTD|dms}"),
                ("Longitude", "{empresa.QLONGT|dms}"),
                ("Altitude", "{empresa.QALTTD|suffix: m}"),
                ("Situação", "{empresa.CSITU|map:csitu}"),
            ], "empresa", 40),
            space(),
            group("respn", "Responsável pelo Empreendimento", [fields([
                ("Nome", "{DRESPN}"),
                ("RG", "{NRG}{DRGORGAO|trim|prefix: }{IUF|prefix: - }"),
                ("CPF/CNPJ", "{CCPF|cpfcnpj}"),
            ] + address(), None, 40)]),
            space(),
            group("contt", "Contatos", [fields([
                ("Contato para assuntos de rotina", "{DNOMEROTNR}"),
                ("Cargo", "{DCARGOROTNR}"),
                ("Telefone", phone("NDDDROTNR", "NTELFNROTNR")),
                ("Fax", phone("NDDDROTNR", "NFAX")),
                ("Celular", phone("NDDDROTNR", "NCELLRROTNR")),
                ("E-mail", "{DEMAILROTNR}"),
                ("Contato para emergências", "{DNOMEEMERG}"),
                ("Cargo", "{DCARGOEMERG}"),
                ("Telefone", phone("NDDDEMERG", "NTELFNEMERG")),
                ("Fax", phone("NDDDEMERG", "NFAXEMERG")),
                ("Celular", phone("NDDDEMERG", "NCELLREMERG")),
                ("Pager", "{NPAGEREMERG|phone}"),
                ("E-mail", "{DEMAILEMERG}"),
                ("Telefone para acionamento", phone("NDDDACINM", "NTELFNACINM")),
            ], None, 40)]),
        ])
# The establishment's own telephones, in the section's copy of the header's query.
for query in TEMPLATES["rpt01_ident"]["queries"]:
    if query["name"] == "empresa":
        query["sql"] = query["sql"].replace(
            " FROM EMPRS E", area_codes(("NDDD", "NTELFN"), ("NDDD", "NTELEX")) + " FROM EMPRS E")

# 2: distributors and suppliers.
section("rpt03_distrfornc", "Distribuidoras e Fornecedores",
        [with_city("distr", "TB_POSTODISTRFORNC", "NMUNCPDISTRFORNC", "DMUNCPDISTRFORNC",
                   order="X.IDISTRFORNC, X.NIDENT")], "distr", [
            group("distr", "{IDISTRFORNC|map:distr} nº {NIDENT}", [fields(
                [("Razão Social", "{DRAZAOSOCIL}"), ("Contato", "{DCONTT}")] + address())]),
        ])

# 3: general characteristics, services and the neighbourhood.
section("rpt02_carct", "Características Gerais do Empreendimento",
        [rows("vurez", "TB_VUREZ"),
         rows("servicos", "TB_POSTOCOMRCSERVC", order="NCOMRCSERVC"),
         rows("vizinhanca", "TB_POSTOUSOOCUPCSOLO", order="NUSOOCUPCSOLO")], "vurez", [
            fields([
                ("Tipo de Estabelecimento", "{vurez.IESTBL|map:estbl}"),
                ("Bandeira", "{vurez.DBANDR}"),
                ("Registro ANP", "{vurez.NANP}"),
                ("Registro ANP anterior", "{vurez.NANPANTRR}"),
                ("Classificação (NBR 13.786)", "{vurez.ICLASSABNT|map:classe}"),
                ("Área do terreno", "{vurez.QAREATERRN|num:2|suffix: m²}"),
                ("Área construída", "{vurez.QAREACONST|num:2|suffix: m²}"),
                ("Área de atividade ao ar livre", "{vurez.QAREAARLIVRE|num:2|suffix: m²}"),
                ("Funcionários administrativos", "{vurez.QFUNCNADMNS}"),
                ("Funcionários operacionais", "{vurez.QFUNCNOPERC}"),
                ("Horário de funcionamento",
                 "{vurez.HINICIFUNCM|time}{vurez.HTERMNFUNCM|time|prefix: às }"),
                ("Horas por dia", "{vurez.NHORASJORNDDIA|suffix: h}"),
                ("Dias por mês", "{vurez.NDIASJORNDMES}"),
                ("Dias por ano", "{vurez.NDIASJORNDANO}"),
                ("Localização da atividade", "{vurez.ILOCLZATIVD|map:zona}"),
                ("Data de Início das Atividades no Local", "{vurez.AINICIATIVD|date}"),
                ("Data do Levantamento", "{vurez.ALEVNT|date}"),
            ], "vurez", 55),
            space(),
            heading("Comércio e Serviços Agregados ao Empreendimento"),
            table("servicos", [("Serviço", "{NCOMRCSERVC|map:servico}", 2),
                               ("Especificação", "{DCOMRCSERVC}", 2)],
                  "Nenhum serviço informado."),
            space(),
            heading("Características da Região Vizinha ao Empreendimento"),
            table("vizinhanca", [("Nº", "{NUSOOCUPCSOLO}", 1),
                                 ("Ocupação", "{NUSOOCUPCSOLO|map:vizinhanca}", 12)],
                  "Nenhuma ocupação informada."),
        ])
USO = [
    "EDIFÍCIO MULTIFAMILIAR COM ATÉ QUATRO ANDARES, SEM GARAGEM SUBTERRÂNEA (NBR 13786)",
    "EDIFÍCIO MULTIFAMILIAR COM MAIS DE QUATRO ANDARES, COM GARAGEM SUBTERRÂNEA (NBR 13786)",
    "EDIFÍCIOS DE ESCRITÓRIO COMERCIAIS COM MAIS DE QUATRO ANDARES (NBR 13786)",
    "FAVELA EM COTA IGUAL OU INFERIOR (NBR 13786)", "ESCOLA", "CRECHE", "HOSPITAL (NBR 13786)",
    "TEMPLO RELIGIOSO (NBR 13786)", "CASA DE ESPETÁCULOS (NBR 13786)",
    "EDIFÍCIOS TOMBADOS PELO PATRIMÔNIO HISTÓRICO",
    "ATIVIDADE INDUSTRIAL DE RISCO (NB-16) (NBR 13786)", "GARAGEM SUBTERRÂNEA (NBR 13786)",
    "TÚNEL (NBR 13786)", "FERROVIA/METRÔ DE SUPERFÍCIE", "METRÔ (NBR 13786)", "RODOVIA",
    "GALERIA DE DRENAGEM DE ÁGUAS PLUVIAIS (NBR 13786)",
    "REDE DE ÁGUA PARA ABASTECIMENTO (NBR 13786)", "REDE DE ESGOTO (NBR 13786)",
    "FOSSA (NBR 13786)", "REDE DE GÁS (NBR 13786)", "REDE ELÉTRICA (NBR 13786)", "AEROPORTO",
    "ÁREA MILITAR", "CEMITÉRIO", "PARQUE, ÁREA VERDE", "PARQUE INFANTIL", "ÁREA DE DESPORTO",
    "ÁREA AGRÍCOLA", "ÁREA PECUÁRIA", "HORTAS", "MINERAÇÃO", "MATA NATURAL",
    "ÁREA DE PROTEÇÃO AMBIENTAL", "ÁREA DE PROTEÇÃO DE MANANCIAIS",
    "CORPOS D'ÁGUA DESTINADOS AO ABASTECIMENTO PÚBLICO (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À PROTEÇÃO DAS COMUNIDADES AQUÁTICAS (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À RECREAÇÃO DE CONTATO PRIMÁRIO (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À IRRIGAÇÃO (NBR 13786)",
    "CORPOS D'ÁGUA DESTINADOS À CRIAÇÃO DE ESPÉCIES PARA A ALIMENTAÇÃO HUMANA (NBR 13786)",
    "UTILIZAÇÃO DE ÁGUA SUBTERRÂNEA PARA ABASTECIMENTO PÚBLICO (NBR 13786)",
    "UTILIZAÇÃO DE ÁGUA SUBTERRÂNEA PARA ABASTECIMENTO DOMÉSTICO (NBR 13786)",
    "UTILIZAÇÃO DE ÁGUA SUBTERRÂNEA PARA USO INDUSTRIAL", "ÁREA INUNDÁVEL, VÁRZEA",
    "LAGOA, REPRESA, OCEANO, OUTROS CORPOS D'ÁGUA", "GASODUTO", "OLEODUTO",
]
TEMPLATES["rpt02_carct"]["maps"] = dict(MAPS, vizinhanca={str(i + 1): t for i, t in
                                                         enumerate(USO)})


def tanks(var, title, kind, others):
    aereo = kind == "A"
    item = "Reservatório" if aereo else "Tanque"
    cond = f" AND ITANQU = '{kind}' AND IPROPR {'=' if others else '<>'} 'O'"
    queries = [rows("tanques", "TB_POSTOTANQU", cond, "NTANQU"),
               q("compart", f"SELECT * FROM TB_POSTOTANQUCOMPR {WHERE} AND ITANQU = ? "
                 "AND NTANQU = ? ORDER BY NCOMPR", KEY + ["tanques.ITANQU", "tanques.NTANQU"])]
    lines = [("Identificação", "{NIDENT}"), ("Data de instalação", "{AINSTL|date}"),
             ("Material", "{NMATRL|lookup:matrl}")]
    if aereo:
        lines += [("Material (outros)", "{DMATRLOUTRO}"), ("Posição", "{IPOSCA|map:posca}"),
                  ("Base", "{NBASE|lookup:base}")]
    lines += [("Nº de compartimentos", "{QCOMPRT}"), ("Proprietário", "{IPROPR|map:propr}"),
              ("Situação", "{ISITCA|map:sitca}"),
              ("Teste de estanqueidade", "{ITESTEESTNQ|map:teste}"),
              ("Data do teste", "{ATESTEESTNQ|date}")]
    blocks = [fields(lines, None, 40),
              table("compart", [
                  ("Compart.", "{NCOMPR}", 1.5),
                  ("Alimentação" if aereo else "Boca de carregamento", "{NBOCACARRG|lookup:boca}",
                   3),
                  ("Capacidade", "{QCAPCD|num:0|suffix: m³}", 2),
                  ("Produto estocado", "{NCOMBS|lookup:combs}", 3),
                  ("Respiro: altura", "{QRESPRALTRA|suffix: m}", 2),
                  ("Respiro: distância", "{QRESPRDISTCRECPT|suffix: m}", 2)],
                  "Nenhum compartimento informado.")]
    if others:
        oq, ob = owner_block("proprietario", "TB_POSTOTANQUPROPR", "NTANQU", "tanques",
                             f"Proprietário do {item.lower()}")
        queries.append(oq)
        blocks.append(ob)
    section(var, title, queries, "tanques", [group("tanques", item + " nº {NTANQU}", blocks)])


tanks("rpt04_tanqusubtr", "Tanques Subterrâneos", "S", False)
tanks("rpt06_tanqusubtrpropr", "Tanques Subterrâneos de Terceiros", "S", True)
tanks("rpt05_tanquaereo", "Reservatórios Aéreos", "A", False)
tanks("rpt07_tanquaereopropr", "Reservatórios Aéreos de Terceiros", "A", True)


def pumps(var, title, kind, others):
    aereo = kind == "A"
    item = "Unidade de abastecimento" if aereo else "Bomba"
    cond = f" AND ITANQU = '{kind}' AND IPROPR {'=' if others else '<>'} 'O'"
    queries = [rows("bombas", "TB_POSTOBOMBA", cond, "NBOMBA"),
               q("ligacoes", f"SELECT * FROM TB_POSTOBOMBATANQU {WHERE} AND ITANQU = ? "
                 "AND NBOMBA = ? ORDER BY NTANQU, NCOMPR",
                 KEY + ["bombas.ITANQU", "bombas.NBOMBA"])]
    cols = [("Tanque" if not aereo else "Reservatório", "{NTANQU}", 2),
            ("Compartimento", "{NCOMPR}", 2), ("Material da linha", "{NMATRL|lookup:matrl}", 4)]
    if not aereo:
        cols.append(("Tipo de linha", "{ILINHA|map:linha}", 3))
    blocks = [fields([
        ("Identificação", "{NIDENT}"), ("Data de instalação", "{AINSTL|date}"),
        ("Válvula de retenção", "{NVALVLRETNC|lookup:valvula}"),
        ("Filtro", "{NFILTRO|lookup:filtro}"),
        ("Teste de estanqueidade", "{ITESTEESTNQ|map:teste}"),
        ("Data do teste", "{ATESTEESTNQ|date}"),
        ("Proteção contra corrosão", "{SSISTMPROTC|map:simnao}"),
        ("Tipo de proteção", "{IPROTC|map:iprotc}{DPROTC|trim|prefix: - }"),
        ("Proprietário", "{IPROPR|map:propr}")], None, 40),
        table("ligacoes", cols, "Nenhuma ligação a tanque informada.")]
    if others:
        oq, ob = owner_block("proprietario", "TB_POSTOBOMBAPROPR", "NBOMBA", "bombas",
                             "Proprietário da " + item.lower() if aereo else
                             "Proprietário da bomba")
        queries.append(oq)
        blocks.append(ob)
    section(var, title, queries, "bombas", [group("bombas", item + " nº {NBOMBA}", blocks)])


pumps("rpt08_bombasubtr", "Bombas do Sistema Subterrâneo", "S", False)
pumps("rpt10_bombasubtrpropr", "Bombas do Sistema Subterrâneo de Terceiros", "S", True)
pumps("rpt09_bombaaereo", "Unidades de Abastecimento do Sistema Aéreo", "A", False)
pumps("rpt11_bombaaereopropr", "Unidades de Abastecimento do Sistema Aéreo de Terceiros", "A",
      True)


def stock(var, title, kind):
    livro = ("LMP - Livro de Movimentação de Produtos" if kind == "A"
             else "LMC - Livro de Movimentação de Combustíveis")
    section(var, title, [rows("estoque", "TB_POSTOCONTRESTQU", f" AND ITANQU = '{kind}'")],
            "estoque", [fields([
                ("Régua", "{estoque.ICONTRESTQUREGUA|map:marca}"),
                ("Hidráulico", "{estoque.ICONTRESTQUHIDRL|map:marca}"),
                ("Eletrônico", "{estoque.ICONTRESTQUELETR|map:marca}"),
                ("Pneumático", "{estoque.ICONTRESTQUPNEMT|map:marca}"),
                ("Magnético", "{estoque.ICONTRESTQUMAGNT|map:marca}"),
                ("Outros", "{estoque.ICONTRESTQUOUTRO|map:marca}"),
                ("Descrição", "{estoque.DCONTRESTQU}"),
                (livro, "{estoque.SLMC|map:simnao}"),
                ("Atualizado", "{estoque.SATULZ|map:simnao}"),
            ], "estoque", 75)])


stock("rpt12_contrestqusubtr", "Controle de Estoque do Sistema Subterrâneo", "S")
stock("rpt13_contrestquaereo", "Controle de Estoque do Sistema Aéreo", "A")


def leaks(var, title, kind):
    queries = [q("vazamentos",
                 "SELECT AVAZMN, ILOCAL, DLOCAL, NCOMBS, DACAO, DACAOSITCA, "
                 "CASE WHEN NTANQU = 0 AND ILOCAL = 'T' THEN 'Não Identificado' "
                 "WHEN NTANQU = 0 THEN NULL ELSE NTANQU END AS TANQUE, "
                 "CASE WHEN NCOMPR = 0 THEN NULL ELSE NCOMPR END AS COMPART, "
                 "CASE WHEN NBOMBA = 0 AND ILOCAL = 'B' THEN 'Não Identificado' "
                 "WHEN NBOMBA = 0 THEN NULL ELSE NBOMBA END AS BOMBA "
                 f"FROM TB_POSTOVAZMN {WHERE} AND ITANQU = '{kind}' ORDER BY AVAZMN")]
    body = [table("vazamentos", [
        ("Data", "{AVAZMN|date}", 2),
        ("Local", "{ILOCAL|map:local%s}{DLOCAL|trim|prefix: - }" % kind, 3),
        ("Reservatório" if kind == "A" else "Tanque", "{TANQUE}", 2),
        ("Compart.", "{COMPART}", 1.5),
        ("Unid. abast." if kind == "A" else "Bomba", "{BOMBA}", 2),
        ("Produto", "{NCOMBS|lookup:combs}", 3),
        ("Ação decorrente", "{DACAO}", 3),
        ("Situação da ação", "{DACAOSITCA}", 2)])]
    if kind == "S":
        queries.append(rows("prevencao", "TB_POSTOPREVNVAZMN", order="NPREVNVAZMN"))
        body += [space(),
                 table("prevencao", [("Nº", "{NPREVNVAZMN}", 1),
                                     ("Medida de prevenção de vazamentos", "{DPREVNVAZMN}", 10)])]
    section(var, title, queries, "vazamentos", body, landscape=True)


leaks("rpt14_histrvazmnsubtr", "Histórico de Vazamentos do Sistema Subterrâneo", "S")
leaks("rpt15_histrvazmnaereo", "Histórico de Vazamentos do Sistema Aéreo", "A")


def protection(var, title, kind, only_recorded):
    cond = f" AND ITANQU = '{kind}'" + (" AND SSISTMPROTC IS NOT NULL" if only_recorded else "")
    item = "Reservatório" if kind == "A" else "Tanque"
    section(var, title, [rows("protecao", "TB_POSTOTANQU", cond, "NTANQU")], "protecao", [
        table("protecao", [
            (item, "{NTANQU}", 1.7), ("Identificação", "{NIDENT}", 2),
            ("Possui proteção", "{SSISTMPROTC|map:sn}", 1),
            ("Tipo de proteção", "{IPROTC|map:iprotc}", 2), ("Descrição", "{DPROTC}", 2),
            ("Frequência de manutenção", "{IFREQNMANTN|map:freq}", 2),
            ("Última manutenção", "{AMANTNULTMA|date}", 2)])], landscape=True)


protection("rpt16_protccatdc", "Proteção Catódica dos Tanques Subterrâneos", "S", True)
protection("rpt17_protccorrs", "Proteção contra Corrosão dos Reservatórios Aéreos", "A", False)


def monitoring(var, title, kind):
    # NEQUPM is 0 when the item names no tank or pump: nothing to print then.
    section(var, title, [q("monitoramento",
                           "SELECT NMONTR, IEQUPM, NULLIF(NEQUPM, 0) AS NEQUPM, DMONTR "
                           f"FROM TB_POSTOMONTRAMBNT {WHERE} AND ITANQU = '{kind}' "
                           "ORDER BY NMONTR, IEQUPM, NEQUPM")], "monitoramento", [
        table("monitoramento", [
            ("Tipo de monitoramento", "{NMONTR|lookup:montr}", 4),
            ("Equipamento", "{IEQUPM|map:equpm}", 2), ("Nº do equipamento", "{NEQUPM}", 2),
            ("Descrição", "{DMONTR}", 3)])])


monitoring("rpt30_monitambntsubtr", "Monitoramento Ambiental do Sistema Subterrâneo", "S")
monitoring("rpt31_monitambntaereo", "Monitoramento Ambiental do Sistema Aéreo", "A")

section("rpt18_baciacontn", "Bacias de Contenção",
        [rows("bacias", "TB_POSTOBACIA", order="NBACIA"),
         q("reservatorios", f"SELECT * FROM TB_POSTOBACIARESRV {WHERE} AND NBACIA = ? "
           "ORDER BY ITANQU, NTANQU", KEY + ["bacias.NBACIA"])], "bacias", [
            group("bacias", "Bacia nº {NBACIA}", [
                fields([("Capacidade de contenção", "{QCONTN|num:2|suffix: m³}"),
                        ("Tipo de revestimento", "{IREVST}"),
                        ("Drenagem", "{SDRENG|map:simnao}"),
                        ("Destino da drenagem", "{DDESTN}")], None, 55),
                table("reservatorios", [("Sistema", "{ITANQU|map:sistema}", 1),
                                        ("Tanque / Reservatório", "{NTANQU}", 1)],
                      "Nenhum reservatório informado.")])])


def gas(var, title, table_name, col, item, others, extra_lines, links):
    cond = f" AND IPROPR {'=' if others else '<>'} 'O'"
    queries = [rows("itens", table_name, cond, col)]
    lines = list(extra_lines) + [
        ("Data de instalação", "{AINSTL|date}"),
        ("Última manutenção", "{AMANTNULTMA|date}"),
        ("Proprietário", "{IPROPR|map:propr}"), ("Situação", "{ISITCA|map:sitca}")]
    blocks = [fields(lines, None, 40)]
    if links:
        queries.append(q("baterias", f"SELECT * FROM {links} {WHERE} AND {col} = ? "
                         "ORDER BY NBATRI", KEY + [f"itens.{col}"]))
        blocks.append(table("baterias", [("Bateria", "{NBATRI}", 1),
                                         ("Material da linha", "{NMATRL|lookup:matrl}", 3)],
                            "Nenhuma bateria ligada."))
    if others:
        oq, ob = owner_block("proprietario", table_name + "PROPR", col, "itens")
        queries.append(oq)
        blocks.append(ob)
    section(var, title, queries, "itens", [group("itens", item + " nº {%s}" % col, blocks)])


for var, title, others in [("rpt19_batriarmaz", "Baterias de Armazenamento de GNV", False),
                           ("rpt20_batriarmazpropr",
                            "Baterias de Armazenamento de GNV de Terceiros", True)]:
    gas(var, title, "TB_POSTOGASBATRI", "NBATRI", "Bateria", others,
        [("Nº de cilindros", "{QCILND}")], None)
for var, title, others in [("rpt21_compr", "Compressores de GNV", False),
                           ("rpt22_comprpropr", "Compressores de GNV de Terceiros", True)]:
    gas(var, title, "TB_POSTOGASCOMPR", "NCOMPR", "Compressor", others,
        [("Identificação", "{NIDENT}")], "TB_POSTOGASCOMPRBATRI")
for var, title, others in [("rpt23_uniddabatc", "Unidades de Abastecimento de GNV", False),
                           ("rpt24_uniddabatcpropr",
                            "Unidades de Abastecimento de GNV de Terceiros", True)]:
    gas(var, title, "TB_POSTOGASBOMBA", "NBOMBA", "Unidade de abastecimento", others,
        [("Identificação", "{NIDENT}"), ("Nº de bicos", "{NBICO}")], "TB_POSTOGASBOMBABATRI")

section("rpt25_movmnmensalmedia", "Movimentação Mensal Média de Combustíveis",
        [rows("movimento", "TB_POSTOMOVMN", order="NCOMBS, NSEQNCCOMBS")], "movimento", [
            table("movimento", [
                ("Produto", "{NCOMBS|lookup:combs}{DCOMBS|trim|prefix: - }", 5),
                ("Quantidade mensal média",
                 "{QCOMBS|num:2}{CUNIDDMEDDA|lookup:unidade|prefix: }", 3)])])

# The areas and their questions as the service-area form names them; the unloading area has
# no box for an area without paving.
UNPAVED = [("S/Pavimento", "{SSEMPAVMN|map:simnao}")]
PISO = [("Concreto", "{SCONCR|map:simnao}"), ("Asfalto", "{SASFLT|map:simnao}"),
        ("Blocrete", "{SBLOCR|map:simnao}"), ("Paralelepípedo", "{SPARLL|map:simnao}"),
        ("Outros", "{SOUTRO|map:simnao}")]
AREAS = [
    ("abastecimento", "TB_POSTOAREAABAST", "Área Operacional", UNPAVED + PISO + [
        ("Área de Operação c/ Canaletas de Drenagem", "{SDRENG|map:simnao}"),
        ("Interligadas ao S.A.O.", "{SDRENGSAO|map:simnao}"),
        ("Demais Áreas c/ Canaletas de Drenagem", "{SDRENGDEMAS|map:simnao}"),
        ("Interligadas ao S.A.O.", "{SDRENGDEMASSAO|map:simnao}")]),
    ("descarga", "TB_POSTOAREADESCARGA", "Área de Descarga", PISO + [
        ("Área de Descarga c/ Canaletas de Drenagem", "{SDRENG|map:simnao}"),
        ("Interligadas ao S.A.O.", "{SDRENGSAO|map:simnao}")]),
    ("lavagem", "TB_POSTOAREALAVAGEM", "Lavagem de Veículos", UNPAVED + PISO + [
        ("Coleta de Águas Servidas", "{SCOLTAAGUASERVD|map:simnao}"),
        ("Caixa de Retenção de Sólidos", "{SCAIXARETNCSOLDO|map:simnao}"),
        ("Interligadas ao S.A.O.", "{SSAO|map:simnao}"),
        ("S.A.O. Próprio", "{SSAOPROPR|map:simnao}"),
        ("S.A.O. da Pista", "{SSAOPISTA|map:simnao}")]),
    ("trocaoleo", "TB_POSTOAREATROCAOLEO", "Troca de Óleo", UNPAVED + PISO),
]
section("rpt26_areasserv", "Áreas de Serviço",
        [q("areas", "SELECT NMUNCP FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ? AND (" +
           " OR ".join(f"EXISTS (SELECT 1 FROM {t} WHERE {t}.NMUNCP = EMPRS.NMUNCP AND "
                       f"{t}.NSEQNC = EMPRS.NSEQNC)" for _, t, _, _ in AREAS) + ")")] +
        [rows(n, t) for n, t, _, _ in AREAS], "areas",
        [group(n, title, [fields(lines, None, 60), space()]) for n, _, title, lines in AREAS])

section("rpt27_inforutilzagua", "Utilização de Água",
        [rows("agua", "TB_POSTOBALNCHIDRC", order="IFONTEABAST, NFONTEABASTIDENT")], "agua", [
            table("agua", [("Fonte de abastecimento", "{IFONTEABAST|map:fonte}", 2),
                           ("Nº", "{NFONTEABASTIDENT}", 1), ("Descrição", "{DFONTEABAST}", 3),
                           ("Consumo sanitário", "{QCONSMSANTR|num:2|suffix: m³/mês}", 2),
                           ("Consumo comercial", "{QCONSMCOMRC|num:2|suffix: m³/mês}", 2)])])

section("rpt28_eflntliqds", "Efluentes Líquidos",
        [rows("efluentes", "TB_POSTOEFLNTLIQDO", order="IEFLNTLIQDO")], "efluentes", [
            table("efluentes", [("Tipo", "{IEFLNTLIQDO|map:eflnt}", 2),
                                ("Quantidade", "{QEFLNTLIQDO|num:2|suffix: m³/mês}", 2.5),
                                ("Sistema de tratamento", "{NTRATM|lookup:tratm}", 4),
                                ("Disposição final", "{NDISPSFINAL|lookup:disps}", 4)])])

section("rpt29_residuos", "Resíduos Sólidos",
        [rows("residuos", "TB_POSTORESDU", order="IRESDU")], "residuos", [
            table("residuos", [("Tipo", "{IRESDU|map:resdu}{DRESDU|trim|prefix: - }", 3),
                               ("Quantidade",
                                "{QRESDU|num:2}{CUNIDDMEDDA|lookup:unidade|prefix: }", 3),
                               ("Armazenamento", "{CDESTNRESDU|lookup:destino}", 3),
                               ("Disposição final", "{CDESTNRESDU1|lookup:destino}", 3)])])

section("rpt32_emissatmosféricas", "Emissões Atmosféricas",
        [rows("emissoes", "TB_POSTOPREVNEMISSAR", order="IFONTE")], "emissoes", [
            table("emissoes", [("Fonte de emissão", "{IFONTE|map:emissar}", 2),
                               ("Descrição", "{DFONTEOUTRO}", 3),
                               ("Dispositivo de controle", "{DDISPSCONTR}", 3)])])

section("rpt35_ruidos", "Fontes de Ruído",
        [rows("ruidos", "TB_POSTORUIDO", order="IFONTE")], "ruidos", [
            table("ruidos", [("Equipamento", "{IFONTE|map:ruido}{DFONTEOUTRO|trim|prefix: - }", 3),
                             ("Quantidade", "{QFONTE}", 1.6),
                             ("Início", "{HINICIFUNCM|time}", 1.1),
                             ("Término", "{HTERMNFUNCM|time}", 1.2),
                             ("Medidas de controle", "{DMEDDACONTR|map:medida}", 5)])])

section("rpt33_prevnacidn", "Prevenção de Acidentes",
        [rows("prevencao", "TB_POSTOPREVNACIDN",
              phones=[("NDDD", "NTELFN"), ("NDDD", "NCELLR"), ("NDDDACINM", "NTELFNACINM")])],
        "prevencao", [
            fields([
                ("Aprovação pelo Corpo de Bombeiros", "{prevencao.AAPRVC|date}"),
                ("Nº do Auto de Vistoria", "{prevencao.NAUTOVISTR}"),
                ("Validade do Auto de Vistoria", "{prevencao.AAUTOVISTR|date}"),
                ("Equipe de atendimento a emergências", "{prevencao.SEQUPEEMERG|map:simnao}"),
                ("Equipe própria", "{prevencao.SEQUPEEMERGPROPR|map:simnao}"),
                ("Equipe terceirizada", "{prevencao.SEQUPEEMERGTERCR|map:simnao}"),
                ("Equipe da companhia distribuidora",
                 "{prevencao.SEQUPEEMERGDISTR|map:simnao}"),
                ("Empresa terceirizada", "{prevencao.DRAZAOSOCIL}"),
                ("Contato", "{prevencao.DCONTT}"),
                ("Cargo", "{prevencao.DCARGO}"),
                ("Telefone", phone("NDDD", "NTELFN", "prevencao.")),
                ("Celular", phone("NDDD", "NCELLR", "prevencao.")),
                ("Pager", "{prevencao.NPAGER|phone}"),
                ("Telefone para acionamento",
                 phone("NDDDACINM", "NTELFNACINM", "prevencao.")),
            ], "prevencao", 65)])

section("rpt34_entrega", "Declaração de Entrega",
        [rows("entrega", "TB_POSTOENTRG")], "entrega", [
            fields([("Nome", "{entrega.DNOME}"), ("Cargo", "{entrega.DCARGO}"),
                    ("RG", "{entrega.NRG}"), ("Anexos", "{entrega.IANEXO|map:simnao}"),
                    ("Quantidade de anexos", "{entrega.NQUANT}")], "entrega", 45),
            space(6),
            {"type": "text", "text": "Declaro, sob as penas da lei, que as informações "
             "prestadas neste memorial são verdadeiras."},
            space(12),
            {"type": "text", "text": "______________________________________", "align": "center"},
            {"type": "text", "text": "{entrega.DNOME}{entrega.DCARGO|prefix: - }", "align": "center"},
        ])

# The receipt of a statement sent by e-mail.
receipt = frame("Protocolo de Envio do VEQ", [], "empresa", [
    fields([
        ("VEQ", "{$NMUNCP|pad:3}{$NSEQNC|pad:4}"),
        ("Tipo", "{@tiporel}"),
        ("Razão Social", "{empresa.DRAZAOSOCIL}"),
        ("Nome Fantasia", "{empresa.DFANTS}"),
        ("CNPJ", CNPJ),
        ("CPF", CPF),
        ("Endereço", street("empresa.")),
        ("Município", city("empresa.")),
        ("Data e hora do envio", "{@datahora}"),
    ], "empresa", 40),
    space(8),
    {"type": "text", "text": "O VEQ acima identificado foi enviado por e-mail à agência "
     "ambiental em {@datahora}. Guarde este protocolo como comprovante do envio."},
], formulas={"datahora": "", "tiporel": ""},
    footer=[{"type": "text", "text": "Emitido em {@datahora}", "align": "right"}],
    header_title="VEQ - Protocolo de Envio")
TEMPLATES["rpt36_protocolo"] = receipt


def main():
    # Another folder may be named, to compare what would be written with what is shipped.
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(out, exist_ok=True)
    for name, t in TEMPLATES.items():
        with open(os.path.join(out, name + ".rpt"), "w", encoding="utf-8") as f:
            json.dump(t, f, ensure_ascii=False, indent=1)
            f.write("\n")
    print(f"{len(TEMPLATES)} templates written to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
