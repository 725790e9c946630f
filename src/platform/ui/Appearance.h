#pragma once

// The look and language every window of the program shares, set once after the QApplication
// exists (the program's start and the tests' start call it alike):
//   - the forms' font: a face metric-compatible with the one their twip layouts were drawn for,
//     so that captions fit the sizes the forms give them;
//   - the program's icon on every window, and its name once in every title (shownTitle());
//   - Qt's own texts in Brazilian Portuguese (standard buttons "Sim", "Não", "Cancelar", the
//     file and folder dialogs), from the system's Qt translations.

#include <QFont>
#include <QIcon>

namespace veq::ui {

// The forms' font: Liberation Sans, 8 points.
QFont programFont();

// The program's own icon, which every window and the frame's menu bar show.
QIcon programIcon();

// Sets the program's font and loads Qt's pt_BR translations; false when the translations are
// not installed (the program still runs, with Qt's English texts).
bool setUpAppearance();

} // namespace veq::ui
