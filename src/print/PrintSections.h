#pragma once

// The sections of the printed statement, in the order in which they are printed, each with its
// template, its title and the data test that decides whether the statement has anything for it.
//
//   for (const Section& s : sections())
//       if (temDados(db, s, key)) ...      // run s.templateFile with NMUNCP, NSEQNC
//
// The data tests run with the statement key bound as parameters; a section without a data query
// (the identification) always prints.

#include "common/StatementKey.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace veq::db {
class Database;
}

namespace veq::print {

// The key of a statement, as it is handed to the printing: never taken apart from a shown code.
using common::StatementKey;

struct Section {
    enum class Test {
        Always,   // no data query: always printed
        AnyRow,   // printed when one of the queries returns a row
        FirstRow, // printed when the first row's first column has a value
    };
    QString templateFile; // "rpt03_distrfornc.rpt"
    QString variable;     // its start-page name, the file name without ".rpt"
    QString title;        // the section's title, as its template prints it
    Test test = Test::AnyRow;
    // Data queries with two `?` for NMUNCP and NSEQNC, tried in order.
    QStringList queries;
};

// The 35 sections of the statement in print order.
const std::vector<Section>& sections();
// The section of that template file or start-page name; nullptr when there is none.
const Section* findSection(const QString& nameOrFile);

// Whether the statement has data for the section. Database errors propagate.
bool temDados(db::Database& db, const Section& section, const StatementKey& key);

// The receipt printed after an e-mailed registration.
inline const QString kReceiptTemplate = QStringLiteral("rpt36_protocolo.rpt");

} // namespace veq::print
