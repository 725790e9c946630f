#pragma once

#include <optional>

namespace veq::app {

// What the program does before it opens a window: `--version` and `--help` are answered on
// standard output; any other argument, and a start where no graphical session can be reached,
// end with one line on standard error (exit status 2 and 1). Returns the exit status when the
// program is to end, nothing when it starts.
std::optional<int> answerCommandLine(int argc, char** argv);

// Replaces the windowing system's abort, when no display can be opened, with one line in
// Portuguese and exit status 1. Installed before the application is made.
void endQuietlyWithoutDisplay();

} // namespace veq::app
