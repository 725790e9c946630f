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

StatementStore& statementStore() {
    static StatementStore store;
    return store;
}

ChosenStatement::ChosenStatement(const StatementKey& key, const QString& razaoSocial,
                                 const QString& cnpj, const QDate& ainfrm)
    : NMUNCP(key.NMUNCP), NSEQNC(key.NSEQNC), AINFRM(ainfrm), RazaoSocial(razaoSocial.trimmed()),
      CNPJ(cnpj.trimmed()), escolhida_(true), geracao_(statementStore().geracao(key)),
      substituicoes_(statementStore().substituicoes()) {}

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

QString ChosenStatement::recusa(db::Database& db, const QString& nadaFeito,
                                const QString& oQueFazer) const {
    if (!escolhida_)
        return QStringLiteral("Nenhum VEQ foi escolhido: %1. %2").arg(nadaFeito, oQueFazer);
    db::Recordset agora;
    try {
        agora = db.query(
            QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
            {NMUNCP, NSEQNC});
    } catch (db::EngineError& e) {
        // Told by the error routine: what was not done comes before why.
        if (e.explanation().isEmpty())
            e.explained(QStringLiteral("Não foi possível conferir o VEQ %1 no banco de dados, e "
                                       "por isso %2.")
                            .arg(identificacao(), nadaFeito));
        throw;
    }
    if (naoMudou() && !agora.isEmpty())
        return {};
    // One sentence for each cause, whichever window or form asks.
    QString oQue;
    if (substituida())
        oQue = QStringLiteral("O VEQ %1 desta tela não está mais gravado: uma importação "
                              "substituiu todos os VEQs depois que a tela o mostrou")
                   .arg(identificacao());
    else if (agora.isEmpty())
        oQue = QStringLiteral("O VEQ %1 desta tela não está mais gravado: foi excluído depois "
                              "que a tela o mostrou")
                   .arg(identificacao());
    else
        oQue = QStringLiteral("O VEQ %1 desta tela não está mais gravado: foi excluído, e o "
                              "código %2 agora é de outro estabelecimento (%3)")
                   .arg(identificacao(), codigoVEQ(key()), agora.at(0, 0).toString().trimmed());
    return QStringLiteral("%1. Por isso %2. %3").arg(oQue, nadaFeito, oQueFazer);
}

} // namespace veq::common
