#include "platform/ui/ButtonPress.h"

#include "platform/ui/FieldEvents.h"
#include "platform/ui/FormScope.h"
#include "platform/ui/Refusals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTextEdit>
#include <functional>

namespace veq::ui {

namespace {

const char* const kCancelButtonOf = "veqCancelButtonOf";
const char* const kCancelOrder = "veqCancelOrder";
const char* const kKeepsEnter = "veqKeepsEnter";

bool canPress(const QAbstractButton* button) {
    return button && button->isEnabled() && button->isVisible();
}

// The first of the form's cancel buttons, in the order they were named, that can be pressed.
QAbstractButton* cancelButtonOf(QWidget* form) {
    QAbstractButton* found = nullptr;
    int foundOrder = 0;
    const auto buttons = form->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->property(kCancelButtonOf).value<QObject*>() != form || !canPress(button))
            continue;
        const int order = button->property(kCancelOrder).toInt();
        if (!found || order < foundOrder) {
            found = button;
            foundOrder = order;
        }
    }
    return found;
}

QPushButton* defaultButtonOf(QWidget* form) {
    const auto buttons = form->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->isDefault() && canPress(button) && formOf(button) == form)
            return button;
    return nullptr;
}

// A button of the form that is shut now but shown, found by `matches`.
QPushButton* shutButtonOf(QWidget* form, const std::function<bool(const QPushButton*)>& matches) {
    const auto buttons = form->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (!button->isEnabled() && button->isVisibleTo(form) && formOf(button) == form &&
            matches(button))
            return button;
    return nullptr;
}

// A press of a button that is shut because the form has not seen the change typed into the field
// the operator is in (its change test runs when the field is left): the test runs now, and the
// button, once open, is pressed as it would be after leaving the field. False when it stays shut.
bool pressAfterSeeingChanges(QWidget* form, QPushButton* button) {
    if (!form || !button)
        return false;
    QPointer<QPushButton> guard = button;
    asFormScope(form)->checkForChanges();
    return guard && canPress(guard) && pressButton(guard);
}

// The one push button of the form that this accelerator presses; null when none or several.
QPushButton* buttonWithShortcut(QWidget* form, const QKeySequence& key) {
    QPushButton* found = nullptr;
    const auto buttons = form->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->shortcut() != key || !canPress(button) || formOf(button) != form)
            continue;
        if (found)
            return nullptr;
        found = button;
    }
    return found;
}

QWidget* widgetOf(QObject* receiver) {
    for (QObject* o = receiver; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o);
    return nullptr;
}

// The form being worked on: the one holding the focus. A focus outside every form (a message
// box, the frame's own controls) gives none, so no form's button is pressed from there.
QWidget* focusedForm() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? formOf(focus) : nullptr;
}

// Alt with a letter that no control of the form took (the letter of a button shut now, Ok
// before anything changed, or a letter no button uses): the operator meant a button, so the key
// does nothing rather than type the letter into the field that has the focus.
bool isUntakenAccelerator(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::AltModifier || !focusedForm())
        return false;
    // A key that would type a character without Alt (Refusals.h textOfKey); keys below Escape
    // stand for the character they type.
    const QKeyEvent withoutAlt(event->type(), event->key(), event->modifiers() & ~Qt::AltModifier,
                               event->text());
    return typesCharacter(&withoutAlt) ||
           (event->key() >= Qt::Key_Space && event->key() < Qt::Key_Escape);
}

// Enter in a box that only shows a text: the operator is in no field, so the key presses no
// button of the form (a count box must not open the folder chooser).
bool isEnterInReadOnlyBox(QObject* watched) {
    const auto* box = qobject_cast<const QLineEdit*>(watched);
    return box && box->isReadOnly();
}

