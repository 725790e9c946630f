#include "HeldFixture.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

// After a box of a form (a check refusing the save, the save's success), the operator goes to
// another window of the program within the second a window system may take to activate one after
// the box: the main screen brought forward from outside the program (a task bar, a window list,
// a pager), clicked (the window system activates it, then the click comes), or the frame minimised
// by its own button (the window system then activates the main screen). That is the operator's
// act, never the window system's: the keys typed then reach the main screen, nothing goes into
// the form or is stored, and the frame stays as he left it, maximised.

namespace veq::test {

namespace {

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeysAfterABox);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FirstClickAfterABox);

// The window system activates `window`, as it does for a window the operator chose.
void activatedFromOutside(QWidget* window) {
    window->raise();
    window->activateWindow();
    settle();
}

const char* boxName(AfterTheBox box) {
    return box == AfterTheBox::Check ? "AfterACheck" : "AfterTheSuccess";
}

const char* actName(OperatorGoes act) {
    switch (act) {
    case OperatorGoes::MainScreenActivated:
        return "MainScreenActivated";
    case OperatorGoes::MainScreenClicked:
        return "MainScreenClicked";
    case OperatorGoes::FrameMinimised:
        return "FrameMinimised";
    }
    return "";
}

TEST_P(KeysAfterABox, ReachTheWindowTheOperatorChose) {
    const auto& [c, box, act] = GetParam();
    frame->showMaximized();
    settle();
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    QWidget* screen = mainScreenBeside(area);
    const HeldScene scene = c.open(*this);
    auto* form = qobject_cast<ui::Form*>(ui::formOf(scene.ok));
    ASSERT_NE(form, nullptr);
    activatedFromOutside(form->window());
    ASSERT_EQ(QApplication::activeWindow(), form->window());

    // (A save that passed closes the form: the field goes with it.)
    const QPointer<QLineEdit> named = qobject_cast<QLineEdit*>(c.named());
    ASSERT_NE(named, nullptr);
    if (box == AfterTheBox::Check) {
        focus(named);
        QTest::keyClick(named, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(named, Qt::Key_Backspace);
        settle();
        dialogs->expectMessageContaining(QString::fromUtf8(c.words));
        press(scene.ok, named, Press::Accelerator);
        dialogs->verifyDone();
        ASSERT_EQ(QApplication::focusWidget(), named);
    } else {
        changeOther(scene);
        saveScene(scene, Press::Accelerator);
    }
    const QString namedShows = named ? named->text() : QString();

    // Within the second after the box.
    switch (act) {
    case OperatorGoes::MainScreenActivated:
        activatedFromOutside(screen);
        break;
    case OperatorGoes::MainScreenClicked:
        activatedFromOutside(screen);
        QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(screen->width() - 20, 150));
        settle();
        break;
    case OperatorGoes::FrameMinimised:
        frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
        settle();
        activatedFromOutside(screen);
        break;
    }
    ASSERT_EQ(QApplication::activeWindow(), screen)
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : std::string("none"));
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : screen;
    EXPECT_TRUE(ui::isPartOf(keys, screen));
    QTest::keyClicks(keys, QStringLiteral("zq"));
    settle();

    if (named) {
        EXPECT_EQ(named->text().toStdString(), namedShows.toStdString());
    }
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized) << "the frame was restored";
    EXPECT_EQ(frame->isMinimized(), act == OperatorGoes::FrameMinimised);
    const StoredRows after = read(QString::fromLatin1(c.rows));
    if (box == AfterTheBox::Check)
        expectKeptBut(before, after, QString());
    else
        expectKeptBut(before, after, QString::fromLatin1(c.changedColumn));
}

TEST_P(FirstClickAfterABox, OnTheCloseButtonAsks) {
    const auto& [c, box] = GetParam();
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    auto* form = qobject_cast<ui::Form*>(ui::formOf(scene.ok));
    ASSERT_NE(form, nullptr);
    auto* named = qobject_cast<QLineEdit*>(c.named());
    ASSERT_NE(named, nullptr);
    // Typing the save refuses.
    focus(named);
    QTest::keyClick(named, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(named, Qt::Key_Backspace);
    settle();

    if (box == BoxKeepingTheForm::QuestionByEsc) {
        dialogs->expectRealMessageClosedBy(Qt::Key_Escape, ui::kLeaveUnsavedQuestion);
    } else {
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
        dialogs->expectRealMessageClosedBy(Qt::Key_Return, QString::fromUtf8(c.words));
    }
    clickTitleBarButton(form, QStyle::SC_TitleBarCloseButton);
    dialogs->verifyDone();
    ASSERT_TRUE(dialogs->shown().back().closedByEnter) << "the box stayed open";
    ASSERT_TRUE(form->isLoaded());

    // The pointer still on the close button: its first click asks.
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
    clickTitleBarButton(form, QStyle::SC_TitleBarCloseButton, false);
    dialogs->verifyDone();
    EXPECT_TRUE(form->isLoaded());
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
}

} // namespace

std::vector<std::tuple<BoxThenElsewhereCase, AfterTheBox, OperatorGoes>>
everyBoxThenElsewhere(const std::vector<BoxThenElsewhereCase>& cases) {
    std::vector<std::tuple<BoxThenElsewhereCase, AfterTheBox, OperatorGoes>> all;
    for (const BoxThenElsewhereCase& c : cases)
        for (const AfterTheBox box : {AfterTheBox::Check, AfterTheBox::Success})
            if (box == AfterTheBox::Check || c.successBox)
                for (const OperatorGoes act :
                     {OperatorGoes::MainScreenActivated, OperatorGoes::MainScreenClicked,
                      OperatorGoes::FrameMinimised})
                    all.emplace_back(c, box, act);
    return all;
}

std::string boxThenElsewhereName(const BoxThenElsewhereCase& c, AfterTheBox box, OperatorGoes act) {
    return std::string(c.name) + boxName(box) + "Then" + actName(act);
}

} // namespace veq::test
