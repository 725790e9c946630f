// A field that a choice closes (disables or hides) is never stored, on the storage systems'
// forms: the basin's free lining and destination, the monitoring item's description and tank,
// the pump's and the tank's report date, the owner frame of the pump and of the gas battery, the
// stock control's "Outros" description and the book's "Atualizado". Each is emptied with its
// choice, but for an owner frame: it keeps what was typed, should "Outros" be chosen again.

#include "../forms_tanks/TankFixture.h"
#include "ProtectionFixture.h"

#include "forms/AddressBlock.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/leaks/frmVurezContrEstq.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/protection/frmVurezMontrAmbnt.h"
#include "forms/protection/frmVurezMontrAmbntM.h"
#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MaskEdBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using forms::gas::frmVurezGasBatri;
using forms::gas::frmVurezGasBatriM;
using forms::leaks::frmVurezContrEstq;
using forms::protection::frmBaciaContn;
using forms::protection::frmBaciaContnM;
using forms::protection::frmVurezMontrAmbnt;
using forms::protection::frmVurezMontrAmbntM;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaM;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquM;

namespace {

// What a case leaves on screen: the Ok that stores the record and the field its choice closed.
struct Closed {
    QPushButton* ok = nullptr;
    QWidget* field = nullptr;
};

class ClosedFieldsTest;

struct ClosedField {
    const char* name;
    // Opens the form, fills a record, fills the field a choice opens, then makes the choice that
    // closes it.
    Closed (*fillAndClose)(ClosedFieldsTest&);
    QString saved; // the success box
    QString query; // the stored value of the closed field's column ("~" for NULL)
    QString stored;
    bool keepsWhatWasTyped = false;
};

void PrintTo(const ClosedField& c, std::ostream* os) {
    *os << c.name;
}

class ClosedFieldsTest : public test::ProtectionFixture,
                         public ::testing::WithParamInterface<ClosedField> {
public:
    static Closed basinLining(ClosedFieldsTest& t) {
        auto& m = t.newBasin();
        test::choose(m.cmbIREVST, QStringLiteral("Outros"));
        test::type(m.txtIREVST, QStringLiteral("BRITA"));
        test::choose(m.cmbIREVST, QStringLiteral("Concreto"));
        test::type(m.txtDDESTN, QStringLiteral("CAIXA SAO"));
        return {m.cmdOk, m.txtIREVST};
    }
    static Closed basinDestination(ClosedFieldsTest& t) {
        auto& m = t.newBasin();
        test::choose(m.cmbIREVST, QStringLiteral("Manta"));
        test::type(m.txtDDESTN, QStringLiteral("CAIXA SAO"));
        test::click(m.optSDRENG[1]);
        return {m.cmdOk, m.txtDDESTN};
    }
    // A basin stored without drainage but with a destination (as another program may have left
    // it), altered.
    static Closed monitoringDescription(ClosedFieldsTest& t) {
        auto& m = t.newMonitoring();
        test::choose(m.cmbTIPOMONTR, QStringLiteral("Outros"));
        test::type(m.txtTIPOMONTR, QStringLiteral("SONDA"));
        test::choose(m.cmbTIPOMONTR, QStringLiteral("Sensor Intersticial"));
        test::choose(m.cmbTANQU, QStringLiteral("03-T3"));
        return {m.cmdOk, m.txtTIPOMONTR};
    }
    static Closed monitoringTank(ClosedFieldsTest& t) {
        auto& m = t.newMonitoring();
        test::choose(m.cmbTIPOMONTR, QStringLiteral("Sensor Intersticial"));
        test::choose(m.cmbTANQU, QStringLiteral("03-T3"));
        test::choose(m.cmbTIPOMONTR, QStringLiteral("Poço de Monitoramento"));
        return {m.cmdOk, m.cmbTANQU};
    }
    static Closed pumpReportDate(ClosedFieldsTest& t) {
        test::click(t.show<frmBomba>().cmdIncluir);
        auto& m = ui::instance<frmBombaM>();
        test::TankFixture::fillPump(m, QStringLiteral("3"));
        t.closeReportDate(m.cmbitesteestnq, m.mskATESTEESTNQ, m.cmbIPROPR);
        return {m.cmdOk, m.mskATESTEESTNQ};
    }
    static Closed pumpOwner(ClosedFieldsTest& t) {
        test::click(t.show<frmBomba>().cmdIncluir);
        auto& m = ui::instance<frmBombaM>();
        test::TankFixture::fillPump(m, QStringLiteral("3"));
        test::choose(m.cmbIPROPR, QStringLiteral("Outros"));
        test::type(m.prop->txtDRAZAOSOCIL, QStringLiteral("DONO LTDA"));
        test::choose(m.cmbIPROPR, QStringLiteral("Proprietário"));
        return {m.cmdOk, m.prop->txtDRAZAOSOCIL};
    }
    static Closed batteryOwner(ClosedFieldsTest& t) {
        test::click(t.show<frmVurezGasBatri>().cmdIncluir);
        auto& m = ui::instance<frmVurezGasBatriM>();
        m.txtNBATRI->setText(QStringLiteral("7"));
        m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
        m.txtQCILND->setText(QStringLiteral("8"));
        ui::setComboText(m.cmbISITCA, QStringLiteral("Em Uso"));
        test::choose(m.cmbIPROPR, QStringLiteral("Outros"));
        test::type(m.owner->txtDRAZAOSOCIL, QStringLiteral("DONO SA"));
        test::choose(m.cmbIPROPR, QStringLiteral("Distribuidora"));
        return {m.cmdOk, m.owner->txtDRAZAOSOCIL};
    }
    static Closed tankReportDate(ClosedFieldsTest& t) {
        test::click(t.show<frmTanqu>().cmdIncluir);
        auto& m = ui::instance<frmTanquM>();
        test::TankFixture::fillTank(m, QStringLiteral("9"), QStringLiteral("1"));
        t.closeReportDate(m.cmbitesteestnq, m.mskATESTEESTNQ, m.cmbIPROPR);
        return {m.cmdOk, m.mskATESTEESTNQ};
    }
    static Closed stockDescription(ClosedFieldsTest& t) {
        auto& f = t.newStockControl();
        test::click(f.Check[0]);
        test::click(f.Check[3]);
        test::type(f.txtDCONTRESTQU, QStringLiteral("BOIA"));
        test::click(f.Check[3]);
        return {f.cmdOk, f.txtDCONTRESTQU};
    }
    static Closed stockBookUpdated(ClosedFieldsTest& t) {
        auto& f = t.newStockControl();
        test::click(f.Check[0]);
        test::click(f.Check[4]);
        test::click(f.optSATULZ[0]);
        test::click(f.Check[4]);
        return {f.cmdOk, f.optSATULZ[0]};
    }

protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        addTank(QStringLiteral("S"), 3, QStringLiteral("T3"));
    }

