#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace veq::ui {

namespace {
bool busy = false;
}

void showHourglass() {
    if (busy)
        return;
    busy = true;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void restorePointer() {
    if (!busy)
        return;
    busy = false;
    QApplication::restoreOverrideCursor();
}

bool hourglassShown() { return busy; }

} // namespace veq::ui
