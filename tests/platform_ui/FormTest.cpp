#include "platform/ui/Form.h"
#include "Gui.h"
#include "ScriptedDialogs.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

namespace ui = veq::ui;

namespace {

// Records its life-cycle events in order.
class LoggingForm : public ui::Form {
public:
    QStringList events;
    QString guarda; // a public member
    QLineEdit* txtCampo = nullptr;
    bool refuseUnload = false;

protected:
    void createControls() override {
        txtCampo = new QLineEdit(this);
        setClientSizeTwips(4500, 3000);
    }
    void Form_Load() override { events << QStringLiteral("Load"); }
    void Form_Activate() override { events << QStringLiteral("Activate"); }
    void Form_Deactivate() override { events << QStringLiteral("Deactivate"); }
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override {
        events << QStringLiteral("QueryUnload%1").arg(static_cast<int>(mode));
        cancel = refuseUnload;
    }
    void Form_Unload(bool&) override { events << QStringLiteral("Unload"); }
};

class FirstForm : public LoggingForm {};
class SecondForm : public LoggingForm {};

// An MDI frame as the shell makes one, registered for the forms.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        area = new QMdiArea;
        frame.setCentralWidget(area);
        frame.resize(800, 600);
        ui::setMdiAreaProvider([this] {
            if (!frame.isVisible())
                frame.show();
            return area;
        });
    }
    void TearDown() override {
        ui::destroyFormInstances();
        ui::setMdiAreaProvider(nullptr);
    }
    // The two forms shown as windows of the frame, the second in front.
    static std::pair<FirstForm&, SecondForm&> showTwoChildren() {
        auto& first = ui::instance<FirstForm>();
        auto& second = ui::instance<SecondForm>();
        first.setMdiChild(true);
        second.setMdiChild(true);
        first.Show();
        second.Show();
        return {first, second};
    }
    QMainWindow frame;
    QMdiArea* area = nullptr;
};

TEST_F(FormTest, ShowLoadsThenActivatesAndASecondShowDoesNothingMore) {
    auto& form = ui::instance<FirstForm>();
    form.Show();
    form.Show();
    EXPECT_EQ(form.events, (QStringList{QStringLiteral("Load"), QStringLiteral("Activate")}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isActiveForm());
}

TEST_F(FormTest, LoadCreatesTheControlsWithoutShowingTheForm) {
    auto& form = ui::instance<FirstForm>();
    EXPECT_FALSE(form.isLoaded());
    form.Load();
    ASSERT_NE(form.txtCampo, nullptr);
    form.txtCampo->setText(QStringLiteral("escrito antes"));
    EXPECT_FALSE(form.isVisible());
    form.Show();
    EXPECT_EQ(form.txtCampo->text(), QStringLiteral("escrito antes"));
    EXPECT_EQ(form.events, (QStringList{QStringLiteral("Load"), QStringLiteral("Activate")}));
}

TEST_F(FormTest, UnloadDestroysTheControlsButKeepsPublicMembers) {
    auto& form = ui::instance<FirstForm>();
    form.Show();
    form.txtCampo->setText(QStringLiteral("digitado"));
    form.guarda = QStringLiteral("12");
    EXPECT_TRUE(form.Unload());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(form.guarda, QStringLiteral("12"));

    form.Show(); // loads again: controls in their designed state
    EXPECT_TRUE(form.txtCampo->text().isEmpty());
    EXPECT_EQ(form.events.count(QStringLiteral("Load")), 2);
    EXPECT_EQ(&form, &ui::instance<FirstForm>());
}

TEST_F(FormTest, HelpersMadeByTheLoadGoWithTheControlsAndTheConstructorsStay) {
    class WithHelpers : public ui::Form {
    public:
        WithHelpers() { kept = new QObject(this); }
        QPointer<QObject> kept;
        QPointer<QObject> perLoad;

    protected:
        void createControls() override { perLoad = new QObject(this); }
    };
    auto& form = ui::instance<WithHelpers>();
    form.Show();
    ASSERT_TRUE(form.perLoad);
    form.Unload();
    veq::test::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form.perLoad);
    EXPECT_TRUE(form.kept);
    EXPECT_EQ(form.kept->parent(), &form);
}

TEST_F(FormTest, QueryUnloadCanKeepTheForm) {
    auto& form = ui::instance<FirstForm>();
    form.Show();
    form.refuseUnload = true;
    EXPECT_FALSE(form.Unload());
    EXPECT_TRUE(form.isLoaded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.events.contains(QStringLiteral("Unload")));
}

