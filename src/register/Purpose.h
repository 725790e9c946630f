#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace veq::db {
class Database;
}

namespace veq::reg {

// The purposes of the filling: Objetivo 0 to 4 and the code recorded in TB_VEQpMOVMN.
inline constexpr int kQuantObjetivos = 5;
// "C", "LF", "LP", "LI", "LP/LI" for 0 to 4.
QString codigoObjetivo(int objetivo);
// The purpose of a recorded code, compared exactly (case counts); -1 when it is none of them.
int objetivoDoCodigo(const QString& codigo);

// The one row of TB_VEQpMOVMN.
struct MovimentoGravado {
    QString IMOVMN;
    QDate ADOCMNINCLR;
    QDate ADOCMNALTRR;
};

// The recorded purpose, if a row exists.
std::optional<MovimentoGravado> lerMovimento(db::Database& db);

// Records the purpose in one transaction: with no row read at load, inserts the code with today
// as the first-recording date; otherwise sets every statement back to status 1, deletes the old
// row and inserts the new code keeping the first-recording date and with today as the date of
// the change. A failure is reported by the error routine and changes nothing. True when
// committed.
bool gravarObjetivo(db::Database& db, int objetivo, const std::optional<MovimentoGravado>& lido,
                    const QDate& hoje);

} // namespace veq::reg
