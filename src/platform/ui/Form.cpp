#include "platform/ui/Form.h"

#include "platform/ui/ButtonPress.h"
#include "platform/ui/ChangeTracker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldEvents.h"
#include "platform/ui/KeyboardAfterBox.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QShortcut>
#include <algorithm>
#include <map>

namespace veq::ui {

// Decides which form is the active form of the program and runs Activate/Deactivate when that
// changes. Windows that are not forms (message boxes, input boxes, file choosers) never become
// the active form, so closing one over a form does not activate the form again.
class ActivationTracker : public QObject {
public:
    static ActivationTracker& get() {
        static auto* tracker = new ActivationTracker; // lives for the run
        return *tracker;
    }

    Form* active() const { return active_; }

    void watchWindow(QWidget* window) { window->installEventFilter(this); }

    void watchArea(QMdiArea* area) {
        if (areas_.contains(area))
            return;
        areas_.insert(area);
        connect(area, &QObject::destroyed, this, [this, area] { areas_.remove(area); });
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && !sub->isHidden())
                if (auto* form = qobject_cast<Form*>(sub->widget()))
                    activate(form);
        });
    }

    void activate(Form* form) {
        if (!form || !form->isLoaded() || form->unloading_ || form == active_)
            return;
        QPointer<Form> previous = active_;
        active_ = form;
        if (previous)
            previous->Form_Deactivate();
        if (active_ == form)
            form->Form_Activate();
    }

    void forget(Form* form) {
        if (active_ == form)
            active_ = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            if (auto* window = qobject_cast<QWidget*>(watched))
                activate(formShownIn(window));
        return false;
    }

private:
    // The active MDI child of a frame window, or the window itself when it is a form. A frame
    // whose area shows children but has none active yet (it re-activates one right after the
    // window) gives none, so that the frame does not take the activation from its child.
    static Form* formShownIn(QWidget* window) {
        const auto areas = window->findChildren<QMdiArea*>();
        bool children = false;
        for (QMdiArea* area : areas) {
            if (QMdiSubWindow* sub = area->activeSubWindow())
                if (auto* form = qobject_cast<Form*>(sub->widget()))
                    return form;
            children = children || !area->subWindowList().isEmpty();
        }
        return children ? nullptr : qobject_cast<Form*>(window);
    }

    QPointer<Form> active_;
    QSet<QMdiArea*> areas_;
};

namespace {

// Routes the close button of a form's sub-window through the form's Unload.
class SubWindowGuard : public QObject {
public:
    explicit SubWindowGuard(Form* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        form_->closeByWindow();
        return true;
    }

private:
    Form* form_;
};

// The form's window in the frame. As it is minimised, Qt passes the focus on as a Tab would, to
// the form's next control, which would leave the field the operator was in (its checks run, its
// refused entry ends) for a control he never went to: the window takes the keys itself, and gives
// them back to that field when it is restored.
class FormWindow : public QMdiSubWindow {
protected:
    bool focusNextPrevChild(bool next) override {
        return isMinimized() || QMdiSubWindow::focusNextPrevChild(next);
    }
};

// A form's window in the frame takes the focus by a click while another form is active, which
// makes it the active one; the active one takes none (a click on its title bar or its frame leaves
// the focus in the field the operator is in).
void takesClicksUnlessActive(QMdiSubWindow* sub, const QMdiSubWindow* active) {
    sub->setFocusPolicy(sub == active ? Qt::NoFocus : Qt::ClickFocus);
}

MdiAreaProvider& provider() {
    static MdiAreaProvider p;
    return p;
}

std::map<std::type_index, QPointer<Form>>& instances() {
    static auto* map = new std::map<std::type_index, QPointer<Form>>; // lives for the run
    return *map;
}

} // namespace

Form::Form(QWidget* parent) : QWidget(parent) {
    installButtonPressRouting();
    installFieldGuards();
    KeyboardAfterBox::install();
}

Form::~Form() {
    ActivationTracker::get().forget(this);
    if (sub_) {
        sub_->removeEventFilter(subGuard_);
        sub_->setWidget(nullptr);
        setParent(nullptr);
        sub_->deleteLater();
    }
}

void Form::Load() {
    if (loaded_ || loading_)
        return;
    if (mdiChild_) {
        // Loading a child loads the frame first; the frame's own load may show this very form. A
        // frame that cannot be had (its provider gives no area) keeps its children closed.
        if (provider() && !mdiArea())
            return;
        if (loaded_ || loading_)
            return;
    }
    loading_ = true;
    persistentChildren_.clear();
    for (QObject* child : children())
        persistentChildren_.insert(child);
    createControls();
    loaded_ = true;
    loading_ = false;
    Form_Load();
    if (loaded_)
        emit loaded();
}

void Form::Show() {
    Load();
    if (!loaded_)
        return;
    if (mdiChild_) {
        if (QMdiArea* area = mdiArea()) {
            if (!loaded_) // the frame's load may have unloaded us
                return;
            showInFrame(area);
        } else if (!provider()) {
            showTopLevel();
        } else {
            return; // no frame to show it in
        }
    } else {
        showTopLevel();
    }
    ActivationTracker::get().activate(this);
}

