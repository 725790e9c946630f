#pragma once

#include "platform/ui/ApplicationTitle.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace veq::ui {

// Message-box style as a sum of button set, icon and default button, with the old values so
// that a style reads as the old code wrote it (e.g. YesNo + Question = 36).
enum MsgStyle : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

enum MsgResult : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline int buttonsOf(int style) { return style & 0x0F; }
inline int iconOf(int style) { return style & 0xF0; }

// Every message box, input box and folder choice of the program goes through this service, so
// that tests can script the answers. Only its Qt implementation touches QMessageBox and friends.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MsgResult msgBox(const QString& prompt, int style = OkOnly,
                             const QString& title = QString()) = 0;
    // A message box with a details area the operator opens on demand: what support needs (an
    // engine's own text), kept out of the message itself. A service without such an area shows
    // the message alone.
    virtual MsgResult msgBoxWithDetails(const QString& prompt, int style, const QString& title,
                                        const QString& details) {
        Q_UNUSED(details);
        return msgBox(prompt, style, title);
    }
    // A message box with a list under its message (what a batch refused, line by line) that
    // scrolls when it is long, so that the box fits the screen whatever the list holds. A
    // service without such a list shows the list after the message.
    virtual MsgResult msgBoxWithList(const QString& prompt, int style, const QString& title,
                                     const QString& list) {
        return msgBox(list.isEmpty() ? prompt : prompt + QStringLiteral("\n\n") + list, style,
                      title);
    }
    // Returns the typed text, or an empty text on Cancel. A masked box hides what is typed.
    virtual QString inputBox(const QString& prompt, const QString& title = QString(),
                             const QString& defaultText = QString(), bool masked = false) = 0;
    // Returns the chosen folder, or an empty text when the choice was cancelled.
    virtual QString chooseFolder(const QString& caption, const QString& startFolder) = 0;
};

// The service in use. Defaults to the Qt implementation; tests install a scripted one.
Dialogs& dialogs();
void setDialogs(std::unique_ptr<Dialogs> service);

// Whose the boxes are. A box a form shows (a check's refusal, a told-once, a question, what a text
// lost) is the form's: it opens over the form's window, and once it closes the form is in front
// again with the keyboard where it was when the box came, or in the field the box names
// (MsgBoxNaming): KeyboardAfterBox.h decides where the keys go after every box, never the window
// system (after a box it may activate another window of the program, and after a drop from another
// program none of the program's windows is active).
//
// While a BoxesFor lives, the boxes shown speak for `speaker` (a form, a field of it); outside
// every one they speak for the control with the keyboard, and a box with neither opens over the
// window the operator was working in.
class BoxesFor {
public:
    explicit BoxesFor(QWidget* speaker);
    ~BoxesFor();
    BoxesFor(const BoxesFor&) = delete;
    BoxesFor& operator=(const BoxesFor&) = delete;

private:
    QPointer<QWidget> previous_;
};
// The widget the box shown now speaks for (above); null when none.
QWidget* boxSpeaker();
// The widget a box opens over: the speaker's form (or its window outside forms), else the window
// the operator was working in (Placement.h callerOf); null when the program shows none.
QWidget* boxParent();

// Shorthands that read like the old code; every box of the program is shown through them, so that
// each is its speaker's (BoxesFor).
MsgResult MsgBox(const QString& prompt, int style = OkOnly, const QString& title = QString());
// A box that speaks of `field` (a check refusing it, a refused entry told): shown over its form,
// and once it closes the field, enabled, has the keyboard, its form in front (KeyboardAfterBox.h).
// Without a field, a box as MsgBox shows it.
MsgResult MsgBoxNaming(QWidget* field, const QString& prompt, int style,
                       const QString& title = QString());
MsgResult MsgBoxWithDetails(const QString& prompt, int style, const QString& title,
                            const QString& details);
MsgResult MsgBoxWithList(const QString& prompt, int style, const QString& title,
                         const QString& list);
// How many boxes the shorthands above have shown in the run: a step that shows one spoke.
quint64 boxesShown();

} // namespace veq::ui
