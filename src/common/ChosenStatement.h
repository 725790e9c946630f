#pragma once

#include "common/StatementKey.h"

#include <QDate>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <map>
#include <utility>

namespace veq::db {
class Database;
}

namespace veq::common {

// Tells every window that holds a statement when stored statements go: one deleted whole (the next
// establishment included may take its code again) or all of them replaced by an import. The lists
// and panels listen and refresh or mark themselves; the data-entry forms and the establishment
// record are closed first by the window that deletes or imports. Whatever still holds a statement
// chosen before such a change never takes it for the one stored under its key since: its next act
// asks here (ChosenStatement::recusa).
class StatementStore : public QObject {
    Q_OBJECT
public:
    // The statement stored under `key` was deleted.
    void removido(const StatementKey& key);
    // Every statement was replaced.
    void substituidos();

    // How many times what is stored under `key` has gone since the program started: a statement
    // is the one chosen only while this is what it was when chosen.
    quint64 geracao(const StatementKey& key) const;
    // How many imports replaced every statement since the program started.
    quint64 substituicoes() const { return substituicoes_; }

    // This program saved the establishment of the statement under `key` (its record's Ok): the
    // company name and CNPJ stored now are read (in the save's transaction) and kept, so that a
    // statement chosen before is still taken for the one shown when it differs from what was
    // shown only by what this program wrote itself.
    void gravado(db::Database& db, const StatementKey& key);
    // How many times this program saved the establishment under `key`, and what it stored last.
    quint64 gravacoes(const StatementKey& key) const;
    std::pair<QString, QString> gravadoPorUltimo(const StatementKey& key) const;

signals:
    void declaracaoRemovida(const veq::common::StatementKey& key);
    void declaracoesSubstituidas();

private:
    struct Gravacao {
        quint64 vezes = 0;
        QString razaoSocial;
        QString cnpj;
    };
    std::map<std::pair<int, int>, quint64> remocoes_;
    std::map<std::pair<int, int>, Gravacao> gravacoes_;
    quint64 substituicoes_ = 0;
};

// The one store of the program's run.
StatementStore& statementStore();

// A statement as the operator chose it in a window: its key and what the window showed of it
// (code, company name, CNPJ and information date, as far as the window shows them). Every window
// that shows or acts on a statement holds one (the statement list's selection, the main screen's
// panels and their grid rows, the print list's rows, the establishment record, the frame's forms,
// each handed it by the window that opened it) and checks it again each time it acts: the act goes
// on only while the statement stored under the key is still the one chosen and as it was shown,
// never another establishment that took its code or came in with an import, whichever program
// wrote it: what is stored now is read and set against what the window showed.
class ChosenStatement {
public:
    ChosenStatement() = default;
    // Chosen now, as shown.
    ChosenStatement(const StatementKey& key, const QString& razaoSocial, const QString& cnpj = {},
                    const QDate& ainfrm = {});

    int NMUNCP = 0;
    int NSEQNC = 0;
    QDate AINFRM;
    QString RazaoSocial;
    QString CNPJ;

    StatementKey key() const { return {NMUNCP, NSEQNC}; }
    // Nothing chosen (the default).
    bool isEmpty() const { return !escolhida_; }
    // The seven-digit code and the company name, as the operator saw them: "1000025 - POSTO GAMA".
    QString identificacao() const;

    // The same statement, chosen when this one was (two rows of one statement read together).
    bool isSame(const ChosenStatement& other) const;
    // Still the statement stored under its key, as far as the run knows: neither deleted nor
    // replaced by an import since it was chosen (the database is not read).
    bool naoMudou() const;
    // An import replaced every statement since it was chosen (this one with them, whether or not
    // the import brought it again).
    bool substituida() const;

    // Why the window or form may not act on it: empty while the statement stored under its key
    // is the one chosen, with the company name and CNPJ the window showed (or this program
    // saved since). Otherwise the words say what happened to it (deleted; deleted and its code
    // now another establishment's; replaced by an import; its company name or CNPJ changed
    // elsewhere), that `nadaFeito` ("nada foi exportado") and what to do (`oQueFazer`). The one
    // check of a shown statement: the windows ask it before they act, the forms' saves through
    // forms::requireStatement.
    QString recusa(db::Database& db, const QString& nadaFeito, const QString& oQueFazer) const;

private:
    bool escolhida_ = false;
    quint64 geracao_ = 0;
    quint64 substituicoes_ = 0;
    quint64 gravacoes_ = 0;
};

} // namespace veq::common

Q_DECLARE_METATYPE(veq::common::ChosenStatement)
