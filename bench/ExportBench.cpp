// Export of one statement of 1,000, 10,000 and 100,000 rows spread over its tables, beside its
// floor: a bare program that SELECTs the same rows through SQLCipher and writes each row's values
// as a text line, one file per table. Prints time and peak memory, program ÷ floor.
//
//   cmake --build build --target benchmarks && build/bench/ExportBench [rows ...]
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "StatementRows.h"
#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "platform/db/Database.h"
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

constexpr exporting::StatementKey kStatement{bench::kFilledMuncp, bench::kFilledSeqnc};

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
        const int rows = bench::fillStatement(*db, target);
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
