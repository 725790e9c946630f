#include "platform/report/ReportControl.h"
#include "platform/win/NumberReader.h"

#include "platform/db/Database.h"
#include "platform/win/WinIni.h"

#include <QBuffer>
#include <QDataStream>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QTime>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace veq::report {

namespace {

// Layouts are made in dots of 1/1200 inch, whatever the device, so that the page count of a
// run never depends on where it is drawn; painting scales the dots to the device.
constexpr double kDpi = 1200.0;
double mm(double value) {
    return value / 25.4 * kDpi;
}

enum FontRole { Normal = 0, Bold = 1, Heading = 2, FontCount = 3 };

class Fonts {
public:
    explicit Fonts(const PageSetup& page) {
        for (int role = 0; role < FontCount; ++role) {
            QFont f(page.fontFamily);
            const double points = role == Heading ? page.fontSize * 1.25 : page.fontSize;
            f.setPixelSize(qRound(points / 72.0 * kDpi));
            f.setBold(role != Normal);
            f.setHintingPreference(QFont::PreferNoHinting);
            f.setKerning(false);
            fonts_[role] = f;
        }
    }
    const QFont& font(int role) const { return fonts_[role]; }
    double lineHeight(int role) const { return QFontMetricsF(fonts_[role]).lineSpacing(); }
    double ascent(int role) const { return QFontMetricsF(fonts_[role]).ascent(); }

private:
    QFont fonts_[FontCount];
};

struct Op {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    int font = Normal;
    QPointF at; // text: top-left of its line; line: start
    QPointF to;
    QString text;
    bool light = false;
    // text: the room it was laid out in (its cell, its label or value column, or the width)
    double roomLeft = 0;
    double roomRight = 0;

    Op moved(double dx, double dy) const {
        Op o = *this;
        o.at += QPointF(dx, dy);
        o.to += QPointF(dx, dy);
        o.roomLeft += dx;
        o.roomRight += dx;
        return o;
    }
};

// Something placed whole on one page: a line of text, a label/value line, a table row.
struct Unit {
    double height = 0;
    std::vector<Op> ops; // relative to the unit's top-left corner
    bool keepWithNext = false;
    bool isSpace = false;
    std::shared_ptr<const Unit> caption; // table rows: the captions to repeat on a new page
    // A record's first unit: the height of the whole record, which goes to a new page rather
    // than being split when it fits on one.
    double keepHeight = 0;
    // The headings of the records the unit continues, outermost first: a page that the unit
    // opens repeats them, so that no page starts with a line nobody can place.
    std::vector<std::shared_ptr<const Unit>> continued;
};

// Where built units go: a list (header, footer) or the paginator (body).
using UnitSink = std::function<void(Unit&&)>;

struct PageValues {
    bool known = false;
    int runPage = 0;
    int runPages = 0;
};

using Rows = std::shared_ptr<const db::Recordset>;

// The row a table or group is on, and the ones around it.
struct RowScope {
    QString query;
    Rows rows;
    int row = 0;
    const RowScope* outer = nullptr;
};

// The regional settings numbers and dates print in, read once a run.
class Regional {
public:
    Regional() {
        const auto or_ = [](const QString& value, const char* fallback) {
            return value == QLatin1String("&") ? QString::fromLatin1(fallback) : value;
        };
        const win::NumberMarks marks = win::NumberMarks::regional();
        decimal_ = marks.decimal;
        thousand_ = marks.thousand;
        shortDate_ = or_(win::intlShortDate(), "dd/MM/yyyy");
    }

    // decimals < 0: as many as the value needs, without thousands separators.
    QString number(double value, int decimals) const {
        QString text = decimals < 0 ? QString::number(value, 'f', QLocale::FloatingPointShortest)
                                    : QString::number(value, 'f', decimals);
        QString sign;
        if (text.startsWith(QLatin1Char('-'))) {
            sign = QStringLiteral("-");
            text.remove(0, 1);
        }
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        QString whole = point < 0 ? text : text.left(point);
        const QString fraction = point < 0 ? QString() : text.mid(point + 1);
        if (decimals >= 0)
            for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
                whole.insert(i, thousand_);
        return sign + whole + (fraction.isEmpty() ? QString() : decimal_ + fraction);
    }
    QString date(const QDate& d) const { return d.toString(shortDate_); }
    // The settings as one text, to tell whether a layout was made under the same ones.
    QString key() const { return decimal_ + QChar(0x1f) + thousand_ + QChar(0x1f) + shortDate_; }

private:
    QString decimal_, thousand_, shortDate_;
};

QString paramText(const db::Param& p, const Regional& regional) {
    switch (p.kind()) {
    case db::Param::Kind::Text:
        return p.text();
    case db::Param::Kind::Integer:
        return QString::number(p.integer());
    case db::Param::Kind::Decimal:
        return regional.number(p.decimal(), -1);
    case db::Param::Kind::Null:
        break;
    }
    return {};
}

QString plainText(const QVariant& v, const Regional& regional) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return regional.number(v.toDouble(), -1);
    case QMetaType::QDate:
        return regional.date(v.toDate());
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm"));
    default:
        return v.toString();
    }
}

