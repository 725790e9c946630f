#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    if (const auto status = veq::app::answerCommandLine(argc, argv))
        return *status;
    veq::app::endQuietlyWithoutDisplay();
    return veq::app::runApplication(argc, argv);
}
