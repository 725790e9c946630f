#include "common/ChosenStatement.h"

#include "platform/db/Database.h"

namespace veq::common {

void StatementStore::removido(const StatementKey& key) {
    ++remocoes_[{key.NMUNCP, key.NSEQNC}];
    emit declaracaoRemovida(key);
}

void StatementStore::substituidos() {
    ++substituicoes_;
    emit declaracoesSubstituidas();
}

quint64 StatementStore::geracao(const StatementKey& key) const {
    const auto it = remocoes_.find({key.NMUNCP, key.NSEQNC});
    return substituicoes_ + (it == remocoes_.end() ? 0 : it->second);
}

void StatementStore::gravado(db::Database& db, const StatementKey& key) {
    const db::Recordset agora =
        db.query(QStringLiteral("SELECT DRAZAOSOCIL, CCGC FROM EMPRS WHERE NMUNCP = ? AND "
                                "NSEQNC = ?"),
                 {key.NMUNCP, key.NSEQNC});
    Gravacao& g = gravacoes_[{key.NMUNCP, key.NSEQNC}];
    ++g.vezes;
    g.razaoSocial = agora.isEmpty() ? QString() : agora.at(0, 0).toString().trimmed();
    g.cnpj = agora.isEmpty() ? QString() : agora.at(0, 1).toString().trimmed();
}

quint64 StatementStore::gravacoes(const StatementKey& key) const {
    const auto it = gravacoes_.find({key.NMUNCP, key.NSEQNC});
    return it == gravacoes_.end() ? 0 : it->second.vezes;
}

std::pair<QString, QString> StatementStore::gravadoPorUltimo(const StatementKey& key) const {
    const auto it = gravacoes_.find({key.NMUNCP, key.NSEQNC});
    return it == gravacoes_.end() ? std::pair<QString, QString>{}
                                  : std::pair{it->second.razaoSocial, it->second.cnpj};
}

StatementStore& statementStore() {
    static StatementStore store;
    return store;
}

ChosenStatement::ChosenStatement(const StatementKey& key, const QString& razaoSocial,
                                 const QString& cnpj, const QDate& ainfrm)
    : NMUNCP(key.NMUNCP), NSEQNC(key.NSEQNC), AINFRM(ainfrm), RazaoSocial(razaoSocial.trimmed()),
      CNPJ(cnpj.trimmed()), escolhida_(true), geracao_(statementStore().geracao(key)),
      substituicoes_(statementStore().substituicoes()),
      gravacoes_(statementStore().gravacoes(key)) {}

QString ChosenStatement::identificacao() const {
    const QString code = codigoVEQ(key());
    return RazaoSocial.isEmpty() ? code : code + QStringLiteral(" - ") + RazaoSocial;
}

bool ChosenStatement::isSame(const ChosenStatement& other) const {
    return escolhida_ && other.escolhida_ && key() == other.key() && geracao_ == other.geracao_;
}

bool ChosenStatement::naoMudou() const {
    return escolhida_ && statementStore().geracao(key()) == geracao_;
}

bool ChosenStatement::substituida() const {
    return escolhida_ && statementStore().substituicoes() != substituicoes_;
}

namespace {

// A CNPJ's digits, whether shown punctuated or stored as a number (its leading zeros gone).
QString digitosCnpj(const QString& cnpj) {
    QString digitos;
    for (const QChar c : cnpj)
        if (c.isDigit() && !(digitos.isEmpty() && c == u'0'))
            digitos += c;
    return digitos;
}

// The same company name and CNPJ, as far as `mostrada` has them (a window that shows no CNPJ
// compares the name alone).
bool mesmosDados(const QString& razaoMostrada, const QString& cnpjMostrado, const QString& razao,
                 const QString& cnpj) {
    const QString mostrado = digitosCnpj(cnpjMostrado);
    return (razaoMostrada.isEmpty() || razaoMostrada == razao) &&
           (mostrado.isEmpty() || mostrado == digitosCnpj(cnpj));
}

} // namespace

QString ChosenStatement::recusa(db::Database& db, const QString& nadaFeito,
                                const QString& oQueFazer) const {
    if (!escolhida_)
        return QStringLiteral("Nenhum VEQ foi escolhido: %1. %2").arg(nadaFeito, oQueFazer);
    db::Recordset agora;
    try {
        agora = db.query(QStringLiteral("SELECT DRAZAOSOCIL, CCGC FROM EMPRS WHERE NMUNCP = ? AND "
                                        "NSEQNC = ?"),
                         {NMUNCP, NSEQNC});
    } catch (db::EngineError& e) {
        // Told by the error routine: what was not done comes before why.
        if (e.explanation().isEmpty())
            e.explained(QStringLiteral("Não foi possível conferir o VEQ %1 no banco de dados, e "
                                       "por isso %2.")
                            .arg(identificacao(), nadaFeito));
        throw;
    }
    const QString razao = agora.isEmpty() ? QString() : agora.at(0, 0).toString().trimmed();
    const QString cnpj = agora.isEmpty() ? QString() : agora.at(0, 1).toString().trimmed();
    // As shown, or as this program itself saved it since (its record's Ok).
    const StatementStore& store = statementStore();
    const bool comoMostrada = mesmosDados(RazaoSocial, CNPJ, razao, cnpj) ||
                              (store.gravacoes(key()) != gravacoes_ &&
                               store.gravadoPorUltimo(key()) == std::pair{razao, cnpj});
    if (naoMudou() && !agora.isEmpty() && comoMostrada)
        return {};
    // One sentence for each cause, whichever window or form asks.
    const QString naoGravado =
        QStringLiteral("O VEQ %1 desta tela não está mais gravado: ").arg(identificacao());
    QString oQue;
    if (substituida())
        oQue = naoGravado + QStringLiteral("uma importação substituiu todos os VEQs depois que a "
                                           "tela o mostrou");
    else if (agora.isEmpty())
        oQue = naoGravado + QStringLiteral("foi excluído depois que a tela o mostrou");
    else if (!naoMudou() ||
             (!mesmosDados(RazaoSocial, {}, razao, {}) && !mesmosDados({}, CNPJ, {}, cnpj)))
        // Deleted here, or elsewhere (neither its name nor its CNPJ is the one shown).
        oQue = naoGravado + QStringLiteral("foi excluído, e o código %1 agora é de outro "
                                           "estabelecimento (%2)")
                                .arg(codigoVEQ(key()), razao);
    else if (digitosCnpj(CNPJ).isEmpty() && !mesmosDados(RazaoSocial, {}, razao, {}))
        // Without the CNPJ shown, a new name and another establishment look alike.
        oQue = QStringLiteral("O VEQ %1 desta tela mudou depois que a tela o mostrou: o código %2 "
                              "agora está gravado com a razão social %3")
                   .arg(identificacao(), codigoVEQ(key()), razao);
    else if (!mesmosDados(RazaoSocial, {}, razao, {}))
        oQue = QStringLiteral("O VEQ %1 desta tela teve a razão social alterada para %2 depois "
                              "que a tela o mostrou")
                   .arg(identificacao(), razao);
    else
        oQue = QStringLiteral("O VEQ %1 desta tela teve o CNPJ alterado para %2 depois que a "
                              "tela o mostrou")
                   .arg(identificacao(), cnpj);
    return QStringLiteral("%1. Por isso %2. %3").arg(oQue, nadaFeito, oQueFazer);
}

} // namespace veq::common