    frmBaciaContnM& newBasin() {
        test::click(show<frmBaciaContn>().cmdIncluir);
        auto& m = ui::instance<frmBaciaContnM>();
        test::type(m.txtNBACIA, QStringLiteral("7"));
        test::type(m.txtQCONTN, QStringLiteral("10"));
        return m;
    }
    frmVurezMontrAmbntM& newMonitoring() {
        test::click(show<frmVurezMontrAmbnt>().cmdIncluir);
        return ui::instance<frmVurezMontrAmbntM>();
    }
    frmVurezContrEstq& newStockControl() {
        auto& f = ui::instance<frmVurezContrEstq>();
        f.Tipo = QStringLiteral("S");
        showHanded(f);
        test::click(f.cmdIncluir);
        return f;
    }
    // A report done, its date typed, then the condition changed to a report not done and left.
    void closeReportDate(QComboBox* condition, ui::MaskEdBox* date, QWidget* next) {
        test::choose(condition, QStringLiteral("Realizado"));
        test::leaveTo(date);
        test::type(date, QStringLiteral("01022005"));
        test::choose(condition, QStringLiteral("Não Realizado"));
        test::leaveTo(next);
    }

    static bool emptied(const QWidget* field) {
        if (const auto* box = qobject_cast<const QLineEdit*>(field))
            return test::shownText(box) == QStringLiteral("__/__/____") || box->text().isEmpty();
        if (const auto* combo = qobject_cast<const QComboBox*>(field))
            return combo->currentIndex() < 0;
        if (const auto* button = qobject_cast<const QAbstractButton*>(field))
            return !button->isChecked();
        return false;
    }
};