class PressRouter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Shortcut:
            return shortcut(watched, static_cast<QShortcutEvent*>(event));
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
            return clickOnShutButton(watched, static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    static bool shortcut(QObject* watched, QShortcutEvent* event) {
        if (event->key() == QKeySequence(Qt::Key_Escape))
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                return true;
            }
        QWidget* form = focusedForm();
        QWidget* receiver = widgetOf(watched);
        if (form && receiver && receiver->window() == form->window())
            if (QPushButton* button = buttonWithShortcut(form, event->key())) {
                pressButton(button);
                return true;
            }
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && !event->isAmbiguous() && formOf(button)) {
            pressButton(button);
            return true;
        }
        return false;
    }

    // A click on a shut button of the form the operator is typing in (Ok before the change
    // typed was seen): pressed once the form has seen the change. The click is spent either way:
    // a field whose leave check refused keeps the operator, and the button opened meanwhile
    // takes no click from the mouse let go on it.
    static bool clickOnShutButton(QObject* watched, const QMouseEvent* event) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->isEnabled() || event->button() != Qt::LeftButton)
            return false;
        QWidget* form = formOf(button);
        if (!form || form != focusedForm())
            return false;
        pressAfterSeeingChanges(form, button);
        return true;
    }

    static bool keyPress(QObject* watched, QKeyEvent* event) {
        if (QApplication::activePopupWidget() || watched != QApplication::focusWidget())
            return false;
        if (isUntakenAccelerator(event)) {
            // Alt with the letter of a button shut until the form sees the change just typed.
            const QKeySequence key(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
            QWidget* form = focusedForm();
            pressAfterSeeingChanges(form, shutButtonOf(form, [&](const QPushButton* button) {
                                        return button->shortcut() == key;
                                    }));
            return true;
        }
        if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        QWidget* form = focusedForm();
        if (!form)
            return false;
        switch (event->key()) {
        case Qt::Key_Escape:
            if (QAbstractButton* button = cancelButtonOf(form)) {
                // Leaving the field may show a change and swap the buttons (Fechar for
                // Cancelar): Esc then presses the one that took its place.
                if (!pressButton(button))
                    if (QAbstractButton* other = cancelButtonOf(form); other && other != button)
                        pressButton(other);
                return true;
            }
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A focused push button is the one Enter presses; a text of several lines and a
            // field that said so keep their own Enter; an option or a check box has none, so
            // Enter there presses the default button.
            if (auto* focusedButton = qobject_cast<QPushButton*>(watched)) {
                pressButton(focusedButton);
                return true;
            }
            if (qobject_cast<QTextEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched) ||
                watched->property(kKeepsEnter).toBool())
                return false;
            if (isEnterInReadOnlyBox(watched))
                return true;
            if (QPushButton* button = defaultButtonOf(form)) {
                pressButton(button);
                return true;
            }
            if (QPushButton* shut = shutButtonOf(
                    form, [](const QPushButton* button) { return button->isDefault(); }))
                return pressAfterSeeingChanges(form, shut);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

bool pressButton(QAbstractButton* button) {
    if (!canPress(button))
        return false;
    QPointer<QAbstractButton> guard = button;
    if (!leaveFocusedFieldFor(button))
        return false;
    // The field's LostFocus may have changed the buttons (the change test).
    if (!canPress(guard))
        return false;
    guard->click();
    return true;
}

void setCancelButtons(QWidget* form, std::initializer_list<QAbstractButton*> buttons) {
    const auto children = form->findChildren<QAbstractButton*>();
    for (QAbstractButton* other : children)
        if (other->property(kCancelButtonOf).value<QObject*>() == form)
            other->setProperty(kCancelButtonOf, QVariant());
    int order = 0;
    for (QAbstractButton* button : buttons) {
        if (!button)
            continue;
        button->setProperty(kCancelButtonOf, QVariant::fromValue(static_cast<QObject*>(form)));
        button->setProperty(kCancelOrder, order++);
    }
}

void setCancelButton(QWidget* form, QAbstractButton* button) {
    setCancelButtons(form, {button});
}

void keepOwnEnter(QWidget* field) {
    field->setProperty(kKeepsEnter, true);
}

void installButtonPressRouting() {
    // Owned by the application, so it goes with it (and a later application gets its own).
    static QPointer<PressRouter> router;
    if (router || !qApp)
        return;
    router = new PressRouter;
    router->setParent(qApp);
    qApp->installEventFilter(router);
}

} // namespace veq::ui
