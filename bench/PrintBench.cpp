// Printing of a whole statement to a PDF file (the print screen's run: counting pass, printing
// pass, page labels), at about 40 pages and about 900, beside its floor: a bare program that
// reads the same statement's rows through SQLCipher and paints as many full pages of text with
// QPdfWriter, in the report's font, size and margins, one line under the other from the top
// margin to the bottom one. Prints time and peak memory, program ÷ floor, and the program's peak
// at 900 pages ÷ its peak at 40.
//
//   cmake --build build --target benchmarks && build/bench/PrintBench
//   build/bench/PrintBench --peak program|floor TANKS   one run, for the peak-memory children
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "PrintFixture.h"
#include "core/TableRegistry.h"
#include "platform/report/ReportTemplate.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Settings.h"
#include "print/frmImpressao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

using namespace veq;

namespace {

// Tanks added to the full statement for each size: the full statement alone is about 40 pages,
// and the added tanks bring it to about 900.
constexpr int kSmallTanks = 0;
constexpr int kLargeTanks = 3000;

// Yes to the confirmation, Ok to the closing message (the memorial kept as a PDF file, there
// being no printer); any other box means the run failed.
class Answers : public ui::Dialogs {
public:
    ui::MsgResult msgBox(const QString& prompt, int, const QString&) override {
        if (prompt.startsWith(QStringLiteral("Confirma a Impressão")))
            return ui::Yes;
        if (!prompt.startsWith(QStringLiteral("Memorial gravado em PDF")))
            failure = prompt;
        return ui::Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

    QString failure;
};

// The statement of the print tests, filled in every section, with `tanks` more underground
// tanks of its own.
class Statement : public test::PrintFixture {
public:
    explicit Statement(int tanks) {
        SetUp();
        test::fillEverySection(*this);
        db->begin();
        addTanks("S", "P", 1000, tanks);
        db->commit();
    }
    ~Statement() override { TearDown(); }
    void TestBody() override {}
};

// The program: the print screen's run for the statement, to a PDF (no printer).
int printStatement(Answers& answers) {
    print::frmImpressao form;
    form.ImprimePrimeira(test::chosen(), {});
    if (!answers.failure.isEmpty())
        throw std::runtime_error(answers.failure.toStdString());
    if (form.ArquivoPdf.isEmpty() || !QFile::exists(form.ArquivoPdf))
        throw std::runtime_error("the print run wrote no PDF");
    return form.TotaldePaginas;
}

// The floor: the statement's rows read through SQLCipher, their values run together into full
// lines of text, and `pages` pages filled with those lines from the top margin to the bottom one.
void paintBare(const QString& pdfPath, int pages) {
    QString words;
    {
        bench::BareDatabase db(SQLITE_OPEN_READONLY);
        for (const core::Table* table : core::tablesInExportOrder())
            db.forEachRow(table->name, test::PrintFixture::kKey.NMUNCP,
                          test::PrintFixture::kKey.NSEQNC, [&words](sqlite3_stmt* row, int n) {
                              for (int c = 0; c < n; ++c)
                                  words += QString::fromUtf8(reinterpret_cast<const char*>(
                                                                 sqlite3_column_text(row, c)),
                                                             sqlite3_column_bytes(row, c)) +
                                           QLatin1Char(' ');
                          });
    }
    const report::PageSetup setup; // the report's page, margins and font
    QPdfWriter writer(pdfPath);
    writer.setPageLayout(QPageLayout(QPageSize(setup.size), setup.orientation, setup.marginsMm,
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    QFont font(setup.fontFamily);
    font.setPointSizeF(setup.fontSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &writer);
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    // As many characters as an average line of the font holds: the lines are full, without a
    // measure of each.
    const int perLine = std::max(1, int(area.width() / metrics.averageCharWidth()));
    const int linesPerPage = std::max(1, int(area.height() / metrics.lineSpacing()));
    qsizetype next = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < linesPerPage; ++line) {
            if (next + perLine > words.size())
                next = 0;
            painter.drawText(QPointF(0, metrics.ascent() + line * metrics.lineSpacing()),
                             words.mid(next, perLine));
            next += perLine;
        }
    }
}

int runAlone(const char* side, int tanks) {
    auto service = std::make_unique<Answers>();
    Answers& answers = *service;
    ui::setDialogs(std::move(service));
    Statement statement(tanks);
    if (std::strcmp(side, "program") == 0) {
        std::printf("%d\n", printStatement(answers));
        return 0;
    }
    // The floor paints as many pages as the program prints: counted here, outside its peak.
    const int pages = std::atoi(side + std::strlen("floor:"));
    paintBare(QDir(statement.pdfDir.path()).filePath(QStringLiteral("bare.pdf")), pages);
    return 0;
}

struct Size {
    const char* name;
    int tanks;
    int runs;
    int pages = 0;
    long programKiB = 0;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime; // private to this user, as Qt wants
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    try {
        if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
            return runAlone(argv[2], std::atoi(argv[3]));

        auto service = std::make_unique<Answers>();
        Answers& answers = *service;
        ui::setDialogs(std::move(service));
        bench::printHeading(
            "Printing of a whole statement to PDF",
            "the same rows read through SQLCipher and painted as full pages of "
            "text with QPdfWriter, as many pages, in the report's font and margins");
        Size sizes[] = {{"small", kSmallTanks, 9}, {"large", kLargeTanks, 5}};
        for (Size& size : sizes) {
            Statement statement(size.tanks);
            const QString floorPdf =
                QDir(statement.pdfDir.path()).filePath(QStringLiteral("bare.pdf"));
            size.pages = printStatement(answers);
            const bench::Comparison times = bench::compare(
                size.runs, [&] { printStatement(answers); },
                [&] { paintBare(floorPdf, size.pages); });
            bench::printTimes("print time, pages", size.pages, times, 1.3);
        }
        for (Size& size : sizes) {
            size.programKiB =
                bench::peakKiBOfChild({"--peak", "program", std::to_string(size.tanks)});
            const long floorKiB = bench::peakKiBOfChild(
                {"--peak", "floor:" + std::to_string(size.pages), std::to_string(size.tanks)});
            bench::printPeaks("peak memory, pages", size.pages, size.programKiB, floorKiB);
        }
        // The growth with the number of pages: the large printout's peak over the small one's.
        const Size& small = sizes[0];
        const Size& large = sizes[1];
        if (small.programKiB > 0 && large.programKiB > 0)
            bench::printRow("peak " + std::to_string(large.pages) + " / " +
                                std::to_string(small.pages) + " pages",
                            large.pages, bench::kibText(large.programKiB),
                            bench::kibText(small.programKiB),
                            double(large.programKiB) / double(small.programKiB), 1.5);
        else
            std::printf("peak growth could not be measured\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
