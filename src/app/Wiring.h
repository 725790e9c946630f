#pragma once

#include <QStringList>

namespace veq::shell {
class F1_TelaPrincipal;
}

namespace veq::app {

// Fills the hooks through which the main screen, the MDI frame, the statement list and the
// data-entry chain reach the other parts of the program, and makes the frame the home of every
// MDI child. Called once at start, before the main screen loads.
void installHooks(shell::F1_TelaPrincipal& mainScreen);
// Empties every hook again (tests).
void removeHooks();

// The hooks left empty, by name: the program refuses to start while any is, instead of saying
// "not available" to the operator later.
QStringList emptyHooks();

} // namespace veq::app
