#pragma once

// One statement filled with as many rows as a benchmark asks for, spread over its tables, as the
// export and the start-up benchmarks measure them.

#include "RegistryRows.h"
#include "core/TableRegistry.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"

#include <QDate>
#include <QTime>
#include <vector>

namespace veq::bench {

// The statement filled.
inline constexpr int kFilledMuncp = 123;
inline constexpr int kFilledSeqnc = 45;

// Row k of a table: every whole number k, so that it finds the row k of its master; dates,
// times and decimals that change from row to row.
inline db::Param filledValue(const core::Column& column, int k) {
    switch (column.kind) {
    case core::ColumnKind::Date:
        return QDate(2002, 3, 5).addDays(k % 3650);
    case core::ColumnKind::Time:
        return QTime(k % 24, k % 60);
    case core::ColumnKind::Decimal:
        return 1234.5 + k * 0.25;
    default:
        return test::roundTripValue(column, {kFilledMuncp, kFilledSeqnc, k});
    }
}

// Fills the statement with `target` rows: row 1 in every table, then row 2, 3… in turn in every
// table that admits more (a table whose key admits one row per statement, or whose master has
// no row k, stops taking rows). Returns the rows stored.
inline int fillStatement(db::Database& db, int target) {
    const std::vector<const core::Table*>& tables = core::tablesInMergeOrder();
    std::vector<bool> open(tables.size(), true);
    int total = 0;
    db.begin();
    for (int k = 1; total < target; ++k) {
        bool any = false;
        for (size_t t = 0; t < tables.size() && total < target; ++t) {
            if (!open[t])
                continue;
            try {
                test::insertTableRow(db, *tables[t],
                                     [k](const core::Column& c, int) { return filledValue(c, k); });
                ++total;
                any = true;
            } catch (const db::EngineError& e) {
                if (k == 1 || (e.number() != db::kDuplicateKey && e.number() != db::kNoMasterRow))
                    throw;
                open[t] = false;
            }
        }
        if (!any)
            break;
    }
    db.commit();
    return total;
}

} // namespace veq::bench
