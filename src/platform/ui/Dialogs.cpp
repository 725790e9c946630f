#include "platform/ui/Dialogs.h"

#include "platform/ui/FormScope.h"
#include "platform/ui/Placement.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace veq::ui {

namespace {

QPointer<QWidget>& scopedSpeaker() {
    static QPointer<QWidget> speaker;
    return speaker;
}

// Whether the form shows in its window, minimised or not: a form the program is closing (hidden,
// taken out of its frame's window) has nothing to come back to.
bool inSight(const QWidget* form) {
    if (!form->window()->isVisible())
        return false;
    for (const QWidget* w = form; w && !w->isWindow(); w = w->parentWidget())
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(w))
            return !sub->isHidden() && sub->widget() == form;
    return !form->isHidden();
}

// A box of a form, from its showing to its closing: the form is brought in front again once it
// closes, with the keyboard where it was when the box came.
class BoxOfAForm {
public:
    BoxOfAForm() {
        QWidget* speaker = boxSpeaker();
        form_ = speaker ? formOf(speaker) : nullptr;
        if (!form_)
            return;
        QWidget* focus = QApplication::focusWidget();
        keyboard_ = focus && isPartOf(focus, form_) ? focus : form_->focusWidget();
    }
    ~BoxOfAForm() {
        if (!form_ || !inSight(form_))
            return;
        showWindowOf(form_);
        // The form's window in the frame gives the keyboard back to its own control as it is
        // activated; one whose window is not active yet takes it as the window is.
        QWidget* focus = QApplication::focusWidget();
        if (keyboard_ && (!focus || !isPartOf(focus, form_)) && isPartOf(keyboard_, form_) &&
            keyboard_->isEnabled() && keyboard_->isVisibleTo(form_))
            keyboard_->setFocus(Qt::OtherFocusReason);
    }
    BoxOfAForm(const BoxOfAForm&) = delete;
    BoxOfAForm& operator=(const BoxOfAForm&) = delete;

private:
    QPointer<QWidget> form_;
    QPointer<QWidget> keyboard_;
};

} // namespace

BoxesFor::BoxesFor(QWidget* speaker) : previous_(scopedSpeaker()) {
    scopedSpeaker() = speaker;
}

BoxesFor::~BoxesFor() {
    scopedSpeaker() = previous_;
}

QWidget* boxSpeaker() {
    if (QWidget* speaker = scopedSpeaker())
        return speaker;
    return QApplication::focusWidget();
}

QWidget* boxParent() {
    if (QWidget* speaker = boxSpeaker()) {
        QWidget* form = formOf(speaker);
        if (form && inSight(form))
            return form;
        if (!form && speaker->window()->isVisible())
            return speaker->window();
    }
    return callerOf(nullptr);
}

namespace {
quint64 boxCount = 0;
} // namespace

quint64 boxesShown() {
    return boxCount;
}

MsgResult MsgBox(const QString& prompt, int style, const QString& title) {
    ++boxCount;
    const BoxOfAForm box;
    return dialogs().msgBox(prompt, style, title);
}

MsgResult MsgBoxWithDetails(const QString& prompt, int style, const QString& title,
                            const QString& details) {
    ++boxCount;
    const BoxOfAForm box;
    return dialogs().msgBoxWithDetails(prompt, style, title, details);
}

MsgResult MsgBoxWithList(const QString& prompt, int style, const QString& title,
                         const QString& list) {
    ++boxCount;
    const BoxOfAForm box;
    return dialogs().msgBoxWithList(prompt, style, title, list);
}

} // namespace veq::ui
