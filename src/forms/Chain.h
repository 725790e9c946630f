#pragma once

// The data-entry chain: the fixed order of the forms that Continuar and Voltar walk, and the
// navigation step between them.
//
// Each step of the chain is a ChainStep. The subsystem that builds a step's form registers a
// factory for it (usually the form's default instance), once, in its register function, and
// adds that function to registerAllChainForms() in src/forms/ChainForms.cpp:
//
//     void registerTankForms() {
//         forms::registerChainForm<frmTanqu>(forms::ChainStep::Tanqu);
//         forms::registerChainForm<frmTanquAereo>(forms::ChainStep::TanquAereo);
//     }
//     // A form that serves two steps sets itself up in its factory:
//     forms::registerChainStep(forms::ChainStep::ContrEstqSubtr, [] {
//         auto& form = ui::instance<frmVurezContrEstq>();
//         form.Tipo = u"S"_s;
//         return static_cast<ui::Form*>(&form);
//     });
//
// A chain form (ChainForm.h) knows its own step, and its Continuar and Voltar call
// goForward(*this, step) and goBack(*this, step). Continuar leads to the next step whose form is
// registered, Voltar to the previous one: a step whose subsystem is not built yet is passed
// over, so the chain never leads into a form that does not exist. When no registered step lies
// in that direction the form stays where it is.
//
// The branch on the purpose of the filling: after the land use (UsoOcupcSolo) the steps from the
// tanks to the accident prevention belong to the chain only when Objetivo is below 2
// (registration, operating licence); for the other purposes the land use leads straight to the
// delivery declaration, and the delivery declaration's Voltar straight back to the land use.
//
// The statement list enters the chain with enterChain(*this, chosen) in its Continuar, which hands
// the first form the statement chosen; the first form's Voltar shows the statement list again (the
// step StatementList, which the program registers at start, as the list lies above the forms). The
// last form's Continuar leaves the chain with leaveChain(), which closes the frame the chain runs
// in: what that takes is set at start too (setChainExit).
//
// The navigation step itself (goTo): hourglass, unload the form being left, hand the target the
// statement of the form being left (EntryForm::receiveStatement), show the target (its Load runs
// and re-reads its data on that statement), default pointer. Nothing is checked and nothing is
// saved: whatever was typed and not saved is dropped with the form.

#include "common/ChainStep.h"
#include "common/ChosenStatement.h"
#include "common/FieldCaptions.h"
#include "platform/ui/Form.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace veq::forms {

using common::ChainStep;

// The form class name of a step, as the text of the forms names it ("frmVurez").
QString chainStepName(ChainStep step);

using FormFactory = std::function<ui::Form*()>;

// Registers (or replaces) the factory of a step.
void registerChainStep(ChainStep step, FormFactory factory);
template <class F> void registerChainForm(ChainStep step) {
    registerChainStep(step, [] { return static_cast<ui::Form*>(&ui::instance<F>()); });
}
// Removes a step's factory (tests).
void unregisterChainStep(ChainStep step);
// Puts back the program's own form of every step, undoing what tests registered or removed.
void restoreChainForms();
bool isChainStepRegistered(ChainStep step);

// Whose captions name a refused field on a step's screens: the aboveground steps' own.
common::Screens captionScreens(ChainStep step);

// The steps of the chain for a purpose of the filling, in order, registered or not.
std::vector<ChainStep> chainSteps(int objetivo);
// The next and previous registered steps for the current Objetivo; nullopt when there is none.
std::optional<ChainStep> nextStep(ChainStep from);
std::optional<ChainStep> previousStep(ChainStep from);

// The navigation step from `from` to the form of `target`: false, and `from` left as it is,
// when the target has no form.
bool goTo(ui::Form& from, ChainStep target);
bool goForward(ui::Form& from, ChainStep fromStep);
bool goBack(ui::Form& from, ChainStep fromStep);
// The statement list's Continuar: shows the first registered form after the statement list,
// handed the statement chosen.
bool enterChain(ui::Form& statementList, const common::ChosenStatement& statement);

// What leaveChain() does: closes the frame the forms run in. While none is set, leaving the chain
// ends with the last form unloaded.
void setChainExit(std::function<void()> exit);
bool hasChainExit();
void leaveChain();

// Registers the forms of every subsystem built so far (src/forms/ChainForms.cpp). Runs once, on
// the first use of the chain; tests may register more or replace steps afterwards.
void registerAllChainForms();

} // namespace veq::forms
