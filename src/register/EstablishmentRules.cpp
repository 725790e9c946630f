#include "register/EstablishmentRules.h"

#include "common/FieldHelpers.h"
#include "common/NumberText.h"
#include "platform/db/Database.h"

namespace veq::reg {

namespace {
int numeroDe(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}
} // namespace

bool coordenadaIncorreta(const QString& text, int grauMin, int grauMax) {
    if (text.size() == 6) {
        const int graus = numeroDe(text.mid(0, 2));
        const int minutos = numeroDe(text.mid(2, 2));
        const int segundos = numeroDe(text.mid(4, 2));
        if (graus < 0 || minutos < 0 || segundos < 0)
            return true;
        return minutos > 59 || segundos > 59 || graus > grauMax || graus < grauMin;
    }
    return !text.trimmed().isEmpty() && text.size() < 6;
}

QString coordenadaExibida(const QString& digits) {
    if (digits.isEmpty())
        return digits;
    const QString six = digits.rightJustified(6, QLatin1Char('0'));
    return six.left(2) + QLatin1Char(':') + six.mid(2, 2) + QLatin1Char(':') + six.mid(4, 2);
}

QString coordenadaParaEdicao(const QString& shown) {
    if (shown.size() != 8)
        return shown;
    return shown.mid(0, 2) + shown.mid(3, 2) + shown.mid(6, 2);
}

std::optional<QString> dddAceito(const QString& text) {
    if (text.isEmpty())
        return text;
    if (text.size() == 1)
        return std::nullopt;
    const std::optional<qlonglong> value = common::typedWhole(text);
    if (!value || *value < 10)
        return std::nullopt;
    return QStringLiteral("%1").arg(*value, 3, 10, QLatin1Char('0'));
}

bool telefoneIncorreto(const QString& digits) {
    if (digits.isEmpty())
        return false;
    const std::optional<qlonglong> value = common::typedWhole(digits);
    return !value || *value <= 999999;
}

QDate dataDigitada(const QString& maskedText) {
    return common::typedDate(maskedText);
}

ErroData consistirData(const QString& maskedText) {
    if (maskedText.trimmed() == QStringLiteral("__/__/____") || maskedText.trimmed().isEmpty())
        return ErroData::Obrigatoria;
    if (!dataDigitada(maskedText).isValid())
        return ErroData::Incorreta;
    return ErroData::Nenhum;
}

QString consscep(db::Database& db, const QString& cepText, int nmuncp, int& regional) {
    const db::Recordset rs =
        db.query(QStringLiteral("SELECT NMUNCP, CCEP, NREGNL FROM CEP WHERE NMUNCP = ? "
                                "AND (CCEP = ? OR CCEP = ? OR CCEP = ?)"),
                 {nmuncp, cepText.left(4) + QLatin1Char('*'),
                  cepText.left(3) + QStringLiteral("**"), cepText.left(5)});
    if (rs.isEmpty())
        return QStringLiteral("Cep Inválido");
    regional = rs[QStringLiteral("NREGNL")].toInt();
    return QString();
}

QString consistecep100(const QString& cepText, int nmuncp, int regional) {
    if (nmuncp != 100)
        return QString();
    bool ok = false;
    const int numero = cepText.left(5).toInt(&ok);
    if (!ok)
        return QString();
    struct Faixa {
        int de, ate, de2, ate2;
        std::initializer_list<int> regionais;
    };
    static const Faixa faixas[] = {
        {32000, 42000, 99000, 99999, {45}}, {42000, 52000, 96000, 97000, {29}},
        {72000, 82000, 97000, 98000, {30}}, {52000, 62000, -1, -1, {45, 16, 30, 31}},
        {62000, 72000, 98000, 99000, {33}},
    };
    for (const Faixa& f : faixas) {
        const bool dentro = (numero > f.de && numero <= f.ate) ||
                            (f.de2 >= 0 && numero > f.de2 && numero <= f.ate2);
        if (!dentro)
            continue;
        for (const int r : f.regionais)
            if (r == regional)
                return QString();
        return QStringLiteral("sim");
    }
    return QString();
}

QString cnpjCortado(const QString& shown) {
    return shown.mid(0, 2) + shown.mid(3, 3) + shown.mid(7, 3) + shown.mid(11, 4) +
           shown.mid(16, 2);
}

double numeroInicial(const QString& text) {
    QString number;
    bool point = false;
    const QString body = text.trimmed();
    for (const QChar c : body) {
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else
            break;
    }
    return number.toDouble();
}

bool somenteDigitos(const QString& text) {
    if (text.size() != 14)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    return true;
}

ErroAnp consistirAnp(const QString& text, int objetivo) {
    if (objetivo == 1 && text.trimmed().isEmpty())
        return ErroAnp::Nenhum;
    if (text.isEmpty())
        return ErroAnp::Nenhum;
    if (common::isNumeric(text.left(2)))
        return ErroAnp::SiglaUF;
    if (!common::isNumeric(text.mid(2, 9)))
        return ErroAnp::Incorreto;
    return ErroAnp::Nenhum;
}

} // namespace veq::reg
