#pragma once

#include "EstablishmentEntry.h"
#include "ShellFixture.h"

#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "register/frmVEQCadast.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace veq::test {

// A statement as the tests store it: its key, its company name and its CEP (one of its
// municipality's, so that its establishment record passes Ok as stored).
struct Stored {
    int nmuncp;
    int nseqnc;
    const char* name;
    long long cep;
};

inline const Stored kPostoA{100, 5, "POSTO A", 1310100};
// POSTO GAMA holds the highest code: once it is deleted, the next establishment included takes it.
inline const Stored kGama{100, 25, "POSTO GAMA LTDA", 1310100};

// The main screen with the program's own hooks, and statements whose forms are opened side by side
// in the frame, as the operator opens them.
class StatementsFixture : public MainScreenFixture {
protected:
    // The statement's establishment, station row, responsible person and one basin; status 2
    // (exported), so that the status a save writes shows where it went.
    void store(const Stored& s) {
        auto db = folder.open();
        db->execute(QStringLiteral(
                        "INSERT INTO EMPRS (NMUNCP, NSEQNC, DFANTS, DRAZAOSOCIL, DLOGRD, NLOGRD, "
                        "CCEP, NDDD, NTELFN, CCGC, ACADST, CSITU) VALUES (?, ?, NULL, ?, 'RUA B', "
                        "0, ?, 11, 1234567, 11222333000181, '2002-03-05', 2)"),
                    {s.nmuncp, s.nseqnc, QString::fromUtf8(s.name), s.cep});
        db->execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, DBANDR, "
                                   "ALEVNT) VALUES (?, ?, '2002-03-05', 'R', 'BR', '2020-01-01')"),
                    {s.nmuncp, s.nseqnc});
        db->execute(
            QStringLiteral(
                "INSERT INTO TB_POSTORESPN (NMUNCP, NSEQNC, AINFRM, DRESPN, DLOGRD, NLOGRD, "
                "CCEP, NMUNCPRESPN, DMUNCPRESPN, NDDD, NTELFN) VALUES (?, ?, '2002-03-05', "
                "'ANA', 'RUA DOIS', 10, 13465000, 101, 'AMERICANA', 19, 34567890)"),
            {s.nmuncp, s.nseqnc});
        db->execute(QStringLiteral("INSERT INTO TB_POSTOBACIA (NMUNCP, NSEQNC, AINFRM, NBACIA, "
                                   "QCONTN, IREVST, SDRENG) VALUES (?, ?, '2002-03-05', 1, 45.5, "
                                   "'Manta', 0)"),
                    {s.nmuncp, s.nseqnc});
    }

    // Every row of the statement in the tables its forms here write, as text: what a save that
    // went elsewhere must leave as it was.
    QString rowsOf(int nmuncp, int nseqnc) {
        auto db = folder.open();
        QStringList all;
        for (const char* table : {"EMPRS", "TB_VUREZ", "TB_POSTORESPN", "TB_POSTOBACIA"}) {
            const db::Recordset rows =
                db->query(QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
                              .arg(QLatin1String(table)),
                          {nmuncp, nseqnc});
            for (int r = 0; r < rows.recordCount(); ++r) {
                QStringList values;
                for (int c = 0; c < static_cast<int>(rows.columnNames().size()); ++c)
                    values << rows.at(r, c).toString();
                all << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        return all.join(QLatin1Char('\n'));
    }
    QString stored(const QString& sql, const db::Params& params = {}) {
        return folder.open()->scalar(sql, params).toString();
    }

public:
    static shell::MDIForm1& frame() { return shell::mdiFrame(); }

    // Clicks the list's row of the statement.
    static void clickRowOf(reg::frmVEQ& list, int nmuncp, int nseqnc) {
        for (int row = 1; row < list.fgrVEQ->Rows(); ++row)
            if (list.chaveDaLinha(row) == common::StatementKey{nmuncp, nseqnc}) {
                clickGrid(list.fgrVEQ, row);
                return;
            }
        ADD_FAILURE() << "no row of " << nmuncp << "/" << nseqnc;
    }

    // The statement's first data-entry form (the responsible person), through the list's
    // Continuar.
    static forms::station::frmVurezRespnContt& continueInto(int nmuncp, int nseqnc) {
        auto& list = listByMenu();
        clickRowOf(list, nmuncp, nseqnc);
        click(list.cmdContinuar);
        auto& form = ui::instance<forms::station::frmVurezRespnContt>();
        EXPECT_TRUE(form.isActiveForm());
        return form;
    }

    // The statement's establishment record, through the list's Alterar.
    static reg::frmVEQCadast& alterFromList(int nmuncp, int nseqnc) {
        auto& list = listByMenu();
        clickRowOf(list, nmuncp, nseqnc);
        click(list.cmdAlterar);
        auto& record = ui::instance<reg::frmVEQCadast>();
        EXPECT_TRUE(record.isActiveForm());
        return record;
    }

    // The main screen's suggestion panel opened on the statement of the selection grid's first
    // row, as the operator opens it: the label Sugestões, a click on the row, OK.
    static void openSuggestion(shell::F1_TelaPrincipal& screen) {
        QTest::mouseClick(screen.lblSugestoes, Qt::LeftButton, {},
                          screen.lblSugestoes->rect().center());
        settle();
        clickGrid(screen.fgrVEQ, 1);
        click(screen.Command2);
        ASSERT_TRUE(screen.PnAviso[0]->isVisible());
    }

    // Types over the field's whole text and leaves it with Tab, as the operator does.
    static void typeOver(QLineEdit* field, const QString& text) {
        select(field, Selection::AllByKeys);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
    }
};

} // namespace veq::test
