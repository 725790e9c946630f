#pragma once

#include "platform/db/Param.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace veq::db {
class Database;
}

namespace veq::report {

// Runs report templates (format in ReportTemplate.h) against an open station database.
//
//   ReportControl rc;
//   rc.load(templatePath("rpt03_distrfornc.rpt"));
//   rc.setParameter("NMUNCP", 101);                    bound to the template's `?`
//   rc.setParameter("NSEQNC", 23);
//   rc.setFormula("tiporel", "CADASTRO");
//   rc.setFormula("pagina", "Página {#page} de 12");   page values filled in on every page
//   rc.setFirstPage(2);                                 its first page is page 2 of the printout
//   int pages = rc.count(db);                           layout only: nothing is output
//   rc.setFormula("pagina", "Página {#page} de 40");    now that the total is known
//   rc.print(db, job);                                  the same pages, drawn onto a PrintJob
//
// The body is laid out once: count() keeps its pages (in a temporary file, so that memory does
// not grow with them) and the next print() draws them, adding header and footer with their page
// values. print() lays the body out anew when no count came before it, or when a parameter, a
// formula the body shows, the regional settings or the room the header and footer take have
// changed since.
//
// A run whose main query returns no row has no data: hasRows() is false, the page count is 0,
// and print() outputs nothing, so the caller can skip the section. A layout depends only on
// the template, the data and the values set, never on the device, so count() and print() give
// the same page count for the printer and for a PDF. Database errors propagate as
// db::EngineError, everything else as ReportError.
class ReportControl {
public:
    ReportControl();
    ~ReportControl();
    ReportControl(ReportControl&&) noexcept;
    ReportControl& operator=(ReportControl&&) noexcept;

    // Loads a template file (a full path; templatePath() gives the program folder's).
    void load(const QString& path);
    void setTemplate(ReportTemplate t);
    const ReportTemplate& reportTemplate() const;
    bool loaded() const { return template_.has_value(); }

    // Run parameters, bound by name; every parameter the template declares must be set.
    void setParameter(const QString& name, const db::Param& value);
    void clearParameters() { parameters_.clear(); }
    // Formula values; a name the template does not show is kept and ignored.
    void setFormula(const QString& name, const QString& value);
    // A formula in the old control's text form: name = 'text' ('' stands for a quote inside), as
    // in "tiporel='CADASTRO'" or "0 = 'Página 1 de 12'". Any other form raises ReportError.
    void setFormulaText(const QString& text);
    // The value set for a formula (empty when none was set).
    QString formula(const QString& name) const { return formulas_.value(name); }
    void clearFormulas() { formulas_.clear(); }
    // Number of the run's first page within the whole printout (1 unless set).
    void setFirstPage(int number);
    int firstPage() const { return firstPage_; }

    // Runs the queries and lays the pages out, without any output. Returns the page count.
    int count(db::Database& db);
    // Runs and draws the pages after those already in the job. Returns the page count.
    int print(db::Database& db, PrintJob& job);
    // One run as a PDF file (none is written when the run has no data).
    int printToPdf(db::Database& db, const QString& path);
    // One run on the default printer; raises ReportError (kNoPrinter) without one.
    int printToPrinter(db::Database& db);

    // Results of the last count() or print().
    int pageCount() const { return pageCount_; }
    bool hasRows() const { return hasRows_; }
    // The body's texts the last count() laid out, page by page, each line of text as print()
    // will draw it (without the header and footer it adds). Empty after a print().
    std::vector<QStringList> laidOutTexts() const;
    // The same lines with where they go. Lengths are in dots of 1/1200 inch from the top-left
    // corner of the page's text area, whose width laidOutWidth() gives.
    struct LaidOutLine {
        QString text;
        QFont font;
        QPointF at;           // the top-left corner of the line
        double roomLeft = 0;  // the room the line was laid out in: its table cell, its label or
        double roomRight = 0; // value column, or the text area's width
    };
    std::vector<std::vector<LaidOutLine>> laidOutLines() const;
    double laidOutWidth() const;

private:
    struct Run;
    struct Laid;
    void checkParameters() const;
    // What the body's layout reads besides the data: the parameters, the formulas it shows and,
    // when it shows one, the first page number.
    QString inputsKey() const;
    void layOut(Run& run);

    std::optional<ReportTemplate> template_;
    QMap<QString, db::Param> parameters_;
    QMap<QString, QString> formulas_;
    int firstPage_ = 1;
    int pageCount_ = 0;
    bool hasRows_ = false;
    std::unique_ptr<Laid> laid_;
};

} // namespace veq::report
