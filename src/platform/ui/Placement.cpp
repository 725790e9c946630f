#include "platform/ui/Placement.h"

#include "platform/ui/ApplicationTitle.h"
#include "platform/ui/Watched.h"

#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#ifdef VEQ_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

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

// The program's windows in the order they were last active, the latest first. Between a box
// closing and the desktop activating the window under it, no window is active: the one that
// was active last is still the one the operator works in.
std::vector<QPointer<QWidget>>& activeHistory() {
    static std::vector<QPointer<QWidget>> history;
    static const bool following = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (!now)
                return;
            QWidget* top = now->window();
            auto& h = activeHistory();
            std::erase_if(h, [top](const QPointer<QWidget>& w) { return !w || w == top; });
            h.insert(h.begin(), top);
            if (h.size() > 8)
                h.pop_back();
        });
        return true;
    }();
    (void)following;
    return history;
}

} // namespace

QWidget* callerOf(const QWidget* window) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != window && active->isVisible())
        return active;
    for (const QPointer<QWidget>& last : activeHistory())
        if (last && last != window && last->isVisible())
            return last;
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

namespace {

class CentreWhenShown : public QObject {
public:
    CentreWhenShown(QWidget* window, const QWidget* caller)
        : QObject(window), window_(window), caller_(caller) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            // After the window's own show handling, which may give it its size.
            QTimer::singleShot(0, this, [this] {
                centreOnCaller(window_, caller_);
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    QPointer<const QWidget> caller_;
};

} // namespace

void centreOnCallerWhenShown(QWidget* window, const QWidget* caller) {
    if (caller)
        caller = caller->window();
    new CentreWhenShown(window, caller);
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

namespace {

const char* const kHeldInView = "veqWindowsHeldInView";

QMdiArea* areaOf(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return area;
    return nullptr;
}

QMdiSubWindow* subWindowOf(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

// Watches an area, its frame and its windows (see keepWindowsInView). It is the area's child and
// goes with it, but the area's destruction still sends events (it and its windows hide) after the
// area has stopped being a QMdiArea, before its destroyed(): from then on the watcher lets go of
// whatever it is told of and calls nothing of the area.
class WindowsInView : public QObject {
public:
    explicit WindowsInView(QMdiArea* area) : QObject(area), area_(area) {
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
        watchSubWindows(area);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (QMdiArea* area = whole(); area && now && areaOf(now) == area)
                bringIntoView(now);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QMdiArea* area = whole();
        if (!area) {
            watched->removeEventFilter(this);
            return false;
        }
        if (watched == area || watched == area->viewport()) {
            if (event->type() == QEvent::ChildAdded)
                watch(qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()));
            else if (event->type() == QEvent::Resize)
                later([this] { moveAllIn(); });
            return false;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (!sub)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
            // Shown, gone or grown (a refusal's line at a form's foot): the frame makes room.
            later([this] {
                claimRoom();
                moveAllIn();
            });
            break;
        default:
            break;
        }
        return false;
    }

private:
    void later(std::function<void()> work) { QTimer::singleShot(0, this, std::move(work)); }

    // The area while it is whole; null once its destruction has begun.
    QMdiArea* whole() const { return area_.get(); }

    void watchSubWindows(QMdiArea* area) {
        for (QMdiSubWindow* sub : area->subWindowList())
            watch(sub);
    }

    void watch(QMdiSubWindow* sub) {
        watched_.removeAll(nullptr);
        if (!sub || watched_.contains(sub))
            return;
        watched_.append(sub);
        sub->installEventFilter(this);
    }

    // The area asks for the room its windows need, as far as the screen allows: the frame grows
    // to it (its layout holds the frame at least that large) and cannot be made smaller than it.
    // Beyond the screen, the area scrolls.
    void claimRoom() {
        QMdiArea* area = whole();
        QWidget* frame = area ? area->window() : nullptr;
        if (!frame || frame == area)
            return;
        QSize need(0, 0);
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->isVisible())
                need = need.expandedTo(sub->frameGeometry().size());
        // What lies around the area: the frame's menu.
        const QSize chrome = frame->size() - area->size();
        const QSize room =
            screenOf(frame)->availableGeometry().size().shrunkBy(frameMargins(frame)) - chrome;
        // Scroll bars only where the screen cannot hold the window: they would take room.
        const Qt::ScrollBarPolicy across =
            need.width() > room.width() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        const Qt::ScrollBarPolicy down =
            need.height() > room.height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        if (area->horizontalScrollBarPolicy() != across)
            area->setHorizontalScrollBarPolicy(across);
        if (area->verticalScrollBarPolicy() != down)
            area->setVerticalScrollBarPolicy(down);
        area->setMinimumSize(need.boundedTo(room).expandedTo(QSize(0, 0)));
        if (frame->isVisible() && !frame->isMaximized() && !frame->isFullScreen())
            later([frame = QPointer<QWidget>(frame)] {
                if (frame)
                    keepInsideScreen(frame);
            });
    }

    // A window placed past the area's edge comes in, as far as the area allows.
    void moveIn(QMdiArea* area, QMdiSubWindow* sub) {
        const QRect view = area->viewport()->rect();
        const QRect at = sub->geometry();
        QPoint to = at.topLeft();
        to.setX(std::max(std::min(at.x(), view.right() + 1 - at.width()), 0));
        to.setY(std::max(std::min(at.y(), view.bottom() + 1 - at.height()), 0));
        if (to != at.topLeft())
            sub->move(to);
    }

    void moveAllIn() {
        QMdiArea* area = whole();
        if (!area)
            return;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->isVisible())
                moveIn(area, sub);
        if (QWidget* focused = QApplication::focusWidget(); focused && areaOf(focused) == area)
            bringIntoView(focused);
    }

    Watched<QMdiArea> area_;
    QList<QPointer<QMdiSubWindow>> watched_;
};

} // namespace

void keepWindowsInView(QMdiArea* area) {
    if (!area || area->property(kHeldInView).toBool())
        return;
    area->setProperty(kHeldInView, true);
    new WindowsInView(area);
}

void bringIntoView(QWidget* widget) {
    QMdiArea* area = areaOf(widget);
    if (!area || !subWindowOf(widget))
        return;
    QWidget* viewport = area->viewport();
    const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    const QRect view = viewport->rect();
    // How far to scroll along one axis: past the view's far edge, as far as keeps the near
    // edge in view (a widget larger than the view shows its start); before its near edge, back.
    const auto shift = [](int low, int high, int viewLow, int viewHigh) {
        if (high > viewHigh)
            return std::max(0, std::min(high - viewHigh, low - viewLow));
        if (low < viewLow)
            return low - viewLow;
        return 0;
    };
    const int dx = shift(at.left(), at.right(), view.left(), view.right());
    const int dy = shift(at.top(), at.bottom(), view.top(), view.bottom());
    if (dx != 0)
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
    if (dy != 0)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
}

namespace {

// The folders a desktop's settings and themes are looked up in, in order (XDG base dirs).
QStringList xdgFolders(const char* homeVariable, const QString& homeDefault,
                       const char* dirsVariable, const QString& dirsDefault) {
    const QString home = qEnvironmentVariable(homeVariable);
    QStringList folders{home.isEmpty() ? QDir::home().filePath(homeDefault) : home};
    const QString dirs = qEnvironmentVariable(dirsVariable, dirsDefault);
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir;
    return folders;
}

// The dots per inch the window manager's fonts are drawn at: Xft.dpi among the X resources,
// otherwise the X screen's own size, as Xft reads them; Qt's own without an X display.
double windowManagerDpi() {
    const double qtDpi = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->logicalDotsPerInchY()
                             : 96.0;
#ifdef VEQ_HAVE_XCB
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return qtDpi;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return qtDpi;
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        const QByteArray resources(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
        free(reply);
        for (const QByteArray& line : resources.split('\n'))
            if (line.startsWith("Xft.dpi:"))
                if (const double dpi = line.mid(8).trimmed().toDouble(); dpi > 0)
                    return dpi;
    }
    if (screen->height_in_millimeters > 0)
        return screen->height_in_pixels * 25.4 / screen->height_in_millimeters;
#endif
    return qtDpi;
}

// What the window manager draws across a title bar besides the title's text.
struct TitleBarLook {
    QFont font;
    double pixels = 0; // the font's size as the window manager draws it
    int decorations = 0;
};

// Openbox keeps its title font and the letters of its title bar (icon, label, buttons) in its
// rc.xml, the margins in its theme's themerc. Read as Openbox reads them; none found, nothing.
std::optional<TitleBarLook> openboxTitleBar() {
    QFile rc;
    for (const QString& folder : xdgFolders("XDG_CONFIG_HOME", QStringLiteral(".config"),
                                            "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"))) {
        rc.setFileName(QDir(folder).filePath(QStringLiteral("openbox/rc.xml")));
        if (rc.open(QIODevice::ReadOnly))
            break;
    }
    if (!rc.isOpen())
        return std::nullopt;
    QString themeName, layout = QStringLiteral("NLIMC"), family = QStringLiteral("sans");
    double points = 8;
    bool bold = true, italic = false;
    QXmlStreamReader xml(&rc);
    bool inTheme = false, inFont = false, inTitleFont = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"theme")
            inTheme = false;
        if (xml.isEndElement() && xml.name() == u"font")
            inFont = inTitleFont = false;
        if (!xml.isStartElement() || !inTheme) {
            inTheme = inTheme || (xml.isStartElement() && xml.name() == u"theme");
            continue;
        }
        const QString name = xml.name().toString();
        if (name == u"font") {
            inFont = true;
            inTitleFont = xml.attributes().value(QStringLiteral("place")) == u"ActiveWindow";
        } else if (inTitleFont) {
            const QString value = xml.readElementText().trimmed();
            if (name == u"name")
                family = value;
            else if (name == u"size")
                points = value.toDouble();
            else if (name == u"weight")
                bold = value.compare(u"bold", Qt::CaseInsensitive) == 0;
            else if (name == u"slant")
                italic = value.compare(u"normal", Qt::CaseInsensitive) != 0;
        } else if (!inFont && name == u"name") {
            themeName = xml.readElementText().trimmed();
        } else if (!inFont && name == u"titleLayout") {
            layout = xml.readElementText().trimmed().toUpper();
        }
    }

    // The theme's margins; Openbox's own where the theme does not set them.
    int padding = 3, shadow = 0;
    bool centred = false;
    QStringList themeFolders =
        xdgFolders("XDG_DATA_HOME", QStringLiteral(".local/share"), "XDG_DATA_DIRS",
                   QStringLiteral("/usr/local/share:/usr/share"));
    themeFolders.insert(1, QDir::homePath());
    for (const QString& folder : themeFolders) {
        const QString themes =
            folder == QDir::homePath() ? QStringLiteral(".themes") : QStringLiteral("themes");
        QFile themerc(QDir(folder).filePath(themes + QLatin1Char('/') + themeName +
                                            QStringLiteral("/openbox-3/themerc")));
        if (themeName.isEmpty() || !themerc.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!themerc.atEnd()) {
            const QString line = QString::fromUtf8(themerc.readLine()).trimmed();
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0 || line.startsWith(QLatin1Char('!')))
                continue;
            const QString key = line.left(colon).trimmed();
            const QString value = line.mid(colon + 1).trimmed();
            if (key == u"padding.width")
                padding = value.toInt();
            else if (key.endsWith(u"justify") && !key.startsWith(u"menu") &&
                     !key.startsWith(u"osd"))
                centred = value.compare(u"center", Qt::CaseInsensitive) == 0;
            else if (key == u"window.active.label.text.font" &&
                     value.contains(QStringLiteral("shadow=y"))) {
                shadow = 1;
                for (const QString& part : value.split(QLatin1Char(':')))
                    if (part.startsWith(QStringLiteral("shadowoffset=")))
                        shadow = part.mid(13).toInt();
            }
        }
        break;
    }

    TitleBarLook look;
    look.font = QFont(family);
    look.font.setPointSizeF(points);
    look.font.setBold(bold);
    look.font.setItalic(italic);
    look.pixels = points * windowManagerDpi() / 72.0;
    // Openbox's bar: a label as tall as the font (and its shadow), square buttons two pixels
    // shorter, each with the padding and a pixel beside it, the icon two pixels wider, and
    // the padding and a pixel at both ends; the text keeps two pixels at each side. A centred
    // title is centred on the whole bar, so the label gives up on both sides what the wider
    // side's buttons take.
    const int label = QFontMetrics(look.font).height() + shadow;
    const int button = label - 2 + padding + 1;
    int left = padding + 1, right = padding + 1;
    const qsizetype labelAt = layout.indexOf(u'L');
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const QChar letter = layout.at(i);
        const int width = letter == u'N'                             ? button + 2
                          : QStringLiteral("DSIMC").contains(letter) ? button
                                                                     : 0;
        (labelAt >= 0 && i > labelAt ? right : left) += width;
    }
    look.decorations = 4 + shadow + (centred ? 2 * std::max(left, right) : left + right);
    return look;
}

} // namespace

