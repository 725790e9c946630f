#include "import/FieldReader.h"

namespace veq::import {

void FieldReader::ProcuraDados() {
    ++PosCampo; // steps over the separator that ended the previous field
    const int length = static_cast<int>(LinhaArq.size());
    const int start = PosCampo;
    while (PosCampo <= length && LinhaArq[PosCampo - 1] != kSeparator)
        ++PosCampo;
    CampoArq = start <= length ? LinhaArq.mid(start - 1, PosCampo - start) : QString();
    if (CampoArq.isEmpty())
        CampoArq = kNull;
}

} // namespace veq::import
