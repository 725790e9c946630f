// Ok of the fuel movement and water use forms checks the quantities it stores however it is
// pressed: a quantity that is no number is refused with the field's message (never the engine's
// failure), nothing is stored, the focus stays on the field.

#include "OperationsFixture.h"
#include "OkRefusal.h"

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
    {"MovementLonePoint", movementQuantity, QStringLiteral("."),
     QStringLiteral("Preenchimento Incorreto da Quantidade."), "TB_POSTOMOVMN"},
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

} // namespace