void Form::showInFrame(QMdiArea* area) {
    if (sub_ && sub_->mdiArea() != area)
        detachFromFrame();
    // Whatever size the operator gives the frame, the form stays in sight.
    keepWindowsInView(area);
    if (!sub_) {
        sub_ = new FormWindow;
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setWidget(this);
        area->addSubWindow(sub_);
        if (!subGuard_)
            subGuard_ = new SubWindowGuard(this);
        sub_->installEventFilter(subGuard_);
        // Ctrl+F4 closes the form as its close button does, through the form's own checks. The
        // sub-window's menu holds the same key, which does not reach every window system; one
        // key of our own serves everywhere.
        const QKeySequence closeSequence(Qt::CTRL | Qt::Key_F4);
        if (QMenu* menu = sub_->systemMenu())
            for (QAction* action : menu->actions())
                if (action->shortcuts().contains(closeSequence))
                    action->setShortcuts({});
        auto* closeKey = new QShortcut(closeSequence, sub_);
        closeKey->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(closeKey, &QShortcut::activated, sub_, &QWidget::close);
        // The forms are laid out at one size: enlarging the window would add empty space only,
        // so a form is restored or minimised, never maximised.
        sub_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint);
        sub_->setWindowIcon(QApplication::windowIcon());
        // A Tab from the form's last control goes round to its first, as on the old forms: the
        // window itself takes no Tab, which would pass the focus on to a control of its
        // choosing without the field left ever seeing where it went. A click on the window of
        // another form makes that one the active form; on the active form's own window (its
        // title bar, its frame) it takes nothing from the field the operator is in.
        connect(
            area, &QMdiArea::subWindowActivated, sub_,
            [sub = sub_.data()](QMdiSubWindow* active) { takesClicksUnlessActive(sub, active); });
        sub_->adjustSize();
        fitTitle(sub_);
        if (pendingPosition_)
            moveTwips(*pendingPosition_);
    }
    auto& tracker = ActivationTracker::get();
    tracker.watchArea(area);
    tracker.watchWindow(area->window());
    QWidget::show();
    sub_->show();
    area->setActiveSubWindow(sub_);
    takesClicksUnlessActive(sub_, area->activeSubWindow());
    area->window()->activateWindow();
}

void Form::showTopLevel() {
    // A window of its own opens on the window that called it, or where its design puts it, and
    // always inside the screen.
    // Laid out at one size, a window of its own cannot be maximised or resized either.
    makeOneSizeWindow(this);
    if (pendingPosition_)
        moveTwips(*pendingPosition_);
    else if (!isVisible())
        centreOnCaller(this, callerOf(this));
    keepInsideScreen(this);
    fixSize(this);
    ActivationTracker::get().watchWindow(this);
    QWidget::show();
    raise();
    activateWindow();
}

void Form::ShowModal() {
    Load();
    if (!loaded_)
        return;
    const bool wasChild = mdiChild_;
    mdiChild_ = false;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    const auto onUnload = connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    const auto onHide = connect(this, &Form::hidden, &loop, &QEventLoop::quit);
    Show();
    if (loaded_ && isVisible())
        loop.exec();
    disconnect(onUnload);
    disconnect(onHide);
    setWindowModality(Qt::NonModal);
    mdiChild_ = wasChild;
}

void Form::Hide() {
    ActivationTracker::get().forget(this);
    if (sub_)
        sub_->hide();
    QWidget::hide();
    emit hidden();
}

bool Form::Unload(UnloadMode mode) {
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    // The program's own unloads (Ok, Cancelar, Fechar, the chain's steps) know what they leave.
    if (!cancel && mode != UnloadMode::FormCode && holdsUnsavedEntry()) {
        // The answer may run the form's Ok, which may leave the form by itself.
        unloading_ = false;
        cancel = !mayLeaveEntry();
        if (!loaded_)
            return true;
        unloading_ = true;
    }
    if (!cancel)
        Form_Unload(cancel);
    if (cancel) {
        unloading_ = false;
        return false;
    }
    ActivationTracker::get().forget(this);
    QWidget::hide();
    detachFromFrame();
    destroyControls();
    loaded_ = false;
    unloading_ = false;
    emit unloaded();
    return true;
}

bool mayLeaveUnsaved(const std::function<bool()>& save) {
    // Enter stays: nothing is saved nor dropped by a key pressed on.
    switch (
        MsgBox(kLeaveUnsavedQuestion, YesNoCancel + Question + DefaultButton3, kApplicationTitle)) {
    case Yes:
        return save();
    case No:
        return true;
    default:
        return false;
    }
}

bool Form::mayLeaveEntry() {
    // Asked over the form, however its close came (the main screen's Sair included).
    const BoxesFor speaking(this);
    return !holdsUnsavedEntry() || mayLeaveUnsaved([this] { return saveUnsavedEntry(); });
}

