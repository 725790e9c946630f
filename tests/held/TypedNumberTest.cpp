#include "HeldFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormScope.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace veq::test {

namespace {

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TypedNumberSave);

TEST_P(TypedNumberSave, EveryWayOfSavingStoresTheNumberTyped) {
    const auto& [c, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_NE(field, nullptr);
    focus(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, c.typed);
    ASSERT_EQ(field->text().toStdString(), c.typed.toStdString());
    ASSERT_EQ(refusalShown().toStdString(), "");

    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    if (!scene.question.isEmpty())
        dialogs->expectMessage(scene.question, ui::Yes);
    if (!scene.success.isEmpty())
        dialogs->expectMessage(scene.success);
    saveBy(way, ui::formOf(field), scene.ok, menus);
    dialogs->verifyDone();
    const StoredRows after = read(QString::fromLatin1(c.rows));
    EXPECT_EQ(storedText(after, c.column).toStdString(), c.stored.toStdString());
    EXPECT_TRUE(expectKeptBut(before, after, QString::fromLatin1(c.column)));
}

} // namespace

} // namespace veq::test
