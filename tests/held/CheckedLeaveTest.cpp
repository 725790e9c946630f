#include "HeldFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Refusals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace veq::test {

const char* leaveTriedName(LeaveTried how) {
    switch (how) {
    case LeaveTried::ByTab:
        return "ByTab";
    case LeaveTried::ByShiftTab:
        return "ByShiftTab";
    case LeaveTried::ByAClickOnAField:
        return "ByAClickOnAField";
    case LeaveTried::ByAClickOnOk:
        return "ByAClickOnOk";
    case LeaveTried::ByAltO:
        return "ByAltO";
    case LeaveTried::ByEnter:
        return "ByEnter";
    case LeaveTried::ByTheCloseButton:
        return "ByTheCloseButtonAnsweredSim";
    }
    return "";
}

std::vector<std::tuple<CheckedLeaveCase, LeaveTried, SaveWay>>
everyLeaveAndSave(const std::vector<CheckedLeaveCase>& cases) {
    std::vector<std::tuple<CheckedLeaveCase, LeaveTried, SaveWay>> all;
    for (const CheckedLeaveCase& c : cases) {
        for (const LeaveTried leave : kEveryLeaveTried)
            all.emplace_back(c, leave, SaveWay::OkClicked);
        for (const SaveWay way : kEverySaveWay)
            if (way != SaveWay::OkClicked)
                all.emplace_back(c, LeaveTried::ByTab, way);
    }
    return all;
}

namespace {

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CheckedLeaveSave);

TEST_P(CheckedLeaveSave, KeepsTheRefusedEntryAndItsKeys) {
    const auto& [c, leave, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    changeOther(scene);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_NE(field, nullptr);
    QWidget* form = ui::formOf(field);
    ASSERT_NE(qobject_cast<ui::Form*>(form), nullptr);

    focus(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeAtPace(field, c.typed, 50);
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "the last key was not refused";

    // The leave, which the check refuses with its box.
    if (leave == LeaveTried::ByTheCloseButton)
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessageContaining(QString::fromUtf8(c.check));
    switch (leave) {
    case LeaveTried::ByTab:
        QTest::keyClick(field, Qt::Key_Tab);
        break;
    case LeaveTried::ByShiftTab:
        QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case LeaveTried::ByAClickOnAField:
        QTest::mouseClick(scene.other, Qt::LeftButton);
        break;
    case LeaveTried::ByAClickOnOk:
        QTest::mouseClick(scene.ok, Qt::LeftButton);
        break;
    case LeaveTried::ByAltO:
        press(scene.ok, field, Press::Accelerator);
        break;
    case LeaveTried::ByEnter:
        press(scene.ok, field, Press::Enter);
        break;
    case LeaveTried::ByTheCloseButton:
        clickTitleBarButton(form, QStyle::SC_TitleBarCloseButton);
        break;
    }
    settle();
    dialogs->verifyDone();
    ASSERT_TRUE(qobject_cast<ui::Form*>(form)->isLoaded());
    ASSERT_EQ(QApplication::focusWidget(), field);
    const QString kept = field->displayText();
    EXPECT_TRUE(refusalShown().contains(words)) << refusalShown().toStdString();

    // The digits typed next are refused with the entry.
    typeAtPace(field, QStringLiteral("123"), 50);
    EXPECT_EQ(field->displayText().toStdString(), kept.toStdString());
    EXPECT_TRUE(refusalShown().endsWith(ui::kHeldKeysWords)) << refusalShown().toStdString();

    // The save says once what is wrong with what the field kept, stores nothing and leaves the
    // keyboard in the field.
    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessageContaining(QString::fromUtf8(c.saved));
    saveBy(way, form, scene.ok, menus);
    dialogs->verifyDone();
    ASSERT_TRUE(qobject_cast<ui::Form*>(form)->isLoaded());
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());

    // Typed anew over the whole value: stored.
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeAtPace(field, c.corrected, 50);
    EXPECT_EQ(refusalShown().toStdString(), "");
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.stored.toStdString());
}

} // namespace

} // namespace veq::test
