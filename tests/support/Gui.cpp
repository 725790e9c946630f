#include "Gui.h"

#include "platform/ui/FieldEvents.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/TextRules.h"
#include "platform/ui/ValueRules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace veq::test {

namespace {
qint64 typingTime = 0;
} // namespace

namespace {
class PauseBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { pauseTyping(); }
};
} // namespace

void driveTypingClock() {
    ui::setTypingClock([] { return typingTime; });
    ::testing::UnitTest::GetInstance()->listeners().Append(new PauseBeforeEachTest);
}

void pauseTyping() {
    typingTime += 2 * ui::kPauseEndingARun;
}

void typeAtPace(QWidget* field, const QString& text, qint64 msPerKey) {
    for (const QChar key : text) {
        typingTime += msPerKey;
        QTest::keyClicks(field, QString(key));
        settle();
    }
}

void pressKeyAtPace(QWidget* field, QChar key, qint64 msPerKey) {
    typingTime += msPerKey;
    QTest::keyPress(field, key.toLatin1());
    settle();
}

void repeatKey(QWidget* field, int key, const QString& text, int count) {
    for (int i = 0; i < count; ++i) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(field, &up);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(field, &down);
        settle();
    }
}

void releaseKey(QWidget* field, QChar key) {
    QTest::keyRelease(field, key.toLatin1());
    settle();
}

void onNextBoxShown(std::function<void(QMessageBox*)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start();
}

void acceptBoxWhenShown() {
    onNextBoxShown([](QMessageBox* box) { box->accept(); });
}

QString refusalShown() {
    return ui::shownRefusal();
}

QLabel* refusalWordsBeside(QWidget* field) {
    const QString words = ui::shownRefusal(field);
    if (words.isEmpty())
        return nullptr;
    for (QLabel* note : ui::scopeOf(field)->findChildren<QLabel*>(QStringLiteral("veqRefusalNote")))
        if (note->isVisible() && note->text() == words)
            return note;
    return nullptr;
}

QString refusedKeyWords(const QString& refusal) {
    return refusal + u' ' + ui::kTypeAnewWords;
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void focus(QWidget* widget) {
    // Focus only moves inside the active window; the offscreen platform activates on request.
    if (!widget->window()->isActiveWindow()) {
        widget->window()->activateWindow();
        QApplication::setActiveWindow(widget->window());
    }
    widget->setFocus(Qt::OtherFocusReason);
    settle();
}

void type(QWidget* field, const QString& text) {
    focus(field);
    QTest::keyClicks(field, text);
    settle();
}

void typeAtEnd(QWidget* field, const QString& text) {
    focus(field);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, text);
    settle();
}

void leaveTo(QWidget* next) { focus(next); }

void typeWhereTheKeysGo(const QString& text) {
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr) << "no widget has the keys";
    QTest::keyClicks(keys, text);
    settle();
}

namespace {

// Where the caret at `position` shows, in the field.
QPoint placeOf(QLineEdit* field, int position) {
    const int caret = field->cursorPosition();
    field->setCursorPosition(position);
    const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    field->setCursorPosition(caret);
    return at;
}

} // namespace

void clickAt(QLineEdit* field, int position) {
    QTest::mouseClick(field, Qt::LeftButton, {}, placeOf(field, position));
    settle();
}

void dragOver(QLineEdit* field, int from, int to) {
    const QPoint start = placeOf(field, from);
    const QPoint end = placeOf(field, to);
    QTest::mousePress(field, Qt::LeftButton, {}, start);
    QTest::mouseMove(field, (start + end) / 2);
    QTest::mouseMove(field, end);
    QTest::mouseRelease(field, Qt::LeftButton, {}, end);
    settle();
}

void select(QLineEdit* field, Selection how) {
    focus(field);
    const int length = static_cast<int>(field->displayText().size());
    switch (how) {
    case Selection::AllByKeys:
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        break;
    case Selection::AllByCtrlA:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case Selection::AllByMouse:
        dragOver(field, 0, length);
        break;
    case Selection::PartByKeys:
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        break;
    case Selection::PartByMouse:
        dragOver(field, 0, 3);
        break;
    case Selection::NoneAtStart:
        QTest::keyClick(field, Qt::Key_Home);
        break;
    }
    settle();
}

