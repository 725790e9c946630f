#include "HeldFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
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
    }
    return "";
}

std::vector<std::tuple<CheckedLeaveCase, LeaveTried, SaveWay>>
everyLeaveAndSave(const std::vector<CheckedLeaveCase>& cases) {
    std::vector<std::tuple<CheckedLeaveCase, LeaveTried, SaveWay>> all;
    for (const CheckedLeaveCase& c : cases) {
        if (*c.check == '\0')
            continue;
        for (const LeaveTried leave : kEveryLeaveTried)
            all.emplace_back(c, leave, SaveWay::OkClicked);
        for (const SaveWay way : kEverySaveWay)
            if (way != SaveWay::OkClicked)
                all.emplace_back(c, LeaveTried::ByTab, way);
    }
    return all;
}

std::vector<std::tuple<CheckedLeaveCase, SaveWay>>
everySaveOf(const std::vector<CheckedLeaveCase>& cases) {
    std::vector<std::tuple<CheckedLeaveCase, SaveWay>> all;
    for (const CheckedLeaveCase& c : cases)
        for (const SaveWay way : kEverySaveWay)
            all.emplace_back(c, way);
    return all;
}

void HeldFixture::saveRefused(SaveWay way, const HeldScene& scene, QMenuBar* menus,
                              QLineEdit* field, const QString& words, const StoredRows& before,
                              const char* rows, bool selected) {
    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessageContaining(words);
    saveBy(way, ui::formOf(field), scene.ok, menus);
    dialogs->verifyDone();
    ASSERT_TRUE(qobject_cast<ui::Form*>(ui::formOf(field))->isLoaded());
    expectKeptBut(before, read(QString::fromLatin1(rows)), QString());
    ASSERT_EQ(QApplication::focusWidget(), field);
    if (selected)
        EXPECT_EQ(field->selectedText().toStdString(), field->displayText().toStdString());
}

namespace {

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CheckedLeaveSave);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedEntryAtACheckedSave);

// The value the field kept, as the save quotes it: as the box shows it ("3456-7890").
QString keptOf(const QLineEdit* field) {
    const auto* masked = qobject_cast<const ui::MaskEdBox*>(field);
    return masked ? masked->shownValue() : field->text();
}

// What the operator typed into the field, as he typed it: a masked box's digits.
QString typedInto(const QLineEdit* field) {
    const auto* masked = qobject_cast<const ui::MaskEdBox*>(field);
    return masked ? masked->ClipText() : field->text();
}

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

    // The save tells the entry once, before the check speaks; saved again, the check says what is
    // wrong with what the field kept. Neither stores anything, and the keyboard stays in the
    // field, its value selected.
    saveRefused(way, scene, menus, field,
                kToldAtTheSave + QStringLiteral(" com \"%1\".").arg(keptOf(field)), before, c.rows);
    saveRefused(way, scene, menus, field, QString::fromUtf8(c.saved), before, c.rows);

    // Typed over the value selected: stored.
    typeAtPace(field, c.corrected, 50);
    EXPECT_EQ(typedInto(field).toStdString(), c.corrected.toStdString());
    EXPECT_EQ(refusalShown().toStdString(), "");
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.stored.toStdString());
}

// A key refused in a field whose value the save's checks refuse, the digits typed next refused
// with it, and the form saved at once: whichever way, the entry is told first, never the check,
// and nothing is stored; saved again the same way, the check speaks and gives the focus back with
// the value still selected, so that the correction replaces it, never joined to it.
TEST_P(RefusedEntryAtACheckedSave, TellsTheEntryBeforeTheCheck) {
    const auto& [c, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    changeOther(scene);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_NE(field, nullptr);
    ASSERT_NE(qobject_cast<ui::Form*>(ui::formOf(field)), nullptr);

    focus(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeAtPace(field, c.typed, 50);
    const QString words = refusalShown();
    ASSERT_FALSE(words.isEmpty()) << "the last key was not refused";
    const QString kept = field->displayText();
    typeAtPace(field, QStringLiteral("5"), 50);
    EXPECT_EQ(field->displayText().toStdString(), kept.toStdString());
    EXPECT_EQ(refusalShown().toStdString(), (words + u' ' + ui::kHeldKeysWords).toStdString());

    saveRefused(way, scene, menus, field,
                kToldAtTheSave + QStringLiteral(" com \"%1\".").arg(keptOf(field)), before, c.rows);
    saveRefused(way, scene, menus, field, QString::fromUtf8(c.saved), before, c.rows);

    typeAtPace(field, c.corrected, 50);
    EXPECT_EQ(typedInto(field).toStdString(), c.corrected.toStdString());
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.stored.toStdString());
}

} // namespace

} // namespace veq::test
