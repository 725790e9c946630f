#include "forms/operations/Records.h"

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "core/TableRegistry.h"
#include "forms/Quantities.h"
#include "platform/db/Database.h"
#include "platform/win/NumberReader.h"

#include <QStringList>
#include <cmath>

namespace veq::forms::operations {

namespace {

struct Group {
    int first;
    int last;
    int subtotal;
};

constexpr Group kGroups[] = {{101, 108, 109}, {110, 118, 119}, {120, 128, 129}};

// The column a total is stored in, as the registry limits it.
const core::Column& registryColumn(QStringView table, QStringView column) {
    return *core::table(table).column(column);
}

// The exact sum of the column's values among the rows (Null left out), at the column's
// decimals; nothing when no row holds a value.
std::optional<DecimalSum> columnSum(const db::Recordset& rows, const core::Column& column) {
    std::vector<double> values;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const db::Field value = rows.at(r, column.name);
        if (!value.isNull())
            values.push_back(value.toDouble());
    }
    return exactSum(values, column.decimals);
}

// Whether a total has more digits before its decimal mark than its column keeps.
bool beyond(const core::Column& column, const std::optional<DecimalSum>& total) {
    return total && total->integerDigits > column.digits;
}

// A total as the operator reads it: the regional decimal mark, no thousands separator.
QString shownTotal(const DecimalSum& total) {
    return QString(total.text).replace(QLatin1Char('.'), win::NumberMarks::regional().decimal);
}

// What a change does to a total its column may not hold.
struct TotalWords {
    // The total by its caption, and what it sums: "Subtotal Óleos Diesel (código 119), a soma
    // das quantidades dos produtos 110 a 118 desta declaração,".
    QString total;
    QString keeper; // "o subtotal", "o total"
    QString rows;   // what the operator corrects: "as quantidades dos produtos desse grupo"
    QString listed; // the rows that make it, with their values
};

// A total beyond its column after a change: refused (SaveRefused) when the change made it so or
// raised it; otherwise the words that say it is still beyond and which rows to correct. Nothing
// to say when it fits.
QString judgeTotal(const core::Column& column, const std::optional<DecimalSum>& before,
                   const std::optional<DecimalSum>& after, const TotalWords& words) {
    if (!beyond(column, after))
        return {};
    const QString limit =
        QStringLiteral("no máximo %1 algarismos antes da vírgula").arg(column.digits);
    const QString which = QStringLiteral(" (%1)").arg(words.listed);
    if (!beyond(column, before))
        throw common::SaveRefused(
            QStringLiteral("%1 seria %2: mais de %3 algarismos antes da vírgula, que %4 não "
                           "pode guardar. Nada foi gravado. Corrija %5 para que a soma tenha %6.")
                .arg(words.total, shownTotal(*after))
                .arg(column.digits)
                .arg(words.keeper, words.rows, limit));
    if (std::abs(after->value) > std::abs(before->value))
        throw common::SaveRefused(
            QStringLiteral("%1 já é %2, mais de %3 algarismos antes da vírgula, que %4 não pode "
                           "guardar, e passaria a %5. Nada foi gravado. Só é aceita uma mudança "
                           "que não aumente a soma: diminua ou exclua %6%7 até que a soma tenha "
                           "%8.")
                .arg(words.total, shownTotal(*before))
                .arg(column.digits)
                .arg(words.keeper, shownTotal(*after), words.rows, which, limit));
    return QStringLiteral("Atenção. %1 ainda é %2, mais de %3 algarismos antes da vírgula, que %4 "
                          "não pode guardar. Diminua ou exclua %5%6 até que a soma tenha %7.")
        .arg(words.total, shownTotal(*after))
        .arg(column.digits)
        .arg(words.keeper, words.rows, which, limit);
}

db::Param sumOrNull(const std::optional<DecimalSum>& sum) {
    return sum ? db::Param(sum->value) : db::Param();
}

} // namespace

int subtotalCode(int ncombs) {
    for (const Group& g : kGroups)
        if (ncombs >= g.first && ncombs <= g.last)
            return g.subtotal;
    return 0;
}

bool isSubtotalCode(int ncombs) {
    for (const Group& g : kGroups)
        if (ncombs == g.subtotal)
            return true;
    return false;
}

int nextOutrosNumber(db::Database& db) {
    const QVariant next = db.scalar(QStringLiteral("SELECT Max(NSEQNCCOMBS) + 1 AS MaxNSEQNCCOMBS "
                                                   "FROM TB_POSTOMOVMN WHERE NCOMBS = ?"),
                                    {kOutros});
    return next.isNull() ? 1 : next.toInt();
}

bool productDeclared(db::Database& db, const ShownStatement& s, int ncombs) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND "
                                    "NSEQNC = ? AND NCOMBS = ?"),
                     {s.NMUNCP, s.NSEQNC, ncombs})
               .toInt() > 0;
}

