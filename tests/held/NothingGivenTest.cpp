#include "HeldFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace veq::test {

namespace {

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NothingGivenSave);

TEST_P(NothingGivenSave, KeepsTheValueShownItsUndoAndWhatIsStored) {
    const auto& [c, given] = GetParam();
    const StoredRows before = storeAndRead(c.store, c.value, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    changeOther(scene);
    auto* field = qobject_cast<QLineEdit*>(c.field());
    ASSERT_NE(field, nullptr);
    readyToGiveNothing(given, QString());
    focus(field);
    const QString stored = field->displayText();
    // The operator's own edit, for Ctrl+Z to undo.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    const QString shown = field->displayText();
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_NE(shown.toStdString(), stored.toStdString());

    giveNothing(field, given, QString());
    EXPECT_EQ(field->displayText().toStdString(), shown.toStdString());
    EXPECT_EQ(field->selectedText().toStdString(), shown.toStdString());
    EXPECT_EQ(refusalShown().isEmpty(), !givesABlank(given) || c.blankTakenOut)
        << refusalShown().toStdString();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->displayText().toStdString(), stored.toStdString());

    saveScene(scene, Press::Mouse);
    EXPECT_TRUE(expectKeptBut(before, read(QString::fromLatin1(c.rows)),
                              QString::fromLatin1(c.changedColumn)));
}

} // namespace

} // namespace veq::test
