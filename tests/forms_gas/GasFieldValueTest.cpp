// What the natural gas forms' number and date fields store is what their rules admit, however
// the characters reach them: typed, typed with Alt held, committed by an input method, pasted or
// dropped. A letter is refused with words and changes nothing (never a 0 stored from it); the
// digits given after it are taken, and Ok stores exactly them. And a new compressor or
// dispenser, stored with its first link pending, may be left only by saving that link.

#include "GasFixture.h"
#include "OkRefusal.h"

#include "forms/gas/GasEquipForm.h"
#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"
#include "forms/gas/frmVurezGasBomba.h"
#include "forms/gas/frmVurezGasBombaM.h"
#include "forms/gas/frmVurezGasCompr.h"
#include "forms/gas/frmVurezGasComprM.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>

using namespace veq;
using namespace veq::forms::gas;

namespace {

const QString kIncluido = QStringLiteral("Incluído com Sucesso");

class GasFieldValue : public test::GasFixture {
public:
    void SetUp() override {
        GasFixture::SetUp();
        addBattery(1);
    }

    frmVurezGasBatriM& battery() {
        test::click(show<frmVurezGasBatri>().cmdIncluir);
        auto& m = ui::instance<frmVurezGasBatriM>();
        m.txtNBATRI->setText(QStringLiteral("2"));
        m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
        m.txtQCILND->setText(QStringLiteral("8"));
        fillCommon(m);
        return m;
    }

    frmVurezGasComprM& compressor() {
        test::click(show<frmVurezGasCompr>().cmdIncluir);
        auto& m = ui::instance<frmVurezGasComprM>();
        fillEquipment(m);
        return m;
    }