const char* selectionName(Selection how) {
    switch (how) {
    case Selection::AllByKeys:
        return "AllSelectedByKeys";
    case Selection::AllByCtrlA:
        return "AllSelectedByCtrlA";
    case Selection::AllByMouse:
        return "AllSelectedByMouse";
    case Selection::PartByKeys:
        return "PartSelectedByKeys";
    case Selection::PartByMouse:
        return "PartSelectedByMouse";
    case Selection::NoneAtStart:
        return "NothingSelected";
    }
    return "";
}

void pressEach(QWidget* field, std::initializer_list<QKeyCombination> keys) {
    for (const QKeyCombination key : keys) {
        QTest::keyClick(field, key.key(), key.keyboardModifiers());
        settle();
    }
}

const char* idleName(Idle what) {
    switch (what) {
    case Idle::Arrows:
        return "ArrowsMovingNothing";
    case Idle::PageKeys:
        return "PageUpAndDown";
    case Idle::FunctionKeys:
        return "TheFunctionKeys";
    case Idle::Insert:
        return "Insert";
    case Idle::Copy:
        return "CtrlC";
    case Idle::SystemKeys:
        return "PausePrintScrollLock";
    case Idle::MediaKeys:
        return "TheMediaKeys";
    case Idle::MenuKeyThenEsc:
        return "TheMenuKeyThenEsc";
    case Idle::RightClickThenEsc:
        return "ARightClickThenEsc";
    case Idle::RightClickThenAClickAway:
        return "ARightClickThenAClickAway";
    }
    return "";
}

namespace {

// The field's own menu, opened by a right-click in it or by the Menu key as the window system
// turns them into the menu's event (the offscreen platform does not: then it is sent as it would).
QMenu* openOwnMenu(QLineEdit* field, bool byKey) {
    const QPoint inside(field->width() / 2, field->height() / 2);
    if (byKey)
        QTest::keyClick(field, Qt::Key_Menu);
    else
        QTest::mouseClick(field, Qt::RightButton, {}, inside);
    settle();
    if (!QApplication::activePopupWidget()) {
        QContextMenuEvent opening(byKey ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                                  inside, field->mapToGlobal(inside));
        QApplication::sendEvent(field, &opening);
        settle();
    }
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A place of the form, in the screen's coordinates, where none of its controls shows and the open
// menu (a pop-up over it) does not reach: where a click closes the menu choosing nothing.
QPoint awayFrom(const QWidget* menu, const QWidget* form) {
    for (int y = 4; y < form->height(); y += 4)
        for (int x = 4; x < form->width(); x += 4) {
            const QPoint place = form->mapToGlobal(QPoint(x, y));
            if (!form->childAt(x, y) && !menu->geometry().contains(place))
                return place;
        }
    ADD_FAILURE() << "no place of the form clear of the menu";
    return {};
}

} // namespace

void doIdle(QLineEdit* field, Idle what) {
    switch (what) {
    case Idle::Arrows:
        pressEach(field, {QKeyCombination(Qt::Key_Up), QKeyCombination(Qt::Key_Down)});
        if (field->hasSelectedText())
            break;
        if (field->cursorPosition() == field->displayText().size())
            pressEach(field, {QKeyCombination(Qt::Key_Right), QKeyCombination(Qt::Key_End)});
        else if (field->cursorPosition() == 0)
            pressEach(field, {QKeyCombination(Qt::Key_Left), QKeyCombination(Qt::Key_Home)});
        break;
    case Idle::PageKeys:
        pressEach(field, {QKeyCombination(Qt::Key_PageUp), QKeyCombination(Qt::Key_PageDown)});
        break;
    case Idle::FunctionKeys:
        for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
            pressEach(field, {QKeyCombination(static_cast<Qt::Key>(key))});
        break;
    case Idle::Insert:
        pressEach(field, {QKeyCombination(Qt::Key_Insert)});
        break;
    case Idle::Copy:
        pressEach(field, {QKeyCombination(Qt::ControlModifier, Qt::Key_C)});
        break;
    case Idle::SystemKeys:
        pressEach(field, {QKeyCombination(Qt::Key_Pause), QKeyCombination(Qt::Key_Print),
                          QKeyCombination(Qt::Key_ScrollLock), QKeyCombination(Qt::Key_SysReq)});
        break;
    case Idle::MediaKeys:
        pressEach(field,
                  {QKeyCombination(Qt::Key_VolumeUp), QKeyCombination(Qt::Key_VolumeDown),
                   QKeyCombination(Qt::Key_VolumeMute), QKeyCombination(Qt::Key_MediaPlay),
                   QKeyCombination(Qt::Key_MediaNext), QKeyCombination(Qt::Key_MediaPrevious)});
        break;
    case Idle::MenuKeyThenEsc:
    case Idle::RightClickThenEsc:
    case Idle::RightClickThenAClickAway: {
        QMenu* menu = openOwnMenu(field, what == Idle::MenuKeyThenEsc);
        if (!menu) {
            ADD_FAILURE() << "the field's menu did not open";
            break;
        }
        if (what == Idle::RightClickThenAClickAway)
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->mapFromGlobal(awayFrom(menu, ui::formOf(field))));
        else
            QTest::keyClick(menu, Qt::Key_Escape);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
        break;
    }
    }
}

