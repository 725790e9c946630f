#pragma once

namespace veq::reg {
class frmVEQCadast;
}

namespace veq::test {

// Types a whole new establishment into the record form, field after field in tab order, as the
// operator does (São Paulo chosen from the municipality list): Ok saves it as it is.
void typeNewEstablishment(reg::frmVEQCadast& f);

} // namespace veq::test