bool allDigits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

QString applyMask(const QString& pattern, const QString& s) {
    QString out;
    qsizetype next = 0;
    for (const QChar c : pattern) {
        if (next >= s.size())
            break;
        out += c == QLatin1Char('#') ? s[next++] : c;
    }
    return out + s.mid(next);
}

// A telephone of 7 to 9 digits with its hyphen before the last four ("3456-7890").
QString telephone(const QString& s) {
    if (!allDigits(s) || s.size() < 7 || s.size() > 9)
        return s;
    return s.left(s.size() - 4) + QLatin1Char('-') + s.right(4);
}

// A coordinate stored as the digits ddmmss, as degrees, minutes and seconds (22°45'30").
QString degrees(const QString& s) {
    const QString whole = s.section(QLatin1Char(','), 0, 0).section(QLatin1Char('.'), 0, 0);
    if (!allDigits(whole) || whole.size() > 7)
        return s;
    const QString d = whole.rightJustified(6, QLatin1Char('0'));
    return d.left(d.size() - 4) + QChar(0x00B0) + d.mid(d.size() - 4, 2) + QLatin1Char('\'') +
           d.right(2) + QLatin1Char('"');
}

// A number that holds a CPF (up to 11 digits) or a CNPJ (12 to 14), with its mask.
QString cpfOrCnpj(const QString& s) {
    if (!allDigits(s) || s.size() > 14)
        return s;
    if (s.size() <= 11)
        return applyMask(QStringLiteral("###.###.###-##"), s.rightJustified(11, QLatin1Char('0')));
    return applyMask(QStringLiteral("##.###.###/####-##"), s.rightJustified(14, QLatin1Char('0')));
}

// Evaluates the texts of one run: binds and runs the queries, reads fields, applies formats.
class Evaluator {
public:
    Evaluator(db::Database& db, const ReportTemplate& t, const QMap<QString, db::Param>& params,
              const QMap<QString, QString>& formulas, int firstPage)
        : db_(db), t_(t), params_(params), formulas_(formulas), firstPage_(firstPage) {}

    // The rows of a query for the values it binds. Each query is compiled once a run; only its
    // latest rows are kept, so that a detail query rebound for every master row costs neither a
    // compilation nor memory per row.
    Rows rows(const QString& queryName, const RowScope* scope) {
        const QueryDef* q = t_.query(queryName);
        db::Params bound;
        QString key;
        for (const QString& name : q->bind) {
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            const db::Param p =
                dot < 0 ? params_.value(name)
                        : db::Param::fromVariant(field(name.left(dot), name.mid(dot + 1), scope));
            key += QChar(0x1f) + QString::number(int(p.kind())) + QChar(0x1e) +
                   (p.kind() == db::Param::Kind::Decimal ? QString::number(p.decimal(), 'g', 17)
                                                         : paramText(p, regional_));
            bound.push_back(p);
        }
        Query& query = queries_[queryName];
        if (query.rows && query.key == key)
            return query.rows;
        if (!query.statement)
            query.statement = std::make_unique<db::PreparedStatement>(db_, q->sql);
        query.rows = std::make_shared<const db::Recordset>(query.statement->query(bound));
        query.key = key;
        return query.rows;
    }

    // The pieces joined: where a piece that ends in a blank meets one that starts with one (a
    // value stored with its own blanks, an empty value between two literal blanks) one blank
    // is kept, and the text has none at its ends.
    QString text(const Text& text, const RowScope* scope, const PageValues& page) {
        QString out;
        for (const TextPiece& piece : text.pieces) {
            const QString next = pieceText(piece, scope, page);
            qsizetype from = 0;
            if (out.isEmpty() || out.back() == QLatin1Char(' '))
                while (from < next.size() && next.at(from) == QLatin1Char(' '))
                    ++from;
            out += QStringView(next).mid(from);
        }
        return out.trimmed();
    }

private:
    QVariant field(const QString& query, const QString& column, const RowScope* scope) {
        Rows rs;
        int row = 0;
        for (const RowScope* s = scope; s && !rs; s = s->outer) {
            if (query.isEmpty() || s->query == query) {
                rs = s->rows;
                row = s->row;
            }
        }
        if (!rs) {
            rs = rows(query, scope);
            if (rs->isEmpty())
                return {};
        }
        const int index = rs->indexOf(column);
        if (index < 0)
            throw ReportError(
                kBadValue,
                QStringLiteral("Relatório \"%1\": a consulta \"%2\" não tem a coluna %3")
                    .arg(t_.title, query.isEmpty() && scope ? scope->query : query, column));
        const db::Field value = rs->at(row, index);
        if (value.isNull())
            return {};
        return value.value();
    }

    QString pageValue(const QString& name, const PageValues& page) const {
        if (name == QLatin1String("title"))
            return t_.title;
        if (name == QLatin1String("firstPage"))
            return QString::number(firstPage_);
        if (!page.known)
            return {};
        if (name == QLatin1String("page"))
            return QString::number(firstPage_ + page.runPage - 1);
        if (name == QLatin1String("runPage"))
            return QString::number(page.runPage);
        return QString::number(page.runPages);
    }

