#include "forms/OpenedRow.h"

#include "common/ui/ErrorRoutine.h"
#include "platform/db/Database.h"

namespace veq::forms {

void requireOneRow(int rows, bool deletion) {
    if (rows == 1)
        return;
    if (rows == 0)
        throw common::SaveRefused(
            deletion ? QStringLiteral("O registro selecionado não está mais gravado nesta "
                                      "declaração: nada foi excluído. Saia desta tela e volte a "
                                      "ela para ver os registros gravados.")
                     : QStringLiteral("O registro aberto não está mais gravado nesta declaração: "
                                      "nada foi alterado. Anote o que digitou, clique em Cancelar "
                                      "para voltar à lista e inclua o registro de novo."));
    throw common::SaveRefused(
        (deletion ? QStringLiteral("A exclusão atingiria %1 registros em vez do registro "
                                   "selecionado: nada foi excluído. Saia desta tela, volte a ela "
                                   "e selecione o registro de novo.")
                  : QStringLiteral("A alteração atingiria %1 registros em vez do registro aberto: "
                                   "nada foi alterado. Clique em Cancelar para voltar à lista e "
                                   "abra o registro de novo."))
            .arg(rows));
}

void updateOpenedRow(db::Database& db, const QString& sql, const db::Params& params,
                     bool deletion) {
    requireOneRow(db.execute(sql, params), deletion);
}

} // namespace veq::forms
