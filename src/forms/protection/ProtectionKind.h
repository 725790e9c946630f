#pragma once

// What tells the underground and aboveground twins of the protection and monitoring screens
// apart: the system kind they filter and write, and their own words.

#include "forms/Chain.h"
#include "forms/CodedList.h"

#include <QList>
#include <QString>

namespace veq::forms::protection {

struct ProtectionKind {
    QString itanqu; // "S" or "A"
    // Entry form.
    QString entryCaption;
    QString entryTitle;
    QString tankLabel;
    CodedEntries types;      // offered by the type combo, in list order
    CodedEntries shownTypes; // decoded in the list (may hold a word the combo never offers)
    QString missingTank;
    QString alreadyRecorded;
    // List.
    QString listCaption;
    QString frameCaption;
    QString tankHeading;
    QList<int> widths;
    ChainStep step;

    static const ProtectionKind& subterraneo();
    static const ProtectionKind& aereo();
};

struct MonitoringKind {
    QString itanqu;
    QString entryCaption;
    QString entryTitle;
    QString tankWarning;
    QString pumpWarning;
    QString listCaption;
    int typeWidth;
    ChainStep step;

    static const MonitoringKind& subterraneo();
    static const MonitoringKind& aereo();
};

// Maintenance frequencies, the same for both systems.
const CodedEntries& frequencies();

} // namespace veq::forms::protection
