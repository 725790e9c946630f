// Export of one statement of 1,000, 10,000 and 100,000 rows spread over its tables, beside its
// floor: a bare program that SELECTs the same rows through SQLCipher and writes each row's values
// as a text line, one file per table. Prints time and peak memory, program ÷ floor.
//
//   cmake --build build --target benchmarks && build/bench/ExportBench [rows ...]
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "RegistryRows.h"
#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

using namespace veq;

namespace {

constexpr exporting::StatementKey kStatement{123, 45};

// Row k of a table: every whole number k, so that it finds the row k of its master; dates,
// times and decimals that change from row to row.
db::Param benchValue(const core::Column& column, int k) {
    switch (column.kind) {
    case core::ColumnKind::Date:
        return QDate(2002, 3, 5).addDays(k % 3650);
    case core::ColumnKind::Time:
        return QTime(k % 24, k % 60);
    case core::ColumnKind::Decimal:
        return 1234.5 + k * 0.25;
    default:
        return test::roundTripValue(column, {kStatement.NMUNCP, kStatement.NSEQNC, k});
    }
}

// Fills the statement with `target` rows: row 1 in every table, then row 2, 3… in turn in every
// table that admits more (a table whose key admits one row per statement, or whose master has
// no row k, stops taking rows). Returns the rows stored.
int fillStatement(db::Database& db, int target) {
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
                test::insertTableRow(db, *tables[t], [k](const core::Column& c, int) {
                    return benchValue(c, k);
                });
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

void runExport(const QString& folder) {
    exporting::ExportOptions options;
    options.databasePath = win::databasePath();
    const exporting::ExportOutcome outcome = exporting::exportStatement(kStatement, folder, options);
    if (!outcome.ok())
        throw std::runtime_error(outcome.message.toStdString());
}

// The floor: the same rows read through SQLCipher and written as text lines, nothing more.
void runFloor(const QString& folder) {
    bench::BareDatabase db;
    for (const core::Table* table : core::tablesInExportOrder()) {
        const QByteArray file =
            QDir(folder).filePath(QStringLiteral("%1.TXT").arg(table->name)).toLocal8Bit();
        std::FILE* out = std::fopen(file.constData(), "wb");
        if (!out)
            throw std::runtime_error("the floor cannot write its file");
        db.forEachRow(table->name, kStatement.NMUNCP, kStatement.NSEQNC,
                      [out](sqlite3_stmt* row, int columns) {
                          for (int c = 0; c < columns; ++c) {
                              if (c > 0)
                                  std::fputc('\t', out);
                              std::fwrite(sqlite3_column_text(row, c), 1,
                                          static_cast<size_t>(sqlite3_column_bytes(row, c)), out);
                          }
                          std::fputc('\n', out);
                      });
        std::fclose(out);
    }
}

int runsFor(int rows) {
    return rows <= 1000 ? 15 : rows <= 10000 ? 9 : 7;
}

void measure(int target) {
    test::TestProgramFolder folder; // points the settings at its own program folder
    {
        const auto db = folder.open();
        const int rows = fillStatement(*db, target);
        if (rows != target)
            std::printf("(the statement holds %d rows, not %d)\n", rows, target);
    }
    QTemporaryDir programOut;
    QTemporaryDir floorOut;
    const bench::Comparison times =
        bench::compare(runsFor(target), [&] { runExport(programOut.path()); },
                       [&] { runFloor(floorOut.path()); });
    const std::optional<double> timeGoal =
        target >= 10000 ? std::optional<double>(1.15) : std::nullopt;
    bench::printTimes("export time", target, times, timeGoal);

    const long programKiB = bench::peakKiBOfChild({"--peak", "program", programOut.path().toStdString()});
    const long floorKiB = bench::peakKiBOfChild({"--peak", "floor", floorOut.path().toStdString()});
    const std::optional<double> memoryGoal =
        target >= 100000 ? std::optional<double>(2.0) : std::nullopt;
    bench::printPeaks("export peak memory", target, programKiB, floorKiB, memoryGoal);
}

} // namespace

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    try {
        // A fresh copy of this binary measuring the peak memory of one side.
        if (argc == 4 && std::strcmp(argv[1], "--peak") == 0) {
            const QString folder = QString::fromLocal8Bit(argv[3]);
            if (std::strcmp(argv[2], "program") == 0)
                runExport(folder);
            else
                runFloor(folder);
            return 0;
        }
        std::vector<int> sizes;
        for (int i = 1; i < argc; ++i)
            sizes.push_back(std::atoi(argv[i]));
        if (sizes.empty())
            sizes = {1000, 10000, 100000};
        bench::printHeading("Export of one statement (rows over its tables)",
                            "SELECT of the same rows through SQLCipher, written as text lines");
        for (int rows : sizes)
            measure(rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
