#include "forms/operations/Records.h"

#include "common/SharedState.h"
#include "platform/db/Database.h"

namespace veq::forms::operations {

namespace {

struct Group {
    int first;
    int last;
    int subtotal;
};

constexpr Group kGroups[] = {{101, 108, 109}, {110, 118, 119}, {120, 128, 129}};

db::Param sumOrNull(const db::Field& sum) {
    return sum.isNull() ? db::Param() : db::Param(sum.toDouble());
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
        const db::Recordset sum =
            db.query(QStringLiteral("SELECT SUM(QCOMBS) AS Total FROM TB_POSTOMOVMN WHERE "
                                    "NMUNCP = ? AND NSEQNC = ? AND NCOMBS >= ? AND NCOMBS <= ?"),
                     {s.NMUNCPAtual, s.NSEQNCAtual, g.first, g.last});
        db.execute(QStringLiteral("DELETE FROM TB_POSTOMOVMN WHERE NMUNCP = ? AND NSEQNC = ? AND "
                                  "NCOMBS = ?"),
                   {s.NMUNCPAtual, s.NSEQNCAtual, g.subtotal});
        const db::Field total = sum.isEmpty() ? db::Field() : sum.field(QStringLiteral("Total"));
        if (total.isNull())
            return;
        db.execute(QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, "
                                  "NSEQNCCOMBS, DCOMBS, QCOMBS, CUNIDDMEDDA) VALUES (?, ?, ?, ?, "
                                  "1, NULL, ?, 1203)"),
                   {s.NMUNCPAtual, s.NSEQNCAtual, s.AINFRMAtual, g.subtotal, total.toDouble()});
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
    db.execute(QStringLiteral("DELETE FROM TB_POSTOBALNCHIDRC WHERE NMUNCP = ? AND NSEQNC = ? AND "
                              "IFONTEABAST = ?"),
               {s.NMUNCPAtual, s.NSEQNCAtual, kTotalAgua});
    const db::Recordset sums =
        db.query(QStringLiteral("SELECT count(*) AS Fontes, SUM(QCONSMSANTR) AS SumQCONSMSANTR, "
                                "SUM(QCONSMCOMRC) AS SumQCONSMCOMRC FROM TB_POSTOBALNCHIDRC WHERE "
                                "NMUNCP = ? AND NSEQNC = ?"),
                 {s.NMUNCPAtual, s.NSEQNCAtual});
    if (sums.isEmpty() || sums.field(QStringLiteral("Fontes")).toInt() == 0)
        return;
    db.execute(QStringLiteral("INSERT INTO TB_POSTOBALNCHIDRC (NMUNCP, NSEQNC, AINFRM, "
                              "IFONTEABAST, NFONTEABASTIDENT, DFONTEABAST, QCONSMSANTR, "
                              "QCONSMCOMRC) VALUES (?, ?, ?, ?, 1, ' ', ?, ?)"),
               {s.NMUNCPAtual, s.NSEQNCAtual, s.AINFRMAtual, kTotalAgua,
                sumOrNull(sums.field(QStringLiteral("SumQCONSMSANTR"))),
                sumOrNull(sums.field(QStringLiteral("SumQCONSMCOMRC")))});
}

} // namespace veq::forms::operations
