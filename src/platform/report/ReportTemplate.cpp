#include "platform/report/ReportTemplate.h"

#include "platform/db/Database.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace veq::report {

namespace {

const QStringList kPageValues = {QStringLiteral("title"), QStringLiteral("page"),
                                 QStringLiteral("runPage"), QStringLiteral("runPages"),
                                 QStringLiteral("firstPage")};

// Reads one template, keeping its name for the messages.
class Parser {
public:
    Parser(QString origin) : origin_(std::move(origin)) {}

    ReportTemplate parse(const QByteArray& json) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError)
            fail(QStringLiteral("JSON inválido na posição %1: %2")
                     .arg(error.offset)
                     .arg(error.errorString()));
        if (!doc.isObject())
            fail(QStringLiteral("o modelo deve ser um objeto JSON"));
        const QJsonObject root = doc.object();
        checkKeys(root,
                  {"title", "page", "parameters", "formulas", "queries", "main", "maps", "lookups",
                   "header", "body", "footer"},
                  QStringLiteral("raiz"));

        t_.title = string(root, "title", QStringLiteral("raiz"));
        readPage(root.value(QStringLiteral("page")));
        for (const QJsonValue& v : array(root, "parameters", QStringLiteral("raiz")))
            t_.parameters << stringValue(v, QStringLiteral("parameters"));
        const QJsonValue formulas = root.value(QStringLiteral("formulas"));
        if (!formulas.isUndefined()) {
            if (!formulas.isObject())
                fail(QStringLiteral("\"formulas\" deve ser um objeto"));
            const QJsonObject f = formulas.toObject();
            for (auto it = f.begin(); it != f.end(); ++it)
                if (it.key() != QLatin1String("comment"))
                    t_.formulas.insert(it.key(), stringValue(it.value(), it.key()));
        }
        readMaps(root);
        readQueries(root);
        checkQueries();

