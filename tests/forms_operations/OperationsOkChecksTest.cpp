// Ok of the fuel movement and water use forms checks the quantities it stores however it is
// pressed: a quantity that is no number is refused with the field's message (never the engine's
// failure), nothing is stored, the focus stays on the field. And what a quantity stores is what
// its rule admits, however the characters reach it. (The service areas hold no number.)

#include "OkRefusal.h"
#include "OperationsFixture.h"

#include "forms/operations/frmVurezConsmAgua.h"
#include "forms/operations/frmVurezConsmAguaM.h"
#include "forms/operations/frmVurezMovmn.h"
#include "forms/operations/frmVurezMovmnM.h"

#include <QApplication>
#include <QPushButton>
#include <ostream>

using namespace veq;
using namespace veq::forms::operations;

namespace {

// The form as a case leaves it: filled with good values and changed, so that Ok is on.
struct Scene {
    QAbstractButton* ok;
    QLineEdit* field; // the field the bad value is typed into
};

class OperationsOkChecks : public test::OperationsFixture {
public:
    frmVurezMovmnM& movement() {
        test::click(show<frmVurezMovmn>().cmdIncluir);
        auto& f = ui::instance<frmVurezMovmnM>();
        test::choose(f.cmbNCOMBS, QStringLiteral("Gasolina Comum"));
        test::leaveTo(f.txtQCOMBS);
        test::choose(f.cmbCUNIDDMEDDA, QStringLiteral("L"));
        return f;
    }

    frmVurezConsmAguaM& water() {
        test::click(show<frmVurezConsmAgua>().cmdIncluir);
        auto& f = ui::instance<frmVurezConsmAguaM>();
        test::choose(f.cmbIFONTEABAST, QStringLiteral("Rede"));
        test::type(f.txtDFONTEABAST, QStringLiteral("CONCESSIONARIA"));
        test::type(f.txtQCONSMSANTR, QStringLiteral("10"));
        test::type(f.txtQCONSMCOMRC, QStringLiteral("20"));
        test::leaveTo(f.txtDFONTEABAST);
        return f;
    }
};

struct BadValue {
    const char* name;
    Scene (*open)(OperationsOkChecks&);
    QString typed;
    QString message;
    const char* table;
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

Scene movementQuantity(OperationsOkChecks& t) {
    auto& f = t.movement();
    return {f.cmdOk, f.txtQCOMBS};
}
Scene waterSanitary(OperationsOkChecks& t) {
    auto& f = t.water();
    return {f.cmdOk, f.txtQCONSMSANTR};
}
Scene waterCommercial(OperationsOkChecks& t) {
    auto& f = t.water();
    return {f.cmdOk, f.txtQCONSMCOMRC};
}

const BadValue kBadValues[] = {
    {"MovementLoneComma", movementQuantity, QStringLiteral(","),
     QStringLiteral("Preenchimento Incorreto da Quantidade."), "TB_POSTOMOVMN"},
    // A point separates thousands: alone it is refused as it comes, and the quantity is missing.
    {"MovementLonePoint", movementQuantity, QStringLiteral("."),
     QStringLiteral("Preenchimento Obrigatório da Quantidade."), "TB_POSTOMOVMN"},
    {"WaterSanitaryLoneComma", waterSanitary, QStringLiteral(","),
     QStringLiteral("Preenchimento Incorreto do Consumo Sanitário."), "TB_POSTOBALNCHIDRC"},
    {"WaterCommercialLoneComma", waterCommercial, QStringLiteral(","),
     QStringLiteral("Preenchimento Incorreto do Consumo Comercial."), "TB_POSTOBALNCHIDRC"},
};

class OperationsOkChecksTest
    : public OperationsOkChecks,
      public ::testing::WithParamInterface<std::tuple<BadValue, test::Press>> {};

TEST_P(OperationsOkChecksTest, RefusesTheBadValueAndStoresNothing) {
    const auto& [bad, how] = GetParam();
    const Scene scene = bad.open(*this);
    ASSERT_TRUE(scene.ok->isEnabled());
    test::typeAndExpectRefusal(dialogs, scene.ok, scene.field, bad.typed, bad.message, how);
    EXPECT_EQ(count(QString::fromLatin1(bad.table)), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPress, OperationsOkChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kBadValues),
                                            ::testing::ValuesIn(test::kEveryPress)),
                         test::CaseAndPressName());

// What a quantity field stores is what its rule admits, however the characters reach it: typed,
// typed with Alt held, committed by an input method, pasted or dropped. A letter is refused with
// words and changes nothing (never a 0 stored from it); "." separates thousands ("1.250,5" is
// 1250,5); twelve digits are refused, never cut to what fits nor stored as a
// largest value.
struct FieldValue {
    const char* name;
    Scene (*open)(OperationsOkChecks&);
    QString before;     // typed key by key into the emptied field
    QString completion; // then given the way under test, after a refused letter
    const char* stored; // SELECT of the stored value
    QVariant value;
};

void PrintTo(const FieldValue& c, std::ostream* os) {
    *os << c.name;
}

const char* const kMovementQuantity = "SELECT QCOMBS FROM TB_POSTOMOVMN WHERE NCOMBS = 101";
const char* const kWaterSanitary =
    "SELECT QCONSMSANTR FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = '3R'";
const char* const kWaterCommercial =
    "SELECT QCONSMCOMRC FROM TB_POSTOBALNCHIDRC WHERE IFONTEABAST = '3R'";

const FieldValue kFieldValues[] = {
    {"MovementQuantityThousands", movementQuantity, QStringLiteral("1"), QStringLiteral(".250,5"),
     kMovementQuantity, 1250.5},
    {"MovementQuantityComma", movementQuantity, QStringLiteral("1"), QStringLiteral("2,75"),
     kMovementQuantity, 12.75},
    {"WaterSanitary", waterSanitary, QStringLiteral("12"), QStringLiteral(".345,5"), kWaterSanitary,
     12345.5},
    {"WaterCommercial", waterCommercial, QStringLiteral("4"), QStringLiteral("5,25"),
     kWaterCommercial, 45.25},
};

class OperationsFieldValueTest
    : public OperationsOkChecks,
      public ::testing::WithParamInterface<std::tuple<FieldValue, test::Entry>> {
protected:
    void pressOkAndExpectStored(const Scene& scene, const char* select, const QVariant& expected) {
        dialogs->expectMessage(kIncluido);
        test::click(scene.ok);
        ASSERT_TRUE(dialogs->allShown());
        test::expectStored(value(QString::fromLatin1(select)), expected);
    }
};

TEST_P(OperationsFieldValueTest, StoresWhatTheRuleAdmitsAndRefusesALetter) {
    const auto& [c, how] = GetParam();
    const Scene scene = c.open(*this);
    test::enterRefusingALetter(scene.field, c.before, c.completion, how);
    pressOkAndExpectStored(scene, c.stored, c.value);
}

TEST_P(OperationsFieldValueTest, RefusesTwelveDigitsAndStoresWhatItShows) {
    const auto& [c, how] = GetParam();
    const Scene scene = c.open(*this);
    test::enterTwelveDigits(scene.field, c.before, how);
    test::expectPendingToldAtOk(dialogs, scene.ok, scene.field, how);
    const double shown = test::shownNumber(scene.field);
    pressOkAndExpectStored(scene, c.stored, shown);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OperationsFieldValueTest,
                         ::testing::Combine(::testing::ValuesIn(kFieldValues),
                                            ::testing::ValuesIn(test::kEveryEntry)),
                         test::CaseAndEntryName());

} // namespace
