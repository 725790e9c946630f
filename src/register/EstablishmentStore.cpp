#include "register/EstablishmentStore.h"

#include "common/NumberText.h"
#include "core/TableRegistry.h"
#include "platform/db/Database.h"
#include "platform/win/RunTimeError.h"

#include <functional>

namespace veq::reg {

namespace {

using db::Param;

// A field of digits as a number; a blank one is NULL. Anything else is a conversion error.
Param numero(const QString& digits) {
    if (digits.isEmpty())
        return Param();
    const std::optional<qlonglong> value = common::typedWhole(digits);
    if (!value)
        throw win::RunTimeError(win::kTypeMismatch,
                                QStringLiteral("Tipos incompatíveis: \"%1\"").arg(digits));
    return Param(*value);
}

Param texto(const QString& text) {
    return Param::textOrNull(text);
}

// The street number of a new establishment: NULL when its value is 0 (blank included).
Param numeroNaoZero(const QString& digits) {
    Param p = numero(digits);
    return p.kind() == Param::Kind::Integer && p.integer() == 0 ? Param() : p;
}

} // namespace

int incluirEmpresa(db::Database& db, const Estabelecimento& e) {
    const int seq = core::nextStatementSequence(db);
    if (seq > common::kMaiorChave)
        throw win::RunTimeError(
            win::kOverflow,
            QStringLiteral("O número seqüencial %1 ultrapassa o maior número de VEQ aceito (%2). "
                           "Nenhum VEQ foi incluído.")
                .arg(seq)
                .arg(common::kMaiorChave));
    db.execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DFANTS, DRAZAOSOCIL, DLOGRD, "
                              "NLOGRD, DLOGRDCOMPM, DBAIRR, CCEP, NDDD, NTELFN, NTELEX, CCGC, "
                              "DATIVD, ACADST, QLATTD, QLONGT, DEMAIL, NINSCRESTDL, NINSCRMUNCP, "
                              "CIBGE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?)"),
               {e.chave.NMUNCP,
                seq,
                Param(e.DFANTS),
                Param(e.DRAZAOSOCIL),
                Param(e.DLOGRD),
                numeroNaoZero(e.NLOGRD),
                texto(e.DLOGRDCOMPM),
                texto(e.DBAIRR),
                numero(e.CCEP),
                numero(e.NDDD),
                numero(e.NTELFN),
                numero(e.NTELEX),
                numero(e.CCGC),
                Param(),
                e.ACADST,
                numero(e.QLATTD),
                numero(e.QLONGT),
                texto(e.DEMAIL),
                numero(e.NINSCRESTDL),
                numero(e.NINSCRMUNCP),
                6109001},
               db::ExecOption::PassThrough);
    return seq;
}

void incluirVurez(db::Database& db, const Estabelecimento& e, const QDate& hoje) {
    db.execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, DBANDR, NANP, "
                              "NANPANTRR, ICLASSABNT, QAREATERRN, QFUNCNADMNS, QFUNCNOPERC, "
                              "HINICIFUNCM, HTERMNFUNCM, NHORASJORNDDIA, NDIASJORNDMES, "
                              "NDIASJORNDANO, ILOCLZATIVD, AINICIATIVD, ALEVNT) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, NULL, NULL, 0, 0, 0, NULL, "
                              "?, ?)"),
               {e.chave.NMUNCP, e.chave.NSEQNC, hoje, Param(e.IESTBL), Param(e.DBANDR),
                texto(e.NANP), texto(e.NANPANTRR), e.ACADST, e.ALEVNT});
}

