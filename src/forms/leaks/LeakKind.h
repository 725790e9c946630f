#pragma once

// What tells the underground leak forms from the aboveground ones: the kind stored in ITANQU,
// the words and captions that differ, and the few rules that differ.

#include "forms/Chain.h"

#include <QString>
#include <QStringList>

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

    // Location words by code, in the location list's order (no "V" above ground).
    QStringList codes() const;
    // The word of a code; empty when the kind has no such location.
    QString word(const QString& code) const;
    // The code of a word; empty when it is none of this kind's words.
    QString code(const QString& word) const;

    static const LeakKind& subterraneo();
    static const LeakKind& aereo();
};

} // namespace veq::forms::leaks