void Form::detachFromFrame() {
    if (!sub_)
        return;
    QMdiSubWindow* sub = sub_;
    sub_ = nullptr;
    sub->removeEventFilter(subGuard_);
    sub->hide();
    sub->setWidget(nullptr);
    setParent(nullptr);
    if (QMdiArea* area = sub->mdiArea())
        area->removeSubWindow(sub);
    // Later: the sub-window may be the one whose close event brought us here.
    sub->deleteLater();
}

void Form::destroyControls() {
    // The controls go to a hidden holder deleted later, so that "Unload Me" inside a control's
    // own handler does not delete the control under its running signal.
    // Whatever the load made (controls, and helpers such as data controls and trackers) goes;
    // what the constructor made stays with the form object.
    delete layout();
    auto* holder = new QWidget;
    holder->hide();
    const QObjectList kids = children();
    for (QObject* child : kids) {
        if (child == subGuard_ || persistentChildren_.contains(child))
            continue;
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->setParent(holder);
        else
            child->setParent(holder);
    }
    holder->deleteLater();
}

void Form::setClientSizeTwips(double width, double height) {
    clientSize_ = QSize(twipsToPixels(width), twipsToPixels(height));
    resize(clientSize_);
    if (sub_)
        sub_->adjustSize();
}

QSize Form::sizeHint() const {
    return clientSize_.isValid() ? clientSize_ + QSize(0, statusLineHeight_) : QWidget::sizeHint();
}

QRect Form::reserveStatusLine(int height) {
    const int designed =
        clientSize_.isValid() ? clientSize_.height() : this->height() - statusLineHeight_;
    if (height != statusLineHeight_) {
        statusLineHeight_ = std::max(height, 0);
        const QSize size(width(), designed + statusLineHeight_);
        // A window of its own is held at its size: it is held at the new one.
        if (isWindow() && minimumSize() == maximumSize())
            setFixedSize(size);
        else
            resize(size);
        if (sub_)
            sub_->adjustSize();
    }
    return statusLineHeight_ > 0 ? QRect(0, designed, width(), statusLineHeight_) : QRect();
}

QSizeF Form::sizeTwips() const {
    const QSize size = sub_ ? sub_->size() : (isWindow() ? frameGeometry().size() : this->size());
    return {pixelsToTwips(size.width()), pixelsToTwips(size.height())};
}

QPointF Form::positionTwips() const {
    const QPoint at = sub_ ? sub_->pos() : pos();
    return {pixelsToTwips(at.x()), pixelsToTwips(at.y())};
}

void Form::moveTwips(const QPointF& position) {
    pendingPosition_ = position;
    const QPoint at(twipsToPixels(position.x()), twipsToPixels(position.y()));
    if (sub_)
        sub_->move(at);
    else if (isWindow())
        move(at);
}

void Form::placeCentredAboveMiddle() {
    moveTwips(centredAboveMiddle(screenSizeTwips(), sizeTwips()));
}

void Form::placeAtPrintImportPosition() {
    moveTwips(kPrintImportPosition);
}

void Form::checkForChanges() {
    for (ChangeTracker* tracker : findChildren<ChangeTracker*>())
        tracker->check();
}

QString Form::helpTopic() const {
    return QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
}

bool Form::isActiveForm() const {
    return ActivationTracker::get().active() == this;
}

Form* Form::activeForm() {
    return ActivationTracker::get().active();
}

void Form::closeEvent(QCloseEvent* event) {
    event->ignore();
    closeByWindow();
}

void Form::closeByWindow() {
    if (loaded_ && Unload(UnloadMode::FormControlMenu))
        Form_ClosedByWindow();
}

void setMdiAreaProvider(MdiAreaProvider p) {
    provider() = std::move(p);
}

QMdiArea* mdiArea() {
    return provider() ? provider()() : nullptr;
}

bool unloadMdiChildren(QMdiArea* area) {
    if (!area)
        return true;
    bool all = true;
    const auto subs = area->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        if (auto* form = qobject_cast<Form*>(sub->widget())) {
            if (!form->Unload(UnloadMode::FormMdiForm))
                all = false;
        } else {
            sub->close();
        }
    }
    return all;
}

bool closeMdiForms(QMdiArea* area, const std::function<bool(const Form&)>& which) {
    if (!area)
        return true;
    for (;;) {
        Form* next = nullptr;
        for (QMdiSubWindow* sub : area->subWindowList()) {
            auto* form = qobject_cast<Form*>(sub->widget());
            if (form && form->isLoaded() && which(*form)) {
                next = form;
                break;
            }
        }
        if (!next)
            return true;
        // A form that stays loaded (kept by its checks or its operator) ends the closing.
        if (!next->Unload(UnloadMode::FormControlMenu) || next->isLoaded())
            return false;
    }
}

namespace detail {

Form* findInstance(std::type_index type) {
    const auto it = instances().find(type);
    return it == instances().end() ? nullptr : it->second.data();
}

void registerInstance(std::type_index type, Form* form) {
    instances()[type] = form;
}

} // namespace detail

void destroyFormInstances() {
    auto forms = std::move(instances());
    instances().clear();
    for (auto& [type, form] : forms)
        delete form.data();
}

} // namespace veq::ui