    QString pieceText(const TextPiece& piece, const RowScope* scope, const PageValues& page) {
        QVariant value;
        switch (piece.kind) {
        case TextPiece::Kind::Literal:
            return piece.text;
        case TextPiece::Kind::Formula: {
            QString f = formulas_.value(piece.text, t_.formulas.value(piece.text));
            // The caller's label may hold page values; anything else in it stays as written.
            if (f.contains(QLatin1String("{#")))
                for (const char* name : {"title", "page", "runPage", "runPages", "firstPage"})
                    f.replace(QStringLiteral("{#%1}").arg(QLatin1String(name)),
                              pageValue(QLatin1String(name), page));
            value = f;
            break;
        }
        case TextPiece::Kind::Parameter:
            value = paramText(params_.value(piece.text), regional_);
            break;
        case TextPiece::Kind::Page:
            value = pageValue(piece.text, page);
            break;
        case TextPiece::Kind::Field:
            value = field(piece.query, piece.text, scope);
            break;
        }
        for (const TextPiece::Format& f : piece.formats)
            value = format(value, f);
        return plainText(value, regional_);
    }

    QVariant format(const QVariant& value, const TextPiece::Format& f) {
        const QString& n = f.name;
        const QString s = plainText(value, regional_);
        if (n == QLatin1String("lookup")) {
            if (s.isEmpty())
                return s;
            const QString key = f.argument + QChar(0x1f) + s;
            auto it = lookupCache_.find(key);
            if (it == lookupCache_.end()) {
                auto& statement = lookups_[f.argument];
                if (!statement)
                    statement =
                        std::make_unique<db::PreparedStatement>(db_, t_.lookups.value(f.argument));
                const db::Recordset rs = statement->query({db::Param::fromVariant(value)});
                it = lookupCache_.emplace(key, rs.isEmpty() ? value : rs.at(0, 0).value()).first;
            }
            return it->second;
        }
        if (n == QLatin1String("map")) {
            const QMap<QString, QString>& map = t_.maps[f.argument];
            if (map.contains(s))
                return map.value(s);
            return map.contains(QStringLiteral("*")) ? map.value(QStringLiteral("*")) : s;
        }
        if (s.isEmpty())
            return s;
        if (n == QLatin1String("date")) {
            if (value.typeId() == QMetaType::QDate)
                return value;
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            return d.isValid() ? QVariant(d) : QVariant(s);
        }
        if (n == QLatin1String("time")) {
            if (value.typeId() == QMetaType::QTime)
                return value;
            const QTime t = QTime::fromString(s.left(5), QStringLiteral("HH:mm"));
            return t.isValid() ? QVariant(t) : QVariant(s);
        }
        if (n == QLatin1String("num")) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            return ok ? regional_.number(d, f.argument.toInt()) : s;
        }
        if (n == QLatin1String("pad"))
            return s.rightJustified(f.argument.toInt(), QLatin1Char('0'));
        // The value's own blanks do not add to those of its prefix or unit.
        if (n == QLatin1String("prefix") || n == QLatin1String("suffix")) {
            const QString value = s.trimmed();
            if (value.isEmpty())
                return value;
            return n == QLatin1String("prefix") ? f.argument + value : value + f.argument;
        }
        if (n == QLatin1String("phone"))
            return telephone(s);
        if (n == QLatin1String("dms"))
            return degrees(s);
        if (n == QLatin1String("cpfcnpj"))
            return cpfOrCnpj(s);
        if (n == QLatin1String("upper"))
            return s.toUpper();
        if (n == QLatin1String("trim"))
            return s.trimmed();
        // mask: each # takes the next character; the value's remainder follows the pattern.
        return applyMask(f.argument, s);
    }

    db::Database& db_;
    const ReportTemplate& t_;
    const QMap<QString, db::Param>& params_;
    const QMap<QString, QString>& formulas_;
    int firstPage_;
    struct Query {
        std::unique_ptr<db::PreparedStatement> statement;
        QString key; // the values bound for rows
        Rows rows;
    };
    std::map<QString, Query> queries_;
    std::map<QString, std::unique_ptr<db::PreparedStatement>> lookups_;
    // Decoded codes: as many as the dictionaries hold, whatever the number of rows.
    std::map<QString, QVariant> lookupCache_;
    Regional regional_;
};

struct WrappedLine {
    QString text;
    double width = 0;
};

// Breaks a text into lines no wider than width (long words are broken too, so nothing is cut).
std::vector<WrappedLine> wrap(const QString& text, const QFont& font, double width) {
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(s, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(std::max(width, 1.0));
    layout.endLayout();
    std::vector<WrappedLine> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = s.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.push_back({part, line.naturalTextWidth()});
    }
    if (lines.empty())
        lines.push_back({});
    return lines;
}

// Turns blocks into units for one width.
class Builder {
public:
    Builder(Evaluator& eval, const Fonts& fonts, double width, PageValues page = {})
        : eval_(eval), fonts_(fonts), width_(width), page_(page) {}

    void blocks(const std::vector<Block>& list, const RowScope* scope, const UnitSink& out) {
        for (const Block& b : list)
            block(b, scope, out);
    }

private:
    double pad() const { return mm(1); }

