// What the leak form's date stores is what its mask admits, however the characters reach it:
// typed, typed with Alt held, committed by an input method, pasted or dropped. A letter is
// refused with words and changes nothing; the digits given after it are taken, and Ok stores
// exactly that date.

#include "LeakFormFixture.h"
#include "OkRefusal.h"

#include <QLineEdit>
#include <QPushButton>

using namespace veq;
using namespace veq::forms::leaks;
using test::M;

namespace {

class LeakFieldValueTest : public test::LeakFormFixture,
                           public ::testing::WithParamInterface<test::Entry> {};

TEST_P(LeakFieldValueTest, TheDateStoresWhatTheMaskAdmitsAndRefusesALetter) {
    auto& m = include();
    fill(m, QStringLiteral("Tanque"),
         {{&M::cmbNTANQU, QStringLiteral("1")},
          {&M::cmbNCOMPR, QStringLiteral("1")},
          {&M::cmbNCOMBS, test::kGasolina},
          {&M::cmbDOBSRV, QStringLiteral("Reparo")},
          {&M::cmbDACAOSITCA, QStringLiteral("Em Andamento")}});
    test::expectStoredAfterARefusedLetter(dialogs, db(), {m.cmdOk, m.mskAVAZMN},
                                          QStringLiteral("0302202"), QStringLiteral("4"),
                                          GetParam(), "AVAZMN", "TB_POSTOVAZMN", QDate(2024, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeakFieldValueTest, ::testing::ValuesIn(test::kEveryEntry),
                         [](const auto& info) { return std::string(test::entryName(info.param)); });

} // namespace
