#include "platform/ui/Controls.h"
#include "Gui.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ui = veq::ui;

namespace {

// A Sim/Não pair and a check box, each counting its Click handling.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        optSim = new ui::OptionButton(QStringLiteral("Sim"), &window, 0);
        optNao = new ui::OptionButton(QStringLiteral("Não"), &window, 1);
        chkAtivo = new ui::CheckBox(QStringLiteral("Ativo"), &window);
        before = new QPushButton(QStringLiteral("x"), &window);
        before->move(0, 0);
        optSim->move(0, 30);
        optNao->move(0, 60);
        chkAtivo->move(0, 90);
        QObject::connect(optSim, &ui::OptionButton::Click,
                         [this] { clicks << QStringLiteral("Sim"); });
        QObject::connect(optNao, &ui::OptionButton::Click,
                         [this] { clicks << QStringLiteral("Nao"); });
        QObject::connect(chkAtivo, &ui::CheckBox::Click,
                         [this] { clicks << QStringLiteral("Ativo"); });
        window.show();
    }
    QWidget window;
    ui::OptionButton* optSim = nullptr;
    ui::OptionButton* optNao = nullptr;
    ui::CheckBox* chkAtivo = nullptr;
    QPushButton* before = nullptr;
    QStringList clicks;
};

TEST_F(ControlsTest, SettingAValueFromCodeRunsTheClickHandling) {
    optNao->setValue(true);
    chkAtivo->setValue(1);
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Nao"), QStringLiteral("Ativo")}));
    EXPECT_TRUE(optNao->value());
    EXPECT_FALSE(optSim->value());
    EXPECT_EQ(chkAtivo->value(), 1);
}

TEST_F(ControlsTest, SelectingAnOptionAgainRunsItsClickAgainButACheckBoxOnlyOnAChange) {
    optSim->setValue(true);
    optSim->setValue(true);
    chkAtivo->setValue(0);
    chkAtivo->setValue(1);
    chkAtivo->setValue(1);
    EXPECT_EQ(clicks,
              (QStringList{QStringLiteral("Sim"), QStringLiteral("Sim"), QStringLiteral("Ativo")}));
}

TEST_F(ControlsTest, ClearingAnOptionFromCodeRunsNoClick) {
    optSim->setValue(true);
    clicks.clear();
    optSim->setValue(false);
    EXPECT_FALSE(optSim->value());
    EXPECT_FALSE(optNao->value());
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(ControlsTest, AUserClickRunsTheClickHandling) {
    veq::test::click(optNao);
    veq::test::click(chkAtivo);
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Nao"), QStringLiteral("Ativo")}));
    EXPECT_TRUE(optNao->value());
    EXPECT_EQ(chkAtivo->value(), 1);
}

TEST_F(ControlsTest, GivingAnOptionTheFocusSelectsItAndRunsItsClick) {
    optNao->SetFocus();
    EXPECT_TRUE(optNao->value());
    EXPECT_FALSE(optSim->value());
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("Nao")}));
}

// Tabbing through a form is no answer: the focus reaches the group where its answer is, and an
// unanswered group stays unanswered.
TEST_F(ControlsTest, TabbingIntoAGroupChoosesNothing) {
    veq::test::focus(before);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(optSim->hasFocus());
    EXPECT_FALSE(optSim->value());
    EXPECT_FALSE(optNao->value());

    optNao->setValue(true);
    clicks.clear();
    veq::test::focus(before);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(optNao->hasFocus());
    EXPECT_TRUE(optNao->value());
    EXPECT_FALSE(optSim->value());
    EXPECT_TRUE(clicks.isEmpty());
}

TEST(ComboText, SettingTheTextOfAnEntrySelectsIt) {
    for (const bool editable : {false, true}) {
        QComboBox combo;
        combo.setEditable(editable);
        combo.addItems({QStringLiteral("Posto"), QStringLiteral("Distribuidora")});
        combo.setCurrentIndex(-1);
        QSignalSpy changes(&combo, &QComboBox::currentTextChanged);
        ui::setComboText(&combo, QStringLiteral("Distribuidora"));
        EXPECT_EQ(combo.currentIndex(), 1);
        EXPECT_EQ(combo.currentText(), QStringLiteral("Distribuidora"));
        EXPECT_GE(changes.count(), 1);
        ui::setComboText(&combo, QStringLiteral("VITÓRIA"));
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_EQ(combo.currentText(), editable ? QStringLiteral("VITÓRIA") : QString());
    }
}

} // namespace
