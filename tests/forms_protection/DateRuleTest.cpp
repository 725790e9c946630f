// One date rule on every form with a date: a year before 1900 (0001 as well as 1899) is refused
// with the field's own words followed by the same words on what to type, whatever the form.

#include "../forms_tanks/TankFixture.h"
#include "ProtectionFixture.h"
#include "common/FieldHelpers.h"

#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasBomba.h"
#include "forms/gas/frmVurezGasBombaM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"
#include "forms/tanks/frmTanqu.h"
#include "forms/tanks/frmTanquM.h"
#include "platform/ui/MaskEdBox.h"
#include "register/frmVEQCadast.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <tuple>

using namespace veq;

namespace {

class DateRuleTest;

// The date field of an open form, ready to be typed into, and the Ok that checks it when the
// form checks it at Ok only (else null: leaving the field checks it).
struct Opened {
    ui::MaskEdBox* date = nullptr;
    QPushButton* ok = nullptr;
};

struct DateField {
    const char* name;
    // Opens the form as the operator does, filling what comes before the date.
    Opened (*open)(DateRuleTest&);
    QString words; // the field's own words for a date it refuses
};

void PrintTo(const DateField& c, std::ostream* os) {
    *os << c.name;
}

class DateRuleTest : public test::ProtectionFixture,
                     public ::testing::WithParamInterface<std::tuple<DateField, const char*>> {
public:
    static Opened establishmentStart(DateRuleTest&) { return {establishment().mskACADST}; }
    static Opened establishmentSurvey(DateRuleTest&) { return {establishment().mskALEVNT}; }
    static Opened tankInstallation(DateRuleTest& t) { return {t.newTank().mskAINSTL}; }
    static Opened tankReport(DateRuleTest& t) {
        auto& m = t.newTank();
        return {reportDone(m.cmbitesteestnq, m.mskATESTEESTNQ)};
    }
    static Opened pumpInstallation(DateRuleTest& t) {
        auto& m = t.newPump();
        return {m.mskAINSTL, m.cmdOk};
    }
    static Opened pumpReport(DateRuleTest& t) {
        auto& m = t.newPump();
        return {reportDone(m.cmbitesteestnq, m.mskATESTEESTNQ), m.cmdOk};
    }
    static Opened leak(DateRuleTest& t) {
        test::click(t.show<forms::leaks::frmVurezHistrVazmnSubtr>().cmdIncluir);
        return {ui::instance<forms::leaks::frmVurezHistrVazmnSubtrM>().mskAVAZMN};
    }
    static Opened protection(DateRuleTest& t) {
        test::click(t.show<forms::protection::frmVurezProtcCatdcSubtr>().cmdIncluir);
        return {ui::instance<forms::protection::frmVurezProtcCatdcSubtrM>().mskAMANTNULTMA};
    }
    static Opened accidentApproval(DateRuleTest& t) { return {t.accidentPrevention().mskAAPRVC}; }
    static Opened accidentValidity(DateRuleTest& t) {
        return {t.accidentPrevention().mskAAUTOVISTR};
    }
    template <class List, class Form> static Opened gasInstallation(DateRuleTest& t) {
        return {t.newGasItem<List, Form>().mskAINSTL};
    }
    template <class List, class Form> static Opened gasMaintenance(DateRuleTest& t) {
        return {t.newGasItem<List, Form>().mskAMANTN};
    }

protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        addTank(QStringLiteral("S"), 3, QStringLiteral("T3"));
    }

    static reg::frmVEQCadast& establishment() {
        auto& f = ui::instance<reg::frmVEQCadast>();
        f.operation = common::Operation::Include; // as the statement list hands it over
        f.Show();
        test::settle();
        return f;
    }
    forms::tanks::frmTanquM& newTank() {
        test::click(show<forms::tanks::frmTanqu>().cmdIncluir);
        return ui::instance<forms::tanks::frmTanquM>();
    }
    forms::pumps::frmBombaM& newPump() {
        test::click(show<forms::pumps::frmBomba>().cmdIncluir);
        auto& m = ui::instance<forms::pumps::frmBombaM>();
        test::TankFixture::fillPump(m, QStringLiteral("3"));
        return m;
    }
    // The integrity report marked as done, which opens its date.
    static ui::MaskEdBox* reportDone(QComboBox* condition, ui::MaskEdBox* date) {
        test::choose(condition, QStringLiteral("Realizado"));
        test::leaveTo(date);
        return date;
    }
    forms::environment::frmVurezPrevnAcidn& accidentPrevention() {
        auto& f = show<forms::environment::frmVurezPrevnAcidn>();
        test::click(f.cmdIncluir);
        return f;
    }
    template <class List, class Form> Form& newGasItem() {
        auto& list = show<List>();
        if constexpr (std::is_base_of_v<forms::gas::GasEquipList, List>)
            list.chooseOperation(0);
        test::click(list.cmdIncluir);
        return ui::instance<Form>();
    }
};

