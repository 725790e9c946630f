#include "platform/ui/Dialogs.h"

#include "platform/ui/FormScope.h"
#include "platform/ui/KeyboardAfterBox.h"
#include "platform/ui/Placement.h"

#include <QApplication>

namespace veq::ui {

namespace {

QPointer<QWidget>& scopedSpeaker() {
    static QPointer<QWidget> speaker;
    return speaker;
}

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
    const KeyboardAfterBox box(boxSpeaker());
    return dialogs().msgBox(prompt, style, title);
}

MsgResult MsgBoxNaming(QWidget* field, const QString& prompt, int style, const QString& title) {
    if (!field)
        return MsgBox(prompt, style, title);
    ++boxCount;
    const BoxesFor speaking(field);
    const KeyboardAfterBox box(field, field);
    return dialogs().msgBox(prompt, style, title);
}

MsgResult MsgBoxWithDetails(const QString& prompt, int style, const QString& title,
                            const QString& details) {
    ++boxCount;
    const KeyboardAfterBox box(boxSpeaker());
    return dialogs().msgBoxWithDetails(prompt, style, title, details);
}

MsgResult MsgBoxWithList(const QString& prompt, int style, const QString& title,
                         const QString& list) {
    ++boxCount;
    const KeyboardAfterBox box(boxSpeaker());
    return dialogs().msgBoxWithList(prompt, style, title, list);
}

} // namespace veq::ui