        readBlocks(array(root, "header", QStringLiteral("raiz")), t_.header,
                   QStringLiteral("header"), {}, true);
        readBlocks(array(root, "body", QStringLiteral("raiz")), t_.body, QStringLiteral("body"), {},
                   false);
        readBlocks(array(root, "footer", QStringLiteral("raiz")), t_.footer,
                   QStringLiteral("footer"), {}, true);
        return std::move(t_);
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw ReportError(
            kBadTemplate,
            QStringLiteral("Modelo de relatório inválido (%1): %2").arg(origin_, what));
    }

    void checkKeys(const QJsonObject& o, std::initializer_list<const char*> allowed,
                   const QString& where) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("comment"))
                continue;
            bool known = false;
            for (const char* a : allowed)
                known = known || it.key() == QLatin1String(a);
            if (!known)
                fail(QStringLiteral("chave desconhecida \"%1\" em %2").arg(it.key(), where));
        }
    }

    QString stringValue(const QJsonValue& v, const QString& where) const {
        if (!v.isString())
            fail(QStringLiteral("%1 deve ser um texto").arg(where));
        return v.toString();
    }

    QString string(const QJsonObject& o, const char* key, const QString& where) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        return stringValue(v, QStringLiteral("%1.%2").arg(where, QLatin1String(key)));
    }

    double number(const QJsonObject& o, const char* key, double fallback,
                  const QString& where) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble() || v.toDouble() < 0)
            fail(
                QStringLiteral("%1.%2 deve ser um número positivo").arg(where, QLatin1String(key)));
        return v.toDouble();
    }

    QJsonArray array(const QJsonObject& o, const char* key, const QString& where) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(QStringLiteral("%1.%2 deve ser uma lista").arg(where, QLatin1String(key)));
        return v.toArray();
    }

    Qt::Alignment alignment(const QJsonObject& o, const QString& where) const {
        const QString a = string(o, "align", where);
        if (a.isEmpty() || a == QLatin1String("left"))
            return Qt::AlignLeft;
        if (a == QLatin1String("center"))
            return Qt::AlignHCenter;
        if (a == QLatin1String("right"))
            return Qt::AlignRight;
        fail(QStringLiteral("%1.align \"%2\" deve ser left, center ou right").arg(where, a));
    }

    void readPage(const QJsonValue& value) {
        if (value.isUndefined())
            return;
        if (!value.isObject())
            fail(QStringLiteral("\"page\" deve ser um objeto"));
        const QJsonObject o = value.toObject();
        const QString where = QStringLiteral("page");
        checkKeys(o, {"size", "orientation", "margins", "font", "fontSize"}, where);
        const QString size = string(o, "size", where);
        if (size == QLatin1String("A4") || size.isEmpty())
            t_.page.size = QPageSize::A4;
        else if (size == QLatin1String("Letter"))
            t_.page.size = QPageSize::Letter;
        else if (size == QLatin1String("Legal"))
            t_.page.size = QPageSize::Legal;
        else
            fail(QStringLiteral("page.size \"%1\" deve ser A4, Letter ou Legal").arg(size));
        const QString orientation = string(o, "orientation", where);
        if (orientation == QLatin1String("landscape"))
            t_.page.orientation = QPageLayout::Landscape;
        else if (orientation.isEmpty() || orientation == QLatin1String("portrait"))
            t_.page.orientation = QPageLayout::Portrait;
        else
            fail(QStringLiteral("page.orientation deve ser portrait ou landscape"));
        const QJsonArray margins = array(o, "margins", where);
        if (!margins.isEmpty()) {
            if (margins.size() != 4)
                fail(QStringLiteral("page.margins deve ter quatro números (mm)"));
            double m[4];
            for (int i = 0; i < 4; ++i) {
                if (!margins[i].isDouble() || margins[i].toDouble() < 0)
                    fail(QStringLiteral("page.margins deve ter quatro números (mm)"));
                m[i] = margins[i].toDouble();
            }
            t_.page.marginsMm = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        const QString font = string(o, "font", where);
        if (!font.isEmpty())
            t_.page.fontFamily = font;
        t_.page.fontSize = number(o, "fontSize", t_.page.fontSize, where);
        if (t_.page.fontSize < 4)
            fail(QStringLiteral("page.fontSize deve ser ao menos 4"));
    }

    void readMaps(const QJsonObject& root) {
        const QJsonValue maps = root.value(QStringLiteral("maps"));
        if (!maps.isUndefined()) {
            if (!maps.isObject())
                fail(QStringLiteral("\"maps\" deve ser um objeto"));
            const QJsonObject m = maps.toObject();
            for (auto it = m.begin(); it != m.end(); ++it) {
                if (it.key() == QLatin1String("comment"))
                    continue;
                if (!it.value().isObject())
                    fail(QStringLiteral("maps.%1 deve ser um objeto").arg(it.key()));
                QMap<QString, QString> entries;
                const QJsonObject e = it.value().toObject();
                for (auto entry = e.begin(); entry != e.end(); ++entry)
                    entries.insert(
                        entry.key(),
                        stringValue(entry.value(),
                                    QStringLiteral("maps.%1.%2").arg(it.key(), entry.key())));
                t_.maps.insert(it.key(), entries);
            }
        }
        const QJsonValue lookups = root.value(QStringLiteral("lookups"));
        if (!lookups.isUndefined()) {
            if (!lookups.isObject())
                fail(QStringLiteral("\"lookups\" deve ser um objeto"));
            const QJsonObject l = lookups.toObject();
            for (auto it = l.begin(); it != l.end(); ++it) {
                if (it.key() == QLatin1String("comment"))
                    continue;
                const QString sql = sqlText(it.value(), QStringLiteral("lookups.%1").arg(it.key()));
                if (sql.count(QLatin1Char('?')) != 1)
                    fail(QStringLiteral("lookups.%1 deve ter exatamente um ?").arg(it.key()));
                t_.lookups.insert(it.key(), sql);
            }
        }
    }

    QString sqlText(const QJsonValue& v, const QString& where) const {
        if (v.isString())
            return v.toString();
        if (v.isArray()) {
            QStringList lines;
            for (const QJsonValue& line : v.toArray())
                lines << stringValue(line, where);
            return lines.join(QLatin1Char('\n'));
        }
        fail(QStringLiteral("%1 deve ser um texto ou uma lista de linhas").arg(where));
    }

    void readQueries(const QJsonObject& root) {
        int i = 0;
        for (const QJsonValue& v : array(root, "queries", QStringLiteral("raiz"))) {
            const QString where = QStringLiteral("queries[%1]").arg(i++);
            if (!v.isObject())
                fail(QStringLiteral("%1 deve ser um objeto").arg(where));
            const QJsonObject o = v.toObject();
            checkKeys(o, {"name", "sql", "bind"}, where);
            QueryDef q;
            q.name = string(o, "name", where);
            if (q.name.isEmpty() || q.name.contains(QLatin1Char('.')))
                fail(QStringLiteral("%1.name é obrigatório e não pode ter ponto").arg(where));
            if (t_.query(q.name))
                fail(QStringLiteral("consulta \"%1\" repetida").arg(q.name));
            q.sql = sqlText(o.value(QStringLiteral("sql")), where + QStringLiteral(".sql"));
            for (const QJsonValue& b : array(o, "bind", where))
                q.bind << stringValue(b, where + QStringLiteral(".bind"));
            // Counting ? is enough: templates pass values only through parameters.
            if (q.sql.count(QLatin1Char('?')) != q.bind.size())
                fail(QStringLiteral("%1: %2 ? no SQL e %3 nomes em bind")
                         .arg(where)
                         .arg(q.sql.count(QLatin1Char('?')))
                         .arg(q.bind.size()));
            t_.queries.push_back(std::move(q));
        }
        t_.main = string(root, "main", QStringLiteral("raiz"));
        if (t_.main.isEmpty() && !t_.queries.empty())
            t_.main = t_.queries.front().name;
        if (!t_.main.isEmpty() && !t_.query(t_.main))
            fail(QStringLiteral("main \"%1\" não é uma consulta do modelo").arg(t_.main));
    }

    void checkQueries() const {
        for (const QueryDef& q : t_.queries) {
            for (const QString& b : q.bind) {
                const int dot = b.indexOf(QLatin1Char('.'));
                if (dot < 0) {
                    if (!t_.parameters.contains(b))
                        fail(QStringLiteral("consulta \"%1\": parâmetro \"%2\" não declarado em "
                                            "parameters")
                                 .arg(q.name, b));
                    continue;
                }
                if (!t_.query(b.left(dot)))
                    fail(QStringLiteral("consulta \"%1\": \"%2\" não nomeia uma consulta")
                             .arg(q.name, b));
                if (q.name == t_.main)
                    fail(QStringLiteral("a consulta main \"%1\" só pode usar parâmetros")
                             .arg(q.name));
            }
        }
        // A query that needs itself through its binds could never run.
        QSet<QString> done;
        for (const QueryDef& q : t_.queries)
            visit(q.name, {}, done);
    }

    void visit(const QString& name, QStringList path, QSet<QString>& done) const {
        if (path.contains(name))
            fail(QStringLiteral("as consultas dependem umas das outras em ciclo: %1")
                     .arg((path << name).join(QStringLiteral(" -> "))));
        if (done.contains(name))
            return;
        path << name;
        for (const QString& b : t_.query(name)->bind)
            if (b.contains(QLatin1Char('.')))
                visit(b.section(QLatin1Char('.'), 0, 0), path, done);
        done.insert(name);
    }

    Text text(const QJsonObject& o, const char* key, const QString& where,
              const QStringList& scope) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        return parseText(stringValue(v, QStringLiteral("%1.%2").arg(where, QLatin1String(key))),
                         QStringLiteral("%1.%2").arg(where, QLatin1String(key)), scope);
    }

    Text parseText(const QString& s, const QString& where, const QStringList& scope) const {
        Text result;
        QString literal;
        auto flush = [&] {
            if (!literal.isEmpty())
                result.pieces.push_back({TextPiece::Kind::Literal, literal, {}, {}});
            literal.clear();
        };
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == QLatin1Char('{') && i + 1 < s.size() && s[i + 1] == QLatin1Char('{')) {
                literal += c;
                ++i;
            } else if (c == QLatin1Char('}') && i + 1 < s.size() && s[i + 1] == QLatin1Char('}')) {
                literal += c;
                ++i;
            } else if (c == QLatin1Char('{')) {
                const qsizetype end = s.indexOf(QLatin1Char('}'), i);
                if (end < 0)
                    fail(QStringLiteral("%1: \"{\" sem \"}\" em \"%2\"").arg(where, s));
                flush();
                result.pieces.push_back(parseValue(s.mid(i + 1, end - i - 1), where, scope));
                i = end;
            } else if (c == QLatin1Char('}')) {
                fail(QStringLiteral("%1: \"}\" sem \"{\" em \"%2\" (use }} para a chave)")
                         .arg(where, s));
            } else {
                literal += c;
            }
        }
        flush();
        return result;
    }

    TextPiece parseValue(const QString& token, const QString& where,
                         const QStringList& scope) const {
        const QStringList parts = token.split(QLatin1Char('|'));
        const QString ref = parts.front().trimmed();
        TextPiece piece;
        if (ref.isEmpty())
            fail(QStringLiteral("%1: valor vazio \"{%2}\"").arg(where, token));
        const QString name = ref.mid(1);
        switch (ref.front().unicode()) {
        case '@':
            piece.kind = TextPiece::Kind::Formula;
            if (!t_.formulas.contains(name))
                fail(QStringLiteral("%1: fórmula \"%2\" não declarada em formulas")
                         .arg(where, name));
            break;
        case '$':
            piece.kind = TextPiece::Kind::Parameter;
            if (!t_.parameters.contains(name))
                fail(QStringLiteral("%1: parâmetro \"%2\" não declarado em parameters")
                         .arg(where, name));
            break;
        case '#':
            piece.kind = TextPiece::Kind::Page;
            if (!kPageValues.contains(name))
                fail(QStringLiteral("%1: valor de página \"#%2\" desconhecido").arg(where, name));
            break;
        default: {
            piece.kind = TextPiece::Kind::Field;
            const qsizetype dot = ref.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                piece.query = ref.left(dot);
                if (!t_.query(piece.query))
                    fail(QStringLiteral("%1: \"%2\" não nomeia uma consulta")
                             .arg(where, piece.query));
                piece.text = ref.mid(dot + 1);
            } else {
                if (scope.isEmpty())
                    fail(QStringLiteral("%1: {%2} sem consulta fora de tabela ou grupo (use "
                                        "{consulta.%2})")
                             .arg(where, ref));
                piece.text = ref;
            }
            if (piece.text.isEmpty())
                fail(QStringLiteral("%1: coluna vazia em \"{%2}\"").arg(where, token));
            return withFormats(piece, parts, where);
        }
        }
        piece.text = name;
        return withFormats(piece, parts, where);
    }

    TextPiece withFormats(TextPiece piece, const QStringList& parts, const QString& where) const {
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString f = parts[i];
            const qsizetype colon = f.indexOf(QLatin1Char(':'));
            TextPiece::Format format{colon < 0 ? f.trimmed() : f.left(colon).trimmed(),
                                     colon < 0 ? QString() : f.mid(colon + 1)};
            const QString& n = format.name;
            if (n == QLatin1String("num") || n == QLatin1String("pad")) {
                bool ok = false;
                const int digits = format.argument.toInt(&ok);
                if (!ok || digits < 0 || digits > 20)
                    fail(QStringLiteral("%1: |%2 precisa de um número (|%2:2)").arg(where, n));
            } else if (n == QLatin1String("mask")) {
                if (!format.argument.contains(QLatin1Char('#')))
                    fail(QStringLiteral("%1: |mask precisa de um padrão com #").arg(where));
            } else if (n == QLatin1String("map")) {
                if (!t_.maps.contains(format.argument))
                    fail(QStringLiteral("%1: mapa \"%2\" não declarado em maps")
                             .arg(where, format.argument));
            } else if (n == QLatin1String("lookup")) {
                if (!t_.lookups.contains(format.argument))
                    fail(QStringLiteral("%1: decodificação \"%2\" não declarada em lookups")
                             .arg(where, format.argument));
            } else if (n != QLatin1String("date") && n != QLatin1String("time") &&
                       n != QLatin1String("upper") && n != QLatin1String("trim") &&
                       n != QLatin1String("prefix") && n != QLatin1String("suffix") &&
                       n != QLatin1String("phone") && n != QLatin1String("dms") &&
                       n != QLatin1String("cpfcnpj")) {
                fail(QStringLiteral("%1: formato \"%2\" desconhecido").arg(where, n));
            }
            piece.formats.push_back(format);
        }
        return piece;
    }

    void readBlocks(const QJsonArray& list, std::vector<Block>& out, const QString& where,
                    const QStringList& scope, bool pageBlock) {
        int i = 0;
        for (const QJsonValue& v : list) {
            const QString at = QStringLiteral("%1[%2]").arg(where).arg(i++);
            if (!v.isObject())
                fail(QStringLiteral("%1 deve ser um objeto").arg(at));
            out.push_back(readBlock(v.toObject(), at, scope, pageBlock));
        }
    }

    QString blockQuery(const QJsonObject& o, const QString& where, bool required) const {
        const QString q = string(o, "query", where);
        if (q.isEmpty() && required)
            fail(QStringLiteral("%1: \"query\" é obrigatório").arg(where));
        if (!q.isEmpty() && !t_.query(q))
            fail(QStringLiteral("%1: \"%2\" não é uma consulta do modelo").arg(where, q));
        return q;
    }

    Block readBlock(const QJsonObject& o, const QString& where, const QStringList& scope,
                    bool pageBlock) {
        Block b;
        const QString type = string(o, "type", where);
        if (pageBlock && (type == QLatin1String("table") || type == QLatin1String("group")))
            fail(QStringLiteral("%1: \"%2\" não cabe no cabeçalho nem no rodapé").arg(where, type));
        if (type == QLatin1String("heading")) {
            checkKeys(o, {"type", "text"}, where);
            b.kind = Block::Kind::Heading;
            b.text = text(o, "text", where, scope);
        } else if (type == QLatin1String("text")) {
            checkKeys(o, {"type", "text", "align", "bold"}, where);
            b.kind = Block::Kind::Text;
            b.text = text(o, "text", where, scope);
            b.align = alignment(o, where);
            b.bold = o.value(QStringLiteral("bold")).toBool(false);
        } else if (type == QLatin1String("fields")) {
            checkKeys(o, {"type", "query", "labelWidth", "lines"}, where);
            b.kind = Block::Kind::Fields;
            b.query = blockQuery(o, where, false);
            b.labelWidth = number(o, "labelWidth", 35, where);
            if (b.labelWidth <= 0 || b.labelWidth >= 100)
                fail(QStringLiteral("%1.labelWidth deve ficar entre 0 e 100").arg(where));
            const QStringList inner = b.query.isEmpty() ? scope : QStringList(scope) << b.query;
            int i = 0;
            for (const QJsonValue& v : array(o, "lines", where)) {
                const QString at = QStringLiteral("%1.lines[%2]").arg(where).arg(i++);
                if (!v.isObject())
                    fail(QStringLiteral("%1 deve ser um objeto").arg(at));
                const QJsonObject line = v.toObject();
                checkKeys(line, {"label", "value"}, at);
                b.lines.push_back({text(line, "label", at, inner), text(line, "value", at, inner)});
            }
        } else if (type == QLatin1String("table")) {
            checkKeys(o, {"type", "query", "columns", "empty"}, where);
            b.kind = Block::Kind::Table;
            b.query = blockQuery(o, where, true);
            b.empty = text(o, "empty", where, scope);
            const QStringList inner = QStringList(scope) << b.query;
            int i = 0;
            for (const QJsonValue& v : array(o, "columns", where)) {
                const QString at = QStringLiteral("%1.columns[%2]").arg(where).arg(i++);
                if (!v.isObject())
                    fail(QStringLiteral("%1 deve ser um objeto").arg(at));
                const QJsonObject c = v.toObject();
                checkKeys(c, {"caption", "value", "width", "align"}, at);
                Block::Column column{text(c, "caption", at, scope), text(c, "value", at, inner),
                                     number(c, "width", 1, at), alignment(c, at)};
                if (column.width <= 0)
                    fail(QStringLiteral("%1.width deve ser maior que zero").arg(at));
                b.columns.push_back(std::move(column));
            }
            if (b.columns.empty())
                fail(QStringLiteral("%1: a tabela precisa de colunas").arg(where));
        } else if (type == QLatin1String("group")) {
            checkKeys(o, {"type", "query", "title", "blocks", "empty"}, where);
            b.kind = Block::Kind::Group;
            b.query = blockQuery(o, where, true);
            const QStringList inner = QStringList(scope) << b.query;
            b.text = text(o, "title", where, inner);
            b.empty = text(o, "empty", where, scope);
            readBlocks(array(o, "blocks", where), b.blocks, where + QStringLiteral(".blocks"),
                       inner, false);
        } else if (type == QLatin1String("space")) {
            checkKeys(o, {"type", "height"}, where);
            b.kind = Block::Kind::Space;
            b.heightMm = number(o, "height", 3, where);
        } else if (type == QLatin1String("rule")) {
            checkKeys(o, {"type"}, where);
            b.kind = Block::Kind::Rule;
        } else {
            fail(QStringLiteral("%1: tipo de bloco \"%2\" desconhecido").arg(where, type));
        }
        return b;
    }

    QString origin_;
    ReportTemplate t_;
};

} // namespace

