#include "platform/ui/KeyboardAfterBox.h"

#include "platform/ui/FormScope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <set>
#include <utility>

namespace veq::ui {

namespace {

// Not past the time a window system takes to deliver what it owes after a box.
constexpr qint64 kLateActivation = 1000;

// Whether the keys can go to the control itself: a form or a frame takes none of its own, and
// keeps the control it had.
bool takesTheKeys(const QWidget* control) {
    return control->focusPolicy() != Qt::NoFocus || control->focusProxy();
}

// The window `control` belongs to, minimised or not, shown again as it was, in front of the
// program's others; false when its window is not shown at all.
bool bringInFront(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget())
        if ((w->isWindow() || w->windowType() == Qt::SubWindow) && w->isMinimized()) {
            // Restored to what it was before: a maximised frame stays maximised.
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
        }
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
                area->setActiveSubWindow(sub);
            sub->raise();
        }
    QWidget* window = control->window();
    if (!window->isVisible())
        return false;
    if (QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
    }
    return true;
}

// What follows the boxes, for the whole program: the activation given back after a box, against
// a window system's late choice and never against the operator's; and the first click after a
// box, which acts where it is pressed.
class AfterTheBoxes : public QObject {
public:
    static AfterTheBoxes& get() {
        static QPointer<AfterTheBoxes> watcher;
        if (!watcher && qApp) {
            watcher = new AfterTheBoxes;
            watcher->setParent(qApp);
            qApp->installEventFilter(watcher);
        }
        return *watcher;
    }

    // The keys given to `control` after a box: an activation of another window of the program
    // that comes before the control's window has been active is given back, once.
    void keep(QWidget* control) {
        target_ = control;
        window_ = control->window();
        before_.clear();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window_ && top->isVisible())
                before_.insert(top);
        since_.start();
        keeping_ = QApplication::activeWindow() != window_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::Wheel:
            // The operator's act: whatever is activated after it is his.
            keeping_ = false;
            // (The window system's window sees the press first; the widget under the pointer is
            // told.)
            if (event->type() == QEvent::MouseButtonPress && pointerUnseen_ &&
                watched->isWidgetType()) {
                pointerUnseen_ = false;
                showWherePointerIs(static_cast<QWidget*>(watched),
                                   static_cast<QMouseEvent*>(event));
            }
            break;
        case QEvent::Hide:
            if (auto* box = qobject_cast<QWidget*>(watched);
                box && box->isWindow() && box->windowModality() != Qt::NonModal)
                pointerUnseen_ = true;
            break;
        case QEvent::WindowStateChange:
            // The window given the keys minimised: nothing of the program's minimises it.
            if (auto* window = qobject_cast<QWidget*>(watched);
                keeping_ && window && window->isMinimized() && target_ && isPartOf(target_, window))
                keeping_ = false;
            break;
        case QEvent::WindowActivate:
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
                activated(window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void activated(QWidget* window) {
        if (!keeping_ || !target_)
            return;
        if (window == window_ || since_.elapsed() > kLateActivation) {
            // Its window has been active: any activation from now on is the operator's.
            keeping_ = false;
            return;
        }
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || window->isModal() || !before_.count(window))
            return;
        keeping_ = false;
        // After Qt's own handling of the activation.
        QTimer::singleShot(0, this, [target = target_] {
            if (!target || QApplication::activeModalWidget() ||
                QApplication::activeWindow() == target->window())
                return;
            bringInFront(target);
            if (target->isEnabled() && target->isVisible() && takesTheKeys(target))
                target->setFocus(Qt::OtherFocusReason);
        });
    }

    // A control that follows the pointer to know what is under it (a form's window in the frame:
    // its title bar's buttons) lost it as the box came over it, and the pointer, still where it
    // was, may have moved nothing over it since: the first press after a box tells it where the
    // pointer stands before it reaches it (told twice, it knows the same).
    static void showWherePointerIs(QWidget* widget, const QMouseEvent* press) {
        if (press->buttons() != press->button())
            return;
        QMouseEvent move(QEvent::MouseMove, press->position(), press->scenePosition(),
                         press->globalPosition(), Qt::NoButton, Qt::NoButton, press->modifiers());
        QCoreApplication::sendEvent(widget, &move);
    }

