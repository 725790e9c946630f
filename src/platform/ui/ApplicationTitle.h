#pragma once

#include <QString>

namespace veq::ui {

// The program's name as its windows' titles show it, and the title a box shows when it is given
// none.
inline const QString kApplicationTitle = QStringLiteral("VEQ");

} // namespace veq::ui
