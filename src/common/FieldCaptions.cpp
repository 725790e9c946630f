#include "common/FieldCaptions.h"

#include <QHash>

#include <cstddef>

namespace veq::common {

namespace {

// "TABLE.COLUMN" for a caption of one table, "COLUMN" for the same caption in every table. The
// captions are the screens' own, with the frame they stand in where the label alone says
// little (the label "Nº" in the frame "Tanque" is "Nº do Tanque").
const char* const kCaptions[][2] = {
    {"AINSTL", "Data de Instalação"},
    {"ATESTEESTNQ", "Data do Último Laudo de Integridade"},
    {"AMANTNULTMA", "Data da Última Manutenção"},
    {"HINICIFUNCM", "Hora de Início de Funcionamento"},
    {"HTERMNFUNCM", "Hora de Término de Funcionamento"},
    {"AVAZMN", "Data do Vazamento"},
    {"ILOCAL", "Local"},
    {"NTANQU", "Nº do Tanque"},
    {"NCOMPR", "Nº do Compartimento"},
    {"NBOMBA", "Nº da Bomba"},
    {"NBATRI", "Nº da Bateria"},
    {"NBACIA", "Identificação da Bacia de Contenção"},
    {"EMPRS.ACADST", "Data de Início das Atividades no Local"},
    {"TB_VUREZ.ALEVNT", "Data do Levantamento"},
    {"TB_POSTOCOMRCSERVC.NCOMRCSERVC", "Comércios e Serviços"},
    {"TB_POSTOUSOOCUPCSOLO.NUSOOCUPCSOLO", "Uso e Ocupação do Solo"},
    {"TB_POSTOBACIARESRV.NTANQU", "Nº Reservatório/Identificação"},
    {"TB_POSTOMOVMN.NCOMBS", "Produto"},
    {"TB_POSTOBALNCHIDRC.IFONTEABAST", "Fonte de Abastecimento"},
    {"TB_POSTOBALNCHIDRC.NFONTEABASTIDENT", "Identificação da Fonte de Abastecimento"},
    // The totals the saves write, which a total beyond its column refuses.
    {"TB_POSTOMOVMN.QCOMBS", "Quantidade"},
    {"TB_POSTOBALNCHIDRC.QCONSMSANTR", "Consumo Sanitário"},
    {"TB_POSTOBALNCHIDRC.QCONSMCOMRC", "Consumo Comercial"},
    {"TB_POSTOPREVNACIDN.AAPRVC", "Data da Aprovação pelo Corpo de Bombeiros"},
    {"TB_POSTOPREVNACIDN.AAUTOVISTR", "Validade do Auto de Vistoria"},
    {"TB_POSTOEFLNTLIQDO.IEFLNTLIQDO", "Tipo de Efluente Líquido"},
    {"TB_POSTOGASBOMBA.NBOMBA", "Nº da Unidade de Abastecimento"},
    {"TB_POSTOGASBOMBABATRI.NBOMBA", "Nº da Unidade de Abastecimento"},
    {"TB_POSTOGASBOMBAPROPR.NBOMBA", "Nº da Unidade de Abastecimento"},
    {"TB_POSTOGASCOMPR.NCOMPR", "Nº do Compressor"},
    {"TB_POSTOGASCOMPRBATRI.NCOMPR", "Nº do Compressor"},
    {"TB_POSTOGASCOMPRPROPR.NCOMPR", "Nº do Compressor"},
    {"TB_POSTOGASVAZMN.NCOMPR", "Nº do Compressor"},
    {"TB_POSTOGASVAZMN.NBOMBA", "Nº da Unidade de Abastecimento"},
    {"TB_POSTOMONTRAMBNT.NMONTR", "Tipo de Monitoramento"},
    {"TB_POSTOMONTRAMBNT.NEQUPM", "Tanque ou Bomba Monitorado"},
    {"TB_POSTOPREVNEMISSAR.IFONTE", "Fonte de Emissão"},
    {"TB_POSTOPREVNVAZMN.NPREVNVAZMN", "Prevenção de Vazamento"},
    {"TB_POSTORESDU.IRESDU", "Tipo de Resíduo"},
    {"TB_POSTORUIDO.IFONTE", "Equipamento"},
    // The texts the operator types, which the submission file may not be able to carry.
    {"DRAZAOSOCIL", "Razão Social"},
    {"DCONTT", "Nome para contato"},
    {"DLOGRD", "Endereço P/ Correspondência"},
    {"DLOGRDCOMPM", "Complemento"},
    {"DBAIRR", "Bairro"},
    {"DEMAIL", "Correio Eletrônico"},
    {"DMUNCPDISTRFORNC", "Município"},
    {"EMPRS.DLOGRD", "Endereço"},
    {"EMPRS.DFANTS", "Nome Fantasia"},
    {"TB_VUREZ.DBANDR", "Bandeira"},
    {"TB_VUREZ.NANP", "REG. ANP Atual"},
    {"TB_VUREZ.NANPANTRR", "REG. ANP Anterior"},
    {"TB_POSTORESPN.DRESPN", "Titular da Razão Social"},
    {"TB_POSTORESPN.DRGORGAO", "Órgão Expedidor"},
    {"TB_POSTORESPN.IUF", "UF"},
    {"TB_POSTORESPN.DLOGRD", "Endereço"},
    {"TB_POSTORESPN.DMUNCPRESPN", "Município"},
    {"TB_POSTOCONTT.DNOMEROTNR", "Em situações rotineiras: Nome"},
    {"TB_POSTOCONTT.DCARGOROTNR", "Cargo (em situações rotineiras)"},
    {"TB_POSTOCONTT.DEMAILROTNR", "Correio Eletrônico (em situações rotineiras)"},
    {"TB_POSTOCONTT.DNOMEEMERG", "Em situações emergenciais: Nome"},
    {"TB_POSTOCONTT.DCARGOEMERG", "Cargo (em situações emergenciais)"},
    {"TB_POSTOCONTT.DEMAILEMERG", "Correio Eletrônico (em situações emergenciais)"},
    {"TB_POSTOCOMRCSERVC.DCOMRCSERVC", "Comércios e Serviços - Outros"},
    {"TB_POSTOTANQU.NIDENT", "Identificação"},
    {"TB_POSTOTANQU.DMATRLOUTRO", "Material - Outros"},
    {"TB_POSTOTANQU.DPROTC", "Descrição da Proteção"},
    {"TB_POSTOBOMBA.NIDENT", "Identificação"},
    {"TB_POSTOCONTRESTQU.DCONTRESTQU", "Sistema de Controle de Estoque - Outros"},
    {"TB_POSTOVAZMN.DLOCAL", "Outros Equipamentos"},
    {"TB_POSTOBACIA.IREVST", "Tipo de Revestimento - Outros"},
    {"TB_POSTOBACIA.DDESTN", "Destino"},
    {"TB_POSTOMOVMN.DCOMBS", "Produto - Outros"},
    {"TB_POSTOBALNCHIDRC.DFONTEABAST", "Identificação"},
    {"TB_POSTOPREVNACIDN.DRAZAOSOCIL", "Empresa"},
    {"TB_POSTOPREVNACIDN.DCONTT", "Contato"},
    {"TB_POSTOPREVNACIDN.DCARGO", "Cargo"},
    {"TB_POSTOGASBOMBA.NIDENT", "Identificação"},
    {"TB_POSTOGASCOMPR.NIDENT", "Identificação"},
    {"TB_POSTOMONTRAMBNT.DMONTR", "Tipo de Monitoramento"},
    {"TB_POSTOPREVNEMISSAR.DFONTEOUTRO", "Descrição da Fonte de Emissão"},
    {"TB_POSTOPREVNEMISSAR.DDISPSCONTR", "Dispositivo de Controle"},
    {"TB_POSTORESDU.DRESDU", "Tipo de Resíduo - Outros"},
    {"TB_POSTORUIDO.DFONTEOUTRO", "Descrição do Equipamento"},
    {"TB_POSTOENTRG.DNOME", "Nome"},
    {"TB_POSTOENTRG.DCARGO", "Cargo"},
    {"SUGESTOES.SUGESTAO", "Sugestão"},
};

// What the aboveground screens call the same columns, where they differ; "TABLE.COLUMN" entries
// of the table above still come first (the basin's reservoir is its own caption).
const char* const kAbovegroundCaptions[][2] = {
    {"NTANQU", "Nº do Reservatório"},
    {"NBOMBA", "Nº da Unidade de Abastecimento"},
};

// Columns the program fills from what it already knows: the statement key and its date, the
// kind of tank of the screen, the order of a product typed under "Outros", the kind of
// monitored equipment (from the list the operator chose in), the number of a distributor.
const char* const kProgramFilled[] = {
    "NMUNCP", "NSEQNC", "AINFRM", "ITANQU", "TB_POSTOMOVMN.NSEQNCCOMBS",
    "TB_POSTOMONTRAMBNT.IEQUPM", "TB_POSTODISTRFORNC.NIDENT",
};

QString qualified(QStringView table, QStringView column) {
    return table.toString().toUpper() + QLatin1Char('.') + column.toString().toUpper();
}

template <std::size_t N> QHash<QString, QString> captionMap(const char* const (&entries)[N][2]) {
    QHash<QString, QString> map;
    for (const auto& entry : entries)
        map.insert(QString::fromLatin1(entry[0]), QString::fromUtf8(entry[1]));
    return map;
}

const QHash<QString, QString>& captions() {
    static const QHash<QString, QString> all = captionMap(kCaptions);
    return all;
}

const QHash<QString, QString>& abovegroundCaptions() {
    static const QHash<QString, QString> all = captionMap(kAbovegroundCaptions);
    return all;
}

// The screens the operator types a table's rows on, by their titles: under the ground (and
// where the kind of tank makes no difference), then above it when it differs. "TABLE.COLUMN"
// for the columns a screen of their own shows (a tank's protection).
const char* const kScreenTitles[][3] = {
    {"EMPRS", "Quadrivel de Empreendimento", nullptr},
    {"TB_VUREZ.IESTBL", "Quadrivel de Empreendimento", nullptr},
    {"TB_VUREZ.DBANDR", "Quadrivel de Empreendimento", nullptr},
    {"TB_VUREZ.NANP", "Quadrivel de Empreendimento", nullptr},
    {"TB_VUREZ.NANPANTRR", "Quadrivel de Empreendimento", nullptr},
    {"TB_VUREZ", "Características Gerais", nullptr},
    {"TB_POSTOCOMRCSERVC", "Características Gerais", nullptr},
    {"TB_POSTORESPN", "Cadastro de Responsável e Pessoas para Contato", nullptr},
    {"TB_POSTOCONTT", "Cadastro de Responsável e Pessoas para Contato", nullptr},
    {"TB_POSTODISTRFORNC", "Distribuidora e Fornecedoras", nullptr},
    {"TB_POSTOUSOOCUPCSOLO", "Características da Região Vizinha ao Empreendimento", nullptr},
    {"TB_POSTOTANQU.SSISTMPROTC", "Proteção Catódica - Subterrâneo", "Proteção Contra a Corrosão"},
    {"TB_POSTOTANQU.IPROTC", "Proteção Catódica - Subterrâneo", "Proteção Contra a Corrosão"},
    {"TB_POSTOTANQU.DPROTC", "Proteção Catódica - Subterrâneo", "Proteção Contra a Corrosão"},
    {"TB_POSTOTANQU.IFREQNMANTN", "Proteção Catódica - Subterrâneo", "Proteção Contra a Corrosão"},
    {"TB_POSTOTANQU.AMANTNULTMA", "Proteção Catódica - Subterrâneo", "Proteção Contra a Corrosão"},
    {"TB_POSTOTANQU", "Sistema de Armazenamento de Combustível - Subterrâneo",
     "Sistema de Armazenamento de Combustíveis - Aéreo"},
    {"TB_POSTOTANQUCOMPR", "Sistema de Armazenamento de Combustível - Subterrâneo",
     "Sistema de Armazenamento de Combustíveis - Aéreo"},
    {"TB_POSTOTANQUPROPR", "Sistema de Armazenamento de Combustível - Subterrâneo",
     "Sistema de Armazenamento de Combustíveis - Aéreo"},
    {"TB_POSTOBOMBA", "Bombas - Subterrâneo", "Unidades de Abastecimento - Aéreo"},
    {"TB_POSTOBOMBATANQU", "Bombas - Subterrâneo", "Unidades de Abastecimento - Aéreo"},
    {"TB_POSTOBOMBAPROPR", "Bombas - Subterrâneo", "Unidades de Abastecimento - Aéreo"},
    {"TB_POSTOCONTRESTQU", "Sistema de Armazenamento de Combustível - Subterrâneo",
     "Sistema de Controle de Estoque para Armazenamento de Combustíveis Aéreo"},
    {"TB_POSTOVAZMN", "Sistema de Armazenamento de Combustível - Subterrâneo",
     "Histórico de Vazamento - Aéreo"},
    {"TB_POSTOMONTRAMBNT", "Monitoramento Ambiental - Subterrâneo",
     "Monitoramento Ambiental - Aéreo"},
    {"TB_POSTOBACIA", "Sistema de Armazenamento de Combustível - Aéreo", nullptr},
    {"TB_POSTOBACIARESRV", "Sistema de Armazenamento de Combustível - Aéreo", nullptr},
    {"TB_POSTOGASBATRI", "Sistema de Armazenamento de Combustível - Gás Natural Veicular", nullptr},
    {"TB_POSTOGASBATRIPROPR", "Sistema de Armazenamento de Combustível - Gás Natural Veicular",
     nullptr},
    {"TB_POSTOGASCOMPR", "Sistema de Armazenamento de Combustível - Gás Natural Veicular", nullptr},
    {"TB_POSTOGASCOMPRBATRI", "Sistema de Armazenamento de Combustível - Gás Natural Veicular",
     nullptr},
    {"TB_POSTOGASCOMPRPROPR", "Sistema de Armazenamento de Combustível - Gás Natural Veicular",
     nullptr},
    {"TB_POSTOGASBOMBA", "Sistema de Armazenamento de Combustível - Gás Natural Veicular", nullptr},
    {"TB_POSTOGASBOMBABATRI", "Sistema de Armazenamento de Combustível - Gás Natural Veicular",
     nullptr},
    {"TB_POSTOGASBOMBAPROPR", "Sistema de Armazenamento de Combustível - Gás Natural Veicular",
     nullptr},
    {"TB_POSTOMOVMN", "Movimentação Mensal Média", nullptr},
    {"TB_POSTOAREAABAST", "Áreas de Serviços", nullptr},
    {"TB_POSTOAREADESCARGA", "Áreas de Serviços", nullptr},
    {"TB_POSTOAREALAVAGEM", "Áreas de Serviços", nullptr},
    {"TB_POSTOAREATROCAOLEO", "Áreas de Serviços", nullptr},
    {"TB_POSTOBALNCHIDRC", "Informacões Sobre Utilização de Água", nullptr},
    {"TB_POSTOEFLNTLIQDO", "Fontes de Emissão e Sistemas de Controle", nullptr},
    {"TB_POSTORESDU", "Fontes de Emissão e Sistemas de Controle", nullptr},
    {"TB_POSTOPREVNEMISSAR", "Fontes de Emissão e Sistemas de Controle", nullptr},
    {"TB_POSTORUIDO", "Fontes de Emissão e Sistemas de Controle", nullptr},
    {"TB_POSTOPREVNACIDN", "Prevenção de Acidentes e Atendimentos Emergenciais", nullptr},
    {"TB_POSTOENTRG", "Entrega do Quadrivel de Rarevo de Combustíveis", nullptr},
    {"SUGESTOES", "Sugestões", nullptr},
};

} // namespace

QString screenTitle(QStringView table, QStringView column, Screens screens) {
    const QString full = qualified(table, column);
    const QString name = table.toString().toUpper();
    for (const QString& key : {full, name})
        for (const auto& entry : kScreenTitles)
            if (key == QLatin1String(entry[0]))
                return QString::fromUtf8(screens == Screens::Aboveground && entry[2] ? entry[2]
                                                                                     : entry[1]);
    return {};
}

QString fieldCaption(QStringView table, QStringView column, Screens screens) {
    const auto& all = captions();
    if (const auto it = all.constFind(qualified(table, column)); it != all.constEnd())
        return *it;
    const QString name = column.toString().toUpper();
    if (screens == Screens::Aboveground)
        if (const auto it = abovegroundCaptions().constFind(name);
            it != abovegroundCaptions().constEnd())
            return *it;
    return all.value(name);
}

bool isProgramFilled(QStringView table, QStringView column) {
    const QString name = column.toString().toUpper();
    const QString full = qualified(table, column);
    for (const char* filled : kProgramFilled)
        if (name == QLatin1String(filled) || full == QLatin1String(filled))
            return true;
    return false;
}

QStringList operatorColumns(QStringView table, const QStringList& columns) {
    QStringList typed;
    for (const QString& column : columns)
        if (!isProgramFilled(table, column))
            typed << column;
    return typed;
}

} // namespace veq::common
