// Ok of the protection form checks the date it stores however it is pressed: a bad date typed
// last and never left is refused with the field's message, nothing is stored, the focus stays
// there.

#include "ProtectionFixture.h"
#include "common/FieldHelpers.h"

#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/protection/frmVurezProtcCatdcM.h"
#include "platform/ui/MaskEdBox.h"

#include <QApplication>
#include <QPushButton>

using namespace veq;
using namespace veq::forms::protection;

namespace {

struct BadDate {
    const char* name;
    QString typed;
};

const BadDate kBadDates[] = {
    {"Impossible", QStringLiteral("31022025")},
    {"Incomplete", QStringLiteral("100220")},
};

class ProtectionOkChecksTest
    : public test::ProtectionFixture,
      public ::testing::WithParamInterface<std::tuple<BadDate, test::Press>> {
protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        addTank(QStringLiteral("S"), 12, QStringLiteral("T12"));
    }
};

TEST_P(ProtectionOkChecksTest, RefusesTheBadDateAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    auto& list = show<frmVurezProtcCatdcSubtr>();
    test::click(list.cmdIncluir);
    auto& m = ui::instance<frmVurezProtcCatdcSubtrM>();
    test::choose(m.cmbNTANQU, QStringLiteral("12 - T12"));
    test::choose(m.cmbIPROTC, QStringLiteral("Outros"));
    test::type(m.txtDPROTC, QStringLiteral("FITA"));
    test::choose(m.cmbIFREQNMANTN, QStringLiteral("Mensal"));
    test::type(m.mskAMANTNULTMA, bad.typed);
    ASSERT_TRUE(m.cmdOk->isEnabled());

    dialogs->expectMessage(
        common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Última Data.")),
        ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::press(m.cmdOk, m.mskAMANTNULTMA, how);
    EXPECT_TRUE(dialogs->allShown());
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(protection(QStringLiteral("S"), 12), QStringLiteral("~|~|~|~|~"));
    EXPECT_EQ(QApplication::focusWidget(), m.mskAMANTNULTMA);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPress, ProtectionOkChecksTest,
    ::testing::Combine(::testing::ValuesIn(kBadDates),
                       ::testing::ValuesIn(test::kEveryPress)),
    test::CaseAndPressName());

} // namespace
