#include "shell/Application.h"

int main(int argc, char** argv) { return veq::shell::runApplication(argc, argv); }