QString Gravar_Subtotal(db::Database& db, const ShownStatement& s, int ncombs,
                        const std::function<void()>& change) {
    for (const Group& g : kGroups) {
        if (ncombs < g.first || ncombs > g.last)
            continue;
        const QString table = QStringLiteral("TB_POSTOMOVMN");
        const core::Column& quantity = registryColumn(table, u"QCOMBS");
        // The rows are summed here, not by the engine: a sum of doubles is not the decimal sum.
        const auto groupRows = [&] {
            return db.query(
                QStringLiteral("SELECT COALESCE(c.DCOMBS, m.NCOMBS) AS PRODUTO, m.QCOMBS FROM "
                               "TB_POSTOMOVMN m LEFT JOIN DICNRCOMBS c ON c.NCOMBS = m.NCOMBS "
                               "WHERE m.NMUNCP = ? AND m.NSEQNC = ? AND m.NCOMBS >= ? AND "
                               "m.NCOMBS <= ? ORDER BY m.NCOMBS, m.NSEQNCCOMBS"),
                {s.NMUNCP, s.NSEQNC, g.first, g.last});
        };
        const std::optional<DecimalSum> before = columnSum(groupRows(), quantity);
        change();
        const db::Recordset rows = groupRows();
        db.execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                  "NCOMBS = ?"),
                   {s.NMUNCP, s.NSEQNC, g.subtotal});
        const std::optional<DecimalSum> total = columnSum(rows, quantity);
        if (!total)
            return {};
        const QString name =
            db.scalar(QStringLiteral("SELECT DCOMBS FROM DICNRCOMBS WHERE NCOMBS = ?"),
                      {g.subtotal})
                .toString();
        QStringList listed;
        for (int r = 0; r < rows.recordCount(); ++r)
            listed << QStringLiteral("%1: %2").arg(rows.at(r, 0).toString(),
                                                   quantityText(rows.at(r, 1)));
        const QString notice = judgeTotal(
            quantity, before, total,
            {QStringLiteral("%1 (código %2), a soma das quantidades dos produtos %3 a %4 desta "
                            "declaração,")
                 .arg(name.isEmpty() ? QStringLiteral("O subtotal") : name)
                 .arg(g.subtotal)
                 .arg(g.first)
                 .arg(g.last),
             QStringLiteral("o subtotal"),
             QStringLiteral("as quantidades dos produtos desse grupo"),
             listed.join(QStringLiteral("; "))});
        db.execute(QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, "
                                  "NSEQNCCOMBS, DCOMBS, QCOMBS, CUNIDDMEDDA) VALUES (?, ?, ?, ?, "
                                  "1, NULL, ?, 1203)"),
                   {s.NMUNCP, s.NSEQNC, s.AINFRM, g.subtotal, total->value});
        return notice;
    }
    change();
    return {};
}

int nextFonteNumber(db::Database& db, const QString& code) {
    const QVariant next = db.scalar(QStringLiteral("SELECT Max(NFONTEABASTIDENT) + 1 AS IDENT "
                                                   "FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = ?"),
                                    {code});
    return next.isNull() ? 1 : next.toInt();
}

QString Gravar_TotalAgua(db::Database& db, const ShownStatement& s,
                         const std::function<void()>& change) {
    const QString table = QStringLiteral("TB_POSTOBALNCHIDRC");
    // The rows are summed here, not by the engine: a sum of doubles is not the decimal sum.
    const auto sourceRows = [&] {
        return db.query(QStringLiteral("SELECT DFONTEABAST, QCONSMSANTR, QCONSMCOMRC FROM "
                                       "TB_POSTOBALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                       "IFONTEABAST <> ? ORDER BY IFONTEABAST, "
                                       "NFONTEABASTIDENT"),
                        {s.NMUNCP, s.NSEQNC, kTotalAgua});
    };
    struct Use {
        const core::Column& column;
        const char* name;
        std::optional<DecimalSum> before;
        std::optional<DecimalSum> total;
    };
    Use uses[] = {{registryColumn(table, u"QCONSMSANTR"), "sanitário", {}, {}},
                  {registryColumn(table, u"QCONSMCOMRC"), "comercial", {}, {}}};
    {
        const db::Recordset before = sourceRows();
        for (Use& use : uses)
            use.before = columnSum(before, use.column);
    }
    change();
    db.execute(QStringLiteral("DELETE FROM TB_POSTOBALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                              "IFONTEABAST = ?"),
               {s.NMUNCP, s.NSEQNC, kTotalAgua});
    const db::Recordset sources = sourceRows();
    if (sources.isEmpty())
        return {};
    QStringList notices;
    for (Use& use : uses) {
        use.total = columnSum(sources, use.column);
        QStringList listed;
        for (int r = 0; r < sources.recordCount(); ++r) {
            const db::Field value = sources.at(r, use.column.name);
            if (!value.isNull())
                listed << QStringLiteral("%1: %2").arg(sources.at(r, 0).toString().trimmed(),
                                                       quantityText(value));
        }
        const QString notice = judgeTotal(
            use.column, use.before, use.total,
            {QStringLiteral("O Total (m³/mês) do consumo %1, a soma dos consumos das fontes desta "
                            "declaração,")
                 .arg(QString::fromUtf8(use.name)),
             QStringLiteral("o total"),
             QStringLiteral("o consumo %1 das fontes").arg(QString::fromUtf8(use.name)),
             listed.join(QStringLiteral("; "))});
        if (!notice.isEmpty())
            notices << notice;
    }
    db.execute(QStringLiteral("INSERT INTO TB_POSTOBALNCHIDRC (NMUNCP, NSEQNC, AINFRM, "
                              "IFONTEABAST, NFONTEABASTIDENT, DFONTEABAST, QCONSMSANTR, "
                              "QCONSMCOMRC) VALUES (?, ?, ?, ?, 1, ' ', ?, ?)"),
               {s.NMUNCP, s.NSEQNC, s.AINFRM, kTotalAgua, sumOrNull(uses[0].total),
                sumOrNull(uses[1].total)});
    return notices.join(QStringLiteral("\r\n\r\n"));
}

} // namespace veq::forms::operations
