#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <vector>

namespace veq::ui {

namespace {

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, MsgResult>> buttons;
};

ButtonSet buttonSet(int style) {
    using B = QMessageBox;
    switch (buttonsOf(style)) {
    case OkCancel:
        return {{{B::Ok, Ok}, {B::Cancel, Cancel}}};
    case AbortRetryIgnore:
        return {{{B::Abort, Abort}, {B::Retry, Retry}, {B::Ignore, Ignore}}};
    case YesNoCancel:
        return {{{B::Yes, Yes}, {B::No, No}, {B::Cancel, Cancel}}};
    case YesNo:
        return {{{B::Yes, Yes}, {B::No, No}}};
    case RetryCancel:
        return {{{B::Retry, Retry}, {B::Cancel, Cancel}}};
    default:
        return {{{B::Ok, Ok}}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (iconOf(style)) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

MsgResult QtDialogs::msgBox(const QString& prompt, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    box.setText(prompt);
    box.setIcon(iconFor(style));
    const ButtonSet set = buttonSet(style);
    for (const auto& [button, result] : set.buttons)
        box.addButton(button);
    const size_t defaultIndex = static_cast<size_t>((style & 0xF00) >> 8);
    if (defaultIndex < set.buttons.size())
        box.setDefaultButton(set.buttons[defaultIndex].first);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [button, result] : set.buttons)
        if (button == clicked)
            return result;
    // Closing the box with Escape or the window's close button: the cancelling answer.
    return set.buttons.size() == 1 ? Ok : (buttonsOf(style) == YesNo ? No : Cancel);
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                            bool masked) {
    bool ok = false;
    const QString text = QInputDialog::getText(
        QApplication::activeWindow(), title.isEmpty() ? kApplicationTitle : title, prompt,
        masked ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

QString QtDialogs::chooseFolder(const QString& caption, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, startFolder);
}

namespace {
std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> service = std::make_unique<QtDialogs>();
    return service;
}
} // namespace

Dialogs& dialogs() { return *current(); }

void setDialogs(std::unique_ptr<Dialogs> service) {
    current() = service ? std::move(service) : std::make_unique<QtDialogs>();
}

} // namespace veq::ui
