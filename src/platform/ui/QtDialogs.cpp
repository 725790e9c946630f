#include "platform/ui/QtDialogs.h"

#include "platform/ui/Placement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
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

// The answer of a box closed with Escape or the window's close button: the cancelling one.
MsgResult cancellingAnswer(int style) {
    const ButtonSet set = buttonSet(style);
    return set.buttons.size() == 1 ? Ok : (buttonsOf(style) == YesNo ? No : Cancel);
}

// The button the style names as the default (Enter), if the box has it.
std::optional<QMessageBox::StandardButton> defaultButton(int style) {
    const ButtonSet set = buttonSet(style);
    const size_t index = static_cast<size_t>((style & 0xF00) >> 8);
    if (index < set.buttons.size())
        return set.buttons[index].first;
    return std::nullopt;
}

// Lines a box's list shows before it scrolls.
constexpr int kListLinesShown = 18;

} // namespace

MsgResult QtDialogs::msgBox(const QString& prompt, int style, const QString& title) {
    return msgBoxWithDetails(prompt, style, title, QString());
}

MsgResult QtDialogs::msgBoxWithDetails(const QString& prompt, int style, const QString& title,
                                       const QString& details) {
    // The box is its speaker's, shown over its form (Dialogs.h BoxesFor).
    QMessageBox box(boxParent());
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
    if (const auto button = defaultButton(style))
        box.setDefaultButton(*button);
    centreOnCallerWhenShown(&box, box.parentWidget() ? box.parentWidget()->window() : nullptr);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [button, result] : set.buttons)
        if (button == clicked)
            return result;
    return cancellingAnswer(style);
}

MsgResult QtDialogs::msgBoxWithList(const QString& prompt, int style, const QString& title,
                                    const QString& list) {
    if (list.isEmpty())
        return msgBox(prompt, style, title);
    QDialog box(boxParent());
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    auto* grid = new QGridLayout(&box);

    auto* icon = new QLabel(&box);
    const QMessageBox::Icon kind = iconFor(style);
    if (kind != QMessageBox::NoIcon)
        icon->setPixmap(QMessageBox::standardIcon(kind));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);

    auto* message = new QLabel(prompt, &box);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(message, 0, 1);

    // The list is read, selected and copied, never edited; a long one scrolls.
    auto* lines = new QPlainTextEdit(list, &box);
    lines->setObjectName(QStringLiteral("lista"));
    lines->setReadOnly(true);
    lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QFontMetrics metrics(lines->font());
    const int shown =
        std::min<int>(static_cast<int>(list.count(QLatin1Char('\n'))) + 1, kListLinesShown);
    const int margins =
        2 * (lines->frameWidth() + static_cast<int>(lines->document()->documentMargin()));
    // Room for a line more than it shows, so that a short list does not scroll.
    lines->setFixedSize(metrics.averageCharWidth() * 100 + margins,
                        metrics.lineSpacing() * (shown + 1) + margins);
    message->setFixedWidth(lines->width());
    grid->addWidget(lines, 1, 1);

    auto* buttons = new QDialogButtonBox(&box);
    const ButtonSet set = buttonSet(style);
    const auto chosenDefault = defaultButton(style);
    for (const auto& [button, result] : set.buttons) {
        QPushButton* pushed =
            buttons->addButton(static_cast<QDialogButtonBox::StandardButton>(button));
        const MsgResult answer = result;
        QObject::connect(pushed, &QPushButton::clicked, &box, [&box, answer] { box.done(answer); });
        if (chosenDefault == button) {
            pushed->setDefault(true);
            pushed->setFocus();
        }
    }
    grid->addWidget(buttons, 2, 0, 1, 2);
    // Never narrower than its title bar needs.
    grid->addItem(
        new QSpacerItem(titleBarWidth(box.windowTitle()) - 2 * grid->contentsMargins().left(), 0,
                        QSizePolicy::Minimum, QSizePolicy::Minimum),
        3, 0, 1, 2);
    makeOneSizeDialog(&box);
    box.adjustSize();
    centreOnCaller(&box, box.parentWidget() ? box.parentWidget()->window() : nullptr);
    const int answer = box.exec();
    return answer == QDialog::Rejected ? cancellingAnswer(style) : static_cast<MsgResult>(answer);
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
    centreOnCaller(&box, box.parentWidget());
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
