#include "HeldFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace veq::test {

const char* listLeftName(ListLeft how) {
    switch (how) {
    case ListLeft::ByTab:
        return "ByTab";
    case ListLeft::ByClick:
        return "ByAClickOnAnotherField";
    case ListLeft::ByAPressDraggedOff:
        return "ByAPressDraggedOffAButtonThatChecksNothing";
    }
    return "";
}

namespace {

// A name of no municipality.
const QString kNoEntry = QStringLiteral("XYZLANDIA");
// What both the list's leave check and the save's check say of a name the list has no entry for.
const QString kNotInTheList = QStringLiteral("na lista: escolha");

// The button pressed with the mouse, the pointer dragged off it and let go beside it: no click.
void pressDraggedOff(QAbstractButton* button) {
    const QPoint off(-button->width() / 2, button->height() / 2);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseMove(button, off);
    QTest::mouseRelease(button, Qt::LeftButton, {}, off);
    settle();
}

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TypedListSave);

TEST_P(TypedListSave, RefusesANameOfNoEntryHoweverTheListWasLeft) {
    const auto& [c, left, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    const HeldScene scene = c.open(*this);
    QComboBox* list = c.list();
    ASSERT_NE(list, nullptr);
    QWidget* form = ui::formOf(list);
    ASSERT_NE(qobject_cast<ui::Form*>(form), nullptr);

    focus(list);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    type(list, kNoEntry);
    ASSERT_EQ(list->currentText(), kNoEntry);
    switch (left) {
    case ListLeft::ByTab:
        dialogs->expectMessageContaining(kNotInTheList);
        QTest::keyClick(list, Qt::Key_Tab);
        settle();
        break;
    case ListLeft::ByClick:
        dialogs->expectMessageContaining(kNotInTheList);
        QTest::mouseClick(scene.other, Qt::LeftButton);
        settle();
        break;
    case ListLeft::ByAPressDraggedOff: {
        QAbstractButton* button = c.givingUp();
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        pressDraggedOff(button);
        EXPECT_TRUE(qobject_cast<ui::Form*>(form)->isLoaded());
        // A button shut as the list's change is seen (Fechar) gives the keyboard back to the
        // list, never to a control the operator did not choose: the click on a field then leaves
        // the list, whose check speaks. One that stays on (Cancelar) keeps it: the list is left
        // unchecked.
        if (!button->isEnabled()) {
            EXPECT_EQ(QApplication::focusWidget(), list);
            dialogs->expectMessageContaining(kNotInTheList);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), button);
        }
        // The operator goes on in a field, where the keys of a save are typed.
        QTest::mouseClick(scene.other, Qt::LeftButton);
        settle();
        break;
    }
    }
    dialogs->verifyDone();

    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    dialogs->expectMessageContaining(kNotInTheList);
    saveBy(way, form, scene.ok, menus);
    dialogs->verifyDone();
    expectKeptBut(before, read(QString::fromLatin1(c.rows)), QString());
    ASSERT_TRUE(qobject_cast<ui::Form*>(form)->isLoaded());
    EXPECT_EQ(list->currentText(), kNoEntry);
    EXPECT_EQ(QApplication::focusWidget(), list);
}

} // namespace

} // namespace veq::test
