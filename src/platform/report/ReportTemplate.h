#pragma once

// Report templates (the "*.rpt" files in the program folder).
//
// A template is a UTF-8 JSON object. Unknown keys are refused (so a typo is reported when the
// template loads), except "comment", which may stand in any object and is ignored.
//
//   {
//     "title": "Identificação do Empreendimento",          shown through {#title}
//     "page": { "size": "A4", "orientation": "portrait",    optional; these are the defaults
//               "margins": [15, 15, 15, 15],                 left, top, right, bottom in mm
//               "font": "DejaVu Sans", "fontSize": 9 },
//     "parameters": ["NMUNCP", "NSEQNC"],                    run parameters: every one must be set
//     "formulas": { "pagina": "", "tiporel": "" },           formulas shown, with default values
//     "queries": [                                           values only through bind
//       { "name": "empresa",
//         "sql": "SELECT * FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?",
//         "bind": ["NMUNCP", "NSEQNC"] },                    one name per `?`, in order
//       { "name": "compart",
//         "sql": ["SELECT * FROM TB_POSTOTANQUCOMPR",        a list of lines is joined with "\n"
//                 "WHERE NMUNCP = ? AND NSEQNC = ? AND NTANQU = ?"],
//         "bind": ["NMUNCP", "NSEQNC", "tanque.NTANQU"] }    query.COLUMN: a column of the current
//     ],                                                     (or first) row of another query
//     "main": "empresa",             the query whose rows decide whether the run has data; by
//                                    default the first query; a template without queries always
//                                    has data. It may bind run parameters only.
//     "maps": { "sistema": { "S": "Subterrâneo", "A": "Aéreo", "": "Não informado" } },
//                                    value maps for |map:NAME; "" matches a null or empty value,
//                                    "*" any value not listed; an unlisted value prints as it is
//     "lookups": { "municipio": "SELECT DMUNCP FROM MUNCP WHERE NMUNCP = ?" },
//                                    decodes for |lookup:NAME: one `?` bound to the value, first
//                                    column of the first row; no row prints the value as it is
//     "header": [ blocks ],          drawn on top of every page, a rule below it
//     "body":   [ blocks ],          flows over as many pages as it needs
//     "footer": [ blocks ]           drawn at the bottom of every page, a rule above it
//   }
//
// Blocks (the "type" key chooses; header and footer take heading, text, fields, space, rule):
//   { "type": "heading", "text": T }                   bold, larger, kept with what follows
//   { "type": "text", "text": T, "align": "left|center|right", "bold": false }   wrapped paragraph
//   { "type": "fields", "query": Q, "labelWidth": 35, "lines": [ { "label": T, "value": T } ] }
//        label/value lines; with "query" the values read the first row of Q, and the block is
//        left out when Q has no row
//   { "type": "table", "query": Q, "columns": [ { "caption": T, "value": T, "width": 1,
//        "align": "left" } ], "empty": T }             one row per row of Q; captions repeated on
//        every page the table runs onto; "width" is a relative weight; "empty" is printed when Q
//        has no row (without it the table is left out)
//   { "type": "group", "query": Q, "title": T, "blocks": [ blocks ], "empty": T }
//        the blocks once per row of Q (T, when given, above each row's blocks)
//   { "type": "space", "height": 3 }                   blank height in mm
//   { "type": "rule" }                                 horizontal line
//
// Texts T are literal text with {...} values ({{ and }} stand for braces):
//   {@name}          a formula: the value set by the run, else the template's default. The value
//                    may itself hold the page values below ("Página {#page} de 12").
//   {$name}          a run parameter
//   {query.COLUMN}   a column of the current row of query (inside a table or group over it), or
//                    of its first row; {COLUMN} alone reads the innermost row in scope (table,
//                    group, or fields block with a query); column names ignore letter case
//   {#title}         the template's title
//   {#page}          the page's number in the whole printout: the run's first page number plus
//                    the page within the run, minus 1
//   {#runPage} {#runPages} {#firstPage}   page within the run, pages of the run, first number
// The page values are known in the header and the footer only; in the body they are empty.
// A value may be followed by formats, applied left to right: {empresa.CCGC|mask:##.###.###/####-##}
//   date             ISO date text (as stored) to the short date  time     HH:mm
//   num:N            N decimals, thousands grouped                pad:N    zero-padded to N
//   mask:PATTERN     each # takes the next character of the value upper   trim
//   map:NAME         decode through "maps"                        lookup:NAME   through "lookups"
//   prefix:T         T before the value    suffix:T   T after it (units: "|suffix: m³")
//   phone            7 to 9 digits with the hyphen before the last four ("3456-7890")
//   dms              a coordinate stored as ddmmss, as 22°45'30"
//   cpfcnpj          up to 11 digits masked as a CPF, 12 to 14 as a CNPJ
// Formats other than map and lookup leave an empty value empty (a prefix or unit is not printed
// alone); a prefix or unit meets the value without the value's own outer blanks. Where the pieces
// of a text meet, two blanks become one, and a text has no blank at either end. A null value, and a text stored as the word Null, is the empty text. Numbers and dates follow the regional settings (WIN.INI's
// sDecimal, sThousand, sShortDate: "12,5", "1.234,50", "05/03/2024"); a number without a format
// prints without grouping; a date column prints as stored (ISO text) unless |date is given.