    // Lines of text at x within a box of the given width, aligned.
    double addLines(Unit& u, const QString& text, int font, double x, double y, double width,
                    Qt::Alignment align) const {
        const double lh = fonts_.lineHeight(font);
        double top = y;
        for (const WrappedLine& line : wrap(text, fonts_.font(font), width)) {
            double left = x;
            if (align & Qt::AlignHCenter)
                left = x + (width - line.width) / 2;
            else if (align & Qt::AlignRight)
                left = x + width - line.width;
            if (!line.text.isEmpty())
                u.ops.push_back(
                    {Op::Kind::Text, font, {left, top}, {}, line.text, false, x, x + width});
            top += lh;
        }
        return top - y;
    }

    // A record's heading: bold, with a light rule below it.
    Unit titleUnit(const QString& title) const {
        Unit u;
        u.height = addLines(u, title, Bold, 0, pad() / 2, width_, Qt::AlignLeft) + pad();
        addRule(u, u.height - pad() / 2, width_, true);
        return u;
    }

    static void addRule(Unit& u, double y, double width, bool light) {
        u.ops.push_back({Op::Kind::Line, Normal, {0, y}, {width, y}, {}, light});
    }

    Rows scopeRows(const Block& b, const RowScope* scope) { return eval_.rows(b.query, scope); }

    void emptyText(const Block& b, const RowScope* scope, const UnitSink& out) {
        if (b.empty.isEmpty())
            return;
        Unit u;
        u.height =
            addLines(u, eval_.text(b.empty, scope, page_), Normal, 0, 0, width_, Qt::AlignLeft);
        out(std::move(u));
    }

    void block(const Block& b, const RowScope* scope, const UnitSink& out) {
        switch (b.kind) {
        case Block::Kind::Heading: {
            const QString text = eval_.text(b.text, scope, page_);
            if (text.isEmpty())
                return;
            Unit u;
            const double before = fonts_.lineHeight(Normal) * 0.4;
            u.height = before + addLines(u, text, Heading, 0, before, width_, Qt::AlignLeft) +
                       fonts_.lineHeight(Normal) * 0.2;
            u.keepWithNext = true;
            out(std::move(u));
            return;
        }
        case Block::Kind::Text: {
            const QString text = eval_.text(b.text, scope, page_);
            if (text.isEmpty())
                return;
            const int font = b.bold ? Bold : Normal;
            // One unit a line, so that a long paragraph runs on to the next page.
            for (const WrappedLine& line : wrap(text, fonts_.font(font), width_)) {
                Unit u;
                u.height = addLines(u, line.text, font, 0, 0, width_, b.align);
                out(std::move(u));
            }
            return;
        }
        case Block::Kind::Fields: {
            RowScope inner;
            if (!b.query.isEmpty()) {
                Rows rs = scopeRows(b, scope);
                if (rs->isEmpty())
                    return;
                inner = {b.query, rs, 0, scope};
                scope = &inner;
            }
            const double labelWidth = width_ * b.labelWidth / 100.0;
            for (const Block::Line& line : b.lines) {
                Unit u;
                const double top = pad() / 2;
                const double l = addLines(u, eval_.text(line.label, scope, page_), Bold, 0, top,
                                          labelWidth - mm(2), Qt::AlignLeft);
                const double v = addLines(u, eval_.text(line.value, scope, page_), Normal,
                                          labelWidth, top, width_ - labelWidth, Qt::AlignLeft);
                u.height = std::max(l, v) + pad();
                out(std::move(u));
            }
            return;
        }
        case Block::Kind::Table: {
            const Rows rs = scopeRows(b, scope);
            if (rs->isEmpty())
                return emptyText(b, scope, out);
            double total = 0;
            for (const Block::Column& c : b.columns)
                total += c.width;
            std::vector<double> x{0};
            for (const Block::Column& c : b.columns)
                x.push_back(x.back() + width_ * c.width / total);

            auto caption = std::make_shared<Unit>();
            caption->keepWithNext = true;
            double h = 0;
            for (size_t i = 0; i < b.columns.size(); ++i)
                h = std::max(h, addLines(*caption, eval_.text(b.columns[i].caption, scope, page_),
                                         Bold, x[i] + pad(), pad() / 2, x[i + 1] - x[i] - 2 * pad(),
                                         b.columns[i].align));
            caption->height = h + pad();
            addRule(*caption, 0, width_, false);
            addRule(*caption, caption->height, width_, false);
            out(Unit(*caption));

            for (int r = 0; r < rs->recordCount(); ++r) {
                const RowScope row{b.query, rs, r, scope};
                Unit u;
                u.caption = caption;
                double rh = 0;
                for (size_t i = 0; i < b.columns.size(); ++i)
                    rh = std::max(rh, addLines(u, eval_.text(b.columns[i].value, &row, page_),
                                               Normal, x[i] + pad(), pad() / 2,
                                               x[i + 1] - x[i] - 2 * pad(), b.columns[i].align));
                u.height = rh + pad();
                addRule(u, u.height, width_, true);
                out(std::move(u));
            }
            return;
        }
        case Block::Kind::Group: {
            const Rows rs = scopeRows(b, scope);
            if (rs->isEmpty())
                return emptyText(b, scope, out);
            for (int r = 0; r < rs->recordCount(); ++r) {
                const RowScope row{b.query, rs, r, scope};
                if (r > 0) {
                    Unit gap;
                    gap.height = mm(3);
                    gap.isSpace = true;
                    out(std::move(gap));
                }
                // Each row is one record: built whole, so that the paginator knows its height,
                // and its later units carry its heading for a page they open.
                std::vector<Unit> record;
                const UnitSink collect = [&record](Unit&& u) { record.push_back(std::move(u)); };
                const QString title = eval_.text(b.text, &row, page_);
                std::shared_ptr<Unit> continued;
                if (!title.isEmpty()) {
                    record.push_back(titleUnit(title));
                    record.back().keepWithNext = true;
                    continued =
                        std::make_shared<Unit>(titleUnit(title + QStringLiteral(" (continuação)")));
                }
                blocks(b.blocks, &row, collect);
                if (record.empty())
                    continue;
                double height = 0;
                for (const Unit& u : record)
                    height += u.height;
                record.front().keepHeight = std::max(record.front().keepHeight, height);
                if (continued)
                    for (size_t i = 1; i < record.size(); ++i)
                        record[i].continued.insert(record[i].continued.begin(), continued);
                for (Unit& u : record)
                    out(std::move(u));
            }
            return;
        }
        case Block::Kind::Space: {
            Unit u;
            u.height = mm(b.heightMm);
            u.isSpace = true;
            out(std::move(u));
            return;
        }
        case Block::Kind::Rule: {
            Unit u;
            u.height = fonts_.lineHeight(Normal) * 0.5;
            addRule(u, u.height / 2, width_, false);
            out(std::move(u));
            return;
        }
        }
    }

