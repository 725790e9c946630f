#include "common/StatementKey.h"

namespace veq::common {

QString codigoVEQ(int nmuncp, int nseqnc) {
    return QStringLiteral("%1%2")
        .arg(nmuncp, 3, 10, QLatin1Char('0'))
        .arg(nseqnc, 4, 10, QLatin1Char('0'));
}

std::optional<Situacao> situacaoOf(const QString& cell) {
    for (int code = int(Situacao::EmManutencao); code <= int(Situacao::Reenviado); ++code)
        if (cell == QString::number(code))
            return Situacao(code);
    return std::nullopt;
}

} // namespace veq::common