void clickAtCaret(QLineEdit* field) {
    const QPoint caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QTest::mouseClick(field, Qt::LeftButton, {}, caret);
    settle();
}

void typeKey(QWidget* field, const QString& character) {
    if (character.size() == 1 && character.at(0).unicode() < 128) {
        QTest::keyClick(field, character.at(0).toLatin1());
        return;
    }
    // Beyond ASCII the key is the character's own code (its capital's, a letter of Latin-1), as
    // a layout that has it sends.
    const char32_t code = character.toUcs4().value(0);
    QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(QChar::toUpper(code)), character,
                        Qt::NoModifier);
}

void enter(QWidget* field, const QString& text, Entry how) {
    focus(field);
    // A multi-line box takes the mouse's events (its menu, a drop) in its viewport, and shows its
    // caret there.
    auto* lines = qobject_cast<QPlainTextEdit*>(field);
    QWidget* mouseTarget = lines ? lines->viewport() : field;
    switch (how) {
    case Entry::Typed:
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character beyond the first 65,536 is one key, its two halves one text.
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            typeKey(field, text.mid(i, length));
            i += length - 1;
        }
        break;
    case Entry::AltLetters:
        for (const QChar ch : text)
            QTest::keyClick(field, ch.toLatin1(), ch.isLetter() ? Qt::AltModifier : Qt::NoModifier);
        break;
    case Entry::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        break;
    }
    case Entry::Paste:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Entry::MenuPaste: {
        QGuiApplication::clipboard()->setText(text);
        const QPoint inside(mouseTarget->width() / 2, mouseTarget->height() / 2);
        QContextMenuEvent opening(QContextMenuEvent::Mouse, inside,
                                  mouseTarget->mapToGlobal(inside));
        QApplication::sendEvent(mouseTarget, &opening);
        settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no context menu opened on " << field->objectName().toStdString();
            break;
        }
        QAction* paste = ui::pasteActionOf(menu);
        if (!paste || !paste->isEnabled()) {
            ADD_FAILURE() << "the context menu has no Colar to click";
            menu->close();
            break;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        break;
    }
    case Entry::Drop: {
        if (!mouseTarget->acceptDrops())
            break;
        QMimeData data;
        data.setText(text);
        const QPoint end = lines ? lines->cursorRect().center()
                                 : field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QDragEnterEvent enterEvent(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mouseTarget, &enterEvent);
        QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mouseTarget, &drop);
        break;
    }
    }
    settle();
}

