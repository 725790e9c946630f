#include "Gui.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Keystrokes.h"
#include "platform/ui/MaskEdBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace ui = veq::ui;

namespace {

class HelpTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete ui::helpWindow();
        ui::setHelpFile(QString());
    }
    veq::test::TestProgramFolder folder;
};

TEST_F(HelpTest, F1ShowsTheManualFromTheProgramFolder) {
    ASSERT_EQ(ui::helpFile(),
              QDir(folder.programDir()).filePath(QStringLiteral("Manual-VEQ-Vurez.html")));
    QFile manual(ui::helpFile());
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("<html><head><title>Manual do VEQ</title></head><body><h1>Ajuda</h1>"
                 "<p>Preencha as telas em ordem.</p></body></html>");
    manual.close();

    QWidget window;
    ui::installHelpKey(&window);
    window.show();
    veq::test::focus(&window);
    QTest::keyClick(&window, Qt::Key_F1);
    veq::test::settle();
    ASSERT_NE(ui::helpWindow(), nullptr);
    EXPECT_TRUE(ui::helpWindow()->isVisible());
    EXPECT_EQ(ui::helpWindow()->windowTitle(), QStringLiteral("Manual do VEQ"));
    EXPECT_TRUE(
        ui::helpWindow()->browser()->toPlainText().contains(QStringLiteral("Preencha as telas")));

    ui::openManual(); // a second opening reuses the window
    EXPECT_EQ(QApplication::topLevelWidgets().count(ui::helpWindow()), 1);
}

TEST_F(HelpTest, AMissingManualIsReported) {
    ui::setHelpFile(QDir(folder.programDir()).filePath(QStringLiteral("nao-existe.html")));
    veq::test::DialogScript script;
    script->expectMessageContaining(QStringLiteral("manual"), ui::Ok, ui::Exclamation);
    ui::openManual();
    EXPECT_EQ(ui::helpWindow(), nullptr);
}

TEST(Keystrokes, RemovingTheCharacterJustTypedActsAfterTheRunningHandler) {
    QWidget window;
    auto* txt = new QLineEdit(&window);
    window.show();
    // As the decimal check does: a third decimal is refused from the change handler.
    QObject::connect(txt, &QLineEdit::textChanged, [txt](const QString& text) {
        const int comma = text.indexOf(QLatin1Char(','));
        if (comma >= 0 && text.size() - comma - 1 > 2)
            ui::removeLastTyped(txt);
    });
    veq::test::type(txt, QStringLiteral("12,345"));
    veq::test::settle();
    EXPECT_EQ(txt->text(), QStringLiteral("12,34"));
}

TEST(Keystrokes, TheNextEntryOfACombo) {
    QComboBox combo;
    combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo.setCurrentIndex(-1);
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    ui::comboNextEntry(&combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("A"));
    ui::comboNextEntry(&combo);
    ui::comboNextEntry(&combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("B"));
    EXPECT_EQ(changes.count(), 2);
}

// The maintenance forms' change test over a text box, a masked box, a combo and a value.
class ChangeTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        txtNome = new QLineEdit(&window);
        txtContato = new QLineEdit(&window);
        mskCEP = new ui::MaskEdBox(QStringLiteral("#####-###"), &window);
        cmbTipo = new QComboBox(&window);
        cmbTipo->addItems({QStringLiteral("Posto"), QStringLiteral("Outros")});
        txtContato->move(0, 30);
        mskCEP->move(0, 60);
        cmbTipo->move(0, 90);
        tracker = new ui::ChangeTracker(&window);
        tracker->addFields({txtNome, txtContato, mskCEP, cmbTipo});
        tracker->addValue([this] { return tipo; });
        QObject::connect(tracker, &ui::ChangeTracker::stateChanged,
                         [this](bool changed) { states.push_back(changed); });
        window.show();
    }
    QWidget window;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtContato = nullptr;
    ui::MaskEdBox* mskCEP = nullptr;
    QComboBox* cmbTipo = nullptr;
    ui::ChangeTracker* tracker = nullptr;
    QString tipo = QStringLiteral("D");
    std::vector<bool> states;
};

TEST_F(ChangeTrackerTest, TheValuesHoldEveryFieldInOrderWithTheMaskedText) {
    txtNome->setText(QStringLiteral("POSTO"));
    mskCEP->setText(QStringLiteral("29000"));
    EXPECT_EQ(tracker->currentValues(),
              QStringList({QStringLiteral("POSTO"), QString(), QStringLiteral("29000-___"),
                           QStringLiteral("Posto"), QStringLiteral("D")}));
}

TEST_F(ChangeTrackerTest, ACharacterMovedBetweenAdjacentFieldsIsAChange) {
    txtNome->setText(QStringLiteral("AB"));
    txtContato->setText(QStringLiteral("C"));
    tracker->takeSnapshot();
    txtNome->setText(QStringLiteral("A"));
    txtContato->setText(QStringLiteral("BC"));
    EXPECT_TRUE(tracker->check());
}

TEST_F(ChangeTrackerTest, AnEditAndItsUndoingShowAsChangedThenUnchanged) {
    txtNome->setText(QStringLiteral("POSTO"));
    tracker->takeSnapshot();
    tracker->checkOnLeave();
    veq::test::type(txtNome, QStringLiteral("X"));
    veq::test::leaveTo(txtContato);
    veq::test::type(txtNome, QString()); // leaving the contact runs the test again
    txtNome->setText(QStringLiteral("POSTO"));
    veq::test::leaveTo(txtContato);
    EXPECT_EQ(states, (std::vector<bool>{false, true, true, false}));
}

TEST_F(ChangeTrackerTest, EveryChangeCanRunTheTest) {
    tracker->takeSnapshot();
    tracker->checkOnEveryChange();
    cmbTipo->setCurrentIndex(1);
    tipo = QStringLiteral("F");
    cmbTipo->setCurrentIndex(0);
    EXPECT_EQ(states, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(tracker->differs()); // the value changed
}

} // namespace