const ClosedField kClosedFields[] = {
    {"BasinLiningOfOutros", &ClosedFieldsTest::basinLining, QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT IREVST FROM TB_POSTOBACIA"), QStringLiteral("Concreto")},
    {"BasinDestinationOfADrainage", &ClosedFieldsTest::basinDestination,
     QStringLiteral("Incluído com Sucesso"), QStringLiteral("SELECT DDESTN FROM TB_POSTOBACIA"),
     QStringLiteral("~")},
    {"MonitoringDescriptionOfOutros", &ClosedFieldsTest::monitoringDescription,
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT IEQUPM || NEQUPM || '/' || DMONTR FROM TB_POSTOMONTRAMBNT"),
     QStringLiteral("T3/")},
    {"MonitoringTankOfATankType", &ClosedFieldsTest::monitoringTank,
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT IEQUPM || NEQUPM FROM TB_POSTOMONTRAMBNT"), QStringLiteral("P0")},
    {"PumpReportDateOfAReportDone", &ClosedFieldsTest::pumpReportDate,
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT ITESTEESTNQ || '/' || COALESCE(ATESTEESTNQ, '~') FROM TB_POSTOBOMBA"),
     QStringLiteral("NR/~")},
    {"PumpOwnerOfOutros", &ClosedFieldsTest::pumpOwner, QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT count(*) FROM TB_POSTOBOMBAPROPR"), QStringLiteral("0"), true},
    {"GasBatteryOwnerOfOutros", &ClosedFieldsTest::batteryOwner,
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT count(*) FROM TB_POSTOGASBATRIPROPR"), QStringLiteral("0"), true},
    {"TankReportDateOfAReportDone", &ClosedFieldsTest::tankReportDate,
     QStringLiteral("Incluído com Sucesso"),
     QStringLiteral("SELECT ITESTEESTNQ || '/' || COALESCE(ATESTEESTNQ, '~') FROM TB_POSTOTANQU "
                    "WHERE NTANQU = 9"),
     QStringLiteral("NR/~")},
    {"StockControlDescriptionOfOutros", &ClosedFieldsTest::stockDescription,
     QStringLiteral("Dados incluídos com Sucesso."),
     QStringLiteral("SELECT DCONTRESTQU FROM TB_POSTOCONTRESTQU"), QStringLiteral("~")},
    {"StockControlBookUpdated", &ClosedFieldsTest::stockBookUpdated,
     QStringLiteral("Dados incluídos com Sucesso."),
     QStringLiteral("SELECT SLMC || '/' || SATULZ FROM TB_POSTOCONTRESTQU"), QStringLiteral("0/0")},
};

TEST_P(ClosedFieldsTest, IsNotStored) {
    const ClosedField& c = GetParam();
    const Closed closed = c.fillAndClose(*this);
    EXPECT_NE(emptied(closed.field), c.keepsWhatWasTyped);
    EXPECT_FALSE(closed.field->isEnabled() && closed.field->isVisible());
    ASSERT_TRUE(closed.ok->isEnabled());

    dialogs->expectMessage(c.saved, ui::Ok, ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(closed.ok);
    EXPECT_TRUE(dialogs->allShown());
    const db::Recordset rs = db().query(c.query);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.at(0, 0).isNull() ? QStringLiteral("~") : rs.at(0, 0).toString(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryChoice, ClosedFieldsTest, ::testing::ValuesIn(kClosedFields),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
