#include "FormsFixture.h"
#include "ParamNames.h"

#include "forms/AddressBlock.h"
#include "forms/ListForm.h"
#include "forms/MaintenanceForm.h"
#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEflntLiqdoM.h"
#include "forms/operations/frmVurezMovmn.h"
#include "forms/operations/frmVurezMovmnM.h"
#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace veq;
using namespace forms::environment;
using namespace forms::operations;
using namespace forms::pumps;
using namespace forms::station;
using namespace forms::tanks;

namespace {

// A row whose dictionary code the program does not know (imported or carried-over data): its
// list shows the code itself, Alterar opens it and saves it, Excluir deletes it.
struct UnknownCodeCase {
    const char* what;
    // Rows of the test's statement; each statement's first three values are its NMUNCP, NSEQNC
    // and AINFRM.
    QStringList rows;
    forms::ListForm& (*list)();
    // Checks what the list shows.
    std::function<void(forms::ListForm&)> listed;
    // What the operator changes on the maintenance form Alterar opens, and the box of the save.
    std::function<void(forms::MaintenanceForm&)> alter;
    QString altered;
    // After the save: a query of the row and what it gives.
    QString storedQuery;
    QString stored;
    // The table of the row; after Excluir the statement has none.
    QString table;
};

void PrintTo(const UnknownCodeCase& c, std::ostream* os) {
    *os << c.what;
}

template <class F> forms::ListForm& listOf() {
    return ui::instance<F>();
}

QString cell(ui::FlexGrid* grid, int row, int column) {
    return grid->TextMatrix(row, column);
}

void pickFirst(QComboBox* combo) {
    combo->setCurrentIndex(0);
    test::settle();
}

class UnknownCodesTest : public test::FormsFixture,
                         public ::testing::WithParamInterface<UnknownCodeCase> {};

TEST_P(UnknownCodesTest, TheRowIsListedWithItsCodeAlteredAndDeleted) {
    const UnknownCodeCase& c = GetParam();
    for (const QString& sql : c.rows)
        db().execute(sql, {kMuncp, kSeqnc, kDate});

    forms::ListForm& list = c.list();
    showHanded(list);
    ASSERT_EQ(list.fgrList->Rows(), 2) << "the row is listed";
    c.listed(list);

    test::click(list.cmdAlterar);
    auto* form = dynamic_cast<forms::MaintenanceForm*>(ui::Form::activeForm());
    ASSERT_NE(form, nullptr) << "Alterar opened no form";
    c.alter(*form);
    dialogs->expectMessage(c.altered);
    test::click(form->cmdOk);
    dialogs->verifyDone();
    EXPECT_FALSE(form->isLoaded()) << "the save was refused";
    EXPECT_EQ(db().scalar(c.storedQuery).toString(), c.stored);

    forms::ListForm& again = c.list();
    ASSERT_TRUE(again.isLoaded());
    ASSERT_EQ(again.fgrList->Rows(), 2);
    again.fgrList->setRow(1);
    dialogs->expectMessageContaining(QStringLiteral("xcluir o Item"), ui::Yes);
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"));
    test::click(again.cmdExcluir);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
                              .arg(c.table),
                          {kMuncp, kSeqnc})
                  .toInt(),
              0);
}

const QString kTank = QStringLiteral(
    "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, AINSTL, NMATRL, "
    "QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA) VALUES (?, ?, ?, 'S', 1, 'TQ1', '2001-02-03', 1, 1, "
    "'P', 'ND', 'A')");

