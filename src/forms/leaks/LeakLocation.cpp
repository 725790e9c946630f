// The leak maintenance form's location routine and equipment lists: the location decides which
// equipment fields apply and fills the tank and pump lists; picking a tank, pump or compartment
// narrows the lists that follow it to what the statement's tank and pump registers allow.

#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace veq::forms::leaks {

namespace {

// Pump links joined with the compartments they name (a link to a compartment no longer in the
// tank register does not count).
const QString kLinks =
    QStringLiteral(" FROM TB_POSTOBOMBATANQU p, TB_POSTOTANQUCOMPR pt"
                   " WHERE p.NMUNCP = ? AND p.NSEQNC = ? AND p.ITANQU = ?"
                   " AND p.NMUNCP = pt.NMUNCP AND p.NSEQNC = pt.NSEQNC AND p.ITANQU = pt.ITANQU"
                   " AND pt.NTANQU = p.NTANQU AND pt.NCOMPR = p.NCOMPR");
const QString kLinkFuels =
    QStringLiteral("SELECT DISTINCT c.DCOMBS, pt.NCOMBS"
                   " FROM TB_POSTOBOMBATANQU p, TB_POSTOTANQUCOMPR pt, DICNRCOMBS c"
                   " WHERE p.NMUNCP = ? AND p.NSEQNC = ? AND p.ITANQU = ?"
                   " AND p.NMUNCP = pt.NMUNCP AND p.NSEQNC = pt.NSEQNC AND p.ITANQU = pt.ITANQU"
                   " AND pt.NTANQU = p.NTANQU AND pt.NCOMPR = p.NCOMPR AND pt.NCOMBS = c.NCOMBS"
                   " AND p.NBOMBA = ?");
// Products offered where nothing narrower applies: no headings, subtotals or total.
const QString kProductFilter =
    QStringLiteral("NCOMBS >= 100 AND NCOMBS NOT IN (109, 119, 129, 132)");

} // namespace

db::Params frmVurezHistrVazmnM::statementParams() const {
    const ShownStatement& s = statement();
    return {s.NMUNCP, s.NSEQNC, kind_.itanqu};
}