    Evaluator& eval_;
    const Fonts& fonts_;
    double width_;
    PageValues page_;
};

// Header or footer blocks stacked from the top; returns their height.
double stack(const std::vector<Unit>& units, double y, std::vector<Op>* out) {
    double h = 0;
    for (const Unit& u : units) {
        if (out)
            for (const Op& op : u.ops)
                out->push_back(op.moved(0, y + h));
        h += u.height;
    }
    return h;
}

// Cuts a unit that is taller than room between two of its text lines: the part that fits first,
// the rest moved up to start at 0. Only a unit taller than a whole page is ever cut.
std::pair<Unit, Unit> split(const Unit& u, double room, const Fonts& fonts) {
    double cut = room;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Op& op : u.ops) {
            if (op.kind != Op::Kind::Text)
                continue;
            const double top = op.at.y();
            if (top < cut && top + fonts.lineHeight(op.font) > cut) {
                cut = top;
                moved = true;
            }
        }
    }
    Unit first, rest;
    first.height = cut;
    rest.height = u.height - cut;
    rest.caption = u.caption;
    rest.continued = u.continued;
    for (const Op& op : u.ops) {
        if (op.at.y() < cut)
            first.ops.push_back(op);
        else
            rest.ops.push_back(op.moved(0, -cut));
    }
    return {first, rest};
}

QSizeF pageSizeDots(const PageSetup& page) {
    QSizeF size = QPageSize(page.size).size(QPageSize::Millimeter);
    if (page.orientation == QPageLayout::Landscape)
        size.transpose();
    return {mm(size.width()), mm(size.height())};
}

// Places body units on pages as they are built, holding back only the unit whose successor it
// must stay with, so that a run of any length needs the memory of a page or two.
class Paginator {
public:
    using PageSink = std::function<void(std::vector<Op>&)>;
    Paginator(double top, double bottom, const Fonts& fonts, PageSink sink)
        : top_(top), bottom_(bottom), fonts_(fonts), sink_(std::move(sink)), y_(top) {}

    void add(Unit&& u) {
        if (pending_)
            place(*pending_, &u);
        pending_ = std::move(u);
    }

    // Places the last unit; returns the number of pages (one at least).
    int finish() {
        if (pending_)
            place(*pending_, nullptr);
        pending_.reset();
        if (!empty_ || pages_ == 0)
            newPage();
        return pages_;
    }

private:
    void put(const Unit& u) {
        for (const Op& op : u.ops)
            current_.push_back(op.moved(0, y_));
        y_ += u.height;
        empty_ = false;
    }
    // A unit that opens a page brings the headings of the records it continues along, then
    // its table's captions.
    void captionIfNewPage(const Unit& u) {
        if (!empty_)
            return;
        for (const auto& heading : u.continued)
            put(*heading);
        if (u.caption)
            put(*u.caption);
    }
    // The room a unit has on a page it opens, below what that page repeats.
    double roomBelowRepeats(const Unit& u) const {
        double repeated = u.caption ? u.caption->height : 0;
        for (const auto& heading : u.continued)
            repeated += heading->height;
        return bottom_ - top_ - repeated;
    }
    void newPage() {
        sink_(current_);
        current_.clear();
        ++pages_;
        y_ = top_;
        empty_ = true;
    }