    frmVurezGasBombaM& dispenser() {
        test::click(show<frmVurezGasBomba>().cmdIncluir);
        auto& m = ui::instance<frmVurezGasBombaM>();
        fillEquipment(m);
        return m;
    }

private:
    static void fillEquipment(GasEquipForm& m) {
        m.txtNumero->setText(QStringLiteral("3"));
        m.txtNIDENT->setText(QStringLiteral("ID-3"));
        if (m.txtNBICOS)
            m.txtNBICOS->setText(QStringLiteral("4"));
        m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
        fillCommon(m);
    }
    static void fillCommon(GasItemForm& m) {
        test::choose(m.cmbIPROPR, QStringLiteral("Proprietário"));
        test::choose(m.cmbISITCA, QStringLiteral("Em Uso"));
        // Left as the operator leaves a field: the change check turns Ok on.
        test::focus(m.txtNumero);
        test::leaveTo(m.mskAINSTL);
    }
};

using FieldValue = test::FieldValue<GasFieldValue>;

const FieldValue kFieldValues[] = {
    {"BatteryNumber",
     [](GasFieldValue& t) -> test::FieldScene {
         auto& m = t.battery();
         return {m.cmdOk, m.txtNBATRI};
     },
     QStringLiteral("1"), QStringLiteral("2"), "NBATRI", "TB_POSTOGASBATRI WHERE NBATRI <> 1", 12},
    {"BatteryCylinders",
     [](GasFieldValue& t) -> test::FieldScene {
         auto& m = t.battery();
         return {m.cmdOk, m.txtQCILND};
     },
     QString(), QStringLiteral("16"), "QCILND", "TB_POSTOGASBATRI WHERE NBATRI = 2", 16},
    {"BatteryInstallationDate",
     [](GasFieldValue& t) -> test::FieldScene {
         auto& m = t.battery();
         return {m.cmdOk, m.mskAINSTL};
     },
     QStringLiteral("0102201"), QStringLiteral("9"), "AINSTL", "TB_POSTOGASBATRI WHERE NBATRI = 2",
     QDate(2019, 2, 1)},
    {"CompressorNumber",
     [](GasFieldValue& t) -> test::FieldScene {
         auto& m = t.compressor();
         return {m.cmdOk, m.txtNumero};
     },
     QStringLiteral("1"), QStringLiteral("0"), "NCOMPR", "TB_POSTOGASCOMPR", 10},
    {"CompressorInstallationDate",
     [](GasFieldValue& t) -> test::FieldScene {
         auto& m = t.compressor();
         return {m.cmdOk, m.mskAINSTL};
     },
     QStringLiteral("15032"), QStringLiteral("021"), "AINSTL", "TB_POSTOGASCOMPR",
     QDate(2021, 3, 15)},
    {"DispenserNumber",
     [](GasFieldValue& t) -> test::FieldScene {
         auto& m = t.dispenser();
         return {m.cmdOk, m.txtNumero};
     },
     QString(), QStringLiteral("7"), "NBOMBA", "TB_POSTOGASBOMBA", 7},
    {"DispenserNozzles",
     [](GasFieldValue& t) -> test::FieldScene {
         auto& m = t.dispenser();
         return {m.cmdOk, m.txtNBICOS};
     },
     QStringLiteral("1"), QStringLiteral("2"), "NBICO", "TB_POSTOGASBOMBA", 12},
};

class GasFieldValueTest
    : public GasFieldValue,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {};

TEST_P(GasFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    test::expectStoredAfterARefusedLetter(dialogs, db(), c.open(*this), c.before, c.completion, how,
                                          c.column, c.table, c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, GasFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

// A new dispenser: a letter typed after its number is refused with words beside the number; a
// click where the installation date shows (the words take none) puts the caret there, and the date
// typed after Home is the date's, never the number's. Ok says once what the number did not take,
// then stores dispenser 4 installed on that date.
TEST_F(GasFieldValue, AClickOnTheDateAfterARefusedNumberTakesTheDate) {
    auto& m = dispenser();
    test::focus(m.txtNumero);
    QTest::keyClick(m.txtNumero, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(m.txtNumero, QStringLiteral("4x"));
    test::settle();
    ASSERT_EQ(m.txtNumero->text(), QStringLiteral("4"));
    ASSERT_FALSE(test::refusalShown().isEmpty()) << "the letter was refused without a word";

    test::clickWhereShown(m.mskAINSTL);
    ASSERT_EQ(QApplication::focusWidget(), m.mskAINSTL);
    QTest::keyClick(m.mskAINSTL, Qt::Key_Home);
    QTest::keyClicks(m.mskAINSTL, QStringLiteral("01012015"));
    test::settle();
    EXPECT_EQ(m.txtNumero->text(), QStringLiteral("4"));
    EXPECT_EQ(m.mskAINSTL->Text(), QStringLiteral("01/01/2015"));

    test::leaveTo(m.txtNIDENT);
    dialogs->expectMessageContaining(QStringLiteral("o campo ficou com \"4\""));
    test::click(m.cmdOk);
    dialogs->expectMessage(kIncluido);
    test::click(m.cmdOk);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_EQ(
        value(QStringLiteral("SELECT AINSTL FROM TB_POSTOGASBOMBA WHERE NBOMBA = 4")).toDate(),
        QDate(2015, 1, 1));
}

// The close button and Ctrl+F4 while a new compressor's or dispenser's first link is pending:
// refused with the form's words, the link entry goes on and nothing is linked; Ok of the link
// then ends it.
class FirstLinkTest : public GasFieldValue,
                      public ::testing::WithParamInterface<bool /* dispenser */> {};

TEST_P(FirstLinkTest, ClosingBeforeTheFirstLinkIsRefusedWithTheFormsWords) {
    GasEquipForm& m = GetParam() ? static_cast<GasEquipForm&>(dispenser())
                                 : static_cast<GasEquipForm&>(compressor());
    const QString links = GetParam() ? QStringLiteral("TB_POSTOGASBOMBABATRI")
                                     : QStringLiteral("TB_POSTOGASCOMPRBATRI");
    dialogs->expectMessage(kIncluido);
    test::click(m.cmdOk);
    ASSERT_EQ(m.cadstparcl, GasEquipForm::Pending);
    test::choose(m.cmbNBATRI, QStringLiteral("1"));
    const std::function<void()> ways[] = {
        [&] { m.subWindow()->close(); },
        [&] { QTest::keyClick(m.cmbNBATRI, Qt::Key_F4, Qt::ControlModifier); },
    };
    for (const auto& closeIt : ways) {
        dialogs->expectMessage(kFirstLinkPending, ui::Ok, ui::OkOnly + ui::Exclamation,
                               QStringLiteral("VEQ"));
        test::focus(m.cmbNBATRI);
        closeIt();
        test::settle();
        ASSERT_TRUE(dialogs->allShown());
        EXPECT_TRUE(m.isLoaded());
        EXPECT_EQ(m.cadstparcl, GasEquipForm::Pending);
        EXPECT_EQ(m.cmbNBATRI->currentText(), QStringLiteral("1")) << "what was chosen stays";
        EXPECT_EQ(count(links), 0);
    }
    test::choose(m.cmbDMATRILINHA, QStringLiteral("Cobre"));
    dialogs->expectMessage(kIncluido);
    test::click(m.cmdOk);
    ASSERT_TRUE(dialogs->allShown());
    EXPECT_EQ(count(links), 1);
}

INSTANTIATE_TEST_SUITE_P(CompressorAndDispenser, FirstLinkTest, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "Dispenser" : "Compressor");
                         });

} // namespace
