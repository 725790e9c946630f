#include "platform/ui/FormScope.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace veq::ui {

FormScope* asFormScope(QWidget* form) {
    return dynamic_cast<FormScope*>(form);
}

QWidget* formOf(const QWidget* widget) {
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (asFormScope(w))
            return w;
    return nullptr;
}

QWidget* scopeOf(QWidget* widget) {
    QWidget* form = formOf(widget);
    return form ? form : widget->window();
}

bool isPartOf(const QWidget* part, const QWidget* whole) {
    for (const QWidget* w = part; w; w = w->parentWidget())
        if (w == whole)
            return true;
    return false;
}

bool leavesTheField(QWidget* field, const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return false;
    QWidget* to = QApplication::focusWidget();
    return to && !isPartOf(to, field) && scopeOf(to) == scopeOf(field);
}

bool eachReachableField(QWidget* form, const std::function<bool(QWidget*)>& visit) {
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (!form->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(form))
            continue;
        if (!visit(w))
            return false;
    }
    return true;
}

void showWindowOf(QWidget* field) {
    for (QWidget* w = field; w; w = w->parentWidget())
        if ((w->isWindow() || w->windowType() == Qt::SubWindow) && w->isMinimized())
            w->showNormal();
    // The box that stopped the save may have closed onto another window of the program (the
    // main screen, which the window system activates in its place): the keys go to the field's.
    QWidget* window = field->window();
    if (window->isVisible() && !window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace veq::ui