    void place(const Unit& u, const Unit* next) {
        if (u.isSpace && empty_)
            return;
        if (u.height > roomBelowRepeats(u)) {
            // Taller than a page: it flows on from line to line rather than being cut off.
            Unit rest = u;
            for (;;) {
                const bool fresh = empty_;
                captionIfNewPage(rest);
                if (rest.height <= bottom_ - y_)
                    break;
                auto [part, remainder] = split(rest, bottom_ - y_, fonts_);
                if (part.ops.empty() && fresh)
                    break; // no line fits on a whole page: drawn as it is
                put(part);
                newPage();
                rest = std::move(remainder);
            }
            put(rest);
            return;
        }
        // A record that fits on a page is not split: it starts a page of its own when the rest
        // of this one is too short for it.
        if (!empty_ && u.keepHeight > 0 && u.keepHeight <= roomBelowRepeats(u) &&
            y_ + u.keepHeight > bottom_) {
            newPage();
            captionIfNewPage(u);
            put(u);
            return;
        }
        double need = u.height;
        if (u.keepWithNext && next)
            need += next->height;
        if (!empty_ && y_ + need > bottom_) {
            newPage();
            if (u.isSpace)
                return;
        }
        captionIfNewPage(u);
        put(u);
    }

    double top_;
    double bottom_;
    const Fonts& fonts_;
    PageSink sink_;
    std::optional<Unit> pending_;
    std::vector<Op> current_;
    double y_;
    bool empty_ = true;
    int pages_ = 0;
};

// Laid-out pages kept in a temporary file (in memory only where no temporary file can be made)
// until they are drawn, so that memory does not grow with the number of pages.
class PageSpool {
public:
    PageSpool() {
        auto file = std::make_unique<QTemporaryFile>(
            QDir::temp().filePath(QStringLiteral("veq-paginas-XXXXXX")));
        if (file->open()) {
            device_ = std::move(file);
        } else {
            auto buffer = std::make_unique<QBuffer>();
            buffer->open(QIODevice::ReadWrite);
            device_ = std::move(buffer);
        }
        stream_.setDevice(device_.get());
    }

    void add(const std::vector<Op>& ops) {
        stream_ << quint32(ops.size());
        for (const Op& op : ops)
            stream_ << quint8(op.kind) << qint8(op.font) << op.at << op.to << op.text << op.light
                    << op.roomLeft << op.roomRight;
        if (stream_.status() != QDataStream::Ok)
            throw ReportError(
                kOutputFailed,
                QStringLiteral("Não foi possível preparar as páginas do relatório: a pasta "
                               "temporária %1 está cheia ou não aceita gravação.")
                    .arg(QDir::toNativeSeparators(QDir::tempPath())));
    }

    // Reads the pages from the first, in order.
    void rewind() {
        stream_.resetStatus();
        device_->seek(0);
    }
    std::vector<Op> next() {
        quint32 count = 0;
        stream_ >> count;
        std::vector<Op> ops(count);
        for (Op& op : ops) {
            quint8 kind = 0;
            qint8 font = 0;
            stream_ >> kind >> font >> op.at >> op.to >> op.text >> op.light >> op.roomLeft >>
                op.roomRight;
            op.kind = Op::Kind(kind);
            op.font = font;
        }
        if (stream_.status() != QDataStream::Ok)
            throw ReportError(kOutputFailed,
                              QStringLiteral("Não foi possível reler as páginas do relatório na "
                                             "pasta temporária %1.")
                                  .arg(QDir::toNativeSeparators(QDir::tempPath())));
        return ops;
    }

private:
    std::unique_ptr<QIODevice> device_;
    QDataStream stream_;
};

// What a body's layout reads besides the data: the formulas it shows, and whether it shows the
// first page number.
struct BodyInputs {
    QSet<QString> formulas;
    bool firstPage = false;

    void text(const Text& t) {
        for (const TextPiece& p : t.pieces) {
            if (p.kind == TextPiece::Kind::Formula)
                formulas.insert(p.text);
            else if (p.kind == TextPiece::Kind::Page && p.text == QLatin1String("firstPage"))
                firstPage = true;
        }
    }
    void blocks(const std::vector<Block>& list) {
        for (const Block& b : list) {
            text(b.text);
            text(b.empty);
            for (const Block::Line& l : b.lines) {
                text(l.label);
                text(l.value);
            }
            for (const Block::Column& c : b.columns) {
                text(c.caption);
                text(c.value);
            }
            blocks(b.blocks);
        }
    }
};

QString paramKey(const db::Param& p) {
    QString value;
    switch (p.kind()) {
    case db::Param::Kind::Text:
        value = p.text();
        break;
    case db::Param::Kind::Integer:
        value = QString::number(p.integer());
        break;
    case db::Param::Kind::Decimal:
        value = QString::number(p.decimal(), 'g', 17);
        break;
    case db::Param::Kind::Null:
        break;
    }
    return QString::number(int(p.kind())) + QChar(0x1e) + value;
}

