// The aboveground tank's material list stores the code its entry carries, and the description of
// "Outros" holds no more than its column: a longer text, however it comes, is refused with
// words, so the file the program writes from it is one its own import reads back.

#include "TankFixture.h"

#include "forms/EquipmentFields.h"
#include "platform/ui/ValueRules.h"

#include <QGroupBox>
#include <QPushButton>
#include <ostream>

using namespace veq;
using forms::tanks::frmTanquAereo;
using forms::tanks::frmTanquAereoM;

namespace {

const QString kA = QStringLiteral("A");

class TankMaterial : public test::TankFixture {
protected:
    void SetUp() override {
        TankFixture::SetUp();
        addTank(kA, 1, 1); // of steel
        addCompartment(kA, 1, 1);
    }
    frmTanquAereoM& alterTank() {
        test::click(show<frmTanquAereo>().cmdAlterar);
        auto& m = ui::instance<frmTanquAereoM>();
        EXPECT_TRUE(m.isLoaded());
        return m;
    }
};

struct Material {
    const char* name;
    QString word;
    int code;
    QString description; // typed for "Outros"
    QVariant stored;     // DMATRLOUTRO
};

void PrintTo(const Material& c, std::ostream* os) {
    *os << c.name;
}

const Material kMaterials[] = {
    {"Steel", QStringLiteral("Aço"), 10, QString(), QVariant()},
    {"Others", QStringLiteral("Outros"), 9, QStringLiteral("FIBRA"), QStringLiteral("FIBRA")},
};

class TankMaterialCodeTest : public TankMaterial, public ::testing::WithParamInterface<Material> {};

TEST_P(TankMaterialCodeTest, StoresTheEntrysCodeAndChoosesItAgainByIt) {
    const Material& c = GetParam();
    // Stored as the other entry, then changed to this one.
    db().execute(QStringLiteral("UPDATE TB_POSTOTANQU SET NMATRL = ?, DMATRLOUTRO = ?"),
                 {c.code == 9 ? 10 : 9, c.code == 9 ? db::Param() : db::Param("VIDRO")});
    frmTanquAereoM& m = alterTank();
    test::focus(m.cmbNMATRL);
    test::choose(m.cmbNMATRL, c.word);
    EXPECT_EQ(m.picDMATRLOUTRO->isEnabled(), !c.description.isEmpty());
    if (!c.description.isEmpty())
        test::type(m.txtDMATRLOUTRO, c.description);
    test::leaveTo(m.txtNIDENT);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_EQ(tankColumn(QStringLiteral("NMATRL"), kA, 1).toInt(), c.code);
    EXPECT_EQ(tankColumn(QStringLiteral("DMATRLOUTRO"), kA, 1), c.stored);

    frmTanquAereoM& again = alterTank();
    EXPECT_EQ(again.cmbNMATRL->currentText(), c.word);
    EXPECT_EQ(again.cmbNMATRL->currentData().toInt(), c.code);
    EXPECT_EQ(again.txtDMATRLOUTRO->text(), c.description);
}

INSTANTIATE_TEST_SUITE_P(EveryMaterial, TankMaterialCodeTest, ::testing::ValuesIn(kMaterials),
                         [](const auto& info) { return std::string(info.param.name); });

// 255 characters fit the column; one more, typed or given whole, is refused with words and the
// box keeps what it had.
class OtherMaterialLengthTest : public TankMaterial,
                                public ::testing::WithParamInterface<test::Entry> {};

TEST_P(OtherMaterialLengthTest, TakesItsColumnsLengthAndRefusesMoreWithWords) {
    const test::Entry how = GetParam();
    frmTanquAereoM& m = alterTank();
    test::focus(m.cmbNMATRL);
    test::choose(m.cmbNMATRL, QStringLiteral("Outros"));
    const QString full(255, QLatin1Char('F'));
    test::enter(m.txtDMATRLOUTRO, full + QLatin1Char('F'), test::Entry::Paste);
    EXPECT_EQ(m.txtDMATRLOUTRO->text(), QString()) << "256 characters: nothing cut, nothing taken";
    EXPECT_EQ(test::refusalShown(), ui::tooLongMessage(255));
    test::enter(m.txtDMATRLOUTRO, full, test::Entry::Paste);
    EXPECT_EQ(m.txtDMATRLOUTRO->text(), full);

    test::enter(m.txtDMATRLOUTRO, QStringLiteral("Y"), how);
    EXPECT_EQ(m.txtDMATRLOUTRO->text(), full);
    EXPECT_EQ(test::refusalShown(), ui::tooLongMessage(255));

    test::leaveTo(m.txtNIDENT);
    expectSaved(kAlterado);
    test::click(m.cmdOk);
    EXPECT_EQ(tankColumn(QStringLiteral("DMATRLOUTRO"), kA, 1).toString(), full);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OtherMaterialLengthTest, ::testing::ValuesIn(test::kEveryEntry),
                         [](const auto& info) { return std::string(test::entryName(info.param)); });

} // namespace
