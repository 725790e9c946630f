#pragma once

// Settings written as the program writes them (win::Settings::setValues()), for tests that read
// them back without an installation of their own: the new file is built beside the settings file
// under a name of the test's (the program's own part files are recorded beside a database).

#include "platform/win/Settings.h"

namespace veq::test {

inline bool writeSettings(const win::IniValues& values) {
    return win::Settings::setValues(
               values, [](const QString& file) { return file + QStringLiteral(".parte-do-teste"); })
        .ok();
}

} // namespace veq::test
