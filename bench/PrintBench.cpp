// Printing of a full statement (every section with data) to a PDF file, beside its floor: a bare
// program that reads the same statement's rows through SQLCipher and paints them as text lines
// into a PDF of as many pages. Prints time and pages, program ÷ floor.
//
//   cmake --build build --target benchmarks && build/bench/PrintBench
#include "BareDatabase.h"
#include "BenchSupport.h"
#include "FullStatement.h"
#include "core/TableRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Settings.h"
#include "print/frmImpressao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

using namespace veq;

namespace {

// Yes to the confirmation, Ok to the closing message; any other box means the run failed.
class Answers : public ui::Dialogs {
public:
    ui::MsgResult msgBox(const QString& prompt, int, const QString&) override {
        if (prompt.startsWith(QStringLiteral("Confirma a Impressão")))
            return ui::Yes;
        if (!prompt.startsWith(QStringLiteral("Impressão Concluída")))
            failure = prompt;
        return ui::Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

    QString failure;
};

// The statement of the print tests, filled in every section.
class Statement : public test::PrintFixture {
public:
    Statement() {
        SetUp();
        test::fillEverySection(*this);
    }
    ~Statement() override { TearDown(); }
    void TestBody() override {}
};

// The program: the print screen's run for the statement, to a PDF (no printer).
int printStatement(Answers& answers) {
    print::frmImpressao form;
    form.ImprimePrimeira(test::PrintFixture::kKey);
    if (!answers.failure.isEmpty())
        throw std::runtime_error(answers.failure.toStdString());
    if (form.ArquivoPdf.isEmpty() || !QFile::exists(form.ArquivoPdf))
        throw std::runtime_error("the print run wrote no PDF");
    return form.TotaldePaginas;
}

// The floor: the statement's rows read through SQLCipher and painted as text lines, spread
// over `pages` pages of a PDF.
void paintBare(const QString& pdfPath, int pages) {
    bench::BareDatabase db(SQLITE_OPEN_READONLY);
    QStringList lines;
    for (const core::Table* table : core::tablesInExportOrder())
        db.forEachRow(table->name, test::PrintFixture::kKey.NMUNCP, test::PrintFixture::kKey.NSEQNC,
                      [&lines](sqlite3_stmt* row, int columns) {
                          QString line;
                          for (int c = 0; c < columns; ++c)
                              line += QString::fromUtf8(reinterpret_cast<const char*>(
                                                            sqlite3_column_text(row, c)),
                                                        sqlite3_column_bytes(row, c)) +
                                      QLatin1Char(' ');
                          lines << line;
                      });

    QPdfWriter writer(pdfPath);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    const int perPage = static_cast<int>((lines.size() + pages - 1) / pages);
    const int lineHeight = painter.fontMetrics().height();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int i = 0; i < perPage && page * perPage + i < lines.size(); ++i)
            painter.drawText(0, (i + 1) * lineHeight, lines.at(page * perPage + i));
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime; // private to this user, as Qt wants
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    try {
        auto service = std::make_unique<Answers>();
        Answers& answers = *service;
        ui::setDialogs(std::move(service));
        Statement statement;
        const QString floorPdf = QDir(statement.pdfDir.path()).filePath(QStringLiteral("bare.pdf"));
        const int pages = printStatement(answers);
        bench::printHeading("Printing of a full statement to PDF",
                            "the same rows read through SQLCipher and painted as text lines into "
                            "a PDF of as many pages");
        const bench::Comparison times =
            bench::compare(9, [&] { printStatement(answers); }, [&] { paintBare(floorPdf, pages); });
        bench::printTimes("print time, pages", pages, times);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
