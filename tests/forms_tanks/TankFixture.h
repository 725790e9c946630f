#pragma once

// Rows of the tank register written straight into the test database, and the typing that the
// tank forms need before their Ok.

#include "FormsFixture.h"
#include "StandIn.h"

#include "forms/AddressBlock.h"
#include "forms/EntryForm.h"
#include "forms/pumps/frmBombaM.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace veq::test {

class TankFixture : public FormsFixture {
protected:
    void addTank(const QString& kind, int ntanqu, int qcomprt, const QString& ipropr = "P") {
        db().execute(
            QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                           "NIDENT, AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA, IPOSCA, "
                           "NBASE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ND', 'A', ?, ?)"),
            {kMuncp, kSeqnc, kDate, kind, ntanqu, QStringLiteral("TQ%1").arg(ntanqu),
             QDate(2001, 2, 3), kind == QLatin1String("A") ? 10 : 1, qcomprt, ipropr,
             kind == QLatin1String("A") ? db::Param("H") : db::Param(),
             kind == QLatin1String("A") ? db::Param(1) : db::Param()});
    }
    void addCompartment(const QString& kind, int ntanqu, int ncompr) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NTANQU, NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, "
                                    "QRESPRALTRA, QRESPRDISTCRECPT) VALUES (?, ?, ?, ?, ?, ?, 1, "
                                    "15, 101, 4, 12)"),
                     {kMuncp, kSeqnc, kDate, kind, ntanqu, ncompr});
    }
    void addOwner(const QString& kind, int ntanqu) {
        db().execute(QStringLiteral("INSERT INTO TB_POSTOTANQUPROPR (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NTANQU, DRAZAOSOCIL, DCONTT, DLOGRD, NLOGRD, CCEP, "
                                    "NMUNCPDISTRFORNC, DMUNCPDISTRFORNC, NDDD, NTELFN) VALUES (?, "
                                    "?, ?, ?, ?, 'DONO LTDA', 'JOSE', 'RUA A', 10, 1001000, 100, "
                                    "'SÃO PAULO', 11, 32221234)"),
                     {kMuncp, kSeqnc, kDate, kind, ntanqu});
    }
    void addPumpLink(const QString& kind, int nbomba, int ntanqu, int ncompr) {
        db().execute(QStringLiteral("INSERT OR IGNORE INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NBOMBA, NIDENT, IPROPR) VALUES (?, ?, ?, ?, ?, 'B', "
                                    "'P')"),
                     {kMuncp, kSeqnc, kDate, kind, nbomba});
        db().execute(QStringLiteral("INSERT INTO TB_POSTOBOMBATANQU (NMUNCP, NSEQNC, AINFRM, "
                                    "ITANQU, NBOMBA, NTANQU, NCOMPR, NMATRL) VALUES (?, ?, ?, ?, "
                                    "?, ?, ?, 11)"),
                     {kMuncp, kSeqnc, kDate, kind, nbomba, ntanqu, ncompr});
    }
    // Rows of a table naming one tank (and compartment, when given).
    int rowsOf(const QString& table, const QString& kind, int ntanqu, int ncompr = 0) {
        QString sql =
            QStringLiteral("SELECT count(*) FROM %1 WHERE ITANQU = ? AND NTANQU = ?").arg(table);
        db::Params params{kind, ntanqu};
        if (ncompr) {
            sql += QStringLiteral(" AND NCOMPR = ?");
            params.emplace_back(ncompr);
        }
        return db().scalar(sql, params).toInt();
    }
    QVariant tankColumn(const QString& column, const QString& kind, int ntanqu) {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM TB_POSTOTANQU WHERE ITANQU = ? AND NTANQU = ?")
                .arg(column),
            {kind, ntanqu});
    }
    // Refuses every change of a table on the test's connection.
    void refuse(const QString& table, const QString& event) {
        db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END")
                         .arg(event, table));
    }
    void allow(const QString& event) {
        db().execute(QStringLiteral("DROP TRIGGER temp.refuse_%1").arg(event));
    }

public:
    // The typing of a valid record, shared with the tests of other forms that hold a tank or a
    // pump record.

    // A valid underground tank in the open maintenance form.
    static void fillTank(forms::tanks::frmTanquM& m, const QString& number, const QString& count,
                         const QString& owner = QStringLiteral("Proprietário")) {
        m.txtNTANQU->setText(number);
        m.txtNIDENT->setText(QStringLiteral("TQ-") + number);
        m.mskAINSTL->setText(QStringLiteral("10/05/2000"));
        if (m.kind().aereo) {
            ui::setComboText(m.cmbIPOSCA, QStringLiteral("Vertical"));
            ui::setComboText(m.cmbNMATRL, QStringLiteral("Aço"));
            m.cmbNBASE->setCurrentIndex(0);
        } else {
            ui::setComboText(m.cmbNMATRL, QStringLiteral("Aço Carbono - Parede Simples"));
        }
        m.txtQCOMPRT->setText(count);
        ui::setComboText(m.cmbISITCA, QStringLiteral("Em Uso"));
        ui::setComboText(m.cmbitesteestnq, QStringLiteral("Não Realizado"));
        m.mskATESTEESTNQ->setEnabled(false);
        ui::setComboText(m.cmbIPROPR, owner);
    }
    static void fillOwner(forms::AddressBlock& p) {
        p.txtDRAZAOSOCIL->setText(QStringLiteral("DONO LTDA"));
        p.txtDCONTT->setText(QStringLiteral("JOSE"));
        p.txtDLOGRD->setText(QStringLiteral("RUA A"));
        p.txtNLOGRD->setText(QStringLiteral("10"));
        p.txtCCEP->setText(QStringLiteral("01001000"));
        p.fillMunicipalities();
        p.cmbNMUNCP->setCurrentIndex(p.cmbNMUNCP->findText(QStringLiteral("SÃO PAULO")));
        p.chooseMunicipality(p.cmbNMUNCP->currentIndex());
        p.txtNDDD->setText(QStringLiteral("011"));
        p.txtNTELFN->setText(QStringLiteral("32221234"));
    }
    // A valid pump without a report, in the open maintenance form.
    static void fillPump(forms::pumps::frmBombaM& m, const QString& number,
                         const QString& owner = QStringLiteral("Proprietário")) {
        m.txtNBOMBA->setText(number);
        m.txtNIDENT->setText(QStringLiteral("BOMBA ") + number);
        m.mskAINSTL->setText(QStringLiteral("01/02/2003"));
        m.cmbNVALVLRETNC->setCurrentIndex(0);
        m.cmbNFILTRO->setCurrentIndex(0);
        ui::setComboText(m.cmbitesteestnq, QStringLiteral("Não Disponível"));
        ui::setComboText(m.cmbIPROPR, owner);
    }
    static void fillCompartment(forms::tanks::frmTanquM& m, const QString& number) {
        m.txtNCOMPR->setText(number);
        m.cmbNBOCACARRG->setCurrentIndex(0);
        m.txtQCAPCD->setText(QStringLiteral("15"));
        ui::setComboText(m.cmbNCOMBS, QStringLiteral("Gasolina Comum"));
        m.txtQRESPRALTRA->setText(QStringLiteral("4"));
        m.txtQRESPRDISTCRECPT->setText(QStringLiteral("15"));
    }

protected:
    // Leaves a field, as the user would after typing: the change check runs.
    static void touch(forms::tanks::frmTanquM& m) {
        focus(m.txtNIDENT);
        leaveTo(m.txtQCOMPRT);
    }
    void expectSaved(const QString& text) {
        dialogs->expectMessage(text, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    }
};

} // namespace veq::test