TEST_F(FormTest, ClosingATopLevelWindowUnloadsTheForm) {
    auto& form = ui::instance<FirstForm>();
    form.Show();
    form.close();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.events.contains(QStringLiteral("QueryUnload0")));
}

TEST_F(FormTest, AnMdiChildShowsInsideTheFrame) {
    auto& form = ui::instance<FirstForm>();
    form.setMdiChild(true);
    form.Show();
    ASSERT_NE(form.subWindow(), nullptr);
    EXPECT_EQ(form.subWindow()->mdiArea(), area);
    EXPECT_EQ(area->activeSubWindow(), form.subWindow());
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(FormTest, LoadingAChildLoadsTheFrameFirst) {
    QStringList order;
    bool frameLoaded = false;
    ui::setMdiAreaProvider([&]() -> QMdiArea* {
        if (!frameLoaded) {
            frameLoaded = true;
            order << QStringLiteral("frame Load");
            frame.show();
        }
        return area;
    });
    class Child : public ui::Form {
    public:
        QStringList* order = nullptr;

    protected:
        void Form_Load() override { *order << QStringLiteral("child Load"); }
    };
    auto& child = ui::instance<Child>();
    child.order = &order;
    child.setMdiChild(true);
    child.Load();
    child.Show();
    EXPECT_EQ(order, (QStringList{QStringLiteral("frame Load"), QStringLiteral("child Load")}));
    EXPECT_EQ(child.subWindow()->mdiArea(), area);
}

TEST_F(FormTest, AFrameWhoseLoadShowsTheChildBeingShownShowsItOnce) {
    auto& list = ui::instance<FirstForm>();
    list.setMdiChild(true);
    bool frameLoaded = false;
    ui::setMdiAreaProvider([&]() -> QMdiArea* {
        if (!frameLoaded) {
            frameLoaded = true;
            frame.show();
            list.Show(); // the frame's load shows the statement list
        }
        return area;
    });
    list.Show();
    EXPECT_EQ(list.events, (QStringList{QStringLiteral("Load"), QStringLiteral("Activate")}));
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(FormTest, ClosingTheSubWindowUnloadsTheFormUnlessItRefuses) {
    auto& form = ui::instance<FirstForm>();
    form.setMdiChild(true);
    form.Show();
    form.refuseUnload = true;
    form.subWindow()->close();
    EXPECT_TRUE(form.isLoaded());
    form.refuseUnload = false;
    form.subWindow()->close();
    veq::test::settle();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(form.events.contains(QStringLiteral("QueryUnload0")));
}

// Ctrl+F4, typed in a field of the form, closes it as the close button does: through its
// QueryUnload, which may keep it.
TEST_F(FormTest, CtrlF4ClosesTheFormUnlessItRefuses) {
    auto& form = ui::instance<FirstForm>();
    form.setMdiChild(true);
    form.Show();
    auto* field = new QLineEdit(&form);
    field->show();
    veq::test::focus(field);
    form.refuseUnload = true;
    QTest::keyClick(field, Qt::Key_F4, Qt::ControlModifier);
    veq::test::settle();
    EXPECT_TRUE(form.isLoaded());
    EXPECT_TRUE(form.events.contains(QStringLiteral("QueryUnload0")));
    form.refuseUnload = false;
    QTest::keyClick(field, Qt::Key_F4, Qt::ControlModifier);
    veq::test::settle();
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(FormTest, UnloadingTheFrameChildrenUnloadsEveryForm) {
    auto [first, second] = showTwoChildren();
    EXPECT_TRUE(ui::unloadMdiChildren(area));
    EXPECT_FALSE(first.isLoaded());
    EXPECT_FALSE(second.isLoaded());
    EXPECT_TRUE(second.events.contains(QStringLiteral("QueryUnload4")));
}

TEST_F(FormTest, SwitchingBetweenChildrenActivatesEachInTurn) {
    auto [first, second] = showTwoChildren();
    area->setActiveSubWindow(first.subWindow());
    EXPECT_EQ(first.events,
              (QStringList{QStringLiteral("Load"), QStringLiteral("Activate"),
                           QStringLiteral("Deactivate"), QStringLiteral("Activate")}));
    EXPECT_EQ(second.events, (QStringList{QStringLiteral("Load"), QStringLiteral("Activate"),
                                          QStringLiteral("Deactivate")}));
}

// A click on the active form's window outside every field (its title bar, its background) leaves
// the field the operator is in as it was, its caret where it was: the letter typed next goes on
// the text. A click on another form's title bar makes that one the active form.
TEST_F(FormTest, AClickOutsideEveryFieldLeavesTheFieldAsItWas) {
    auto [first, second] = showTwoChildren();
    veq::test::type(second.txtCampo, QStringLiteral("RUA DAS FLORES X"));
    const auto titleBar = [](ui::Form& form) {
        return QPoint(form.subWindow()->width() / 2,
                      form.mapTo(form.subWindow(), QPoint()).y() / 2);
    };
    QTest::mouseClick(second.subWindow(), Qt::LeftButton, {}, titleBar(second));
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(second.width() - 8, second.height() - 8));
    veq::test::settle();
    ASSERT_EQ(QApplication::focusWidget(), second.txtCampo);
    EXPECT_EQ(second.txtCampo->cursorPosition(), second.txtCampo->text().size());
    QTest::keyClicks(second.txtCampo, QStringLiteral("Y"));
    EXPECT_EQ(second.txtCampo->text(), QStringLiteral("RUA DAS FLORES XY"));

    QTest::mouseClick(first.subWindow(), Qt::LeftButton, {}, titleBar(first));
    veq::test::settle();
    EXPECT_EQ(area->activeSubWindow(), first.subWindow());
    EXPECT_TRUE(first.isActiveForm());
}

TEST_F(FormTest, UnloadingTheActiveChildActivatesTheOneBehindIt) {
    auto [first, second] = showTwoChildren();
    first.events.clear();
    second.Unload();
    veq::test::settle();
    EXPECT_EQ(first.events, QStringList{QStringLiteral("Activate")});
}

TEST_F(FormTest, AMessageBoxClosingOverTheFormDoesNotActivateItAgain) {
    auto& form = ui::instance<FirstForm>();
    form.setMdiChild(true);
    form.Show();
    form.events.clear();
    // A real box, accepted once it shows; the frame is active again once it is gone.
    veq::test::acceptBoxWhenShown();
    ui::QtDialogs().msgBox(QStringLiteral("Alterado com Sucesso"), ui::Information,
                           QStringLiteral("VEQ"));
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    veq::test::settle();
    EXPECT_TRUE(form.events.isEmpty()) << form.events.join(u',').toStdString();
    EXPECT_TRUE(form.isActiveForm());
}

TEST_F(FormTest, ABoxOverAChildOfAFrameThatIsAFormActivatesNeither) {
    class Frame : public LoggingForm {
    public:
        QMdiArea* mdi = nullptr;

    protected:
        void createControls() override {
            mdi = new QMdiArea(this);
            mdi->setGeometry(0, 0, 600, 400);
            resize(600, 400);
        }
    };
    auto& frameForm = ui::instance<Frame>();
    ui::setMdiAreaProvider([&frameForm] {
        frameForm.Show();
        return frameForm.mdi;
    });
    auto& child = ui::instance<FirstForm>();
    child.setMdiChild(true);
    child.Show();
    veq::test::settle();
    child.events.clear();
    frameForm.events.clear();
    veq::test::acceptBoxWhenShown();
    ui::QtDialogs().msgBox(QStringLiteral("Excluído com Sucesso"), ui::Information,
                           QStringLiteral("VEQ"));
    QApplication::setActiveWindow(&frameForm);
    veq::test::settle();
    EXPECT_TRUE(child.events.isEmpty()) << child.events.join(u',').toStdString();
    EXPECT_TRUE(frameForm.events.isEmpty()) << frameForm.events.join(u',').toStdString();
    EXPECT_TRUE(child.isActiveForm());
}

TEST_F(FormTest, AScriptedBoxOverTheFormDoesNotActivateItAgain) {
    auto& form = ui::instance<FirstForm>();
    form.setMdiChild(true);
    form.Show();
    veq::test::settle();
    form.events.clear();
    veq::test::DialogScript script;
    script->expectMessage(QStringLiteral("Incluído com Sucesso"));
    ui::MsgBox(QStringLiteral("Incluído com Sucesso"), ui::Information);
    veq::test::settle();
    EXPECT_TRUE(form.events.isEmpty());
}

TEST_F(FormTest, ShowModalReturnsOnceTheFormIsUnloaded) {
    auto& form = ui::instance<FirstForm>();
    // Once the modal loop runs.
    QTimer::singleShot(0, [&form] { form.Unload(); });
    form.ShowModal();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(form.events.first(), QStringLiteral("Load"));
    EXPECT_EQ(form.events.last(), QStringLiteral("Unload"));
}

TEST_F(FormTest, AnotherFormWindowTakingTheActivationDoesActivateOnReturn) {
    auto& child = ui::instance<FirstForm>();
    auto& topLevel = ui::instance<SecondForm>();
    child.setMdiChild(true);
    child.Show();
    topLevel.Show();
    veq::test::settle();
    EXPECT_TRUE(topLevel.isActiveForm());
    child.events.clear();
    QApplication::setActiveWindow(&frame);
    veq::test::settle();
    EXPECT_EQ(child.events, QStringList{QStringLiteral("Activate")});
}

TEST_F(FormTest, AFormThatUnloadsItselfInLoadIsNotShown) {
    class Refusing : public ui::Form {
    protected:
        void Form_Load() override { Unload(); }
    };
    auto& form = ui::instance<Refusing>();
    form.Show();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormTest, PlacementUsesTheScreenAndTheFormSizeInTwips) {
    auto& form = ui::instance<FirstForm>();
    form.Load();
    form.placeAtPrintImportPosition();
    form.Show();
    EXPECT_EQ(form.pos(), QPoint(144, 112));
}

// A form holding a value typed and not saved, whose Cancelar (Esc's button) drops what was typed.
class EntryForm : public ui::Form {
public:
    QLineEdit* txtDDD = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    void createControls() override {
        txtDDD = new QLineEdit(this);
        cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cmdCancelar->move(0, 40);
        QObject::connect(cmdCancelar, &QPushButton::clicked, txtDDD, &QLineEdit::clear);
        ui::setCancelButton(this, cmdCancelar);
        setClientSizeTwips(4500, 3000);
    }
    bool holdsUnsavedEntry() const override { return txtDDD && !txtDDD->text().isEmpty(); }
};

// Presses Esc where the keys go in the next real box, as the operator does once the box has the
// keyboard; notes its text and, when the key left it open, that it stayed (and closes it).
QStringList& escapeOnNextBox() {
    static QStringList seen;
    seen.clear();
    veq::test::onNextBoxShown([](QMessageBox* box) {
        seen << box->text();
        if (QApplication::activeWindow() != box) {
            box->activateWindow();
            QApplication::setActiveWindow(box);
        }
        QWidget* keys = QApplication::focusWidget();
        if (!keys || keys->window() != box) {
            seen << QStringLiteral("o teclado não está na caixa");
            keys = box;
        }
        QTest::keyClick(keys, Qt::Key_Escape);
        if (box->isVisible()) {
            seen << QStringLiteral("continua aberta");
            box->reject();
        }
    });
    return seen;
}

TEST_F(FormTest, EscOnABoxOverTheFormClosesTheBoxAndLeavesWhatWasTyped) {
    auto& form = ui::instance<EntryForm>();
    form.setMdiChild(true);
    form.Show();
    veq::test::type(form.txtDDD, QStringLiteral("1"));
    veq::test::settle();
    ASSERT_EQ(form.txtDDD->text(), QStringLiteral("1"));

    // A check's refusal, spoken for the field.
    {
        const QStringList& seen = escapeOnNextBox();
        const ui::BoxesFor speaking(form.txtDDD);
        EXPECT_EQ(ui::MsgBox(QStringLiteral("Preenchimento Incorreto do DDD."),
                             ui::OkOnly + ui::Exclamation),
                  ui::Ok);
        veq::test::settle();
        EXPECT_EQ(seen.join(u'|').toStdString(), "Preenchimento Incorreto do DDD.");
    }
    EXPECT_EQ(form.txtDDD->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.isLoaded());

    // The question on leaving the value unsaved, as the window's close asks it: Esc is Cancelar
    // of the box, and the form stays with the value.
    const QStringList& seen = escapeOnNextBox();
    auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    ASSERT_TRUE(sub);
    sub->close();
    veq::test::settle();
    EXPECT_EQ(seen.join(u'|').toStdString(), ui::kLeaveUnsavedQuestion.toStdString());
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.txtDDD->text(), QStringLiteral("1"));
}

} // namespace
