#include "export/Dispatch.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace veq::exporting {

DispatchPurpose purposeOf(const std::optional<QVariant>& imovmn) {
    DispatchPurpose p;
    if (!imovmn) {
        p.receipt = true;
        return p;
    }
    const QVariant& v = *imovmn;
    const QString code = (v.isNull() || !v.isValid()) ? QString() : v.toString();
    if (v.isNull() || !v.isValid())
        return p;
    if (code == QStringLiteral("LF")) {
        p.suffix = QStringLiteral("(LF)");
        p.title = QStringLiteral("VEQ da Licença de Funcionamento");
    } else if (code == QStringLiteral("LP")) {
        p.suffix = QStringLiteral("(LP)");
        p.title = QStringLiteral("VEQ da Licença Prévia");
    } else if (code == QStringLiteral("LI")) {
        p.suffix = QStringLiteral("(LI)");
        p.title = QStringLiteral("VEQ da Licença de Instalação");
    } else if (code == QStringLiteral("LP/LI")) {
        p.suffix = QStringLiteral("(LP/LI)");
        p.title = QStringLiteral("VEQ da Licença Prévia e de Instalação");
    } else if (code == QStringLiteral("C")) {
        p.receipt = true;
    }
    return p;
}

DispatchPurpose readPurpose(db::Database& db) {
    const db::Recordset rs = db.query(QStringLiteral("SELECT * FROM TB_VEQpMOVMN"));
    if (rs.isEmpty())
        return purposeOf(std::nullopt);
    return purposeOf(rs.at(0, QStringLiteral("IMOVMN")).value());
}

QVariant readStatus(db::Database& db, const StatementKey& key) {
    return db.scalar(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                     {key.NMUNCP, key.NSEQNC});
}

bool isFirstSending(const QVariant& status) {
    if (status.isNull() || !status.isValid())
        return false;
    return status.toDouble() < int(common::Situacao::Enviado);
}

QString questionText(bool firstSending, const QString& submissionPath) {
    const QFileInfo file(submissionPath);
    return QStringLiteral("Exportação Concluída.\r\nO arquivo de envio %1 foi gravado na pasta\r\n%2")
               .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())) +
           (firstSending ? QStringLiteral("\r\n\r\nEnviar por e-mail?")
                         : QStringLiteral("\r\n\r\nReenviar por e-mail?"));
}

QString cnpjMask(const QString& k) {
    return k.mid(0, 2) + QLatin1Char('.') + k.mid(2, 3) + QLatin1Char('.') + k.mid(5, 3) +
           QLatin1Char('/') + k.mid(8, 4) + QLatin1Char('-') + k.mid(12, 2);
}

QString mailSubject(const DispatchPurpose& purpose, bool firstSending) {
    QString subject = QStringLiteral("VEQ-Rarevo ") + purpose.suffix;
    if (!firstSending)
        subject += QStringLiteral(" (Atualização)");
    return subject;
}

QString mailText(const DispatchPurpose& purpose, bool firstSending, const QString& razaoSocial,
                 const QString& ccgcExtr) {
    return QStringLiteral("Em anexo, o ") + purpose.title +
           (firstSending ? QStringLiteral(" de Vurez do Empreendimento: ")
                         : QStringLiteral(" ALTERADO de Vurez do Empreendimento: ")) +
           razaoSocial + QStringLiteral(" CNPJ- ") + cnpjMask(ccgcExtr) + QStringLiteral(".\r\r");
}

void raiseSentStatus(db::Database& db, const StatementKey& key, bool firstSending) {
    db.execute(QStringLiteral("UPDATE EMPRS SET CSITU = ? WHERE NMUNCP = ? AND NSEQNC = ?"),
               {int(firstSending ? common::Situacao::Enviado : common::Situacao::Reenviado), key.NMUNCP, key.NSEQNC});
}

QString errorNumberText(int number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString receiptDateTime(const QDateTime& when, const Regional& regional) {
    // The date separator is the one the regional short date uses between its parts.
    QChar separator = QLatin1Char('/');
    for (const QChar c : regional.shortDate) {
        if (!c.isLetter()) {
            separator = c;
            break;
        }
    }
    const QDate d = when.date();
    const QTime t = when.time();
    return QStringLiteral("%1%2%3%4%5 %6:%7")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace veq::exporting
