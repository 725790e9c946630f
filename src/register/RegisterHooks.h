#pragma once

#include "common/ChosenStatement.h"

#include <QString>
#include <functional>

namespace veq::reg {

// What the statement list asks of the subsystems around it (its Continuar goes into the
// data-entry chain, forms/Chain.h). Each owner fills its hook when the program starts; a hook
// left empty makes its button say that the function is not available, never pretend that it
// worked.
struct RegisterHooks {
    // Exportar: shows the folder chooser and returns the folder the export will write into (the
    // main screen's folder list), also when the chooser was closed without OK. Owner: shell.
    std::function<QString()> escolherPastaExportacao;
    // Each act is handed the statement as the list chose it and showed it, and the list's words
    // for choosing again (`oQueFazer`): an act that asks first checks it again after the answer
    // (common::ChosenStatement::recusa), and refuses with those words when it changed meanwhile.
    //
    // Exportar, after the operator confirmed: exports the statement into that folder (the list
    // has set OrigemLista to 1), and its e-mail. Owner: export.
    std::function<void(const common::ChosenStatement&, const QString& oQueFazer)>
        exportarDeclaracao;
    // Imprimir: confirms, prints the statement and reports completion (OrigemLista is 1).
    // Owner: printing.
    std::function<void(const common::ChosenStatement&, const QString& oQueFazer)>
        imprimirDeclaracao;
    // Imprimir, first: for a statement sent by e-mail with a receipt, offers the receipt instead;
    // returns true when it took the print over (receipt printed, refused, or the question
    // cancelled). Owner: export. When empty the statement is printed.
    std::function<bool(const common::ChosenStatement&, const QString& oQueFazer)> imprimirProtocolo;
    // Voltar: unloads the MDI frame with every form inside it. Owner: shell. When empty the list
    // only unloads itself.
    std::function<void()> fecharMoldura;
};

RegisterHooks& registerHooks();

} // namespace veq::reg
