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
#include <ostream>

using namespace veq;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaM;

namespace {

class PumpFieldValue : public test::TankFixture {
protected:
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

struct FieldValue {
    const char* name;
    QLineEdit* (*field)(frmBombaM&);
    bool reportDone; // the report condition turned to "Realizado" (by the wheel) first
    QString before;     // typed key by key into the emptied field
    QString completion; // then given the way under test, after a refused letter
    const char* column; // of TB_POSTOBOMBA
    QVariant stored;
};

void PrintTo(const FieldValue& c, std::ostream* os) {
    *os << c.name;
}

template <auto member> QLineEdit* fieldOf(frmBombaM& m) {
    return m.*member;
}

const FieldValue kFieldValues[] = {
    {"PumpNumber", fieldOf<&frmBombaM::txtNBOMBA>, false, QStringLiteral("1"),
     QStringLiteral("4"), "NBOMBA", 14},
    {"InstallationDate", fieldOf<&frmBombaM::mskAINSTL>, false, QStringLiteral("0102200"),
     QStringLiteral("3"), "AINSTL", QDate(2003, 2, 1)},
    {"ReportDate", fieldOf<&frmBombaM::mskATESTEESTNQ>, true, QStringLiteral("1503"),
     QStringLiteral("2010"), "ATESTEESTNQ", QDate(2010, 3, 15)},
};

class PumpFieldValueTest
    : public PumpFieldValue,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {};

TEST_P(PumpFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    auto& m = newPump();
    if (c.reportDone) {
        ui::setComboText(m.cmbitesteestnq, QStringLiteral("Não Realizado"));
        test::wheel(m.cmbitesteestnq, 1);
        ASSERT_EQ(m.cmbitesteestnq->currentText(), QStringLiteral("Realizado"));
        ASSERT_TRUE(m.mskATESTEESTNQ->isEnabled()) << "the wheel's choice opens the date";
    }
    test::enterAfterARefusedLetter(c.field(m), c.before, c.completion, how);
    expectSaved(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    ASSERT_TRUE(dialogs->allShown());
    test::expectStored(
        db().scalar(QStringLiteral("SELECT %1 FROM TB_POSTOBOMBA").arg(QString::fromLatin1(c.column))),
        c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PumpFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