const char* givesNothingName(GivesNothing how) {
    switch (how) {
    case GivesNothing::NothingBetween:
        return "NothingBetween";
    case GivesNothing::PasteOfNothing:
        return "CtrlVOfNothing";
    case GivesNothing::ShiftInsertOfNothing:
        return "ShiftInsertOfNothing";
    case GivesNothing::PasteRefused:
        return "CtrlVOfARefusedText";
    case GivesNothing::ShiftInsertRefused:
        return "ShiftInsertOfARefusedText";
    case GivesNothing::MenuPasteRefused:
        return "ColarOfARefusedText";
    case GivesNothing::DropRefused:
        return "DropOfARefusedText";
    case GivesNothing::MiddleClick:
        return "MiddleClickOfNothing";
    case GivesNothing::DropOfNothing:
        return "DropOfNothing";
    case GivesNothing::PasteOfABlank:
        return "CtrlVOfABlank";
    case GivesNothing::ShiftInsertOfABlank:
        return "ShiftInsertOfABlank";
    case GivesNothing::DropOfABlank:
        return "DropOfABlank";
    }
    return "";
}

void readyToGiveNothing(GivesNothing how, const QString& refused) {
    const bool nothing =
        how == GivesNothing::NothingBetween || how == GivesNothing::PasteOfNothing ||
        how == GivesNothing::ShiftInsertOfNothing || how == GivesNothing::MiddleClick ||
        how == GivesNothing::DropOfNothing || how == GivesNothing::DropOfABlank;
    QString pasted = refused;
    if (nothing)
        pasted.clear();
    else if (givesABlank(how))
        pasted = QStringLiteral(" ");
    QGuiApplication::clipboard()->setText(pasted);
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(QString(), QClipboard::Selection);
}

