// Ok of the basin form checks the capacity it stores however it is pressed: a capacity that is no
// number, typed last and never left, is refused with the field's message (never stored as zero),
// nothing is stored, the focus stays there.

#include "OkRefusal.h"
#include "ProtectionFixture.h"

#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmBaciaContnM.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>

using namespace veq;
using namespace veq::forms::protection;

namespace {

struct BadCapacity {
    const char* name;
    QString typed;
    QString message;
};

void PrintTo(const BadCapacity& c, std::ostream* os) {
    *os << c.name;
}

const BadCapacity kBadCapacities[] = {
    {"LoneComma", QStringLiteral(","),
     QStringLiteral(
         "Preenchimento Incorreto da Capacidade de Contenção da Bacia em metros cúbicos")},
    // A point separates thousands: alone it is refused as it comes, and the capacity is missing.
    {"LonePoint", QStringLiteral("."),
     QStringLiteral(
         "Preenchimento Obrigatório da Capacidade de Contenção da Bacia em metros cúbicos")},
};

class BasinOkChecksTest
    : public test::ProtectionFixture,
      public ::testing::WithParamInterface<std::tuple<BadCapacity, test::Press>> {};

TEST_P(BasinOkChecksTest, RefusesTheBadCapacityAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    test::click(show<frmBaciaContn>().cmdIncluir);
    auto& m = ui::instance<frmBaciaContnM>();
    ASSERT_TRUE(m.isLoaded());
    test::type(m.txtNBACIA, QStringLiteral("7"));
    test::choose(m.cmbIREVST, QStringLiteral("Concreto"));
    test::type(m.txtDDESTN, QStringLiteral("CAIXA SAO"));
    test::leaveTo(m.txtQCONTN); // the change is seen: Ok is on
    ASSERT_TRUE(m.cmdOk->isEnabled());
    test::typeAndExpectRefusal(dialogs, m.cmdOk, m.txtQCONTN, bad.typed, bad.message, how);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOBACIA")), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, BasinOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kBadCapacities),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

} // namespace
