#include "forms/protection/ProtectionKind.h"

namespace veq::forms::protection {

using namespace Qt::StringLiterals;

namespace {
const CodedEntries kFrequencies = {{u"D"_s, u"Diária"_s},    {u"S"_s, u"Semanal"_s},
                                   {u"Q"_s, u"Quinzenal"_s}, {u"M"_s, u"Mensal"_s},
                                   {u"B"_s, u"Bimestral"_s}, {u"E"_s, u"Semestral"_s},
                                   {u"A"_s, u"Anual"_s}};
} // namespace

const ProtectionKind& ProtectionKind::subterraneo() {
    static const CodedEntries types = {{u"A"_s, u"Anodo de Sacrifício"_s},
                                       {u"C"_s, u"Corrente Impressa"_s},
                                       {u"O"_s, u"Outros"_s}};
    static const ProtectionKind kind{u"S"_s,
                                     u"Proteção Catódica - Subterrâneo"_s,
                                     u"Proteção Catódica"_s,
                                     u"Nº Tanque"_s,
                                     types,
                                     types,
                                     u"Preenchimento Obrigatório do Nº do Tanque."_s,
                                     u"Proteção Catódica do tanque já cadastrada."_s,
                                     u"Sistema de Armazenamento de Combustível - Subterrâneo"_s,
                                     u"Proteção Catódica"_s,
                                     u"Nº do Tanque/Identificação"_s,
                                     {2205, 2220, 1395, 1680, 2160},
                                     ChainStep::ProtcCatdcSubtr};
    return kind;
}

const ProtectionKind& ProtectionKind::aereo() {
    static const CodedEntries types = {
        {u"P"_s, u"Primer"_s}, {u"R"_s, u"Primer e Resina Epoxi"_s}, {u"O"_s, u"Outros"_s}};
    static const ProtectionKind kind{u"A"_s,
                                     u"Proteção Contra a Corrosão"_s,
                                     u"Proteção Contra Corrosão"_s,
                                     u"Nº Reservatório"_s,
                                     types,
                                     CodedEntries{{u"S"_s, u"Sem proteção"_s}} + types,
                                     u"Preenchimento Obrigatório do Nº do Reservatório."_s,
                                     u"Proteção Contra Corrosão do Reservatório já cadastrada."_s,
                                     u"Sistema de Armazenamento de Combustível - Aéreo"_s,
                                     u"Proteção Contra a Corrosão"_s,
                                     u"Nº do Reservatório/Identificação"_s,
                                     {2505, 2055, 2010, 960, 2160},
                                     ChainStep::ProtcCatdcAereo};
    return kind;
}

const MonitoringKind& MonitoringKind::subterraneo() {
    static const MonitoringKind kind{u"S"_s,
                                     u"Monitoramento Ambiental - Subterrâneo"_s,
                                     u"Monitoramento Ambiental (Subterrâneo)"_s,
                                     u"Este tanque já está cadastrado com este Monitoramento"_s,
                                     u"Esta bomba já está cadastrada com este Monitoramento"_s,
                                     u"Sistema de Armazenamento de Combustível - Subterrâneo"_s,
                                     3950,
                                     ChainStep::MontrAmbnt};
    return kind;
}

const MonitoringKind& MonitoringKind::aereo() {
    static const MonitoringKind kind{u"A"_s,
                                     u"Monitoramento Ambiental - Aéreo"_s,
                                     u"Monitoramento Ambiental (Aéreo)"_s,
                                     u"Este tanque já está cadastrado"_s,
                                     u"Esta bomba já está cadastrada"_s,
                                     u"Sistema de Armazenamento de Combustível - Aéreo"_s,
                                     3825,
                                     ChainStep::MontrAmbntAereo};
    return kind;
}

const CodedEntries& frequencies() {
    return kFrequencies;
}

} // namespace veq::forms::protection
