#pragma once

// What tells the underground and aboveground twins of the protection and monitoring screens
// apart: the system kind they filter and write, and their own words.

#include "forms/Chain.h"

#include <QList>
#include <QPair>
#include <QString>

namespace veq::forms::protection {

// A code and the word a screen shows for it.
using CodeWord = QPair<QString, QString>;

struct ProtectionKind {
    QString itanqu; // "S" or "A"
    // Entry form.
    QString entryCaption;
    QString entryTitle;
    QString tankLabel;
    QList<CodeWord> types;      // offered by the type combo, in list order
    QList<CodeWord> shownTypes; // decoded in the list (may hold a word the combo never offers)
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
const QList<CodeWord>& frequencies();
// The word of a code in a table, or the code itself when it has none.
QString wordOf(const QList<CodeWord>& table, const QString& code);

} // namespace veq::forms::protection
