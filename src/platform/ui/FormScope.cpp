#include "platform/ui/FormScope.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <set>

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

namespace {

void bringWindowOf(QWidget* field);

// Keeps the keyboard in the field's window against an activation the window system delivers late:
// another window of the program that was there already (the one a box closed onto) activated
// before the operator's next key or click gives the activation back to the field's window, once.
// A window the program opens meanwhile, a box or a menu is left alone.
class KeyboardKept : public QObject {
public:
    static void start(QWidget* field) {
        if (current)
            current->deleteLater();
        current = new KeyboardKept(field);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::TouchBegin:
            end();
            break;
        case QEvent::WindowActivate:
            if (auto* window = qobject_cast<QWidget*>(watched); window && takesTheKeys(window)) {
                // After Qt's own handling of the activation.
                QTimer::singleShot(0, this, [this] {
                    if (field_ && !QApplication::activeModalWidget() &&
                        QApplication::activeWindow() != field_->window()) {
                        bringWindowOf(field_);
                        if (field_->isEnabled() && field_->isVisible())
                            field_->setFocus(Qt::OtherFocusReason);
                    }
                    end();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit KeyboardKept(QWidget* field) : QObject(qApp), field_(field) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != field->window() && top->isVisible())
                before_.insert(top);
        qApp->installEventFilter(this);
        // Not past the time the window system takes to deliver what it owes.
        QTimer::singleShot(1000, this, [this] { end(); });
    }
    ~KeyboardKept() override {
        if (current == this)
            current = nullptr;
    }

    bool takesTheKeys(QWidget* window) const {
        if (!field_ || window == field_->window() || !window->isWindow())
            return false;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || window->isModal())
            return false;
        return before_.count(window) != 0;
    }

    void end() {
        qApp->removeEventFilter(this);
        field_ = nullptr;
        deleteLater();
    }

    QPointer<QWidget> field_;
    std::set<const QWidget*> before_;
    static inline KeyboardKept* current = nullptr;
};

void bringWindowOf(QWidget* field) {
    for (QWidget* w = field; w; w = w->parentWidget())
        if ((w->isWindow() || w->windowType() == Qt::SubWindow) && w->isMinimized())
            w->showNormal();
    // Its window in the frame is the frame's active one, over the others (the statement list, a
    // form the operator went to meanwhile).
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
                area->setActiveSubWindow(sub);
            sub->raise();
        }
    // The box that stopped the save may have closed onto another window of the program (the
    // main screen, which the window system activates in its place), or none of them is active (a
    // drop from another program): the keys go to the field's.
    QWidget* window = field->window();
    if (window->isVisible() && QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace

void showWindowOf(QWidget* field) {
    bringWindowOf(field);
    if (field->window()->isVisible())
        KeyboardKept::start(field);
}

} // namespace veq::ui
