#pragma once

namespace veq::shell {
class F1_TelaPrincipal;
}

namespace veq::app {

// Starts the program on its main screen and runs it until the main screen closes.
int runApplication(int argc, char** argv);

// Runs the start-up on the main screen and, when it goes through, the program until the main
// screen closes. The program's exit status: not 0 when the start-up refused to run.
int runMainScreen(shell::F1_TelaPrincipal& mainScreen);

} // namespace veq::app