// The frame of a run's pages: the text area and the room its header and footer take.
struct Frame {
    double width = 0;
    double height = 0;
    double gap = 0;
    double headerRoom = 0;
    double footerRoom = 0;
    bool operator==(const Frame&) const = default;
};

Frame frameOf(const ReportTemplate& t, Evaluator& eval, const Fonts& fonts) {
    const QSizeF page = pageSizeDots(t.page);
    const QMarginsF& m = t.page.marginsMm;
    Frame f;
    f.width = page.width() - mm(m.left() + m.right());
    f.height = page.height() - mm(m.top() + m.bottom());
    f.gap = fonts.lineHeight(Normal) * 0.6;
    // Room for header and footer, measured with page numbers wider than any real one.
    const PageValues widest{true, 99999, 99999};
    std::vector<Unit> units;
    const UnitSink collect = [&units](Unit&& u) { units.push_back(std::move(u)); };
    Builder(eval, fonts, f.width, widest).blocks(t.header, nullptr, collect);
    f.headerRoom = units.empty() ? 0 : stack(units, 0, nullptr) + f.gap;
    units.clear();
    Builder(eval, fonts, f.width, widest).blocks(t.footer, nullptr, collect);
    f.footerRoom = units.empty() ? 0 : stack(units, 0, nullptr) + f.gap;
    return f;
}

} // namespace

// What one count or print works with: the queries, the fonts and the frame of the pages.
struct ReportControl::Run {
    Run(db::Database& db, const ReportTemplate& t, const QMap<QString, db::Param>& params,
        const QMap<QString, QString>& formulas, int firstPage)
        : eval(db, t, params, formulas, firstPage), fonts(t.page), frame(frameOf(t, eval, fonts)) {}
    Evaluator eval;
    Fonts fonts;
    Frame frame;
};

// The body pages of the last run, laid out once for both the count and the drawing.
struct ReportControl::Laid {
    QString inputs; // what the layout read besides the data (inputsKey())
    Frame frame;
    bool hasRows = false;
    int pages = 0;
    std::unique_ptr<PageSpool> spool;
};

ReportControl::ReportControl() = default;
ReportControl::~ReportControl() = default;
ReportControl::ReportControl(ReportControl&&) noexcept = default;
ReportControl& ReportControl::operator=(ReportControl&&) noexcept = default;

void ReportControl::load(const QString& path) {
    template_ = ReportTemplate::load(path);
    laid_.reset();
}

void ReportControl::setTemplate(ReportTemplate t) {
    template_ = std::move(t);
    laid_.reset();
}

const ReportTemplate& ReportControl::reportTemplate() const {
    if (!template_)
        throw ReportError(kCannotOpenTemplate,
                          QStringLiteral("Nenhum modelo de relatório carregado."));
    return *template_;
}

void ReportControl::setParameter(const QString& name, const db::Param& value) {
    parameters_.insert(name, value);
}

void ReportControl::setFormula(const QString& name, const QString& value) {
    formulas_.insert(name, value);
}

void ReportControl::setFormulaText(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([^=\s]+)\s*=\s*'((?:[^']|'')*)'\s*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        throw ReportError(
            kBadFormula,
            QStringLiteral("Fórmula inválida (esperado nome = 'texto'): %1").arg(text));
    QString value = m.captured(2);
    value.replace(QStringLiteral("''"), QStringLiteral("'"));
    setFormula(m.captured(1), value);
}

void ReportControl::setFirstPage(int number) {
    firstPage_ = std::max(1, number);
}

void ReportControl::checkParameters() const {
    const ReportTemplate& t = reportTemplate();
    for (const QString& p : t.parameters)
        if (!parameters_.contains(p))
            throw ReportError(kMissingParameter,
                              QStringLiteral("Relatório \"%1\": o parâmetro %2 não foi informado.")
                                  .arg(t.title, p));
}

QString ReportControl::inputsKey() const {
    BodyInputs inputs;
    inputs.blocks(template_->body);
    QString key = Regional().key() + QChar(0x1d);
    for (auto it = parameters_.begin(); it != parameters_.end(); ++it)
        key += it.key() + QChar(0x1f) + paramKey(it.value()) + QChar(0x1d);
    QStringList names = inputs.formulas.values();
    names.sort();
    for (const QString& name : names)
        key += QLatin1Char('@') + name + QChar(0x1f) +
               formulas_.value(name, template_->formulas.value(name)) + QChar(0x1d);
    // A formula may hold page values, of which the body knows the first page number.
    if (inputs.firstPage || !names.isEmpty())
        key += QStringLiteral("#%1").arg(firstPage_);
    return key;
}

void ReportControl::layOut(Run& run) {
    const ReportTemplate& t = *template_;
    Evaluator& eval = run.eval;
    const Fonts& fonts = run.fonts;
    const Frame& f = run.frame;
    laid_.reset();
    pageCount_ = 0;
    auto laid = std::make_unique<Laid>();
    laid->inputs = inputsKey();
    laid->frame = f;
    laid->hasRows = t.main.isEmpty() || !eval.rows(t.main, nullptr)->isEmpty();
    if (laid->hasRows) {
        laid->spool = std::make_unique<PageSpool>();
        PageSpool& spool = *laid->spool;
        Paginator pages(f.headerRoom, f.height - f.footerRoom, fonts,
                        [&spool](std::vector<Op>& ops) { spool.add(ops); });
        Builder(eval, fonts, f.width).blocks(t.body, nullptr, [&pages](Unit&& u) {
            pages.add(std::move(u));
        });
        laid->pages = pages.finish();
    }
    laid_ = std::move(laid);
    hasRows_ = laid_->hasRows;
    pageCount_ = laid_->pages;
}