void frmVurezHistrVazmnM::emptyList(QComboBox* combo) {
    combo->clear();
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

void frmVurezHistrVazmnM::openField(QWidget* container, QComboBox* combo) {
    container->setEnabled(true);
    combo->setEnabled(true);
}

bool frmVurezHistrVazmnM::fillNumbers(QComboBox* combo, const QString& sql,
                                      const db::Params& params) {
    emptyList(combo);
    const db::Recordset rs = dbVurez().query(sql, params);
    for (int r = 0; r < rs.recordCount(); ++r)
        combo->addItem(rs.at(r, 0).toString(), rs.at(r, 0).toInt());
    // Filling selects nothing.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return !rs.isEmpty();
}

bool frmVurezHistrVazmnM::fillProducts(const QString& sql, const db::Params& params) {
    emptyList(cmbNCOMBS);
    const db::Recordset rs = dbVurez().query(sql, params);
    for (int r = 0; r < rs.recordCount(); ++r)
        cmbNCOMBS->addItem(rs.at(r, QStringLiteral("DCOMBS")).toString(),
                           rs.at(r, QStringLiteral("NCOMBS")).toInt());
    cmbNCOMBS->setCurrentIndex(-1);
    cmbNCOMBS->setEditText(QString());
    if (rs.isEmpty()) {
        openField(picNCOMBS, cmbNCOMBS);
        fillFallbackProducts();
    }
    return !rs.isEmpty();
}

void frmVurezHistrVazmnM::fillFallbackProducts() {
    emptyList(cmbNCOMBS);
    const db::Recordset rs = dbVurez().query(QStringLiteral("SELECT NCOMBS, DCOMBS FROM "
                                                            "DICNRCOMBS WHERE ") +
                                             kProductFilter + QStringLiteral(" ORDER BY NCOMBS"));
    for (int r = 0; r < rs.recordCount(); ++r)
        cmbNCOMBS->addItem(rs.at(r, QStringLiteral("DCOMBS")).toString(),
                           rs.at(r, QStringLiteral("NCOMBS")).toInt());
    cmbNCOMBS->setCurrentIndex(-1);
    cmbNCOMBS->setEditText(QString());
}

void frmVurezHistrVazmnM::fillTanks() {
    fillNumbers(cmbNTANQU,
                QStringLiteral("SELECT NTANQU FROM TB_POSTOTANQU WHERE NMUNCP = ? AND NSEQNC = ? "
                               "AND ITANQU = ? ORDER BY NTANQU"),
                statementParams());
}

void frmVurezHistrVazmnM::fillPumps() {
    fillNumbers(cmbNBOMBA,
                QStringLiteral("SELECT DISTINCT NBOMBA FROM TB_POSTOBOMBATANQU WHERE NMUNCP = ? "
                               "AND NSEQNC = ? AND ITANQU = ? ORDER BY NBOMBA"),
                statementParams());
}

void frmVurezHistrVazmnM::setStandardTabOrder(bool linha) {
    std::vector<QWidget*> order = {mskAVAZMN, cmbILOCAL};
    if (linha)
        order.insert(order.end(),
                     {cmbNBOMBA, cmbNTANQU, cmbNCOMPR, cmbNCOMBS, cmbDOBSRV, txtDLOCAL});
    else
        order.insert(order.end(),
                     {cmbNTANQU, cmbNCOMPR, cmbNBOMBA, cmbNCOMBS, txtDLOCAL, cmbDOBSRV});
    order.insert(order.end(), {cmbDACAOSITCA, cmdOk, cmdCancelar, cmdFechar});
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmVurezHistrVazmnM::cmbILOCAL_Click() {
    cmbILOCAL_Change();
}

void frmVurezHistrVazmnM::cmbILOCAL_Change() {
    common::runTrapped([this] {
        // The equipment, product and free text chosen for the former location go with it (a
        // field that closes keeps nothing to be stored); action and situation stay.
        setField(cmbNTANQU, QString());
        setField(cmbNCOMPR, QString());
        setField(cmbNBOMBA, QString());
        setField(cmbNCOMBS, QString());
        txtDLOCAL->clear();
        for (QWidget* box : {picNTANQU, picNCOMPR, picNBOMBA, picNCOMBS, picDLOCAL})
            box->setEnabled(false);
        setStandardTabOrder(false);
        fillTanks();
        fillPumps();

        const QString code = location();
        if (code.isEmpty())
            return; // no location: nothing opens and the code stays
        switch (code.at(0).unicode()) {
        case 'T':
            openField(picNTANQU, cmbNTANQU);
            openField(picNCOMPR, cmbNCOMPR);
            fillTanks();
            cmbNTANQU->addItem(kNaoIdentificado, 0);
            cmbNTANQU->setCurrentIndex(-1);
            cmbNTANQU->setEditText(QString());
            break;
        case 'B':
            openField(picNBOMBA, cmbNBOMBA);
            fillPumps();
            cmbNBOMBA->addItem(kNaoIdentificado, 0);
            cmbNBOMBA->setCurrentIndex(-1);
            cmbNBOMBA->setEditText(QString());
            break;
        case 'L':
            picNBOMBA->setEnabled(true);
            setStandardTabOrder(true);
            break;
        case 'R':
        case 'V':
            picNTANQU->setEnabled(true);
            picNCOMPR->setEnabled(true);
            break;
        case 'F':
            picNBOMBA->setEnabled(true);
            break;
        case 'C':
            if (kind_.underground) {
                openField(picNTANQU, cmbNTANQU);
                openField(picNCOMPR, cmbNCOMPR);
                openField(picNCOMBS, cmbNCOMBS);
                fillFallbackProducts();
            } else {
                // The product opens once the reservoir is picked.
                picNTANQU->setEnabled(true);
                picNCOMPR->setEnabled(true);
            }
            break;
        case 'O':
            picDLOCAL->setEnabled(true);
            openField(picNCOMBS, cmbNCOMBS);
            fillFallbackProducts();
            break;
        default:
            break;
        }
        CodigoLocal = code;
    });
}

void frmVurezHistrVazmnM::cmbNTANQU_Click() {
    cmbNTANQU_Change();
}

void frmVurezHistrVazmnM::cmbNTANQU_Change() {
    const QString text = cmbNTANQU->currentText();
    if (text.isEmpty())
        return;
    common::runTrapped([&] {
        db::Params params = statementParams();
        if (location() == QLatin1String("L")) {
            // Compartments of the chosen pump's links to this tank.
            openField(picNCOMPR, cmbNCOMPR);
            params.insert(params.end(), {pump(), tank()});
            fillNumbers(cmbNCOMPR,
                        QStringLiteral("SELECT p.NCOMPR") + kLinks +
                            QStringLiteral(" AND p.NBOMBA = ? AND p.NTANQU = ? ORDER BY p.NCOMPR"),
                        params);
            return;
        }
        ui::BusyCursor busy;
        if (unnamedChosen(cmbNTANQU)) {
            // No compartment for an unknown tank (the one picked before goes); any product may
            // have leaked.
            emptyList(cmbNCOMPR);
            cmbNCOMPR->setEnabled(false);
            openField(picNCOMBS, cmbNCOMBS);
            fillFallbackProducts();
            return;
        }
        openField(picNCOMPR, cmbNCOMPR);
        emptyList(cmbNCOMPR);
        if (cmbNTANQU->currentIndex() < 0)
            return;
        params.push_back(tank());
        fillNumbers(cmbNCOMPR,
                    QStringLiteral("SELECT NCOMPR FROM TB_POSTOTANQUCOMPR WHERE NMUNCP = ? "
                                   "AND NSEQNC = ? AND ITANQU = ? AND NTANQU = ? ORDER BY NCOMPR"),
                    params);
        openField(picNCOMBS, cmbNCOMBS);
        fillProducts(QStringLiteral("SELECT DISTINCT c.DCOMBS, p.NCOMBS FROM TB_POSTOTANQUCOMPR "
                                    "p, DICNRCOMBS c WHERE p.NMUNCP = ? AND p.NSEQNC = ? AND "
                                    "p.ITANQU = ? AND p.NTANQU = ? AND p.NCOMBS = c.NCOMBS "
                                    "ORDER BY p.NCOMBS"),
                     params);
    });
}

void frmVurezHistrVazmnM::cmbNBOMBA_Click() {
    cmbNBOMBA_Change();
}

void frmVurezHistrVazmnM::cmbNBOMBA_Change() {
    if (cmbNBOMBA->currentText().isEmpty())
        return;
    common::runTrapped([this] {
        ui::BusyCursor busy;
        db::Params params = statementParams();
        params.push_back(pump()); // "Não Identificado" asks for pump 0
        const QString where = location();
        if (where == QLatin1String("B") || where == QLatin1String("F")) {
            openField(picNCOMBS, cmbNCOMBS);
            fillProducts(kLinkFuels + QStringLiteral(" ORDER BY pt.NCOMBS"), params);
        } else if (where == QLatin1String("L")) {
            // Tanks linked to the pump; without any, any product may be named.
            openField(picNTANQU, cmbNTANQU);
            if (!fillNumbers(cmbNTANQU,
                             QStringLiteral("SELECT DISTINCT p.NTANQU") + kLinks +
                                 QStringLiteral(" AND p.NBOMBA = ? ORDER BY p.NTANQU"),
                             params)) {
                openField(picNCOMBS, cmbNCOMBS);
                fillFallbackProducts();
            }
        }
    });
}

void frmVurezHistrVazmnM::cmbNCOMPR_Click() {
    cmbNCOMPR_Change();
}

void frmVurezHistrVazmnM::cmbNCOMPR_Change() {
    if (cmbNCOMPR->currentText().isEmpty())
        return;
    common::runTrapped([this] {
        db::Params params = statementParams();
        const QString where = location();
        if (where == QLatin1String("L")) {
            openField(picNCOMBS, cmbNCOMBS);
            params.insert(params.end(), {pump(), tank(), compartment()});
            fillProducts(kLinkFuels + QStringLiteral(" AND p.NTANQU = ? AND p.NCOMPR = ?"), params);
            return;
        }
        ui::BusyCursor busy;
        const bool narrows = where == QLatin1String("T") || where == QLatin1String("R") ||
                             (kind_.underground && where == QLatin1String("V"));
        if (!narrows)
            return;
        // The fuel of the chosen compartment (a tank "Não Identificado" counts as tank 0).
        openField(picNCOMBS, cmbNCOMBS);
        params.insert(params.end(), {tank(), compartment()});
        QString sql = QStringLiteral("SELECT c.DCOMBS, p.NCOMBS FROM TB_POSTOTANQUCOMPR p, "
                                     "DICNRCOMBS c WHERE p.NMUNCP = ? AND p.NSEQNC = ? AND "
                                     "p.ITANQU = ? AND p.NTANQU = ? AND p.NCOMPR = ? AND "
                                     "p.NCOMBS = c.NCOMBS");
        if (!kind_.underground)
            sql += QStringLiteral(" AND c.NCOMBS >= 100 AND c.NCOMBS NOT IN (109, 119, 129, 132)");
        fillProducts(sql, params);
    });
}

} // namespace veq::forms::leaks
