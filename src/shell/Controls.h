#pragma once

#include <QFrame>
#include <QLabel>

namespace veq::shell {

// Converts a designed position or size in twips to pixels (15 twips to a pixel).
int px(double twips);
void placeTwips(QWidget* widget, double left, double top, double width, double height);
void moveTwips(QWidget* widget, double left, double top);
void setLeftTwips(QWidget* widget, double left);

// A label that reports clicks, double clicks and pointer movements to its form, and keeps them
// from the screen behind it (a label's own mouse events are not the screen's).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void Click();
    void DblClick();
    void MouseMove();
    // The pointer left the label: also when a panel or window opened over it hides it.
    void MouseLeave();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A frame or picture box of the main screen: the mouse over it is its own, not the screen's.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace veq::shell
