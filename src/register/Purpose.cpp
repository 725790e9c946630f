#include "register/Purpose.h"

#include "common/StatementKey.h"
#include "common/ui/Save.h"
#include "platform/db/Database.h"

namespace veq::reg {

namespace {
const QString kCodigos[kQuantObjetivos] = {
    QStringLiteral("C"),  QStringLiteral("LF"),    QStringLiteral("LP"),
    QStringLiteral("LI"), QStringLiteral("LP/LI"),
};
} // namespace

QString codigoObjetivo(int objetivo) {
    return objetivo >= 0 && objetivo < kQuantObjetivos ? kCodigos[objetivo] : QString();
}

int objetivoDoCodigo(const QString& codigo) {
    for (int i = 0; i < kQuantObjetivos; ++i)
        if (codigo == kCodigos[i])
            return i;
    return -1;
}

std::optional<MovimentoGravado> lerMovimento(db::Database& db) {
    const db::Recordset rs = db.query(QStringLiteral("SELECT * FROM TB_VEQpMOVMN"));
    if (rs.isEmpty())
        return std::nullopt;
    return MovimentoGravado{rs[QStringLiteral("IMOVMN")].toString(),
                            rs[QStringLiteral("ADOCMNINCLR")].toDate(),
                            rs[QStringLiteral("ADOCMNALTRR")].toDate()};
}

bool gravarObjetivo(db::Database& db, int objetivo, const std::optional<MovimentoGravado>& lido,
                    const QDate& hoje) {
    const QString codigo = codigoObjetivo(objetivo);
    common::Save save(db, common::Marked::No);
    if (!lido) {
        save.step([&] {
            db.execute(
                QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN, ADOCMNINCLR) VALUES (?, ?)"),
                {codigo, hoje});
        });
    } else {
        save.step([&] {
            db.execute(QStringLiteral("UPDATE EMPRS SET CSITU = ?"), {int(common::Situacao::Ok)});
        });
        save.step([&] { db.execute(QStringLiteral("DELETE FROM TB_VEQpMOVMN")); });
        save.step([&] {
            db.execute(QStringLiteral("INSERT INTO TB_VEQpMOVMN (IMOVMN, ADOCMNINCLR, ADOCMNALTRR) "
                                      "VALUES (?, ?, ?)"),
                       {codigo, lido->ADOCMNINCLR, hoje});
        });
    }
    return save.commit();
}

} // namespace veq::reg
