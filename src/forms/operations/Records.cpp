#include "forms/operations/Records.h"

#include "common/SharedState.h"
#include "core/TableRegistry.h"
#include "forms/Quantities.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/win/NumberReader.h"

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

// A total the column cannot hold refuses the change that would make it: the save rolls back and
// the operator reads `words`, which name the total and what to do.
void refuseBeyondColumn(const QString& table, const core::Column& column, const DecimalSum& total,
                        const QString& words) {
    if (total.integerDigits <= column.digits)
        return;
    throw db::EngineError(
        db::kUnexpectedEngineError,
        QStringLiteral("Total além da coluna %1.%2: %3").arg(table, column.name, total.text))
        .at(table, column.name, db::EngineError::Refusal::InvalidValue)
        .explained(words);
}

// A total as the operator reads it: the regional decimal mark, no thousands separator.
QString shownTotal(const DecimalSum& total) {
    return QString(total.text).replace(QLatin1Char('.'), win::NumberMarks::regional().decimal);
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

bool productDeclared(db::Database& db, int ncombs) {
    const auto& s = common::state();
    return db.scalar(QStringLiteral("SELECT count(*) FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND "
                                    "NSEQNC = ? AND NCOMBS = ?"),
                     {s.NMUNCPAtual, s.NSEQNCAtual, ncombs})
               .toInt() > 0;
}

void Gravar_Subtotal(db::Database& db, int ncombs) {
    for (const Group& g : kGroups) {
        if (ncombs < g.first || ncombs > g.last)
            continue;
        const auto& s = common::state();
        const QString table = QStringLiteral("TB_POSTOMOVMN");
        const core::Column& quantity = registryColumn(table, u"QCOMBS");
        // The rows are summed here, not by the engine: a sum of doubles is not the decimal sum.
        const db::Recordset rows =
            db.query(QStringLiteral("SELECT QCOMBS FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND "
                                    "NSEQNC = ? AND NCOMBS >= ? AND NCOMBS <= ?"),
                     {s.NMUNCPAtual, s.NSEQNCAtual, g.first, g.last});
        db.execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                  "NCOMBS = ?"),
                   {s.NMUNCPAtual, s.NSEQNCAtual, g.subtotal});
        const std::optional<DecimalSum> total = columnSum(rows, quantity);
        if (!total)
            return;
        const QString name =
            db.scalar(QStringLiteral("SELECT DCOMBS FROM DICNRCOMBS WHERE NCOMBS = ?"),
                      {g.subtotal})
                .toString();
        refuseBeyondColumn(
            table, quantity, *total,
            QStringLiteral("%1 (código %2), a soma das quantidades dos produtos %3 a %4 desta "
                           "declaração, seria %5: mais de %6 algarismos antes da vírgula, que o "
                           "subtotal não pode guardar. Corrija as quantidades dos produtos desse "
                           "grupo para que a soma tenha no máximo %6 algarismos antes da vírgula.")
                .arg(name.isEmpty() ? QStringLiteral("O subtotal") : name)
                .arg(g.subtotal)
                .arg(g.first)
                .arg(g.last)
                .arg(shownTotal(*total))
                .arg(quantity.digits));
        db.execute(QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, "
                                  "NSEQNCCOMBS, DCOMBS, QCOMBS, CUNIDDMEDDA) VALUES (?, ?, ?, ?, "
                                  "1, NULL, ?, 1203)"),
                   {s.NMUNCPAtual, s.NSEQNCAtual, s.AINFRMAtual, g.subtotal, total->value});
        return;
    }
}

int nextFonteNumber(db::Database& db, const QString& code) {
    const QVariant next = db.scalar(QStringLiteral("SELECT Max(NFONTEABASTIDENT) + 1 AS IDENT "
                                                   "FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = ?"),
                                    {code});
    return next.isNull() ? 1 : next.toInt();
}

void Gravar_TotalAgua(db::Database& db) {
    const auto& s = common::state();
    const QString table = QStringLiteral("TB_POSTOBALNCHIDRC");
    db.execute(QStringLiteral("DELETE FROM TB_POSTOBALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                              "IFONTEABAST = ?"),
               {s.NMUNCPAtual, s.NSEQNCAtual, kTotalAgua});
    // The rows are summed here, not by the engine: a sum of doubles is not the decimal sum.
    const db::Recordset sources = db.query(
        QStringLiteral("SELECT QCONSMSANTR, QCONSMCOMRC FROM TB_POSTOBALNCHIDRC WHERE NMUNCP = ? "
                       "AND NSEQNC = ?"),
        {s.NMUNCPAtual, s.NSEQNCAtual});
    if (sources.isEmpty())
        return;
    struct Use {
        const core::Column& column;
        const char* name;
        std::optional<DecimalSum> total;
    };
    Use uses[] = {{registryColumn(table, u"QCONSMSANTR"), "sanitário", {}},
                  {registryColumn(table, u"QCONSMCOMRC"), "comercial", {}}};
    for (Use& use : uses) {
        use.total = columnSum(sources, use.column);
        if (!use.total)
            continue;
        refuseBeyondColumn(
            table, use.column, *use.total,
            QStringLiteral("O Total (m³/mês) do consumo %1, a soma dos consumos das fontes desta "
                           "declaração, seria %2: mais de %3 algarismos antes da vírgula, que o "
                           "total não pode guardar. Corrija os consumos das fontes para que a soma "
                           "tenha no máximo %3 algarismos antes da vírgula.")
                .arg(QString::fromUtf8(use.name), shownTotal(*use.total))
                .arg(use.column.digits));
    }
    db.execute(QStringLiteral("INSERT INTO TB_POSTOBALNCHIDRC (NMUNCP, NSEQNC, AINFRM, "
                              "IFONTEABAST, NFONTEABASTIDENT, DFONTEABAST, QCONSMSANTR, "
                              "QCONSMCOMRC) VALUES (?, ?, ?, ?, 1, ' ', ?, ?)"),
               {s.NMUNCPAtual, s.NSEQNCAtual, s.AINFRMAtual, kTotalAgua, sumOrNull(uses[0].total),
                sumOrNull(uses[1].total)});
}

} // namespace veq::forms::operations
