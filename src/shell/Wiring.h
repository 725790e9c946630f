#pragma once

namespace veq::shell {

class F1_TelaPrincipal;

// Fills the hooks through which the main screen, the MDI frame and the statement list reach the
// other parts of the program, and makes the frame the home of every MDI child. Called once at
// start, before the main screen loads.
void installHooks(F1_TelaPrincipal& mainScreen);
// Empties every hook again (tests).
void removeHooks();

} // namespace veq::shell
