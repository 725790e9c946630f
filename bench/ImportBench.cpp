// The import of submission files against its floor: the same rows inserted bare, with one
// statement compiled once, in one transaction per file.
//
//   build/bench/ImportBench
//
// Figures: one file of 10,000 rows (goal: at most 2x the floor), and batches of 200 and 5,000
// small files (goal: at most 2x the floor, and the time per file flat from 200 to 5,000 files:
// the CNPJ look-up of each listed file must not grow with the statements already stored).
#include "BenchSupport.h"
#include "SubmissionLines.h"
#include "TestProgramFolder.h"
#include "core/TableRegistry.h"
#include "import/BatchImport.h"
#include "import/RowImport.h"
#include "import/SubmissionImport.h"
#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

using namespace veq;

namespace {

constexpr int kNmuncp = 123;

QString cnpjOf(int n) {
    // Twelve digits from n, then the two check digits.
    const QString base =
        QStringLiteral("%1").arg(10000000 + n, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    auto digit = [](const QString& digits, const std::vector<int>& weights) {
        int sum = 0;
        for (int i = 0; i < digits.size(); ++i)
            sum += digits[i].digitValue() * weights[static_cast<std::size_t>(i)];
        const int rest = sum % 11;
        return QString::number(rest < 2 ? 0 : 11 - rest);
    };
    const QString first = base + digit(base, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return first + digit(first, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

// A submission file: the establishment and `tanks` tank rows, as the export writes them.
QByteArray submission(int nseqnc, const QString& cnpj, int tanks) {
    QStringList lines = {QStringLiteral("[EMPRS]"),
                         test::establishmentRow(kNmuncp, nseqnc, cnpj, "Posto " + cnpj),
                         QStringLiteral("[TB_POSTOTANQU]")};
    for (int t = 1; t <= tanks; ++t)
        lines << test::tankRow(kNmuncp, nseqnc, QString::number(t));
    return test::submissionBytes(lines);
}

// The rows of a file as bare parameters, for the floor.
struct BareRows {
    db::Params establishment;
    std::vector<db::Params> tanks;
};

BareRows bareRows(int nseqnc, const QString& cnpj, int tanks) {
    BareRows rows;
    const core::Table& emprs = core::table(u"EMPRS");
    for (const core::Column& c : emprs.columns) {
        if (c.name == QStringLiteral("NMUNCP"))
            rows.establishment.push_back(kNmuncp);
        else if (c.name == QStringLiteral("NSEQNC"))
            rows.establishment.push_back(nseqnc);
        else if (c.name == QStringLiteral("CCGC"))
            rows.establishment.push_back(cnpj.toLongLong());
        else if (c.name == QStringLiteral("ACADST"))
            rows.establishment.push_back(QDate(2002, 3, 5));
        else if (c.isText())
            rows.establishment.push_back(QStringLiteral("Posto"));
        else
            rows.establishment.push_back(db::Param());
    }
    const core::Table& tank = core::table(u"TB_POSTOTANQU");
    for (int t = 1; t <= tanks; ++t) {
        db::Params values;
        for (const core::Column& c : tank.columns) {
            if (c.name == QStringLiteral("NMUNCP"))
                values.push_back(kNmuncp);
            else if (c.name == QStringLiteral("NSEQNC"))
                values.push_back(nseqnc);
            else if (c.name == QStringLiteral("NTANQU"))
                values.push_back(t);
            else if (c.name == QStringLiteral("ITANQU"))
                values.push_back(QStringLiteral("S"));
            else if (c.kind == core::ColumnKind::Date)
                values.push_back(QDate(2001, 12, 25));
            else if (c.isText())
                values.push_back(QStringLiteral("T"));
            else
                values.push_back(1);
        }
        rows.tanks.push_back(std::move(values));
    }
    return rows;
}

QString insertOf(const core::Table& table) {
    QStringList marks;
    for (int i = 0; i < table.columnCount(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.name, table.columnNames().join(','), marks.join(','));
}

// The floor: the rows of each file inserted bare in one transaction per file.
void insertBare(db::Database& db, const std::vector<BareRows>& files) {
    db::PreparedStatement emprs(db, insertOf(core::table(u"EMPRS")));
    db::PreparedStatement tank(db, insertOf(core::table(u"TB_POSTOTANQU")));
    for (const BareRows& file : files) {
        db::TransactionGuard transaction(db);
        emprs.execute(file.establishment);
        for (const db::Params& row : file.tanks)
            tank.execute(row);
        transaction.commit();
    }
}

// The program: every listed file checked and imported as the batch does it.
void importFiles(db::Database& db, const QString& folder, const QStringList& names) {
    const win::SettingsSnapshot settings;
    for (const QString& name : names) {
        const import::ListedFile file = import::examineListedFile(db, folder, name);
        if (file.result != import::ListedFile::Result::Accepted) {
            std::fprintf(stderr, "%s\n", qPrintable(file.message));
            std::exit(1);
        }
        const import::FileOutcome outcome = import::EMPRSimp(db, file.state);
        if (!outcome.imported) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
            std::exit(1);
        }
    }
}

struct Batch {
    QTemporaryDir folder;
    QStringList names;
    std::vector<BareRows> bare;
};

std::unique_ptr<Batch> makeBatch(int files, int tanksPerFile) {
    auto batch = std::make_unique<Batch>();
    for (int f = 1; f <= files; ++f) {
        const QString cnpj = cnpjOf(f);
        const QString name = QStringLiteral("REUNIDO_%1.TXT").arg(cnpj);
        QFile out(QDir(batch->folder.path()).filePath(name));
        if (!out.open(QIODevice::WriteOnly))
            std::exit(1);
        out.write(submission(f, cnpj, tanksPerFile));
        batch->names << name;
        batch->bare.push_back(bareRows(f, cnpj, tanksPerFile));
    }
    return batch;
}

// Program and floor in turn, each on an emptied database; the emptying is not timed.
bench::Comparison compareBatch(db::Database& db, Batch& batch, int runs) {
    const QString folder = batch.folder.path() + QLatin1Char('/');
    std::vector<double> program;
    std::vector<double> floor;
    for (int run = 0; run <= runs; ++run) { // the first run warms up
        import::LimpaTabelas(db);
        const double p = bench::millisecondsOf([&] { importFiles(db, folder, batch.names); });
        import::LimpaTabelas(db);
        const double f = bench::millisecondsOf([&] { insertBare(db, batch.bare); });
        if (run > 0) {
            program.push_back(p);
            floor.push_back(f);
        }
    }
    return {bench::timingOf(std::move(program)), bench::timingOf(std::move(floor))};
}

} // namespace

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    test::TestProgramFolder program;
    auto db = program.open();

    bench::printHeading("Import of submission files",
                        "the same rows inserted bare, statements compiled once, one transaction "
                        "per file");

    {
        auto batch = makeBatch(1, 10000);
        const bench::Comparison c = compareBatch(*db, *batch, 5);
        bench::printRow("one file, rows", 10001, bench::millisecondsText(c.program.medianMs),
                        bench::millisecondsText(c.floor.medianMs), c.ratio(), 2.0);
    }
    double perFileAt200 = 0;
    for (const int files : {200, 5000}) {
        auto batch = makeBatch(files, 5);
        const bench::Comparison c = compareBatch(*db, *batch, files > 1000 ? 1 : 3);
        bench::printRow("small files, files", files, bench::millisecondsText(c.program.medianMs),
                        bench::millisecondsText(c.floor.medianMs), c.ratio(), 2.0);
        const double perFile = c.program.medianMs / files;
        if (files == 200) {
            perFileAt200 = perFile;
        } else {
            // Flat: a file among 5,000 costs no more than 1.5 times a file among 200.
            bench::printRow("time per file, files", files, bench::millisecondsText(perFile),
                            bench::millisecondsText(perFileAt200), perFile / perFileAt200, 1.5);
        }
    }
    return 0;
}
