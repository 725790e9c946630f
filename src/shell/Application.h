#pragma once

namespace veq::shell {

// Starts the program on its main screen and runs it until the main screen closes.
int runApplication(int argc, char** argv);

} // namespace veq::shell
