#pragma once

#include <QString>
#include <memory>

class QWidget;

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

// The title a box shows when it is given none.
inline const QString kApplicationTitle = QStringLiteral("VEQ");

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

// Shorthands that read like the old code.
inline MsgResult MsgBox(const QString& prompt, int style = OkOnly, const QString& title = QString()) {
    return dialogs().msgBox(prompt, style, title);
}

inline MsgResult MsgBoxWithDetails(const QString& prompt, int style, const QString& title,
                                   const QString& details) {
    return dialogs().msgBoxWithDetails(prompt, style, title, details);
}

inline MsgResult MsgBoxWithList(const QString& prompt, int style, const QString& title,
                                const QString& list) {
    return dialogs().msgBoxWithList(prompt, style, title, list);
}

} // namespace veq::ui
