#pragma once

// What tells the underground leak forms from the aboveground ones: the kind stored in ITANQU,
// the words and captions that differ, and the few rules that differ.

#include "forms/Chain.h"
#include "forms/CodedList.h"

#include <QString>

namespace veq::forms::leaks {

// "Não Identificado": a tank or pump the operator cannot name; stored as 0.
inline const QString kNaoIdentificado = QStringLiteral("Não Identificado");

struct LeakKind {
    QString itanqu; // "S" or "A"
    bool underground = true;

    QString listCaption;
    QString maintenanceCaption;
    QString tankLabel; // "Nº Tanque" / "Nº Reservatório"
    QString pumpLabel; // "Nº Bomba" / "Nº Unid. de Abastecimento"

    ChainStep listStep;
    ChainStep stockStep;
    QString stockCaption; // the stock-control form's caption when the list goes back to it

    // The locations (ILOCAL) and their words, in the location list's order (no "V" above
    // ground).
    const CodedEntries& locations() const;

    static const LeakKind& subterraneo();
    static const LeakKind& aereo();
};

} // namespace veq::forms::leaks
