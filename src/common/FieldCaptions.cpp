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

} // namespace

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