void giveNothing(QLineEdit* field, GivesNothing how, const QString& refused) {
    if (how == GivesNothing::NothingBetween)
        return;
    // Away from the caret: where a drop or a middle-click would put the caret to give its text.
    const int away = field->cursorPosition() > field->displayText().size() / 2
                         ? 0
                         : static_cast<int>(field->displayText().size());
    const int start = field->selectionStart();
    const int length = static_cast<int>(field->selectedText().size());
    const int caret = field->cursorPosition();
    const QPoint elsewhere = placeOf(field, away);
    // On the selection, where there is one.
    const QPoint onTheSelection = length > 0 ? placeOf(field, start + length / 2) : elsewhere;
    if (length > 0)
        field->setSelection(caret == start ? start + length : start,
                            caret == start ? -length : length);
    switch (how) {
    case GivesNothing::NothingBetween:
        break;
    case GivesNothing::PasteOfNothing:
    case GivesNothing::PasteRefused:
    case GivesNothing::PasteOfABlank:
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case GivesNothing::ShiftInsertOfNothing:
    case GivesNothing::ShiftInsertRefused:
    case GivesNothing::ShiftInsertOfABlank:
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case GivesNothing::DropOfNothing:
    case GivesNothing::DropOfABlank: {
        QMimeData data;
        data.setText(how == GivesNothing::DropOfABlank ? QStringLiteral(" ") : QString());
        QDragEnterEvent enterEvent(onTheSelection, Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
        QApplication::sendEvent(field, &enterEvent);
        QDragMoveEvent move(onTheSelection, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QDropEvent drop(QPointF(onTheSelection), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        break;
    }
    case GivesNothing::MenuPasteRefused: {
        const QPoint inside(field->width() / 2, field->height() / 2);
        QContextMenuEvent opening(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
        QApplication::sendEvent(field, &opening);
        settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* paste = menu ? ui::pasteActionOf(menu) : nullptr;
        if (!paste || !paste->isEnabled()) {
            ADD_FAILURE() << "no Colar to click in the menu of "
                          << field->objectName().toStdString();
            if (menu)
                menu->close();
            break;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        break;
    }
    case GivesNothing::DropRefused: {
        QMimeData data;
        data.setText(refused);
        QDragEnterEvent enterEvent(elsewhere, Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
        QApplication::sendEvent(field, &enterEvent);
        QDragMoveEvent move(elsewhere, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QDropEvent drop(QPointF(elsewhere), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        break;
    }
    case GivesNothing::MiddleClick:
        QTest::mouseClick(field, Qt::MiddleButton, {}, elsewhere);
        break;
    }
    settle();
}

const char* entryName(Entry how) {
    switch (how) {
    case Entry::Typed:
        return "Typed";
    case Entry::AltLetters:
        return "AltLetters";
    case Entry::InputMethod:
        return "InputMethod";
    case Entry::Paste:
        return "Pasted";
    case Entry::ShiftInsert:
        return "ShiftInsert";
    case Entry::MenuPaste:
        return "MenuColar";
    case Entry::Drop:
        return "Dropped";
    }
    return "";
}

void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << "no entry \"" << text.toStdString() << "\" in "
                        << combo->objectName().toStdString();
    // The operator's click opens the list (and gives it the focus, leaving the field before)...
    if (!combo->window()->isActiveWindow()) {
        combo->window()->activateWindow();
        QApplication::setActiveWindow(combo->window());
    }
    // On its arrow: a click on the text of a list that takes typing only puts the caret there.
    QStyleOptionComboBox arrow;
    arrow.initFrom(combo);
    arrow.editable = combo->isEditable();
    arrow.subControls = QStyle::SC_All;
    QTest::mouseClick(
        combo, Qt::LeftButton, {},
        combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &arrow, QStyle::SC_ComboBoxArrow, combo)
            .center());
    settle();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible()) << "the click did not open " << combo->objectName().toStdString()
                                   << (combo->isEnabled() ? "" : " (closed)");
    // ...then the arrow keys move to the entry and Enter takes it.
    QTest::keyClick(list, Qt::Key_Home);
    for (int step = 0; step < combo->count() && list->currentIndex().row() < index; ++step)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), index)
        << "the keys do not reach \"" << text.toStdString() << "\"";
    QTest::keyClick(list, Qt::Key_Return);
    settle();
}

void click(QAbstractButton* button) {
    // A check box or an option reacts only on its box and caption, which a wide widget's
    // middle may lie beyond: click the box, as the operator does.
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void clickWhereShown(QWidget* widget) {
    const QPoint global = widget->mapToGlobal(QPoint(4, widget->height() / 2));
    QWidget* under = QApplication::widgetAt(global);
    ASSERT_NE(under, nullptr) << "nothing shows at the spot";
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(global));
    settle();
}

bool showsTextFromStart(QLineEdit* field) {
    if (field->cursorPosition() != 0)
        return false;
    // The same box beside it, holding the text and never scrolled.
    QLineEdit reference(field->parentWidget());
    reference.setGeometry(field->geometry());
    reference.setFont(field->font());
    reference.setAlignment(field->alignment());
    reference.setFrame(field->hasFrame());
    reference.setReadOnly(field->isReadOnly());
    reference.setEnabled(field->isEnabled());
    reference.setMaxLength(field->maxLength());
    reference.setText(field->text());
    reference.setCursorPosition(0);
    return field->grab().toImage() == reference.grab().toImage();
}

void wheel(QWidget* widget, int notches) {
    // A real wheel gives the focus to a control that takes it by the wheel (a list does), as a
    // click would, before the control turns; an event sent by a test is not given it by Qt.
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && !widget->hasFocus()) {
        widget->window()->activateWindow();
        widget->setFocus(Qt::MouseFocusReason);
    }
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    const int step = notches > 0 ? 120 : -120;
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, step),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
    settle();
}

namespace {

// Where the operator points at a grid's row (see doubleClickGrid), and the widget under it.
std::pair<QWidget*, QPoint> gridSpot(QTableWidget* grid, int row) {
    QWidget* area = grid->viewport();
    QPoint point;
    if (row == 0) {
        QHeaderView* titles = grid->horizontalHeader();
        area = titles->viewport();
        point = QPoint(titles->sectionViewportPosition(0) + titles->sectionSize(0) / 2,
                       titles->height() / 2);
    } else if (row > 0) {
        point = grid->visualRect(grid->model()->index(row - 1, 0)).center();
    } else {
        const int last = grid->rowCount() - 1;
        point = QPoint(5, last < 0 ? 2 : grid->visualRect(grid->model()->index(last, 0)).bottom() + 3);
    }
    return {area, point};
}

} // namespace

void doubleClickGrid(QTableWidget* grid, int row) {
    const auto [area, point] = gridSpot(grid, row);
    // The first click of a double click arrives as a click of its own.
    QTest::mouseClick(area, Qt::LeftButton, {}, point);
    QTest::mouseDClick(area, Qt::LeftButton, {}, point);
    settle();
}

void clickGrid(QTableWidget* grid, int row) {
    const auto [area, point] = gridSpot(grid, row);
    QTest::mouseClick(area, Qt::LeftButton, {}, point);
    settle();
}

namespace {

// Where a point of a widget is in its window, for events sent as the window system delivers them
// (Qt then tracks the buttons held and the widget under the pointer, and makes a double click of a
// second press). Taken once: the widget may go as a press acts (a double click that opens a form).
struct WindowSpot {
    QWindow* window = nullptr;
    QPointF local;
    QPointF global;

    void send(QEvent::Type type, Qt::MouseButtons held, Qt::MouseButton button, int at) const {
        qt_handleMouseEvent(window, local, global, held, button, type, Qt::NoModifier, at);
    }
};

WindowSpot spotOf(QWidget* widget, const QPoint& pos) {
    WindowSpot spot{widget->window()->windowHandle(), widget->mapTo(widget->window(), QPointF(pos)),
                    widget->mapToGlobal(QPointF(pos))};
    EXPECT_NE(spot.window, nullptr);
    EXPECT_EQ(widget->window()->childAt(widget->mapTo(widget->window(), pos)), widget)
        << "another widget shows there";
    return spot;
}

} // namespace

void movePointerTo(QWidget* widget, const QPoint& pos) {
    const WindowSpot spot = spotOf(widget, pos);
    ASSERT_NE(spot.window, nullptr);
    spot.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, ++QTest::lastMouseTimestamp);
    settle();
}