int alterarEmpresa(db::Database& db, const Estabelecimento& e) {
    // A column the operator left alone is written as it was; the others as typed, each converted
    // when it is written (a kept column's typed text is never read).
    auto valor = [&](const char* coluna, const std::function<Param()>& digitado) {
        const auto kept = e.mantidos.find(QString::fromLatin1(coluna));
        return kept != e.mantidos.end() ? kept->second : digitado();
    };
    return db.execute(QStringLiteral("UPDATE EMPRS SET DFANTS = ?, DRAZAOSOCIL = ?, DLOGRD = ?, "
                                     "NLOGRD = ?, DLOGRDCOMPM = ?, DBAIRR = ?, CCEP = ?, NDDD = ?, "
                                     "NTELFN = ?, NTELEX = ?, CCGC = ?, ACADST = ?, QLATTD = ?, "
                                     "QLONGT = ?, DEMAIL = ?, NINSCRESTDL = ?, NINSCRMUNCP = ? "
                                     "WHERE NMUNCP = ? AND NSEQNC = ?"),
                      {valor("DFANTS", [&] { return texto(e.DFANTS); }),
                       valor("DRAZAOSOCIL", [&] { return Param(e.DRAZAOSOCIL); }),
                       valor("DLOGRD", [&] { return Param(e.DLOGRD); }),
                       valor("NLOGRD", [&] { return numero(e.NLOGRD); }),
                       valor("DLOGRDCOMPM", [&] { return texto(e.DLOGRDCOMPM); }),
                       valor("DBAIRR", [&] { return texto(e.DBAIRR); }),
                       valor("CCEP", [&] { return numero(e.CCEP); }),
                       valor("NDDD", [&] { return numero(e.NDDD); }),
                       valor("NTELFN", [&] { return numero(e.NTELFN); }),
                       valor("NTELEX", [&] { return numero(e.NTELEX); }),
                       valor("CCGC", [&] { return numero(e.CCGC); }),
                       valor("ACADST", [&] { return Param(e.ACADST); }),
                       valor("QLATTD", [&] { return numero(e.QLATTD); }),
                       valor("QLONGT", [&] { return numero(e.QLONGT); }),
                       valor("DEMAIL", [&] { return texto(e.DEMAIL); }),
                       valor("NINSCRESTDL", [&] { return numero(e.NINSCRESTDL); }),
                       valor("NINSCRMUNCP", [&] { return numero(e.NINSCRMUNCP); }), e.chave.NMUNCP,
                       e.chave.NSEQNC},
                      db::ExecOption::PassThrough);
}

void alterarVurez(db::Database& db, const Estabelecimento& e, const QDate& dataInformacao) {
    auto valor = [&](const char* coluna, const Param& digitado) {
        const auto kept = e.mantidos.find(QString::fromLatin1(coluna));
        return kept != e.mantidos.end() ? kept->second : digitado;
    };
    // The start of the activities is typed once, on the establishment: left alone there, the
    // statement's own copy stays as it is.
    const bool inicioMantido = e.mantidos.count(QStringLiteral("ACADST")) > 0;
    db::Params params{valor("IESTBL", Param(e.IESTBL)), valor("DBANDR", Param(e.DBANDR)),
                      valor("NANP", texto(e.NANP)), valor("NANPANTRR", texto(e.NANPANTRR))};
    if (!inicioMantido)
        params.push_back(e.ACADST);
    for (const Param& p :
         {valor("ALEVNT", Param(e.ALEVNT)), Param(e.chave.NMUNCP), Param(e.chave.NSEQNC)})
        params.push_back(p);
    const int changed = db.execute(
        inicioMantido
            ? QStringLiteral("UPDATE TB_VUREZ SET IESTBL = ?, DBANDR = ?, NANP = ?, "
                             "NANPANTRR = ?, ALEVNT = ? WHERE NMUNCP = ? AND NSEQNC = ?")
            : QStringLiteral("UPDATE TB_VUREZ SET IESTBL = ?, DBANDR = ?, NANP = ?, "
                             "NANPANTRR = ?, AINICIATIVD = ?, ALEVNT = ? WHERE NMUNCP = ? AND "
                             "NSEQNC = ?"),
        params);
    if (changed == 0)
        incluirVurez(db, e, dataInformacao);
}

void gravarSituacao(db::Database& db, const common::StatementKey& key) {
    db.execute(QStringLiteral("UPDATE EMPRS SET CSITU = ? WHERE NMUNCP = ? AND NSEQNC = ?"),
               {int(common::Situacao::Ok), key.NMUNCP, key.NSEQNC}, db::ExecOption::FailOnError);
}

} // namespace veq::reg
