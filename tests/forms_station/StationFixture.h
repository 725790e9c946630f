#pragma once

#include "FormsFixture.h"

#include "forms/AddressBlock.h"
#include "forms/station/frmVurez.h"
#include "forms/station/frmVurezRespnContt.h"
#include "platform/ui/Controls.h"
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

    // Fills the general data with valid values: no staff for administration, five in operation.
    static void fillValidGeneralData(forms::station::frmVurez& f) {
        f.txtQAREATERRN->setText(QStringLiteral("100,5"));
        f.txtQAREACONST->setText(QStringLiteral("40"));
        f.txtQAREAARLIVRE->setText(QStringLiteral("100,5"));
        f.txtNHORASJORNDDIA->setText(QStringLiteral("24"));
        f.txtNDIASJORNDMES->setText(QStringLiteral("31"));
        f.txtNDOASJORNDANO->setText(QStringLiteral("365"));
        f.mskHINICIFUNCM->setText(QStringLiteral("0600"));
        f.mskHTERMNFUNCM->setText(QStringLiteral("2359"));
        f.txtQFUNCNADMNS->clear();
        f.txtQFUNCNOPERC->setText(QStringLiteral("5"));
        f.Check1[17]->setValue(0);
    }

    // Fills the routine and emergency contacts with valid names, posts and telephones.
    static void fillValidContacts(forms::station::frmVurezRespnContt& f) {
        f.txtDNOMEROTNR->setText(QStringLiteral("JOAO"));
        f.txtDCARGOROTNR->setText(QStringLiteral("Gerente"));
        f.txtNDDDROTNR->setText(QStringLiteral("011"));
        f.txtNTELFNROTNR->setText(QStringLiteral("1234567"));
        f.txtDNOMEEMERG->setText(QStringLiteral("PEDRO"));
        f.txtDCARGOEMERG->setText(QStringLiteral("Frentista"));
        f.txtNDDDEMERG->setText(QStringLiteral("011"));
        f.txtNTELFNEMERG->setText(QStringLiteral("23456789"));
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
