#pragma once

// A statement with tanks and pumps of both system kinds, as the registers leave them,
// and stand-ins for the neighbouring steps of the chain.

#include "FormsFixture.h"
#include "StandIn.h"

#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "platform/db/Database.h"

#include <QComboBox>

namespace veq::test {

class ProtectionFixture : public FormsFixture {
protected:
    void addTank(const QString& itanqu, int ntanqu, const QString& ident, int nseqnc = kSeqnc) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                    "NTANQU, NIDENT) VALUES (?, ?, ?, ?, ?, ?)"),
                     {kMuncp, nseqnc, kDate, itanqu, ntanqu, ident});
    }
    void addPump(const QString& itanqu, int nbomba, const QString& ident) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, "
                                    "NBOMBA, NIDENT) VALUES (?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, itanqu, nbomba, ident});
    }
    // The five protection columns of a tank, joined with "|" (NULL as "~").
    QString protection(const QString& itanqu, int ntanqu) {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT SSISTMPROTC, IPROTC, DPROTC, IFREQNMANTN, AMANTNULTMA FROM "
                           "TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? AND ITANQU = ? AND "
                           "NTANQU = ?"),
            {kMuncp, kSeqnc, itanqu, ntanqu});
        QStringList parts;
        for (int c = 0; c < rs.fieldCount(); ++c)
            parts << (rs.at(0, c).isNull() ? QStringLiteral("~") : rs.at(0, c).toString());
        return parts.join(u'|');
    }
    void setProtection(const QString& itanqu, int ntanqu, const QString& flag,
                       const QString& type = QString(), const QString& freq = QString()) {
        db().execute(
            QStringLiteral("UPDATE TB_POSTOTANQU SET SSISTMPROTC = ?, IPROTC = ?, "
                           "IFREQNMANTN = ? WHERE ITANQU = ? AND NTANQU = ?"),
            {flag, db::Param::textOrNull(type), db::Param::textOrNull(freq), itanqu, ntanqu});
    }
    void addItem(const QString& itanqu, int nmontr, const QString& iequpm, int nequpm,
                 const QString& dmontr = QString()) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOMONTRAMBNT (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NMONTR, IEQUPM, NEQUPM, DMONTR) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?)"),
                     {kMuncp, kSeqnc, kDate, itanqu, nmontr, iequpm, nequpm, dmontr});
    }
    // The monitoring items of a kind as "NMONTR/IEQUPM/NEQUPM/DMONTR", in key order.
    QStringList items(const QString& itanqu) {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT NMONTR, IEQUPM, NEQUPM, DMONTR FROM TB_POSTOMONTRAMBNT WHERE "
                           "ITANQU = ? ORDER BY NMONTR, IEQUPM, NEQUPM"),
            {itanqu});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(rs.at(r, 0).toString(), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
                            rs.at(r, 3).toString());
        return out;
    }
};

} // namespace veq::test

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
