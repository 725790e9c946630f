#include "HeldFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/TextRules.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

namespace veq::test {

namespace {

// Not every program of the held-value cases has cases of this kind.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LeftFieldSave);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LeftFieldAfterADrop);

// The case's field emptied, then given the case's text the case's way; the keyboard stays in it.
QLineEdit* giveLowerCase(const LeftFieldCase& c) {
    auto* field = qobject_cast<QLineEdit*>(c.field());
    if (!field)
        return nullptr;
    emptyField(field);
    enter(field, c.given, c.entry);
    EXPECT_EQ(field->text().toStdString(), c.given.toStdString());
    EXPECT_EQ(QApplication::focusWidget(), field);
    return field;
}

// Saves the form `way` says, the scene's question answered Yes and its success shown.
void saveExpectingSuccess(DialogScript& dialogs, SaveWay way, const HeldScene& scene, QWidget* form,
                          QMenuBar* menus) {
    if (asksFirst(way))
        dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
    if (!scene.question.isEmpty())
        dialogs->expectMessage(scene.question, ui::Yes);
    if (!scene.success.isEmpty())
        dialogs->expectMessage(scene.success);
    saveBy(way, form, scene.ok, menus);
    dialogs->verifyDone();
}

TEST_P(LeftFieldSave, IsStoredAsTheFieldShowsItOnceLeftWhateverWayOfSaving) {
    const auto& [c, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    QLineEdit* field = giveLowerCase(c);
    ASSERT_NE(field, nullptr);

    saveExpectingSuccess(dialogs, way, scene, ui::formOf(field), menus);
    const StoredRows after = read(QString::fromLatin1(c.rows));
    EXPECT_EQ(storedText(after, c.column).toStdString(), c.stored.toStdString());
    EXPECT_TRUE(expectKeptBut(before, after, QString::fromLatin1(c.column)));
}

// The operator, the keyboard in the case's field, goes to another program and drags from its
// window a text of two lines onto the scene's other field: the form tells with its box that the
// line break became a blank, and leaves the keyboard in that other field. The case's field was
// left without its leave; the save runs it.
TEST_P(LeftFieldAfterADrop, IsStoredAsTheFieldShowsItOnceLeft) {
    const auto& [c, way] = GetParam();
    QMenuBar* menus = frameMenus(frame.get(), area);
    const StoredRows before = storeAndRead(c.store, {}, c.rows);
    ASSERT_FALSE(before.values.empty()) << "no row to compare";
    const HeldScene scene = c.open(*this);
    auto* other = qobject_cast<QLineEdit*>(scene.other);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, c.field());
    emptyField(other);
    QLineEdit* field = giveLowerCase(c);
    ASSERT_NE(field, nullptr);

    QWidget program;
    program.setWindowTitle(QStringLiteral("Outro programa"));
    program.resize(320, 200);
    program.show();
    program.activateWindow();
    QApplication::setActiveWindow(&program);
    settle();
    QApplication::setActiveWindow(nullptr);
    settle();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    dialogs->expectMessage(ui::kDroppedCharactersMessage, ui::Ok);
    // The scene's text for the other field, its words on two lines.
    QString lines = scene.typed;
    lines.replace(lines.indexOf(QLatin1Char(' ')), 1, QLatin1Char('\n'));
    QMimeData data;
    data.setText(lines);
    const QPoint at(other->width() / 2, other->height() / 2);
    QDragEnterEvent entering(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other, &entering);
    QDragMoveEvent moving(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other, &moving);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other, &drop);
    settle();
    dialogs->verifyDone();
    ASSERT_EQ(QApplication::focusWidget(), other);
    ASSERT_EQ(other->text().toStdString(), scene.typed.toStdString());
    ASSERT_EQ(field->text().toStdString(), c.given.toStdString());

    saveExpectingSuccess(dialogs, way, scene, ui::formOf(field), menus);
    const StoredRows after = read(QString::fromLatin1(c.rows));
    EXPECT_EQ(storedText(after, c.column).toStdString(), c.stored.toStdString());
    EXPECT_EQ(storedText(after, c.otherColumn).toStdString(), scene.typed.toStdString());
    EXPECT_TRUE(expectKeptBut(before, after,
                              {QString::fromLatin1(c.column), QString::fromLatin1(c.otherColumn)}));
}

} // namespace

} // namespace veq::test
