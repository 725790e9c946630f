// What the tank form's number and date fields store is what their rules admit, however the
// characters reach them: typed, typed with Alt held, committed by an input method, pasted or
// dropped. A letter is refused with words and changes nothing (never a 0 stored from it); the
// digits given after it are taken, and Ok stores exactly them.

#include "OkRefusal.h"
#include "TankFixture.h"

#include <QPushButton>

using namespace veq;
using forms::tanks::frmTanqu;
using forms::tanks::frmTanquM;

namespace {

class TankFieldValue : public test::TankFixture {
public:
    // A new tank of two compartments, typed whole and changed, so that Ok is on.
    frmTanquM& newTank() {
        test::click(show<frmTanqu>().cmdIncluir);
        auto& m = ui::instance<frmTanquM>();
        fillTank(m, QStringLiteral("1"), QStringLiteral("2"));
        touch(m);
        return m;
    }

    // The first compartment of a new tank just saved, typed whole.
    frmTanquM& newCompartment() {
        auto& m = newTank();
        expectSaved(QStringLiteral("Incluído com Sucesso"));
        test::click(m.cmdOk);
        fillCompartment(m, QStringLiteral("1"));
        return m;
    }
};

using FieldValue = test::FieldValue<TankFieldValue>;

const FieldValue kFieldValues[] = {
    {"TankNumber",
     [](TankFieldValue& t) -> test::FieldScene {
         auto& m = t.newTank();
         return {m.cmdOk, m.txtNTANQU};
     },
     QStringLiteral("1"), QStringLiteral("2"), "NTANQU", "TB_POSTOTANQU", 12},
    {"CompartmentCount",
     [](TankFieldValue& t) -> test::FieldScene {
         auto& m = t.newTank();
         return {m.cmdOk, m.txtQCOMPRT};
     },
     QString(), QStringLiteral("2"), "QCOMPRT", "TB_POSTOTANQU", 2},
    {"InstallationDate",
     [](TankFieldValue& t) -> test::FieldScene {
         auto& m = t.newTank();
         return {m.cmdOk, m.mskAINSTL};
     },
     QStringLiteral("1005200"), QStringLiteral("0"), "AINSTL", "TB_POSTOTANQU", QDate(2000, 5, 10)},
    {"CompartmentNumber",
     [](TankFieldValue& t) -> test::FieldScene {
         auto& m = t.newCompartment();
         return {m.cmdOk, m.txtNCOMPR};
     },
     QString(), QStringLiteral("1"), "NCOMPR", "TB_POSTOTANQUCOMPR", 1},
    {"CompartmentCapacity",
     [](TankFieldValue& t) -> test::FieldScene {
         auto& m = t.newCompartment();
         return {m.cmdOk, m.txtQCAPCD};
     },
     QStringLiteral("1"), QStringLiteral("5"), "QCAPCD", "TB_POSTOTANQUCOMPR", 15},
    {"VentHeight",
     [](TankFieldValue& t) -> test::FieldScene {
         auto& m = t.newCompartment();
         return {m.cmdOk, m.txtQRESPRALTRA};
     },
     QStringLiteral("4"), QStringLiteral("5"), "QRESPRALTRA", "TB_POSTOTANQUCOMPR", 45},
    {"VentDistance",
     [](TankFieldValue& t) -> test::FieldScene {
         auto& m = t.newCompartment();
         return {m.cmdOk, m.txtQRESPRDISTCRECPT};
     },
     QStringLiteral("1"), QStringLiteral("20"), "QRESPRDISTCRECPT", "TB_POSTOTANQUCOMPR", 120},
};

class TankFieldValueTest
    : public TankFieldValue,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {};

TEST_P(TankFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    test::expectStoredAfterARefusedLetter(dialogs, db(), c.open(*this), c.before, c.completion, how,
                                          c.column, c.table, c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, TankFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
