// A file may bring a tank, a compartment and a pump numbered 0, which the forms never number so
// (an older installation's). They come in, and each opens at Alterar and is saved with another
// field changed, its 0 kept: a stored number shown read-only is never refused by the save.

#include "../forms_tanks/TankFixture.h"
#include "SubmissionLines.h"

#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "import/SubmissionImport.h"
#include "import/TextLines.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

using namespace veq;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaM;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquM;

namespace {

class ItemNumberZeroTest : public test::TankFixture {
protected:
    void SetUp() override {
        TankFixture::SetUp();
        const auto row = [this](QStringList fields) {
            fields.prepend(QStringLiteral("05/03/2002"));
            fields.prepend(QString::number(kSeqnc));
            fields.prepend(QString::number(kMuncp));
            return test::submissionRow(fields);
        };
        QStringList lines = test::submissionHead(kMuncp, kSeqnc, QStringLiteral("11222333000181"),
                                                 QStringLiteral("POSTO"));
        lines << QStringLiteral("[TB_POSTOTANQU]")
              << row({"S", "0", "T0", "25/12/2001", "1", "1", "Null", "N", "Null", "Null", "Null",
                      "Null", "P", "Null", "Null", "Null", "ND", "A"})
              << QStringLiteral("[TB_POSTOTANQUCOMPR]")
              << row({"S", "0", "0", "1", "15", "101", "4", "12"})
              << QStringLiteral("[TB_POSTOBOMBA]")
              << row({"S", "0", "B0", "01/02/2003", "1", "1", "Null", "0", "Null", "Null", "ND",
                      "P"});
        import::TextLines file = import::TextLines::fromBytes(test::submissionBytes(lines));
        const import::FileOutcome outcome =
            import::importSubmission(db(), file, QStringLiteral("REUNIDO_11222333000181.TXT"),
                                     {kMuncp, kSeqnc, {}}, import::RegionalSettings{});
        ASSERT_TRUE(outcome.imported) << outcome.message.toStdString();
    }

    QVariant stored(const QString& sql) { return db().scalar(sql); }
};

TEST_F(ItemNumberZeroTest, TheTankOpensAndIsSavedWithItsZero) {
    auto& list = show<frmTanqu>();
    ASSERT_EQ(list.fgrList->Rows(), 2);
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtNTANQU->text(), QStringLiteral("0"));
    EXPECT_TRUE(m.txtNTANQU->isReadOnly());
    test::emptyField(m.txtNIDENT);
    test::type(m.txtNIDENT, QStringLiteral("TANQUE ZERO"));
    test::leaveTo(m.txtQCOMPRT);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(
        stored(QStringLiteral("SELECT NIDENT FROM TB_POSTOTANQU WHERE NTANQU = 0")).toString(),
        QStringLiteral("TANQUE ZERO"));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM TB_POSTOTANQU")).toInt(), 1);
}

TEST_F(ItemNumberZeroTest, TheCompartmentOpensAndIsSavedWithItsZero) {
    auto& list = show<frmTanqu>();
    test::click(list.optOperacao[1]);
    ASSERT_EQ(list.fgrVurezTanquCompar->Rows(), 2);
    test::clickGrid(list.fgrVurezTanquCompar, 1);
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmTanquM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtNCOMPR->text(), QStringLiteral("0"));
    test::emptyField(m.txtQCAPCD);
    test::type(m.txtQCAPCD, QStringLiteral("20"));
    test::leaveTo(m.txtQRESPRALTRA);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(stored(QStringLiteral("SELECT QCAPCD FROM TB_POSTOTANQUCOMPR WHERE NTANQU = 0 AND "
                                    "NCOMPR = 0"))
                  .toInt(),
              20);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM TB_POSTOTANQUCOMPR")).toInt(), 1);
}

TEST_F(ItemNumberZeroTest, ThePumpOpensAndIsSavedWithItsZero) {
    auto& list = show<frmBomba>();
    test::click(list.cmdAlterar);
    auto& m = ui::instance<frmBombaM>();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.txtNBOMBA->text(), QStringLiteral("0"));
    EXPECT_TRUE(m.txtNBOMBA->isReadOnly());
    test::emptyField(m.txtNIDENT);
    test::type(m.txtNIDENT, QStringLiteral("BOMBA ZERO"));
    test::leaveTo(m.mskAINSTL);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(
        stored(QStringLiteral("SELECT NIDENT FROM TB_POSTOBOMBA WHERE NBOMBA = 0")).toString(),
        QStringLiteral("BOMBA ZERO"));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM TB_POSTOBOMBA")).toInt(), 1);
}

} // namespace
