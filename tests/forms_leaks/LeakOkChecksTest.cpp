// Ok of the leak form checks the date it stores however it is pressed: a bad date typed last and
// never left is refused with the field's message, nothing is stored, the focus stays there.

#include "LeakFormFixture.h"
#include "OkRefusal.h"
#include "common/FieldHelpers.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace veq;
using test::M;

namespace {

struct BadDate {
    const char* name;
    QString typed;
    QString message;
};

const BadDate kBadDates[] = {
    {"Impossible", QStringLiteral("31022025"),
     common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data do Vazamento"))},
    {"Incomplete", QStringLiteral("100220"),
     common::dateIncorrectMessage(QStringLiteral("Preenchimento Incorreto da Data do Vazamento"))},
    {"InTheFuture", QStringLiteral("01012099"),
     QStringLiteral("Data do Vazamento não deve ser maior que a Data Atual.")},
};

class LeakOkChecksTest : public test::LeakFormFixture,
                         public ::testing::WithParamInterface<std::tuple<BadDate, test::Press>> {
};

TEST_P(LeakOkChecksTest, RefusesTheBadDateAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    auto& m = include();
    fill(m, QStringLiteral("Tanque"),
         {{&M::cmbNTANQU, "1"}, {&M::cmbNCOMPR, "2"}, {&M::cmbNCOMBS, test::kDiesel}});
    test::choose(m.cmbDOBSRV, QStringLiteral("Reparo"));
    test::choose(m.cmbDACAOSITCA, QStringLiteral("Em Andamento"));
    test::focus(m.cmbDOBSRV);
    test::leaveTo(m.cmbDACAOSITCA);
    ASSERT_TRUE(m.cmdOk->isEnabled());
    test::typeAndExpectRefusal(dialogs, m.cmdOk, m.mskAVAZMN, bad.typed, bad.message, how);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOVAZMN")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPress, LeakOkChecksTest,
    ::testing::Combine(::testing::ValuesIn(kBadDates),
                       ::testing::ValuesIn(test::kEveryPress)),
    test::CaseAndPressName());

} // namespace
