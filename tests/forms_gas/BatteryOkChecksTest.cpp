// Ok of the gas battery form checks its owner's DDD however it is pressed: a bad DDD typed last
// and never left is refused with the field's message, nothing is stored, the focus stays there.

#include "GasFixture.h"

#include "forms/gas/frmVurezGasBatri.h"
#include "forms/gas/frmVurezGasBatriM.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace veq;
using forms::gas::frmVurezGasBatri;
using forms::gas::frmVurezGasBatriM;

namespace {

struct BadDdd {
    const char* name;
    QString typed;
};

const BadDdd kBadDdds[] = {
    {"OneDigit", QStringLiteral("5")},
    {"BelowTen", QStringLiteral("09")},
};

class BatteryOkChecksTest
    : public test::GasFixture,
      public ::testing::WithParamInterface<std::tuple<BadDdd, test::Press>> {};

TEST_P(BatteryOkChecksTest, RefusesTheOwnersBadDddAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    auto& list = show<frmVurezGasBatri>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezGasBatriM>();
    ASSERT_TRUE(m.isLoaded());
    m.txtNBATRI->setText(QStringLiteral("7"));
    m.mskAINSTL->setText(QStringLiteral("01/02/2020"));
    m.txtQCILND->setText(QStringLiteral("8"));
    choose(m.cmbIPROPR, QStringLiteral("Outros"));
    choose(m.cmbISITCA, QStringLiteral("Em Uso"));
    fillOwner(m);
    QLineEdit* ddd = m.owner->txtNDDD;
    test::focus(m.txtNBATRI);
    test::leaveTo(ddd); // the change is seen: Ok is on
    ASSERT_TRUE(m.cmdOk->isEnabled());
    test::emptyField(ddd);
    test::type(ddd, bad.typed);

    dialogs->expectMessage(QStringLiteral("Preenchimento Incorreto do DDD"), ui::Ok, ui::OkOnly,
                           QStringLiteral("VEQ"));
    test::press(m.cmdOk, ddd, how);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRI")), 0);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOGASBATRIPROPR")), 0);
    EXPECT_EQ(QApplication::focusWidget(), ddd);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPress, BatteryOkChecksTest,
    ::testing::Combine(::testing::ValuesIn(kBadDdds),
                       ::testing::ValuesIn(test::kEveryPress)),
    test::CaseAndPressName());

} // namespace
