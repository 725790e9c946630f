#pragma once

// Statements A (100/5, the forms' own), B (100/6) and C (100/7), in the statement list's rows 1 to
// 3, with the main screen and its hooks, as the operator finds them: A and B hold a row in every
// section, C only its establishment.

#include "FullStatement.h"
#include "ShellFixture.h"

#include "core/TableRegistry.h"
#include "platform/ui/FlexGrid.h"
#include "register/frmVEQ.h"

#include <QStringList>

namespace veq::test {

inline constexpr int kRowA = 1;
inline constexpr int kRowB = 2;
inline constexpr int kRowC = 3;

// The form F of the program shown on statement A, as the statement list's Continuar leaves it.
template <class F> F& shownOnA() {
    return ShellFixture::shownOnPostoA<F>();
}

class TwoStatements : public MainScreenFixture {
protected:
    void SetUp() override {
        MainScreenFixture::SetUp();
        auto db = folder.open();
        // One transaction: the rows of two whole statements are written in one go.
        db->begin();
        storePostoA(*db);
        for (const auto& [seqnc, name] : {std::pair{6, "POSTO B"}, std::pair{7, "POSTO C"}}) {
            db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, "
                                       "NLOGRD, CCEP, NDDD, NTELFN, CCGC, ACADST, CSITU) SELECT "
                                       "NMUNCP, ?, ?, DLOGRD, NLOGRD, CCEP, NDDD, NTELFN, CCGC, "
                                       "ACADST, CSITU FROM EMPRS WHERE NSEQNC = 5"),
                        {seqnc, QString::fromLatin1(name)});
            db->execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, "
                                       "DBANDR, ALEVNT) SELECT NMUNCP, ?, AINFRM, IESTBL, DBANDR, "
                                       "ALEVNT FROM TB_VUREZ WHERE NSEQNC = 5"),
                        {seqnc});
        }
        fillEverySection({db.get(), 100, 5});
        // A distributor's number is unique over every statement.
        db->execute(QStringLiteral("UPDATE TB_POSTODISTRFORNC SET NIDENT = NIDENT + 1000"));
        fillEverySection({db.get(), 100, 6});
        // B's record saves as it is: no ANP registration to judge.
        db->execute(
            QStringLiteral("UPDATE TB_VUREZ SET NANP = NULL, NANPANTRR = NULL WHERE NSEQNC = 6"));
        db->commit();
    }
    QString stored(const char* query) {
        auto db = folder.open();
        return db->scalar(QString::fromUtf8(query)).toString();
    }

    // Every row of a statement, table by table, as stored.
    QStringList rowsOf(int nseqnc) {
        auto db = folder.open();
        QStringList rows;
        for (const core::Table& table : core::allTables()) {
            if (!table.hasStatementKey())
                continue;
            const db::Recordset rs = db->query(
                QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = 100 AND NSEQNC = ? ORDER BY %2")
                    .arg(table.name, table.columnNames().join(QStringLiteral(", "))),
                {nseqnc});
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList values{table.name};
                for (int c = 0; c < rs.fieldCount(); ++c)
                    values << (rs.at(r, c).isNull() ? QStringLiteral("~") : rs.at(r, c).toString());
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    // The statement list's row `row` chosen, as the operator clicks it.
    static reg::frmVEQ& listOn(int row) {
        auto& list = listByMenu();
        clickGrid(list.fgrVEQ, row);
        return list;
    }
};

} // namespace veq::test
