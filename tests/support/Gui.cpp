#include "Gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace veq::test {

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void focus(QWidget* widget) {
    // Focus only moves inside the active window; the offscreen platform activates on request.
    if (!widget->window()->isActiveWindow()) {
        widget->window()->activateWindow();
        QApplication::setActiveWindow(widget->window());
    }
    widget->setFocus(Qt::OtherFocusReason);
    settle();
}

void type(QWidget* field, const QString& text) {
    focus(field);
    QTest::keyClicks(field, text);
    settle();
}

void leaveTo(QWidget* next) { focus(next); }

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace veq::test
