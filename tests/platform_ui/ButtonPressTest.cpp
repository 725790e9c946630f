#include "platform/ui/ButtonPress.h"
#include "Gui.h"
#include "ScriptedDialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/HeldValues.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/ValueRules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ui = veq::ui;
using veq::test::focus;
using veq::test::settle;
using veq::test::type;

namespace {

// A maintenance form as the program lays it out: a checked field, a list, Ok, Alterar and
// Cancelar, shown inside a frame whose menu is "&Arquivo".
class PressForm : public ui::Form {
public:
    PressForm() { setMdiChild(true); }
    QLineEdit* txtData = nullptr;
    QComboBox* cmbLista = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    int ok = 0;
    int alterar = 0;
    int cancelar = 0;
    int checks = 0;
    bool refuse = true;

protected:
    void createControls() override {
        txtData = new QLineEdit(this);
        cmbLista = new QComboBox(this);
        cmbLista->addItems({QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")});
        cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
        cmdAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
        cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        int y = 0;
        for (QWidget* w :
             std::initializer_list<QWidget*>{txtData, cmbLista, cmdOk, cmdAlterar, cmdCancelar}) {
            w->setGeometry(10, y, 120, 24);
            y += 30;
        }
        connect(cmdOk, &QPushButton::clicked, this, [this] { ++ok; });
        connect(cmdAlterar, &QPushButton::clicked, this, [this] { ++alterar; });
        connect(cmdCancelar, &QPushButton::clicked, this, [this] { ++cancelar; });
        ui::setCausesValidation(cmdCancelar, false);
        ui::setCancelButton(this, cmdCancelar);
        ui::onValidate(txtData, [this](bool& cancel) {
            ++checks;
            cancel = refuse;
        });
        setClientSizeTwips(3000, 3000);
    }
};

class ButtonPressTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.setCentralWidget(area);
        frame.menuBar()->addMenu(QStringLiteral("&Arquivo"))->addAction(QStringLiteral("&Sair"));
        frame.resize(800, 600);
        frame.show();
        ui::setMdiAreaProvider([this] { return area; });
        form = new PressForm;
        form->Show();
        settle();
    }
    void TearDown() override {
        form->Unload();
        delete form;
        ui::setMdiAreaProvider(nullptr);
    }

    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
    PressForm* form = nullptr;
};

TEST_F(ButtonPressTest, AnAcceleratorRunsTheFocusedFieldsCheckFirst) {
    type(form->txtData, QStringLiteral("31/02/2001"));
    QTest::keyClick(form->txtData, Qt::Key_O, Qt::AltModifier);
    settle();
    EXPECT_EQ(form->checks, 1);
    EXPECT_EQ(form->ok, 0);
    EXPECT_EQ(QApplication::focusWidget(), form->txtData);

    form->refuse = false;
    QTest::keyClick(form->txtData, Qt::Key_O, Qt::AltModifier);
    settle();
    EXPECT_EQ(form->checks, 2);
    EXPECT_EQ(form->ok, 1);
}

TEST_F(ButtonPressTest, AButtonOfTheFormWinsOverTheFramesMenu) {
    form->refuse = false;
    focus(form->txtData);
    QTest::keyClick(form->txtData, Qt::Key_A, Qt::AltModifier);
    settle();
    EXPECT_EQ(form->alterar, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ButtonPressTest, EnterPressesTheDefaultButtonAfterTheCheck) {
    form->cmdOk->setDefault(true);
    focus(form->txtData);
    QTest::keyClick(form->txtData, Qt::Key_Return);
    settle();
    EXPECT_EQ(form->checks, 1);
    EXPECT_EQ(form->ok, 0);
    form->refuse = false;
    QTest::keyClick(form->txtData, Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(form->ok, 1);
}

// A Tab from the form's last control goes round to its first, inside the form's window in the
// frame, and the control left runs its leave rule; the window itself never takes the focus
// (it would pass it on without the control left seeing where it went).
TEST_F(ButtonPressTest, ATabFromTheLastControlGoesRoundAndRunsItsLeaveRule) {
    form->refuse = false;
    QWidget::setTabOrder(form->cmdCancelar, form->cmbLista); // the list is the last control
    int leftList = 0;
    ui::onLostFocus(form->cmbLista, [&leftList] { ++leftList; });
    focus(form->cmbLista);
    QTest::keyClick(form->cmbLista, Qt::Key_Tab);
    settle();
    EXPECT_EQ(leftList, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->txtData);

    QTest::keyClick(form->txtData, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), form->cmbLista) << "Shift+Tab goes round backwards";
}

TEST_F(ButtonPressTest, EscapeClosesAnOpenListOnlyAndOtherwisePressesCancel) {
    form->refuse = false;
    focus(form->cmbLista);
    form->cmbLista->showPopup();
    settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(form->cancelar, 0);

    QTest::keyClick(form->cmbLista, Qt::Key_Escape);
    settle();
    EXPECT_EQ(form->cancelar, 1);
    // Cancelar runs no check of the field left; a disabled Cancelar is not pressed.
    form->refuse = true;
    type(form->txtData, QStringLiteral("x"));
    const int checks = form->checks;
    QTest::keyClick(form->txtData, Qt::Key_Escape);
    settle();
    EXPECT_EQ(form->cancelar, 2);
    EXPECT_EQ(form->checks, checks);
    form->cmdCancelar->setEnabled(false);
    focus(form->txtData);
    QTest::keyClick(form->txtData, Qt::Key_Escape);
    settle();
    EXPECT_EQ(form->cancelar, 2);
}

// The old forms also refuse a value in LostFocus: a message, then the focus back on the field.
// That stops Ok however it is pressed, as a Cancel in Validate does; Cancelar still goes on.
TEST_F(ButtonPressTest, ALostFocusThatTakesTheFocusBackStopsThePress) {
    form->refuse = false;
    int refusals = 0;
    ui::onLostFocus(form->txtData, [&] {
        ++refusals;
        form->txtData->setFocus(Qt::OtherFocusReason);
    });
    type(form->txtData, QStringLiteral("1"));
    QTest::keyClick(form->txtData, Qt::Key_O, Qt::AltModifier);
    settle();
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(form->ok, 0);
    EXPECT_EQ(QApplication::focusWidget(), form->txtData);
    QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
    settle();
    EXPECT_EQ(form->cancelar, 1);
}

TEST_F(ButtonPressTest, SavingChecksAgainWhatWasTypedAndNotChecked) {
    // Left for Cancelar, which checks nothing: the typed text is still unchecked.
    type(form->txtData, QStringLiteral("31/02/2001"));
    form->cmdCancelar->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(form->checks, 0);
    EXPECT_FALSE(ui::recheckFields(form));
    EXPECT_EQ(form->checks, 1);
    form->refuse = false;
    EXPECT_TRUE(ui::recheckFields(form));
    EXPECT_EQ(form->checks, 2);
    // Once passed, and for what the program puts in, nothing runs again.
    EXPECT_TRUE(ui::recheckFields(form));
    form->txtData->setText(QStringLiteral("99/99/9999"));
    form->refuse = true;
    EXPECT_TRUE(ui::recheckFields(form));
    EXPECT_EQ(form->checks, 2);
    // A disabled field is not checked.
    type(form->txtData, QStringLiteral("1"));
    form->txtData->setEnabled(false);
    EXPECT_TRUE(ui::recheckFields(form));
}

class TextRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::applyFileTextRule(&window);
        line = new QLineEdit(&window);
        lines = new QPlainTextEdit(&window);
        line->setGeometry(0, 0, 200, 24);
        lines->setGeometry(0, 30, 200, 100);
        window.show();
        settle();
    }
    QWidget window;
    QLineEdit* line = nullptr;
    QPlainTextEdit* lines = nullptr;
    veq::test::DialogScript dialogs;
};

TEST_F(TextRulesTest, APasteKeepsOnlyWhatTheFilesCarryAndSaysSo) {
    QGuiApplication::clipboard()->setText(QStringLiteral("Rua A¬B\r\nCasa → 2 €"));
    focus(line);
    dialogs->expectMessage(ui::kDroppedCharactersMessage);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(line->text(), QStringLiteral("Rua AB Casa  2 €"));

    focus(lines);
    dialogs->expectMessage(ui::kDroppedCharactersMessage);
    QTest::keyClick(lines, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("Rua AB\nCasa  2 €"));
}

// A character typed that the statement's files cannot carry is refused with words, the text as
// it was.
TEST_F(TextRulesTest, TypedCharactersOutsideTheCodePageAreRefused) {
    type(line, QStringLiteral("Rua "));
    QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QStringLiteral("✓"), Qt::NoModifier);
    settle();
    EXPECT_EQ(line->text(), QStringLiteral("Rua "));
    EXPECT_EQ(veq::test::refusalShown(), ui::refusedCharacterMessage(QStringLiteral("✓")));
}

} // namespace