int ReportControl::count(db::Database& db) {
    checkParameters();
    pageCount_ = 0;
    hasRows_ = false;
    laid_.reset();
    Run run(db, *template_, parameters_, formulas_, firstPage_);
    layOut(run);
    return pageCount_;
}

std::vector<QStringList> ReportControl::laidOutTexts() const {
    std::vector<QStringList> pages;
    for (const std::vector<LaidOutLine>& page : laidOutLines()) {
        QStringList& lines = pages.emplace_back();
        for (const LaidOutLine& line : page)
            lines << line.text;
    }
    return pages;
}

std::vector<std::vector<ReportControl::LaidOutLine>> ReportControl::laidOutLines() const {
    std::vector<std::vector<LaidOutLine>> pages;
    if (!laid_ || !laid_->spool)
        return pages;
    const Fonts fonts(template_->page);
    laid_->spool->rewind();
    for (int i = 0; i < laid_->pages; ++i) {
        std::vector<LaidOutLine>& lines = pages.emplace_back();
        for (const Op& op : laid_->spool->next())
            if (op.kind == Op::Kind::Text)
                lines.push_back({op.text, fonts.font(op.font), op.at, op.roomLeft, op.roomRight});
    }
    return pages;
}

double ReportControl::laidOutWidth() const {
    return laid_ ? laid_->frame.width : 0;
}

int ReportControl::print(db::Database& db, PrintJob& job) {
    checkParameters();
    const ReportTemplate& t = *template_;
    Run run(db, t, parameters_, formulas_, firstPage_);
    Evaluator& eval = run.eval;
    const Fonts& fonts = run.fonts;
    const Frame& f = run.frame;
    // The pages a count laid out are drawn as they are, unless what they were laid out from has
    // changed since; a print without a count lays them out now.
    if (!laid_ || laid_->inputs != inputsKey() || !(laid_->frame == f))
        layOut(run);
    const std::unique_ptr<Laid> laid = std::move(laid_); // drawn once: the next print reads afresh
    hasRows_ = laid->hasRows;
    pageCount_ = laid->pages;
    if (!hasRows_)
        return 0;

    QPen rule(Qt::black, mm(0.25));
    QPen light(Qt::gray, mm(0.1));
    std::vector<Unit> units;
    const UnitSink collect = [&units](Unit&& u) { units.push_back(std::move(u)); };
    laid->spool->rewind();
    for (int i = 0; i < pageCount_; ++i) {
        std::vector<Op> ops = laid->spool->next();
        const PageValues values{true, i + 1, pageCount_};
        units.clear();
        Builder(eval, fonts, f.width, values).blocks(t.header, nullptr, collect);
        if (!units.empty()) {
            const double h = stack(units, 0, &ops);
            ops.push_back(
                {Op::Kind::Line, Normal, {0, h + f.gap / 2}, {f.width, h + f.gap / 2}, {}, false});
        }
        units.clear();
        Builder(eval, fonts, f.width, values).blocks(t.footer, nullptr, collect);
        if (!units.empty()) {
            const double y0 = f.height - f.footerRoom + f.gap;
            stack(units, y0, &ops);
            ops.push_back({Op::Kind::Line,
                           Normal,
                           {0, y0 - f.gap / 2},
                           {f.width, y0 - f.gap / 2},
                           {},
                           false});
        }

        QPainter& p = job.nextPage(t.page.size, t.page.orientation);
        p.save();
        p.scale(p.device()->logicalDpiX() / kDpi, p.device()->logicalDpiY() / kDpi);
        p.translate(mm(t.page.marginsMm.left()), mm(t.page.marginsMm.top()));
        for (const Op& op : ops) {
            if (op.kind == Op::Kind::Line) {
                p.setPen(op.light ? light : rule);
                p.drawLine(op.at, op.to);
            } else {
                p.setPen(Qt::black);
                p.setFont(fonts.font(op.font));
                p.drawText(op.at + QPointF(0, fonts.ascent(op.font)), op.text);
            }
        }
        p.restore();
    }
    return pageCount_;
}

int ReportControl::printToPdf(db::Database& db, const QString& path) {
    const auto job = PrintJob::toPdf(path, reportTemplate().title);
    print(db, *job);
    job->finish();
    return pageCount_;
}

int ReportControl::printToPrinter(db::Database& db) {
    const auto job = PrintJob::toPrinter(reportTemplate().title);
    print(db, *job);
    const PrintResult& result = job->finish();
    if (result.status == PrintResult::Status::Failed)
        throw ReportError(kOutputFailed,
                          QStringLiteral("A impressão falhou: %1.").arg(result.failure));
    return pageCount_;
}

} // namespace veq::report
