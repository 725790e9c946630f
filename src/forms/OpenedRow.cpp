#include "forms/OpenedRow.h"

#include "common/ui/ErrorRoutine.h"
#include "platform/db/Database.h"

namespace veq::forms {

namespace {

// What the statement was to change.
enum class Target { ListRow, ListRowDeletion, ShownRow };

// The refusal's words when the statement found no row, and when it found several (%1 of them).
struct RefusalWords {
    QString noRow;
    QString manyRows;
};

RefusalWords wordsFor(Target target) {
    switch (target) {
    case Target::ListRow:
        return {QStringLiteral("O registro aberto não está mais gravado nesta declaração: nada foi "
                               "alterado. Anote o que digitou, clique em Cancelar para voltar à "
                               "lista e inclua o registro de novo."),
                QStringLiteral("A alteração atingiria %1 registros em vez do registro aberto: nada "
                               "foi alterado. Clique em Cancelar para voltar à lista e abra o "
                               "registro de novo.")};
    case Target::ListRowDeletion:
        return {QStringLiteral("O registro selecionado não está mais gravado nesta declaração: "
                               "nada foi excluído. Saia desta tela e volte a ela para ver os "
                               "registros gravados."),
                QStringLiteral("A exclusão atingiria %1 registros em vez do registro "
                               "selecionado: nada foi excluído. Saia desta tela, volte a ela e "
                               "selecione o registro de novo.")};
    case Target::ShownRow:
        break;
    }
    return {QStringLiteral("Os dados desta tela não estão mais gravados nesta declaração (foram "
                           "excluídos enquanto a tela estava aberta): nada foi alterado. Anote o "
                           "que digitou, clique em Cancelar e volte à lista de declarações para "
                           "ver o que está gravado."),
            QStringLiteral("A alteração atingiria %1 registros desta declaração em vez dos dados "
                           "desta tela: nada foi alterado. Clique em Cancelar e volte à lista de "
                           "declarações para ver o que está gravado.")};
}

void requireOne(int rows, Target target) {
    if (rows == 1)
        return;
    const RefusalWords words = wordsFor(target);
    throw common::SaveRefused(rows == 0 ? words.noRow : words.manyRows.arg(rows));
}

} // namespace

void requireOneRow(int rows, bool deletion) {
    requireOne(rows, deletion ? Target::ListRowDeletion : Target::ListRow);
}

void updateOpenedRow(db::Database& db, const QString& sql, const db::Params& params,
                     bool deletion) {
    requireOneRow(db.execute(sql, params), deletion);
}

void requireShownRow(int rows) {
    requireOne(rows, Target::ShownRow);
}

void updateShownRow(db::Database& db, const QString& sql, const db::Params& params) {
    requireShownRow(db.execute(sql, params));
}

void requireStatement(db::Database& db, const common::ChosenStatement& statement, bool deletion) {
    const QString recusa = statement.recusa(
        db, deletion ? QStringLiteral("nada foi excluído") : QStringLiteral("nada foi gravado"),
        QStringLiteral(
            "Feche esta tela e escolha na lista de declarações a declaração a preencher."));
    if (!recusa.isEmpty())
        throw common::SaveRefused(recusa);
}

void requireShownDeletion(int rows) {
    if (rows == 0)
        throw common::SaveRefused(
            QStringLiteral("Os dados desta tela não estão mais gravados nesta declaração (foram "
                           "excluídos enquanto a tela estava aberta): nada foi excluído. Feche "
                           "esta tela e volte a ela para ver o que está gravado."));
}

} // namespace veq::forms