#include "platform/report/ReportError.h"

#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace veq::db {
class Database;
}

namespace veq::report {

// One {...} value of a text, or a run of literal text.
struct TextPiece {
    enum class Kind { Literal, Formula, Parameter, Field, Page };
    struct Format {
        QString name;
        QString argument;
    };
    Kind kind = Kind::Literal;
    QString text;  // literal text; formula, parameter or page value name; field column
    QString query; // field: the query named, empty for the innermost row
    std::vector<Format> formats;
};

// A text of the template, parsed when the template loads.
struct Text {
    std::vector<TextPiece> pieces;
    bool isEmpty() const { return pieces.empty(); }
};

struct QueryDef {
    QString name;
    QString sql;
    QStringList bind; // a run parameter, or query.COLUMN
};

struct Block {
    enum class Kind { Heading, Text, Fields, Table, Group, Space, Rule };
    struct Line {
        Text label;
        Text value;
    };
    struct Column {
        Text caption;
        Text value;
        double width = 1;
        Qt::Alignment align = Qt::AlignLeft;
    };

    Kind kind = Kind::Text;
    QString query;
    Text text; // heading and text; the row title of a group
    Text empty;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    double heightMm = 0;
    double labelWidth = 35;
    std::vector<Line> lines;
    std::vector<Column> columns;
    std::vector<Block> blocks;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{15, 15, 15, 15};
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
};

class ReportTemplate {
public:
    // Reads and checks a template file; a missing file or a fault in it raises ReportError.
    static ReportTemplate load(const QString& path);
    // Parses template text; origin names it in error messages.
    static ReportTemplate parse(const QByteArray& json, const QString& origin);

    QString title;
    PageSetup page;
    QStringList parameters;
    QMap<QString, QString> formulas;
    std::vector<QueryDef> queries;
    QString main; // empty when the template has no query
    QMap<QString, QMap<QString, QString>> maps;
    QMap<QString, QString> lookups;
    std::vector<Block> header;
    std::vector<Block> body;
    std::vector<Block> footer;

    const QueryDef* query(const QString& name) const;
};

// Checks a template against a database without needing data: every query and lookup is run
// with null values, and every column a text or a bind names must be one its query returns.
// Returns one message a fault; none when the template fits the database.
QStringList checkAgainst(const ReportTemplate& t, db::Database& db);

// Full path of a template shipped in the program folder ("rpt01_ident.rpt" and so on).
QString templatePath(const QString& fileName);

} // namespace veq::report
