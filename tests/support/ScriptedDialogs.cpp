#include "ScriptedDialogs.h"

#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace veq::test {

namespace {
const char* kindName(ScriptedDialogs::Shown::Kind kind) {
    switch (kind) {
    case ScriptedDialogs::Shown::Kind::Message:
        return "message box";
    case ScriptedDialogs::Shown::Kind::Input:
        return "input box";
    default:
        return "folder choice";
    }
}
} // namespace

ScriptedDialogs& ScriptedDialogs::expectMessage(const QString& prompt, ui::MsgResult answer,
                                                std::optional<int> style,
                                                std::optional<QString> title) {
    expected_.push_back({Shown::Kind::Message, prompt, false, style, title, answer, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectMessageContaining(const QString& part, ui::MsgResult answer,
                                                          std::optional<int> style,
                                                          std::optional<QString> title) {
    expected_.push_back({Shown::Kind::Message, part, true, style, title, answer, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectMessageWithList(const QString& prompt, const QString& list,
                                                        ui::MsgResult answer,
                                                        std::optional<int> style,
                                                        std::optional<QString> title) {
    expected_.push_back({Shown::Kind::Message, prompt, false, style, title, answer, {}, list});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectRealMessageClosedByEnter(const QString& part,
                                                                 std::optional<int> style,
                                                                 std::optional<QString> title) {
    expectMessageContaining(part, ui::Ok, style, title);
    expected_.back().realMessage = true;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectRealMessageClosedBy(Qt::Key key, const QString& part,
                                                            std::optional<int> style,
                                                            std::optional<QString> title) {
    expectRealMessageClosedByEnter(part, style, title);
    expected_.back().closingKey = key;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(const QString& prompt, const QString& answer,
                                              std::optional<QString> title) {
    expected_.push_back({Shown::Kind::Input, prompt, false, std::nullopt, title, ui::Ok, answer});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFolder(const QString& answer) {
    expected_.push_back({Shown::Kind::Folder, {}, true, std::nullopt, std::nullopt, ui::Ok, answer});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectRealFolderChooser() {
    expectFolder({});
    expected_.back().realChooser = true;
    return *this;
}

std::optional<ScriptedDialogs::Expected>
ScriptedDialogs::take(Shown::Kind kind, const QString& prompt, int style, const QString& title) {
    if (expected_.empty()) {
        if (anyMessage_ && kind == Shown::Kind::Message)
            return std::nullopt;
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": \"" << prompt.toStdString()
                      << "\" titled \"" << title.toStdString() << "\"";
        return std::nullopt;
    }
    Expected next = expected_.front();
    expected_.pop_front();
    const bool promptMatches =
        next.containing ? prompt.contains(next.prompt) : prompt == next.prompt;
    if (next.kind != kind || !promptMatches) {
        ADD_FAILURE() << "expected " << kindName(next.kind) << " \"" << next.prompt.toStdString()
                      << "\", got " << kindName(kind) << " \"" << prompt.toStdString() << "\"";
        return std::nullopt;
    }
    if (next.style && *next.style != style)
        ADD_FAILURE() << "box \"" << prompt.toStdString() << "\": style " << style
                      << ", expected " << *next.style;
    if (next.title && *next.title != title)
        ADD_FAILURE() << "box \"" << prompt.toStdString() << "\": title \"" << title.toStdString()
                      << "\", expected \"" << next.title->toStdString() << "\"";
    if (next.whileShown)
        next.whileShown();
    return next;
}

ScriptedDialogs& ScriptedDialogs::whileShown(std::function<void()> look) {
    if (expected_.empty())
        ADD_FAILURE() << "whileShown() before any expected box";
    else
        expected_.back().whileShown = std::move(look);
    return *this;
}

ui::MsgResult ScriptedDialogs::msgBox(const QString& prompt, int style, const QString& title) {
    return msgBoxWithDetails(prompt, style, title, QString());
}

ui::MsgResult ScriptedDialogs::msgBoxWithDetails(const QString& prompt, int style,
                                                 const QString& title, const QString& details) {
    const QString shownTitle = title.isEmpty() ? ui::kApplicationTitle : title;
    return answerMessage({Shown::Kind::Message, prompt, style, shownTitle, false, details, {}});
}

ui::MsgResult ScriptedDialogs::msgBoxWithList(const QString& prompt, int style,
                                              const QString& title, const QString& list) {
    const QString shownTitle = title.isEmpty() ? ui::kApplicationTitle : title;
    return answerMessage({Shown::Kind::Message, prompt, style, shownTitle, false, {}, list});
}

ui::MsgResult ScriptedDialogs::answerMessage(const Shown& shown) {
    shown_.push_back(shown);
    shownOver_.emplace_back(ui::boxParent());
    // The window system's choice of the window active once the box is gone.
    struct ClosingOnto {
        QPointer<QWidget> window;
        ~ClosingOnto() {
            if (!window || !window->isVisible())
                return;
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
    } closing{closingOnto_};
    auto next = take(Shown::Kind::Message, shown.prompt, shown.style, shown.title);
    if (next && next->list && *next->list != shown.list)
        ADD_FAILURE() << "box \"" << shown.prompt.toStdString() << "\": list\n"
                      << shown.list.toStdString() << "\nexpected\n"
                      << next->list->toStdString();
    if (next && next->realMessage) {
        const size_t index = shown_.size() - 1;
        QTimer poll;
        poll.setInterval(10);
        const Qt::Key key = next->closingKey;
        QObject::connect(&poll, &QTimer::timeout, [this, index, key, &poll] {
            QPointer<QMessageBox> box =
                qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            QApplication::setActiveWindow(box);
            QApplication::processEvents();
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && focused->window() == box ? focused : box.data(), key);
            QApplication::processEvents();
            shown_[index].closedByEnter = !box || !box->isVisible();
            if (box && box->isVisible())
                box->reject();
        });
        poll.start();
        return ui::QtDialogs().msgBoxWithDetails(shown.prompt, shown.style, shown.title,
                                                 shown.details);
    }
    if (next)
        return next->answer;
    // Unscripted: answer with the cancelling button so that nothing is written by accident.
    switch (ui::buttonsOf(shown.style)) {
    case ui::YesNo:
        return ui::No;
    case ui::OkOnly:
        return ui::Ok;
    default:
        return ui::Cancel;
    }
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString&,
                                  bool masked) {
    const QString shownTitle = title.isEmpty() ? ui::kApplicationTitle : title;
    shown_.push_back({Shown::Kind::Input, prompt, 0, shownTitle, masked});
    auto next = take(Shown::Kind::Input, prompt, 0, shownTitle);
    return next ? next->text : QString();
}

QString ScriptedDialogs::chooseFolder(const QString& caption, const QString& startFolder) {
    shown_.push_back({Shown::Kind::Folder, caption, 0, {}, false});
    auto next = take(Shown::Kind::Folder, caption, 0, {});
    if (next && next->realChooser)
        return ui::QtDialogs().chooseFolder(caption, startFolder);
    return next ? next->text : QString();
}

void ScriptedDialogs::verifyDone() {
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected " << kindName(e.kind) << " was never shown: \""
                      << e.prompt.toStdString() << "\"";
    expected_.clear();
}

DialogScript::DialogScript() {
    auto owned = std::make_unique<ScriptedDialogs>();
    script_ = owned.get();
    ui::setDialogs(std::move(owned));
}

DialogScript::~DialogScript() {
    script_->verifyDone();
    ui::setDialogs(nullptr);
}

} // namespace veq::test
