#include "forms/tanks/TankKind.h"

#include <span>

namespace veq::forms::tanks {

const TankKind& TankKind::underground() {
    static const TankKind kind{
        QStringLiteral("S"),
        false,
        ChainStep::Tanqu,
        QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
        QStringLiteral("Sistema de Armazenamento de Combustíveis - Subterrâneo"),
        QStringLiteral("Tanque"),
        QStringLiteral("É necessário incluir um tanque primeiramente"),
        QStringLiteral("Número de compartimentos já atingido ao cadastrado no Tanque"),
        QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídos Todos os "
                       "Compartimentos do Tanque e Todas as Ligações das Bombas Para os "
                       "Compartimentos deste Tanque)"),
        QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídas As Ligações das "
                       "Bombas Para Este Compartimento.)"),
        QStringLiteral("Preenchimento Obrigatório do Número do Tanque"),
        QStringLiteral("Número do Tanque Inválido"),
        QStringLiteral("Número de Tanque já está cadastrado, preencha com outro valor"),
        QStringLiteral("Atualizar os Compartimentos do Tanque Antes de Atualizar o Número de "
                       "Compartimentos."),
    };
    return kind;
}

const TankKind& TankKind::aboveground() {
    static const TankKind kind{
        QStringLiteral("A"),
        true,
        ChainStep::TanquAereo,
        QStringLiteral("Sistema de Armazenamento de Combustíveis - Aéreo"),
        QStringLiteral("Sistema de Armazenamento de Combustíveis - Aéreo"),
        QStringLiteral("Reservatório"),
        QStringLiteral("É necessário incluir um Reservatório primeiramente"),
        QStringLiteral("Número de Compartimentos já atingido ao cadastrado no Reservatório"),
        QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídos todos os "
                       "Compartimentos do Tanque e Todas as Ligações das Unidades de "
                       "Abastecimento Para os Compartimentos deste Reservatório.)"),
        QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídos As Ligações das "
                       "Unidades de Abastecimento Para Este Compartimento.)"),
        QStringLiteral("Preenchimento Obrigatório do Número do Reservatório"),
        QStringLiteral("Número do Reservatório Inválido"),
        QStringLiteral("Número do Reservatório já está cadastrado, preencha com outro valor"),
        QStringLiteral("Atualizar os Compartimentos do Reservatório Antes de Atualizar o Número "
                       "de Compartimentos."),
    };
    return kind;
}

namespace {

struct Word {
    const char* code;
    const char* word;
};

QString wordOf(const QString& code, std::span<const Word> words) {
    for (const Word& w : words)
        if (code == QLatin1String(w.code))
            return QString::fromUtf8(w.word);
    return code; // a code outside the list shows as stored
}

QString codeOf(const QString& word, std::span<const Word> words) {
    for (const Word& w : words)
        if (word == QString::fromUtf8(w.word))
            return QString::fromLatin1(w.code);
    return {};
}

constexpr Word kSituacao[] = {{"A", "Em Uso"}, {"D", "Desativado"}};
constexpr Word kProprietario[] = {{"P", "Proprietário"}, {"D", "Distribuidora"}, {"O", "Outros"}};
constexpr Word kPosicao[] = {{"H", "Horizontal"}, {"V", "Vertical"}};
constexpr Word kTeste[] = {{"R", "Realizado"}, {"NR", "Não Realizado"}, {"ND", "Não Disponível"}};

} // namespace

QString situacaoWord(const QString& code) {
    return wordOf(code, kSituacao);
}
QString proprietarioWord(const QString& code) {
    return wordOf(code, kProprietario);
}
QString posicaoWord(const QString& code) {
    return wordOf(code, kPosicao);
}
QString proprietarioCode(const QString& word) {
    return codeOf(word, kProprietario);
}
QString testeCode(const QString& word) {
    return codeOf(word, kTeste);
}
QString posicaoCode(const QString& word) {
    return codeOf(word, kPosicao);
}

} // namespace veq::forms::tanks
