#include "HeldFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace veq::test {

namespace {

template <class Case, size_t N>
std::vector<std::tuple<Case, SaveWay>>
crossedWithEverySave(const std::vector<Case>& cases, bool withContinuar, const SaveWay (&ways)[N]) {
    std::vector<std::tuple<Case, SaveWay>> all;
    for (const Case& c : cases) {
        for (const SaveWay way : ways)
            all.emplace_back(c, way);
        if (withContinuar)
            all.emplace_back(c, SaveWay::Continuar);
    }
    return all;
}

// What the save quotes of the value a field kept: as the box shows it.
QString toldOf(const QLineEdit* field) {
    const auto* masked = qobject_cast<const ui::MaskEdBox*>(field);
    return kToldAtTheSave +
           QStringLiteral(" com \"%1\".").arg(masked ? masked->shownValue() : field->text());
}

// Not every program of the held-value cases has cases of these kinds.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FormCheckSave);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedEntryAsStored);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ChangeUndoneAtAPress);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CheckLeftToSave);

// What every line box of a form shows, but one.
using FieldTexts = std::vector<std::pair<QPointer<QLineEdit>, QString>>;
FieldTexts textsBut(QWidget* form, const QLineEdit* but) {
    FieldTexts texts;
    for (QLineEdit* box : form->findChildren<QLineEdit*>())
        if (box != but)
            texts.emplace_back(box, box->text());
    return texts;
}
void expectTexts(const FieldTexts& texts) {
    for (const auto& [box, text] : texts) {
        if (box) {
            EXPECT_EQ(box->text().toStdString(), text.toStdString())
                << box->objectName().toStdString() << " changed";
        }
    }
}

} // namespace

std::vector<std::tuple<FormCheckCase, SaveWay>> everySaveOf(const std::vector<FormCheckCase>& cases,
                                                            bool withContinuar) {
    return crossedWithEverySave(cases, withContinuar, kEveryWayToACheck);
}

std::vector<std::tuple<TypedSequenceCase, SaveWay>>
everySaveOf(const std::vector<TypedSequenceCase>& cases, bool withContinuar) {
    return crossedWithEverySave(cases, withContinuar, kEverySaveWay);
}

namespace {

// The form is in front, its window in the frame the active one and the frame the active window,
// and every box it showed was shown over it.
void expectInFront(QWidget* form, const ScriptedDialogs& boxes) {
    auto* shown = qobject_cast<ui::Form*>(form);
    ASSERT_NE(shown->subWindow(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), form->window())
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString()
                                         : std::string("none"));
    EXPECT_EQ(shown->subWindow()->mdiArea()->activeSubWindow(), shown->subWindow());
    EXPECT_FALSE(shown->subWindow()->isMinimized());
    for (const QPointer<QWidget>& over : boxes.shownOver())
        EXPECT_EQ(over.data(), form) << "a box shown over another window";
}

TEST_P(FormCheckSave, TheEntryToldFirstThenTheCheckLeavesTheKeyboardInItsField) {
    const auto& [c, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    // The statement list beside the form, the main screen beside the frame; every box closes onto
    // the main screen, as a window system may close it.
    statementListIn(area);
    dialogs->closingOnto(mainScreenBeside(area));
    const HeldScene scene = c.open(*this);
    auto* named = qobject_cast<QLineEdit*>(c.named());
    ASSERT_NE(named, nullptr);

    focus(named);
    QTest::keyClick(named, Qt::Key_A, Qt::ControlModifier);
    if (c.namedTyped.isEmpty())
        QTest::keyClick(named, Qt::Key_Backspace);
    else
        type(named, c.namedTyped);
    settle();

    if (c.entry) {
        auto* entry = qobject_cast<QLineEdit*>(c.entry());
        ASSERT_NE(entry, nullptr);
        focus(entry);
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        typeAtPace(entry, c.entryTyped, 50);
        ASSERT_FALSE(refusalShown().isEmpty()) << "the last key was not refused";
        // Told before the form's check speaks, whichever way the save comes.
        saveRefused(way, scene, menus, entry, toldOf(entry), before, c.rows);
    }

    // The check speaks, and the keyboard is in the field it names, its form in front.
    // A field the check refuses as typed keeps its caret; an emptied one has nothing to select.
    saveRefused(way, scene, menus, named, QString::fromUtf8(c.words), before, c.rows,
                c.namedTyped.isEmpty());
    expectInFront(ui::formOf(named), dialogs.get());
    // The keys typed at once go into that field, and Ok stores them.
    QTest::keyClicks(QApplication::focusWidget(), c.corrected);
    settle();
    if (c.namedTyped.isEmpty())
        EXPECT_EQ(named->text().toStdString(), c.corrected.toStdString());
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.stored.toStdString());
}

TEST_P(RefusedEntryAsStored, IsToldByEveryWayOfSaving) {
    const auto& [c, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_NE(field, nullptr);

    focus(field);
    placeCaret(field, c.start);
    const QString shown = field->text();
    typeAtPace(field, c.typed, 50);
    ASSERT_FALSE(refusalShown().isEmpty()) << "no key was refused";
    // The field holds what it held: only the refused entry tells that anything was typed.
    ASSERT_EQ(field->text().toStdString(), shown.toStdString());
    const FieldTexts others = textsBut(ui::formOf(field), field);

    saveRefused(way, scene, menus, field, toldOf(field), before, c.rows);
    // The keys typed next go into the field, over its value, and nowhere else.
    typeWhereTheKeysGo(QStringLiteral("37"));
    EXPECT_EQ(field->text().toStdString(), "37");
    expectTexts(others);
}

// A number of the form changed and left (Ok opens), then given back the value stored: Ok pressed
// from it finds nothing to save and shuts as it takes the keyboard; the keyboard stays in the
// number, where the keys typed next go, and nothing is stored or told.
TEST_P(ChangeUndoneAtAPress, LeavesTheKeyboardInTheField) {
    const auto& [c, way] = GetParam();
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_NE(field, nullptr);
    focus(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeWhereTheKeysGo(QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(scene.ok->isEnabled()) << "the change did not open Ok";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeWhereTheKeysGo(c.kept);
    const FieldTexts others = textsBut(ui::formOf(field), field);

    saveBy(way, ui::formOf(field), scene.ok, nullptr);
    EXPECT_TRUE(dialogs->shown().empty()) << "a box was shown";
    ASSERT_EQ(QApplication::focusWidget(), field);
    typeWhereTheKeysGo(QStringLiteral("9"));
    EXPECT_EQ(field->text().toStdString(), (c.kept + QStringLiteral("9")).toStdString());
    expectTexts(others);
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
}

TEST_P(CheckLeftToSave, IsToldOnceNamingItsField) {
    const auto& [c, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    for (const auto& [field, text] : c.typed) {
        focus(field());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeWhereTheKeysGo(text);
    }
    auto* named = qobject_cast<QLineEdit*>(c.named());
    ASSERT_NE(named, nullptr);

    saveRefused(way, scene, menus, named, QString::fromUtf8(c.words), before, c.rows, false);
    QTest::keyClick(named, Qt::Key_A, Qt::ControlModifier);
    typeWhereTheKeysGo(c.corrected);
    saveScene(scene, Press::Mouse);
    EXPECT_EQ(storedText(read(QString::fromLatin1(c.rows)), c.column).toStdString(),
              c.stored.toStdString());
}

} // namespace

} // namespace veq::test
