#include "platform/ui/Placement.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QScreen>
#include <QWidget>

namespace veq::ui {

namespace {

QScreen* screenOf(const QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The size of the window's frame around its client area: known once the window is shown.
QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace

QWidget* callerOf(const QWidget* window) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != window && active->isVisible())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->windowType() == Qt::Window &&
            !top->parentWidget())
            return top;
    return nullptr;
}

void centreOnCaller(QWidget* window, const QWidget* caller) {
    const QRect around = caller && caller->isVisible() ? caller->frameGeometry()
                                                       : screenOf(window)->availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize outer = window->size().grownBy(frame);
    const QPoint topLeft(around.center().x() - outer.width() / 2,
                         around.center().y() - outer.height() / 2);
    window->move(topLeft); // the frame's corner: move() places the frame
    keepInsideScreen(window);
}

void keepInsideScreen(QWidget* window) {
    const QRect area = screenOf(window)->availableGeometry();
    const QMargins frame = frameMargins(window);
    QSize client = window->size();
    const QSize room = area.size().shrunkBy(frame);
    if (client.width() > room.width() || client.height() > room.height()) {
        client = client.boundedTo(room);
        window->resize(client);
    }
    const QSize outer = client.grownBy(frame);
    QPoint at = window->pos();
    at.setX(std::clamp(at.x(), area.left(), area.right() + 1 - outer.width()));
    at.setY(std::clamp(at.y(), area.top(), area.bottom() + 1 - outer.height()));
    if (at != window->pos())
        window->move(at);
}

int titleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    // The desktop's title font runs a little larger than the program's, and its bar holds the
    // icon and three buttons besides the text.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    const QString shown = title + QStringLiteral(" — ") + kApplicationTitle;
    return QFontMetrics(font).horizontalAdvance(shown) + 4 * 24 + 24;
}

void fitTitle(QWidget* window) {
    const int need = titleBarWidth(window->windowTitle());
    window->setMinimumWidth(std::max(window->minimumWidth(), need));
    if (window->width() < need)
        window->resize(need, window->height());
}

void makeOneSizeWindow(QWidget* window) {
    constexpr Qt::WindowFlags oneSize = Qt::Window | Qt::CustomizeWindowHint |
                                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint;
    if (window->windowFlags() != oneSize)
        window->setWindowFlags(oneSize);
    // Released, so that the title and the screen decide the size anew.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    fitTitle(window);
}

void holdSize(QWidget* window) {
    window->setFixedSize(window->size());
}

void fitTitle(QMdiSubWindow* sub) {
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.text = sub->windowTitle();
    option.titleBarFlags = sub->windowFlags();
    option.subControls = QStyle::SC_All;
    QFont font = sub->font();
    font.setBold(true);
    const int buttons = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    const int need = QFontMetrics(font).horizontalAdvance(sub->windowTitle()) + 5 * buttons + 16;
    sub->setMinimumWidth(std::max(sub->minimumWidth(), need));
    if (sub->width() < need)
        sub->resize(need, sub->height());
}

} // namespace veq::ui
