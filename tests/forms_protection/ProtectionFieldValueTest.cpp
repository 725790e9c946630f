// What the cathodic protection and containment basin forms' number and date fields store is
// what their rules admit, however the characters reach them: typed, typed with Alt held,
// committed by an input method, pasted or dropped. A letter is refused with words and changes
// nothing (never a 0 stored from it); the digits given after it are taken, and Ok stores exactly
// them.

#include "OkRefusal.h"
#include "ProtectionFixture.h"

#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "platform/ui/MaskEdBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using namespace veq::forms::protection;

namespace {

class ProtectionFieldValue : public test::ProtectionFixture {
public:
    void SetUp() override {
        ProtectionFixture::SetUp();
        addTank(QStringLiteral("S"), 12, QStringLiteral("T12"));
        addTank(QStringLiteral("A"), 2, QStringLiteral("R2"));
    }

    frmVurezProtcCatdcSubtrM& protection() {
        test::click(show<frmVurezProtcCatdcSubtr>().cmdIncluir);
        auto& m = ui::instance<frmVurezProtcCatdcSubtrM>();
        test::choose(m.cmbNTANQU, QStringLiteral("12 - T12"));
        test::choose(m.cmbIPROTC, QStringLiteral("Outros"));
        test::type(m.txtDPROTC, QStringLiteral("FITA"));
        test::choose(m.cmbIFREQNMANTN, QStringLiteral("Mensal"));
        m.mskAMANTNULTMA->setText(QStringLiteral("01/02/2004"));
        return m;
    }

    frmBaciaContnM& basin() {
        test::click(show<frmBaciaContn>().cmdIncluir);
        auto& m = ui::instance<frmBaciaContnM>();
        test::type(m.txtNBACIA, QStringLiteral("7"));
        test::type(m.txtQCONTN, QStringLiteral("10"));
        test::choose(m.cmbIREVST, QStringLiteral("Concreto"));
        test::type(m.txtDDESTN, QStringLiteral("CAIXA"));
        test::leaveTo(m.txtNBACIA);
        return m;
    }
};

using FieldValue = test::FieldValue<ProtectionFieldValue>;

const FieldValue kFieldValues[] = {
    {"ProtectionMaintenanceDate",
     [](ProtectionFieldValue& t) -> test::FieldScene {
         auto& m = t.protection();
         return {m.cmdOk, m.mskAMANTNULTMA};
     },
     QStringLiteral("2902"), QStringLiteral("2004"), "AMANTNULTMA",
     "TB_POSTOTANQU WHERE NTANQU = 12", QDate(2004, 2, 29)},
    {"BasinNumber",
     [](ProtectionFieldValue& t) -> test::FieldScene {
         auto& m = t.basin();
         return {m.cmdOk, m.txtNBACIA};
     },
     QStringLiteral("1"), QStringLiteral("5"), "NBACIA", "TB_POSTOBACIA", 15},
    {"BasinCapacity",
     [](ProtectionFieldValue& t) -> test::FieldScene {
         auto& m = t.basin();
         return {m.cmdOk, m.txtQCONTN};
     },
     QStringLiteral("12"), QStringLiteral(",5"), "QCONTN", "TB_POSTOBACIA", 12.5},
};

class ProtectionFieldValueTest
    : public ProtectionFieldValue,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {};

TEST_P(ProtectionFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    test::expectStoredAfterARefusedLetter(dialogs, db(), c.open(*this), c.before, c.completion, how,
                                          c.column, c.table, c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ProtectionFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
