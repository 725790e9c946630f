#include "register/StatementKey.h"

#include "common/StatementKey.h"

namespace veq::reg {

QString codigoVEQ(int nmuncp, int nseqnc) { return common::codigoVEQ(nmuncp, nseqnc); }

QString situacaoLabel(const QString& cell) {
    static const QString labels[] = {
        QStringLiteral("EM MANUTENÇÃO"), QStringLiteral("OK"),        QStringLiteral("EXPORTADO"),
        QStringLiteral("ENVIADO"),       QStringLiteral("REENVIADO"),
    };
    for (int code = 0; code < 5; ++code)
        if (cell == QString::number(code))
            return labels[code];
    return cell;
}

} // namespace veq::reg
