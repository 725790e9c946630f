#include "platform/ui/QtDialogs.h"

#include "platform/ui/Placement.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLayout>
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
    return msgBoxWithDetails(prompt, style, title, QString());
}

MsgResult QtDialogs::msgBoxWithDetails(const QString& prompt, int style, const QString& title,
                                       const QString& details) {
    QMessageBox box(callerOf(nullptr));
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    box.setText(prompt);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.setIcon(iconFor(style));
    makeOneSizeDialog(&box);
    // A box is never narrower than its title bar needs: a spacer across its grid holds it open.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()) - 2 * grid->contentsMargins().left(), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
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
    QInputDialog box(callerOf(nullptr));
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    box.setLabelText(prompt);
    box.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    box.setTextValue(defaultText);
    makeOneSizeDialog(&box);
    // Held at the size its contents need, and at least as wide as its title bar.
    box.adjustSize();
    if (QLayout* layout = box.layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    box.setFixedSize(std::max(box.width(), titleBarWidth(box.windowTitle())), box.height());
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtDialogs::chooseFolder(const QString& caption, const QString& startFolder) {
    QFileDialog chooser(callerOf(nullptr), caption, startFolder);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own chooser, so that it speaks the program's language and fits the screen.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Folders by name only: the detail columns spoke the system's language ("Folder", "Dec")
    // and cut the dates.
    chooser.setViewMode(QFileDialog::List);
    chooser.adjustSize();
    centreOnCaller(&chooser, chooser.parentWidget());
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().constFirst();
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
