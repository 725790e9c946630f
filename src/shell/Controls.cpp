#include "shell/Controls.h"

#include <QMouseEvent>
#include <QtMath>

namespace veq::shell {

int px(double twips) {
    return qRound(twips / 15.0);
}

void placeTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

void moveTwips(QWidget* widget, double left, double top) {
    widget->move(px(left), px(top));
}

void setLeftTwips(QWidget* widget, double left) {
    widget->move(px(left), widget->y());
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setMouseTracking(true);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMove();
}

void ClickLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit MouseLeave();
}

Panel::Panel(QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void Panel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void Panel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace veq::shell
