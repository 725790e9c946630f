#pragma once

// Where a window that is not an MDI child opens: centred on the window that called it (or on
// the screen when none did) and always inside the available area of that screen (the area the
// desktop's panels leave free), so that its title bar and buttons can be reached.

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QString;
class QWidget;

namespace veq::ui {

// The program's window the operator was working in (the active window, else the main window of
// the program, else none), never `window` itself.
QWidget* callerOf(const QWidget* window);

// Centres `window` on `caller` and keeps it inside the screen.
void centreOnCaller(QWidget* window, const QWidget* caller);

// Centres `window` on `caller` once it is shown at its final size (a message box sizes itself
// as it shows), so that it opens over the window it speaks for.
void centreOnCallerWhenShown(QWidget* window, const QWidget* caller);

// Moves `window` (and shrinks it when it is larger than the area) into the available area of the
// screen it is on.
void keepInsideScreen(QWidget* window);

// Keeps every window shown in the frame's area within what the operator sees of the area,
// whatever size the operator gave the frame: a window placed past the area's edge (forms are
// placed by the screen's size) moves in; one larger than the area grows the frame's window as
// its screen allows, when it is shown or grows; where the screen cannot hold it, or the operator
// makes the frame smaller, the area scrolls, and keeps the control with the focus in view.
// Done once per area; Form does it for the area it is shown in.
void keepWindowsInView(QMdiArea* area);
// Scrolls the frame's area (when the widget lies in one) so that the widget shows whole, as far
// as the area's size allows: a refusal's words, the control with the focus.
void bringIntoView(QWidget* widget);

// A window's title as the desktop shows it: followed by the program's name ("Impressão do
// Memorial — VEQ") unless it names the program already ("Quadrivel de Empreendimento - [VEQ]",
// "VEQ"), so that every title names it once.
QString shownTitle(const QString& title);
// Gives every top-level window the desktop title shownTitle() makes of its own (called once
// the QApplication exists, by setUpAppearance()).
void nameTheProgramInTitles();

// The width a window of the desktop needs for its title bar to show `title` whole: the title as
// the desktop shows it (shownTitle()) in the window manager's own title font,
// and the icon, buttons and margins of its title bar, as Openbox's settings and theme give
// them; on a desktop whose title bar is not known, a bold font a size larger and three buttons.
int titleBarWidth(const QString& title);
// Widens a top-level window whose title would be cut (its contents keep their places).
void fitTitle(QWidget* window);
// The same for a window inside the frame: the sub-window's own title bar, as its style draws it.
void fitTitle(QMdiSubWindow* sub);

// A window of its own laid out at one size: a title bar with its close button only, at least as
// wide as its title needs. Call before showing it; fixSize() once it is placed.
void makeOneSizeWindow(QWidget* window);
// A dialog laid out at one size (a message, a small form): it keeps the size its layout gives
// it and its title bar offers no maximising.
void makeOneSizeDialog(QDialog* dialog);
// Fixes the window at its present size, so that the window manager offers neither maximising
// (which would enlarge nothing) nor resizing.
void fixSize(QWidget* window);

} // namespace veq::ui