void clickAtPace(QWidget* widget, const QPoint& pos, int msHeld) {
    const WindowSpot spot = spotOf(widget, pos);
    ASSERT_NE(spot.window, nullptr);
    // The test clock moved past any click made before: this one makes no double click.
    int& clock = QTest::lastMouseTimestamp;
    clock += QTest::mouseDoubleClickInterval;
    const int at = clock;
    spot.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    QTest::qWait(msHeld);
    spot.send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, at + msHeld);
    clock = at + msHeld + QTest::mouseDoubleClickInterval;
    settle();
}

void doubleClickAtPace(QWidget* widget, const QPoint& pos, int msBetweenPresses, int msHeld) {
    const WindowSpot spot = spotOf(widget, pos);
    ASSERT_NE(spot.window, nullptr);
    ASSERT_LT(msHeld, msBetweenPresses);
    // The presses' own times: the test clock moved past any click made before, so that only the
    // second press of these two makes a double click.
    int& clock = QTest::lastMouseTimestamp;
    clock += QTest::mouseDoubleClickInterval;
    const int first = clock;
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held, int at) {
        spot.send(type, held, Qt::LeftButton, at);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, first);
    QTest::qWait(msHeld);
    send(QEvent::MouseButtonRelease, Qt::NoButton, first + msHeld);
    QTest::qWait(msBetweenPresses - msHeld);
    send(QEvent::MouseButtonPress, Qt::LeftButton, first + msBetweenPresses);
    QTest::qWait(msHeld);
    send(QEvent::MouseButtonRelease, Qt::NoButton, first + msBetweenPresses + msHeld);
    clock = first + msBetweenPresses + msHeld + QTest::mouseDoubleClickInterval;
    settle();
}

void press(QAbstractButton* button, QWidget* focused, Press how) {
    switch (how) {
    case Press::Accelerator:
        QTest::keySequence(focused, button->shortcut());
        break;
    case Press::Enter:
        QTest::keyClick(focused, Qt::Key_Return);
        break;
    case Press::Mouse:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    settle();
}

const char* pressName(Press how) {
    switch (how) {
    case Press::Accelerator:
        return "ByAccelerator";
    case Press::Enter:
        return "ByEnter";
    case Press::Mouse:
        return "ByMouse";
    }
    return "";
}

void emptyField(QLineEdit* field) {
    if (field->isEnabled() && !field->isReadOnly()) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        settle();
    }
    if (auto* masked = qobject_cast<ui::MaskEdBox*>(field))
        masked->setText(QString());
    else
        field->clear();
}

QString shownText(const QLineEdit* field) {
    const auto* masked = qobject_cast<const ui::MaskEdBox*>(field);
    return masked ? masked->Text() : field->text();
}

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace veq::test