const QueryDef* ReportTemplate::query(const QString& name) const {
    for (const QueryDef& q : queries)
        if (q.name == name)
            return &q;
    return nullptr;
}

ReportTemplate ReportTemplate::parse(const QByteArray& json, const QString& origin) {
    return Parser(origin).parse(json);
}

ReportTemplate ReportTemplate::load(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ReportError(kCannotOpenTemplate,
                          QStringLiteral("Não foi possível abrir o modelo de relatório %1")
                              .arg(QDir::toNativeSeparators(path)));
    return parse(file.readAll(), QFileInfo(path).fileName());
}

namespace {

class Checker {
public:
    Checker(const ReportTemplate& t, db::Database& db) {
        for (const QueryDef& q : t.queries) {
            try {
                columns_.insert(q.name, db.query(q.sql, db::Params(q.bind.size())).columnNames());
            } catch (const db::EngineError& e) {
                problems_ << QStringLiteral("consulta \"%1\": %2").arg(q.name, e.description());
            }
        }
        for (auto it = t.lookups.begin(); it != t.lookups.end(); ++it) {
            try {
                db.query(it.value(), {db::Param()});
            } catch (const db::EngineError& e) {
                problems_ << QStringLiteral("lookup \"%1\": %2").arg(it.key(), e.description());
            }
        }
        for (const QueryDef& q : t.queries)
            for (const QString& b : q.bind)
                if (b.contains(QLatin1Char('.')))
                    column(b.section(QLatin1Char('.'), 0, 0), b.section(QLatin1Char('.'), 1),
                           QStringLiteral("bind de \"%1\"").arg(q.name));
        blocks(t.header, {});
        blocks(t.body, {});
        blocks(t.footer, {});
    }

