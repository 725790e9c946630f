// Export of a statement with many rows in every table, the merge into its submission file, and
// the import of that file back into an emptied database.
//
//   cmake --build build --target benchmarks && build/bench/ExportImportBench
#include "RegistryRows.h"
#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "export/Exporter.h"
#include "export/Merger.h"
#include "import/BatchImport.h"
#include "import/RowImport.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace veq;

namespace {

constexpr int kNmuncp = 123;
constexpr int kNseqnc = 45;

// Up to `rows` rows in every table, row k with every whole number k so that it finds the row k
// of its master: a table whose key admits one row per statement (or whose master has only one)
// keeps the rows its key allows.
int fillStatement(db::Database& db, int rows) {
    int total = 0;
    db.begin();
    for (const core::Table* table : core::tablesInMergeOrder()) {
        for (int k = 1; k <= rows; ++k) {
            try {
                test::insertTableRow(db, *table, [k](const core::Column& c, int) {
                    return test::roundTripValue(c, {kNmuncp, kNseqnc, k});
                });
                ++total;
            } catch (const db::EngineError& e) {
                if (k == 1 || (e.number() != db::kDuplicateKey && e.number() != db::kNoMasterRow))
                    throw;
                break;
            }
        }
    }
    db.commit();
    return total;
}

int rowsOfStatement(db::Database& db) {
    int total = 0;
    for (const core::Table* table : core::tablesInMergeOrder())
        total += db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table->name)).toInt();
    return total;
}

void BM_ExportAndImport(benchmark::State& state) {
    test::TestProgramFolder folder;
    QTemporaryDir exportDir;
    const auto db = folder.open();
    const int rows = fillStatement(*db, static_cast<int>(state.range(0)));
    exporting::ExportOptions options;
    options.databasePath = folder.databasePath();
    const QString dirImp = exportDir.path() + QLatin1Char('/');

    for (auto _ : state) {
        const exporting::ExportOutcome exported =
            exporting::exportStatement({kNmuncp, kNseqnc}, exportDir.path(), options);
        if (!exported.ok()) {
            state.SkipWithError(exported.message.toStdString().c_str());
            break;
        }
        const QString submission = exporting::mergeSubmission(exported.run);

        import::LimpaTabelas(*db);
        const import::ListedFile file =
            import::examineListedFile(*db, dirImp, QFileInfo(submission).fileName());
        if (file.result != import::ListedFile::Result::Accepted) {
            state.SkipWithError(file.message.toStdString().c_str());
            break;
        }
        const import::FileOutcome outcome = import::EMPRSimp(*db, file.state);
        if (!outcome.imported) {
            state.SkipWithError(outcome.message.toStdString().c_str());
            break;
        }
    }
    if (rowsOfStatement(*db) != rows)
        state.SkipWithError("the import did not bring back every exported row");
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_ExportAndImport)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
