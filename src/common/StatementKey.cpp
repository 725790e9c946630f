#include "common/StatementKey.h"

namespace veq::common {

QString codigoVEQ(int nmuncp, int nseqnc) {
    return QStringLiteral("%1%2")
        .arg(nmuncp, 3, 10, QLatin1Char('0'))
        .arg(nseqnc, 4, 10, QLatin1Char('0'));
}

} // namespace veq::common