    QStringList problems() const { return problems_; }

private:
    void column(const QString& query, const QString& name, const QString& where) {
        if (!columns_.contains(query))
            return; // its own failure is already reported
        for (const QString& c : columns_.value(query))
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return;
        problems_
            << QStringLiteral("%1: a consulta \"%2\" não tem a coluna %3").arg(where, query, name);
    }

    void text(const Text& text, const QStringList& scope) {
        for (const TextPiece& p : text.pieces)
            if (p.kind == TextPiece::Kind::Field)
                column(p.query.isEmpty() ? scope.back() : p.query, p.text,
                       QStringLiteral("{%1%2}").arg(
                           p.query.isEmpty() ? QString() : p.query + QLatin1Char('.'), p.text));
    }

    void blocks(const std::vector<Block>& list, const QStringList& scope) {
        for (const Block& b : list) {
            const QStringList inner = b.query.isEmpty() ? scope : QStringList(scope) << b.query;
            text(b.kind == Block::Kind::Group ? Text{} : b.text, scope);
            if (b.kind == Block::Kind::Group)
                text(b.text, inner);
            text(b.empty, scope);
            for (const Block::Line& l : b.lines) {
                text(l.label, inner);
                text(l.value, inner);
            }
            for (const Block::Column& c : b.columns) {
                text(c.caption, scope);
                text(c.value, inner);
            }
            blocks(b.blocks, inner);
        }
    }

    QMap<QString, QStringList> columns_;
    QStringList problems_;
};

} // namespace

QStringList checkAgainst(const ReportTemplate& t, db::Database& db) {
    return Checker(t, db).problems();
}

QString templatePath(const QString& fileName) {
    return QDir(win::programDir()).filePath(fileName);
}

} // namespace veq::report