using namespace forms::gas;

const DateField kDateFields[] = {
    {"EstablishmentStart", &DateRuleTest::establishmentStart,
     QStringLiteral("Preenchimento Incorreto da Data de Início das Atividades no Local")},
    {"EstablishmentSurvey", &DateRuleTest::establishmentSurvey,
     QStringLiteral("Preenchimento Incorreto da Data de Levantamento")},
    {"TankInstallation", &DateRuleTest::tankInstallation,
     QStringLiteral("Preenchimento Incorreto da Data da Instalação")},
    {"TankReport", &DateRuleTest::tankReport,
     QStringLiteral("Preenchimento Incorreto da Data do Último Laudo de Integridade")},
    {"PumpInstallation", &DateRuleTest::pumpInstallation,
     QStringLiteral("Preenchimento Incorreto da Data da Instalação")},
    {"PumpReport", &DateRuleTest::pumpReport,
     QStringLiteral("Preenchimento Incorreto da Data do Último Laudo de Integridade")},
    {"Leak", &DateRuleTest::leak, QStringLiteral("Preenchimento Incorreto da Data do Vazamento")},
    {"Protection", &DateRuleTest::protection,
     QStringLiteral("Preenchimento Incorreto da Última Data.")},
    {"AccidentApproval", &DateRuleTest::accidentApproval,
     QStringLiteral("Preenchimento Incorreto da Data da Aprovação pelo Corpo de Bombeiros")},
    {"AccidentValidity", &DateRuleTest::accidentValidity,
     QStringLiteral("Preenchimento Incorreto da Data de Validade.")},
    {"BatteryInstallation", &DateRuleTest::gasInstallation<frmVurezGasBatri, frmVurezGasBatriM>,
     QStringLiteral("Preenchimento Incorreto da Data da Instalação")},
    {"BatteryMaintenance", &DateRuleTest::gasMaintenance<frmVurezGasBatri, frmVurezGasBatriM>,
     QStringLiteral("Preenchimento Incorreto da Data da Última Manutenção")},
    {"CompressorInstallation", &DateRuleTest::gasInstallation<frmVurezGasCompr, frmVurezGasComprM>,
     QStringLiteral("Preenchimento Incorreto da Data da Instalação")},
    {"DispenserMaintenance", &DateRuleTest::gasMaintenance<frmVurezGasBomba, frmVurezGasBombaM>,
     QStringLiteral("Preenchimento Incorreto da Data da Última Manutenção")},
};

const char* const kYearsBefore1900[] = {"0001", "1899"};

TEST_P(DateRuleTest, YearBefore1900IsRefusedInTheSameWords) {
    const auto& [field, year] = GetParam();
    const auto [date, ok] = field.open(*this);
    ASSERT_TRUE(date->isEnabled());
    test::focus(date);
    test::emptyField(date);
    dialogs->expectMessage(common::dateIncorrectMessage(field.words), ui::Ok,
                           ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::type(date, QStringLiteral("1506") + QLatin1String(year));
    QTest::keyClick(date, Qt::Key_Tab);
    test::settle();
    if (ok)
        test::click(ok);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(date->Text(), QStringLiteral("15/06/") + QLatin1String(year));
}

INSTANTIATE_TEST_SUITE_P(EveryDateField, DateRuleTest,
                         ::testing::Combine(::testing::ValuesIn(kDateFields),
                                            ::testing::ValuesIn(kYearsBefore1900)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Year" +
                                    std::get<1>(info.param);
                         });

} // namespace