namespace {
// Sets a top-level window's title on the desktop as shownTitle() makes it, whenever the window
// is shown or its title changes; the widget keeps its own title.
class TitleNaming : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget->windowHandle()) {
                const QString shown = shownTitle(widget->windowTitle());
                if (widget->windowHandle()->title() != shown)
                    widget->windowHandle()->setTitle(shown);
            }
        }
        return false;
    }
};
} // namespace

QString shownTitle(const QString& title) {
    static const QRegularExpression program(
        QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(kApplicationTitle)));
    if (title.trimmed().isEmpty())
        return kApplicationTitle;
    if (title.contains(program))
        return title;
    return title + QStringLiteral(" — ") + kApplicationTitle;
}

void nameTheProgramInTitles() {
    static QPointer<TitleNaming> naming;
    if (naming)
        return;
    naming = new TitleNaming(qApp);
    qApp->installEventFilter(naming);
}

int titleBarWidth(const QString& title) {
    const QString shown = shownTitle(title);
    if (const std::optional<TitleBarLook> look = openboxTitleBar()) {
        // Qt draws the font at whole pixels, the window manager at its own size: the text is
        // measured in Qt and brought to that size. The two text engines space the letters up
        // to some four per cent apart (Pango's advances run wider), which is allowed for.
        const QFontInfo drawn(look->font);
        const double scale = look->pixels / std::max(1, drawn.pixelSize());
        const double text = QFontMetricsF(look->font).horizontalAdvance(shown) * scale * 1.04;
        return static_cast<int>(std::ceil(text)) + look->decorations;
    }
    // A desktop whose title bar is not known: bold, a little larger than the program's font,
    // with the icon and three buttons beside the text.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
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

void makeOneSizeDialog(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

void fixSize(QWidget* window) {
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
