// What the pump form's number and date fields store is what their rules admit, however the
// characters reach them: typed, typed with Alt held, committed by an input method, pasted or
// dropped. A letter is refused with words and changes nothing (never a 0 stored from it); the
// digits given after it are taken, and Ok stores exactly them.

#include "../forms_tanks/TankFixture.h"
#include "OkRefusal.h"

#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"

#include <QListWidget>
#include <QPushButton>

using namespace veq;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaM;

namespace {

class PumpFieldValue : public test::TankFixture {
public:
    void SetUp() override {
        TankFixture::SetUp();
        addTank(QStringLiteral("S"), 1, 1);
        addCompartment(QStringLiteral("S"), 1, 1);
    }
    // A new pump linked to the one compartment, typed whole and changed, so that Ok is on.
    frmBombaM& newPump() {
        test::click(show<frmBomba>().cmdIncluir);
        auto& m = ui::instance<frmBombaM>();
        fillPump(m, QStringLiteral("1"));
        EXPECT_TRUE(m.setLinked(1, 1, true));
        m.cmbNMATRL->setCurrentIndex(0);
        ui::setComboText(m.cmbILINHA, QStringLiteral("Sucção"));
        test::focus(m.txtNIDENT);
        test::leaveTo(m.txtNBOMBA);
        return m;
    }
};

using FieldValue = test::FieldValue<PumpFieldValue>;

const FieldValue kFieldValues[] = {
    {"PumpNumber",
     [](PumpFieldValue& t) -> test::FieldScene {
         auto& m = t.newPump();
         return {m.cmdOk, m.txtNBOMBA};
     },
     QStringLiteral("1"), QStringLiteral("4"), "NBOMBA", "TB_POSTOBOMBA", 14},
    {"InstallationDate",
     [](PumpFieldValue& t) -> test::FieldScene {
         auto& m = t.newPump();
         return {m.cmdOk, m.mskAINSTL};
     },
     QStringLiteral("0102200"), QStringLiteral("3"), "AINSTL", "TB_POSTOBOMBA", QDate(2003, 2, 1)},
    // The date that "Realizado", chosen by the wheel, opens.
    {"ReportDate",
     [](PumpFieldValue& t) -> test::FieldScene {
         auto& m = t.newPump();
         ui::setComboText(m.cmbitesteestnq, QStringLiteral("Não Realizado"));
         test::focus(m.cmbitesteestnq);
         test::wheel(m.cmbitesteestnq, 1);
         EXPECT_EQ(m.cmbitesteestnq->currentText(), QStringLiteral("Realizado"));
         EXPECT_TRUE(m.mskATESTEESTNQ->isEnabled()) << "the wheel's choice opens the date";
         return {m.cmdOk, m.mskATESTEESTNQ};
     },
     QStringLiteral("1503"), QStringLiteral("2010"), "ATESTEESTNQ", "TB_POSTOBOMBA",
     QDate(2010, 3, 15)},
};

class PumpFieldValueTest
    : public PumpFieldValue,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {};

TEST_P(PumpFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    test::expectStoredAfterARefusedLetter(dialogs, db(), c.open(*this), c.before, c.completion, how,
                                          c.column, c.table, c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PumpFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
