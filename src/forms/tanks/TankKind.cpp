#include "forms/tanks/TankKind.h"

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

} // namespace veq::forms::tanks
