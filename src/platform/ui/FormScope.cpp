#include "platform/ui/FormScope.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace veq::ui {

FormScope* asFormScope(QWidget* form) {
    return dynamic_cast<FormScope*>(form);
}

QWidget* formOf(const QWidget* widget) {
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (asFormScope(w))
            return w;
        // A window of its own over the form (a box the form shows, parented to it) is not the
        // form: its keys are its own. A list's drop-down or a menu is part of its control.
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return nullptr;
    }
    return nullptr;
}

QWidget* scopeOf(QWidget* widget) {
    QWidget* form = formOf(widget);
    return form ? form : widget->window();
}

bool inSight(const QWidget* form) {
    if (!form->window()->isVisible())
        return false;
    for (const QWidget* w = form; w && !w->isWindow(); w = w->parentWidget())
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(w))
            return !sub->isHidden() && sub->widget() == form;
    return !form->isHidden();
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

} // namespace veq::ui