    QPointer<QWidget> target_;
    QPointer<QWidget> window_;
    std::set<const QWidget*> before_;
    QElapsedTimer since_;
    bool keeping_ = false;
    bool pointerUnseen_ = false;
};

// The keys given to `control` once a box closed: its windows in front, the control given the
// keyboard where it takes it (a form keeps its own control), the activation kept against a late
// one. False when its window is not shown.
bool giveKeysTo(QWidget* control) {
    if (!bringInFront(control))
        return false;
    if (control->isEnabled() && control->isVisibleTo(control->window()) && takesTheKeys(control) &&
        QApplication::focusWidget() != control)
        control->setFocus(Qt::OtherFocusReason);
    AfterTheBoxes::get().keep(control);
    return true;
}

// Whether the keyboard is going to a field a box named, and the innermost watch of the fields
// named.
bool namingNow = false;
KeyboardAfterBox::Watch* innermost = nullptr;

} // namespace

KeyboardAfterBox::KeyboardAfterBox(QWidget* speaker, QWidget* named) : named_(named) {
    if (!speaker)
        speaker = named;
    form_ = speaker ? formOf(speaker) : nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (form_)
        keyboard_ = focus && isPartOf(focus, form_) ? focus : form_->focusWidget();
    else if (focus && !QApplication::activeModalWidget())
        keyboard_ = focus;
}

KeyboardAfterBox::~KeyboardAfterBox() {
    if (named_) {
        name(named_);
        return;
    }
    if (form_) {
        if (!inSight(form_))
            return;
        // The form's window in the frame gives the keyboard back to its own control as it is
        // activated; one whose window is not active yet takes it as the window is.
        QWidget* back = keyboard_ && isPartOf(keyboard_, form_) ? keyboard_.data() : form_.data();
        giveKeysTo(back);
        return;
    }
    // Outside forms: back to the control that had it, where it still is.
    if (keyboard_ && keyboard_->isVisible() && keyboard_->isEnabled())
        giveKeysTo(keyboard_);
}

void KeyboardAfterBox::name(QWidget* field) {
    if (!field)
        return;
    field->setEnabled(true);
    const bool outer = std::exchange(namingNow, true);
    giveKeysTo(field);
    namingNow = outer;
    if (innermost)
        innermost->named_ = field;
}

bool KeyboardAfterBox::naming() {
    return namingNow;
}

KeyboardAfterBox::Watch::Watch() : outer_(innermost) {
    innermost = this;
}

KeyboardAfterBox::Watch::~Watch() {
    innermost = outer_;
}

void KeyboardAfterBox::install() {
    AfterTheBoxes::get();
}

void showWindowOf(QWidget* widget) {
    if (bringInFront(widget))
        AfterTheBoxes::get().keep(widget);
}

KeyboardLent::KeyboardLent(QWidget* from, QWidget* to) : from_(from), to_(to) {
    // Qt passes the keyboard on, as a Tab would, from a control shut while it holds it; any other
    // move is someone's choice (a field's rules leading the operator on), which stands.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool shut = old && (!old->isEnabled() || !old->isVisible());
        passedOn_ = to_ && shut && (old == to_ || (passedOn_ && old == passedTo_));
        passedTo_ = passedOn_ ? now : nullptr;
    });
}

bool KeyboardLent::giveBackIfShut() {
    if (!std::exchange(passedOn_, false) || QApplication::focusWidget() != passedTo_)
        return false;
    // Shut and opened again by what the leave ran (a form that keeps a button open whatever
    // changed): it takes the keyboard again, as it would have kept it.
    if (to_ && to_->isEnabled() && to_->isVisible()) {
        to_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!from_ || !from_->isEnabled() || !from_->isVisible())
        return false;
    from_->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace veq::ui
