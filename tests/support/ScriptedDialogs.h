#pragma once

#include "platform/ui/Dialogs.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>

namespace veq::test {

// A strict script of the boxes a test expects, in order, each with its answer. A box that was
// not expected, or that differs from the expectation, fails the test at once (gtest failure);
// verifyDone() fails it when an expected box was never shown.
class ScriptedDialogs : public ui::Dialogs {
public:
    struct Shown {
        enum class Kind { Message, Input, Folder } kind;
        QString prompt;
        int style = 0;
        QString title; // as shown: "VEQ" when the caller gave none
        bool masked = false;
        QString details; // the box's details area, when it has one
        QString list;    // the list under the message, when the box has one
        // A real box (expectRealMessageClosedByEnter, ...By): whether the key typed into it closed
        // it.
        bool closedByEnter = false;
    };

    // Expect a message box with this prompt (and, when given, this style and title).
    ScriptedDialogs& expectMessage(const QString& prompt, ui::MsgResult answer = ui::Ok,
                                   std::optional<int> style = std::nullopt,
                                   std::optional<QString> title = std::nullopt);
    // Expect a message box whose prompt contains `part`.
    ScriptedDialogs& expectMessageContaining(const QString& part, ui::MsgResult answer = ui::Ok,
                                             std::optional<int> style = std::nullopt,
                                             std::optional<QString> title = std::nullopt);
    // Expect a message box with this prompt and this list under it.
    ScriptedDialogs& expectMessageWithList(const QString& prompt, const QString& list,
                                           ui::MsgResult answer = ui::Ok,
                                           std::optional<int> style = std::nullopt,
                                           std::optional<QString> title = std::nullopt);
    // Expect a message box whose prompt contains `part`, shown as the program's real box: Enter
    // is typed into what has the focus in it, as the operator does; Shown::closedByEnter tells
    // whether that closed it (one still open is then closed as its close button does).
    ScriptedDialogs& expectRealMessageClosedByEnter(const QString& part,
                                                    std::optional<int> style = std::nullopt,
                                                    std::optional<QString> title = std::nullopt);
    // The same, closed by `key` typed into the box (Esc: its cancelling answer).
    ScriptedDialogs& expectRealMessageClosedBy(Qt::Key key, const QString& part,
                                               std::optional<int> style = std::nullopt,
                                               std::optional<QString> title = std::nullopt);
    ScriptedDialogs& expectInput(const QString& prompt, const QString& answer,
                                 std::optional<QString> title = std::nullopt);
    ScriptedDialogs& expectFolder(const QString& answer);
    // Expect the program's real folder chooser, shown as the operator sees it (the test drives
    // it with keys while it is up).
    ScriptedDialogs& expectRealFolderChooser();
    // From now on, a message box nobody expected is answered as an unscripted one is (its
    // cancelling button) without failing the test: for tests that walk every field of every
    // form and look at something else than the boxes (a field's leave check may speak).
    ScriptedDialogs& answerEveryMessage() {
        anyMessage_ = true;
        return *this;
    }
    // Runs `look` when the box last expected is shown, before it is answered: to check the
    // screen behind it.
    ScriptedDialogs& whileShown(std::function<void()> look);
    // From now on, every message box answered closes onto `window` as a window system may close
    // it: `window` (another of the program's, the main screen, or another program's) is the
    // active one once the box is gone, whatever was active when it came.
    ScriptedDialogs& closingOnto(QWidget* window) {
        closingOnto_ = window;
        return *this;
    }
    // The window each message box was shown over (its speaker's, ui::boxParent()).
    const std::vector<QPointer<QWidget>>& shownOver() const { return shownOver_; }

    ui::MsgResult msgBox(const QString& prompt, int style, const QString& title) override;
    ui::MsgResult msgBoxWithDetails(const QString& prompt, int style, const QString& title,
                                    const QString& details) override;
    ui::MsgResult msgBoxWithList(const QString& prompt, int style, const QString& title,
                                 const QString& list) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool masked) override;
    QString chooseFolder(const QString& caption, const QString& startFolder) override;

    const std::vector<Shown>& shown() const { return shown_; }
    bool allShown() const { return expected_.empty(); }
    // Fails the current test for every expected box that was not shown.
    void verifyDone();

private:
    struct Expected {
        Shown::Kind kind;
        QString prompt;
        bool containing = false;
        std::optional<int> style;
        std::optional<QString> title;
        ui::MsgResult answer = ui::Ok;
        QString text;
        std::optional<QString> list;
        std::function<void()> whileShown;
        bool realChooser = false;
        bool realMessage = false;
        Qt::Key closingKey = Qt::Key_Return;
    };
    std::optional<Expected> take(Shown::Kind kind, const QString& prompt, int style,
                                 const QString& title);
    ui::MsgResult answerMessage(const Shown& shown);

    std::deque<Expected> expected_;
    std::vector<Shown> shown_;
    std::vector<QPointer<QWidget>> shownOver_;
    QPointer<QWidget> closingOnto_;
    bool anyMessage_ = false;
};

// Installs a fresh scripted service for the lifetime of the object and checks it at the end.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    ScriptedDialogs* operator->() { return script_; }
    ScriptedDialogs& get() { return *script_; }

private:
    ScriptedDialogs* script_;
};

} // namespace veq::test
