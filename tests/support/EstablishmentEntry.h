#pragma once

#include <QString>

namespace veq::reg {
class frmVEQCadast;
}

namespace veq::test {

// Types a whole new establishment named `name` into the record form, field after field in tab
// order, as the operator does (São Paulo chosen from the municipality list): Ok saves it as it is.
void typeNewEstablishment(reg::frmVEQCadast& f,
                          const QString& name = QStringLiteral("posto d'ouro"));

} // namespace veq::test
