#pragma once

#include "common/StatementKey.h"
#include "platform/db/Param.h"

#include <QDate>
#include <QString>
#include <map>

namespace veq::db {
class Database;
}

namespace veq::reg {

// An establishment as the record form holds it when it is saved: texts as typed (numbers as their
// digits, "" for a blank field), dates as dates.
struct Estabelecimento {
    common::StatementKey chave;
    QString DFANTS, DRAZAOSOCIL, DLOGRD, NLOGRD, DLOGRDCOMPM, DBAIRR;
    QString CCEP;   // eight digits
    QString NDDD;   // digits
    QString NTELFN; // digits, "" when none
    QString NTELEX; // digits, "" when none
    QString CCGC;   // fourteen digits, or "0" for a blank CNPJ
    QDate ACADST;
    QString QLATTD, QLONGT; // six digits ddmmss, "" when none
    QString DEMAIL, NINSCRESTDL, NINSCRMUNCP;
    // TB_VUREZ
    QString IESTBL, DBANDR, NANP, NANPANTRR;
    QDate ALEVNT;
    // The columns whose fields the operator left alone, with the values they held: an alteration
    // writes these back as they were, whatever the fields above say.
    std::map<QString, db::Param> mantidos;
};

// The statements of a save, each run inside the save's transaction on `db`.

// Inserts the EMPRS row of a new statement and returns its sequence number, the highest NSEQNC
// of the table plus one, taken inside the transaction. A number above 32767 is refused (a
// run-time error with a clear description) and nothing is inserted.
int incluirEmpresa(db::Database& db, const Estabelecimento& e);
// Creates the TB_VUREZ row of a new statement (today as its information date).
void incluirVurez(db::Database& db, const Estabelecimento& e, const QDate& hoje);
// Rewrites the establishment's columns of an existing statement; returns the rows it changed
// (none when the statement was deleted meanwhile).
int alterarEmpresa(db::Database& db, const Estabelecimento& e);
// Rewrites the establishment's columns of TB_VUREZ; a statement without that row (imported or
// partial data) gets it, with `dataInformacao` as its information date.
void alterarVurez(db::Database& db, const Estabelecimento& e, const QDate& dataInformacao);
// Status 1 ("OK") after every insert and alteration.
void gravarSituacao(db::Database& db, const common::StatementKey& key);

} // namespace veq::reg
