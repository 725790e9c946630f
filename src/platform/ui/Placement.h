#pragma once

// Where a window that is not an MDI child opens: centred on the window that called it (or on
// the screen when none did) and always inside the available area of that screen (the area the
// desktop's panels leave free), so that its title bar and buttons can be reached.

class QWidget;

namespace veq::ui {

// The program's window the operator was working in (the active window, else the main window of
// the program, else none), never `window` itself.
QWidget* callerOf(const QWidget* window);

// Centres `window` on `caller` and keeps it inside the screen.
void centreOnCaller(QWidget* window, const QWidget* caller);

// Moves `window` (and shrinks it when it is larger than the area) into the available area of the
// screen it is on.
void keepInsideScreen(QWidget* window);

} // namespace veq::ui
