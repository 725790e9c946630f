#include "app/CommandLine.h"
#include "shell/Application.h"

int main(int argc, char** argv) {
    if (const auto status = veq::app::answerCommandLine(argc, argv))
        return *status;
    veq::app::endQuietlyWithoutDisplay();
    return veq::shell::runApplication(argc, argv);
}