const UnknownCodeCase kCases[] = {
    {"movement of an unknown product and unit",
     {QStringLiteral("INSERT INTO TB_POSTOMOVMN (NMUNCP, NSEQNC, AINFRM, NCOMBS, NSEQNCCOMBS, "
                     "QCOMBS, CUNIDDMEDDA) VALUES (?, ?, ?, 555, 1, 10, 9999)")},
     &listOf<frmVurezMovmn>,
     [](forms::ListForm& l) {
         EXPECT_EQ(cell(l.fgrList, 1, 0), QStringLiteral("555"));
         EXPECT_EQ(cell(l.fgrList, 1, 4), QStringLiteral("9999"));
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezMovmnM&>(f);
         EXPECT_EQ(m.cmbNCOMBS->currentText(), QStringLiteral("555"));
         EXPECT_EQ(m.cmbCUNIDDMEDDA->currentText(), QStringLiteral("9999"));
         test::emptyField(m.txtQCOMBS);
         test::type(m.txtQCOMBS, QStringLiteral("12,5"));
         test::leaveTo(m.cmbCUNIDDMEDDA);
     },
     QStringLiteral("Alterado com Sucesso"),
     QStringLiteral("SELECT NCOMBS || '/' || QCOMBS || '/' || CUNIDDMEDDA FROM TB_POSTOMOVMN"),
     QStringLiteral("555/12.5/9999"),
     QStringLiteral("TB_POSTOMOVMN")},

    {"effluent of an unknown treatment and disposal",
     {QStringLiteral("INSERT INTO TB_POSTOEFLNTLIQDO (NMUNCP, NSEQNC, AINFRM, IEFLNTLIQDO, "
                     "QEFLNTLIQDO, NTRATM, NDISPSFINAL) VALUES (?, ?, ?, 'D', 3, 77, 88)")},
     &listOf<frmVurezEflntLiqdo>,
     [](forms::ListForm& l) {
         EXPECT_EQ(cell(l.fgrList, 1, 2), QStringLiteral("77"));
         EXPECT_EQ(cell(l.fgrList, 1, 3), QStringLiteral("88"));
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezEflntLiqdoM&>(f);
         // A code the form does not offer is chosen again.
         pickFirst(m.cmbSISTMTRATM);
         pickFirst(m.cmbDISPSFINAL);
         test::focus(m.txtQEFLNT);
         test::leaveTo(m.cmbSISTMTRATM);
     },
     QStringLiteral("Alterado com Sucesso"),
     QStringLiteral("SELECT IEFLNTLIQDO || '/' || (NTRATM IN (SELECT NTRATM FROM DICNRTRATM)) || "
                    "'/' || (NDISPSFINAL IN (SELECT NDISPSFINAL FROM DICNRDISPSFINAL)) FROM "
                    "TB_POSTOEFLNTLIQDO"),
     QStringLiteral("D/1/1"),
     QStringLiteral("TB_POSTOEFLNTLIQDO")},

    {"pump of an unknown valve and filter fed by a compartment of an unknown product",
     {kTank,
      QStringLiteral("INSERT INTO TB_POSTOTANQUCOMPR (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, "
                     "NCOMPR, NBOCACARRG, QCAPCD, NCOMBS, QRESPRALTRA, QRESPRDISTCRECPT) VALUES "
                     "(?, ?, ?, 'S', 1, 1, 1, 15, 988, 4, 12)"),
      QStringLiteral("INSERT INTO TB_POSTOBOMBA (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, NIDENT, "
                     "AINSTL, NVALVLRETNC, NFILTRO, ITESTEESTNQ, IPROPR) VALUES (?, ?, ?, 'S', 1, "
                     "'B1', '2002-03-04', 77, 66, 'ND', 'P')"),
      QStringLiteral("INSERT INTO TB_POSTOBOMBATANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NBOMBA, "
                     "NTANQU, NCOMPR, NMATRL, ILINHA) VALUES (?, ?, ?, 'S', 1, 1, 1, 55, 'S')")},
     &listOf<frmBomba>,
     [](forms::ListForm& l) {
         auto& pumps = dynamic_cast<frmBomba&>(l);
         EXPECT_EQ(cell(pumps.fgrList, 1, 3), QStringLiteral("77"));
         EXPECT_EQ(cell(pumps.fgrList, 1, 4), QStringLiteral("66"));
         ASSERT_EQ(pumps.fgrVurezBombaCompar->Rows(), 2);
         EXPECT_EQ(cell(pumps.fgrVurezBombaCompar, 1, 2), QStringLiteral("988"));
         EXPECT_EQ(cell(pumps.fgrVurezBombaCompar, 1, 3), QStringLiteral("55"));
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmBombaM&>(f);
         ASSERT_EQ(m.lstCompr->count(), 1);
         EXPECT_TRUE(m.lstCompr->item(0)->text().endsWith(QStringLiteral(" - 988")))
             << m.lstCompr->item(0)->text().toStdString();
         EXPECT_EQ(m.lstCompr->item(0)->checkState(), Qt::Checked);
         pickFirst(m.cmbNVALVLRETNC);
         pickFirst(m.cmbNFILTRO);
         pickFirst(m.cmbNMATRL);
         test::focus(m.cmbNMATRL);
         test::leaveTo(m.txtNIDENT);
     },
     QStringLiteral("Alterado com Sucesso"),
     QStringLiteral("SELECT (NVALVLRETNC IN (SELECT NVALVLRETNC FROM DICNRVALVLRETNC)) || '/' || "
                    "(NFILTRO IN (SELECT NFILTRO FROM DICNRFILTRO)) || '/' || (SELECT "
                    "group_concat(NTANQU || '-' || NCOMPR || ':' || (NMATRL IN (SELECT NMATRL "
                    "FROM DICNRMATRLTANQU))) FROM TB_POSTOBOMBATANQU) FROM TB_POSTOBOMBA"),
     QStringLiteral("1/1/1-1:1"),
     QStringLiteral("TB_POSTOBOMBA")},

    {"distributor of an unknown municipality",
     {QStringLiteral("INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, "
                     "DRAZAOSOCIL, IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, "
                     "NDDD, NTELFN) VALUES (?, ?, ?, 1, 'DISTRIBUIDORA A', 'D', 'JOSE', 'RUA UM', "
                     "10, 13465000, 9999, 19, 34567890)")},
     &listOf<frmVurezDistrConsl>,
     [](forms::ListForm& l) { EXPECT_EQ(cell(l.fgrList, 1, 2), QStringLiteral("9999")); },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmVurezDistr&>(f);
         QComboBox* municipality = m.block->cmbNMUNCP;
         test::focus(municipality); // the first focus fills the list
         const int index = municipality->findText(QStringLiteral("AMERICANA"));
         ASSERT_GE(index, 0);
         municipality->setCurrentIndex(index);
         m.block->chooseMunicipality(index);
         test::settle();
         test::leaveTo(m.block->txtDEMAIL);
     },
     QStringLiteral("Alterado com Sucesso."),
     QStringLiteral("SELECT DRAZAOSOCIL || '/' || NMUNCPDISTRFORNC FROM TB_POSTODISTRFORNC"),
     QStringLiteral("DISTRIBUIDORA A/101"),
     QStringLiteral("TB_POSTODISTRFORNC")},
    {"aboveground tank of an unknown material and base",
     {QStringLiteral("INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT, "
                     "AINSTL, NMATRL, QCOMPRT, IPROPR, ITESTEESTNQ, ISITCA, IPOSCA, NBASE) VALUES "
                     "(?, ?, ?, 'A', 1, 'TQ1', '2001-02-03', 66, 1, 'P', 'ND', 'A', 'H', 77)")},
     &listOf<frmTanquAereo>,
     [](forms::ListForm& l) {
         EXPECT_EQ(cell(l.fgrList, 1, 4), QStringLiteral("66"));
         EXPECT_EQ(cell(l.fgrList, 1, 5), QStringLiteral("77"));
     },
     [](forms::MaintenanceForm& f) {
         auto& m = dynamic_cast<frmTanquM&>(f);
         pickFirst(m.cmbNMATRL);
         pickFirst(m.cmbNBASE);
         test::focus(m.txtNIDENT);
         test::leaveTo(m.txtQCOMPRT);
     },
     QStringLiteral("Alterado com Sucesso"),
     QStringLiteral("SELECT (NMATRL IN (SELECT NMATRL FROM DICNRMATRLTANQU)) || '/' || (NBASE IN "
                    "(SELECT NBASE FROM DICNRBASE)) FROM TB_POSTOTANQU"),
     QStringLiteral("1/1"),
     QStringLiteral("TB_POSTOTANQU")},
};

INSTANTIATE_TEST_SUITE_P(Lists, UnknownCodesTest, ::testing::ValuesIn(kCases), test::byWhat);

} // namespace
