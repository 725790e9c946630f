// The pump's line type list stores the code its entry carries: each entry, chosen with the mouse
// and the keys on an alteration and saved by a click on Ok, stores its code on every link, and
// Alterar shows it chosen again.

#include "../forms_tanks/TankFixture.h"

#include "forms/EquipmentFields.h"
#include "forms/pumps/frmBomba.h"
#include "forms/pumps/frmBombaM.h"

#include <QPushButton>
#include <ostream>

using namespace veq;
using forms::pumps::frmBomba;
using forms::pumps::frmBombaM;

namespace {

struct Line {
    const char* name;
    QString word;
    QString code;
    QString other; // the code stored before
};

void PrintTo(const Line& c, std::ostream* os) {
    *os << c.name;
}

const Line kLines[] = {
    {"Suction", QStringLiteral("Sucção"), QStringLiteral("S"), QStringLiteral("P")},
    {"Pressurized", QStringLiteral("Pressurizada"), QStringLiteral("P"), QStringLiteral("S")},
};

class PumpLineCodeTest : public test::TankFixture, public ::testing::WithParamInterface<Line> {
protected:
    void SetUp() override {
        TankFixture::SetUp();
        addTank(QStringLiteral("S"), 1, 1);
        addCompartment(QStringLiteral("S"), 1, 1);
        addPumpLink(QStringLiteral("S"), 5, 1, 1);
        db().execute(QStringLiteral("UPDATE TB_POSTOBOMBA SET NIDENT = 'B5', AINSTL = "
                                    "'2003-02-01', NVALVLRETNC = 1, NFILTRO = 1, "
                                    "ITESTEESTNQ = 'ND'"));
    }
    frmBombaM& alterPump() {
        test::click(show<frmBomba>().cmdAlterar);
        auto& m = ui::instance<frmBombaM>();
        EXPECT_TRUE(m.isLoaded());
        return m;
    }
};

TEST_P(PumpLineCodeTest, StoresTheEntrysCodeAndChoosesItAgainByIt) {
    const Line& c = GetParam();
    db().execute(QStringLiteral("UPDATE TB_POSTOBOMBATANQU SET ILINHA = ?"), {c.other});
    frmBombaM& m = alterPump();
    test::focus(m.cmbILINHA);
    test::choose(m.cmbILINHA, c.word);
    test::leaveTo(m.txtNIDENT);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(ILINHA) FROM TB_POSTOBOMBATANQU"))
                  .toString(),
              c.code);

    frmBombaM& again = alterPump();
    EXPECT_EQ(again.cmbILINHA->currentText(), c.word);
    EXPECT_EQ(forms::chosenCode(again.cmbILINHA), c.code);
}

INSTANTIATE_TEST_SUITE_P(EveryLineType, PumpLineCodeTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
