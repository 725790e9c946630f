// What the tank form's number and date fields store is what their rules admit, however the
// characters reach them: typed, typed with Alt held, committed by an input method, pasted or
// dropped. A letter is refused with words and changes nothing (never a 0 stored from it); the
// digits given after it are taken, and Ok stores exactly them.

#include "TankFixture.h"
#include "OkRefusal.h"

#include <QPushButton>
#include <ostream>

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

struct FieldValue {
    const char* name;
    bool compartment; // a field of the compartment entry (else of the tank)
    QLineEdit* (*field)(frmTanquM&);
    QString before;     // typed key by key into the emptied field
    QString completion; // then given the way under test, after a refused letter
    const char* column; // of TB_POSTOTANQUCOMPR for a compartment, else of TB_POSTOTANQU
    QVariant stored;
};

void PrintTo(const FieldValue& c, std::ostream* os) {
    *os << c.name;
}

template <auto member> QLineEdit* fieldOf(frmTanquM& m) {
    return m.*member;
}

const FieldValue kFieldValues[] = {
    {"TankNumber", false, fieldOf<&frmTanquM::txtNTANQU>, QStringLiteral("1"), QStringLiteral("2"),
     "NTANQU", 12},
    {"CompartmentCount", false, fieldOf<&frmTanquM::txtQCOMPRT>, QString(), QStringLiteral("2"), "QCOMPRT",
     2},
    {"InstallationDate", false, fieldOf<&frmTanquM::mskAINSTL>, QStringLiteral("1005200"),
     QStringLiteral("0"), "AINSTL", QDate(2000, 5, 10)},
    {"CompartmentNumber", true, fieldOf<&frmTanquM::txtNCOMPR>, QString(), QStringLiteral("1"), "NCOMPR",
     1},
    {"CompartmentCapacity", true, fieldOf<&frmTanquM::txtQCAPCD>, QStringLiteral("1"),
     QStringLiteral("5"), "QCAPCD", 15},
    {"VentHeight", true, fieldOf<&frmTanquM::txtQRESPRALTRA>, QStringLiteral("4"), QStringLiteral("5"),
     "QRESPRALTRA", 45},
    {"VentDistance", true, fieldOf<&frmTanquM::txtQRESPRDISTCRECPT>, QStringLiteral("1"),
     QStringLiteral("20"), "QRESPRDISTCRECPT", 120},
};

class TankFieldValueTest
    : public TankFieldValue,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {};

TEST_P(TankFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    frmTanquM& m = c.compartment ? newCompartment() : newTank();
    QLineEdit* field = c.field(m);
    test::enterAfterARefusedLetter(field, c.before, c.completion, how);
    expectSaved(QStringLiteral("Incluído com Sucesso"));
    test::click(m.cmdOk);
    ASSERT_TRUE(dialogs->allShown());
    const QString table = c.compartment ? QStringLiteral("TB_POSTOTANQUCOMPR")
                                        : QStringLiteral("TB_POSTOTANQU");
    test::expectStored(db().scalar(QStringLiteral("SELECT %1 FROM %2")
                                       .arg(QString::fromLatin1(c.column), table)),
                       c.stored);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, TankFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
