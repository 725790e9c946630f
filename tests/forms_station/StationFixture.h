#pragma once

#include "FormsFixture.h"

#include "forms/AddressBlock.h"
#include "platform/ui/MaskEdBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace veq::test {

class StationFixture : public FormsFixture {
protected:
    // Clicks a check box or option button on its box, whatever the length of its caption.
    static void clickBox(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        settle();
    }

    // Chooses a municipality in a block's combo as a click on the list entry does.
    static void chooseMunicipality(forms::AddressBlock& block, const QString& name) {
        focus(block.cmbNMUNCP); // the first focus fills the list
        const int index = block.cmbNMUNCP->findText(name, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << name.toStdString();
        block.cmbNMUNCP->setCurrentIndex(index);
        block.chooseMunicipality(index);
        settle();
    }

    // Fills a block with a valid address in AMERICANA (101), CEP 13465-000.
    static void fillValidAddress(forms::AddressBlock& b) {
        if (b.txtDRAZAOSOCIL) {
            b.txtDRAZAOSOCIL->setText(QStringLiteral("DISTRIBUIDORA A"));
            b.txtDCONTT->setText(QStringLiteral("JOSE"));
        }
        b.txtDLOGRD->setText(QStringLiteral("RUA UM"));
        b.txtNLOGRD->setText(QStringLiteral("10"));
        b.txtCCEP->setText(QStringLiteral("13465000"));
        b.txtNDDD->setText(QStringLiteral("019"));
        b.txtNTELFN->setText(QStringLiteral("34567890"));
        chooseMunicipality(b, QStringLiteral("AMERICANA"));
    }

    // A distributor row written directly.
    void addDistributor(int nmuncp, int nseqnc, int nident, const QString& name,
                        const QString& type, const QString& street = QStringLiteral("RUA UM")) {
        db().execute(
            QStringLiteral("INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, "
                           "DRAZAOSOCIL, IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, CCEP, "
                           "NMUNCPDISTRFORNC, NDDD, NTELFN) VALUES (?, ?, ?, ?, ?, ?, 'JOSE', ?, "
                           "10, 13465000, 101, 19, 34567890)"),
            {nmuncp, nseqnc, kDate, nident, name, type, street});
    }
};

} // namespace veq::test
