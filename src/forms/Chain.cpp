#include "forms/Chain.h"

#include "common/SharedState.h"
#include "forms/EntryForm.h"
#include "platform/ui/BusyCursor.h"

#include <algorithm>
#include <map>

namespace veq::forms {

namespace {

struct StepInfo {
    ChainStep step;
    const char* name;
};

constexpr StepInfo kSteps[] = {
    {ChainStep::StatementList, "frmVEQ"},
    {ChainStep::RespnContt, "frmVurezRespnContt"},
    {ChainStep::DistrConsl, "frmVurezDistrConsl"},
    {ChainStep::Vurez, "frmVurez"},
    {ChainStep::UsoOcupcSolo, "frmVurezUSOOCUPCSOLO"},
    {ChainStep::Tanqu, "frmTanqu"},
    {ChainStep::Bomba, "frmBomba"},
    {ChainStep::ContrEstqSubtr, "frmVurezContrEstq"},
    {ChainStep::HistrVazmnSubtr, "frmVurezHistrVazmnSubtr"},
    {ChainStep::ProtcCatdcSubtr, "frmVurezProtcCatdcSubtr"},
    {ChainStep::MontrAmbnt, "frmVurezMontrAmbnt"},
    {ChainStep::TanquAereo, "frmTanquAereo"},
    {ChainStep::BombaAereo, "frmBombaAereo"},
    {ChainStep::ContrEstqAereo, "frmVurezContrEstq"},
    {ChainStep::HistrVazmnAereo, "frmVurezHistrVazmnAereo"},
    {ChainStep::ProtcCatdcAereo, "frmVurezProtcCatdcAereo"},
    {ChainStep::MontrAmbntAereo, "frmVurezMontrAmbntAereo"},
    {ChainStep::BaciaContn, "frmBaciaContn"},
    {ChainStep::GasBatri, "frmVurezGasBatri"},
    {ChainStep::GasCompr, "frmVurezGasCompr"},
    {ChainStep::GasBomba, "frmVurezGasBomba"},
    {ChainStep::Movmn, "frmVurezMovmn"},
    {ChainStep::AreaServc, "frmVurezAreaServc"},
    {ChainStep::ConsmAgua, "frmVurezConsmAgua"},
    {ChainStep::EflntLiqdo, "frmVurezEflntLiqdo"},
    {ChainStep::Resdu, "frmVurezResdu"},
    {ChainStep::PrevnEmissAr, "frmVurezPrevnEmissAr"},
    {ChainStep::Ruido, "frmVurezRuido"},
    {ChainStep::PrevnAcidn, "frmVurezPrevnAcidn"},
    {ChainStep::Entrg, "frmVurezEntrg"},
};

std::map<ChainStep, FormFactory>& factories() {
    static std::map<ChainStep, FormFactory> map;
    return map;
}

void ensureRegistered() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAllChainForms();
}

// Only registration and operating licence fill in the tanks and everything after them.
bool fullChain(int objetivo) {
    return objetivo < 2;
}

} // namespace

common::Screens captionScreens(ChainStep step) {
    switch (step) {
    case ChainStep::TanquAereo:
    case ChainStep::BombaAereo:
    case ChainStep::ContrEstqAereo:
    case ChainStep::HistrVazmnAereo:
    case ChainStep::ProtcCatdcAereo:
    case ChainStep::MontrAmbntAereo:
        return common::Screens::Aboveground;
    default:
        return common::Screens::Underground;
    }
}

QString chainStepName(ChainStep step) {
    for (const StepInfo& info : kSteps)
        if (info.step == step)
            return QString::fromLatin1(info.name);
    return {};
}

void registerChainStep(ChainStep step, FormFactory factory) {
    ensureRegistered();
    factories()[step] = std::move(factory);
}

void restoreChainForms() {
    ensureRegistered();
    factories().clear();
    registerAllChainForms();
}

void unregisterChainStep(ChainStep step) {
    ensureRegistered();
    factories().erase(step);
}

bool isChainStepRegistered(ChainStep step) {
    ensureRegistered();
    return factories().count(step) != 0;
}

std::vector<ChainStep> chainSteps(int objetivo) {
    std::vector<ChainStep> steps;
    for (const StepInfo& info : kSteps) {
        const bool branch = info.step > ChainStep::UsoOcupcSolo && info.step < ChainStep::Entrg;
        if (!branch || fullChain(objetivo))
            steps.push_back(info.step);
    }
    return steps;
}

namespace {

std::optional<ChainStep> registeredNeighbour(ChainStep from, int direction) {
    const std::vector<ChainStep> steps = chainSteps(common::state().Objetivo);
    auto at = std::find(steps.begin(), steps.end(), from);
    if (at == steps.end()) {
        // A step outside this purpose's chain (a branch form reached before the purpose
        // changed): walk the full chain instead.
        const std::vector<ChainStep> all = chainSteps(0);
        auto pos = std::find(all.begin(), all.end(), from);
        if (pos == all.end())
            return std::nullopt;
        for (auto i = pos - all.begin() + direction; i >= 0 && i < std::ssize(all); i += direction)
            if (isChainStepRegistered(all[static_cast<size_t>(i)]))
                return all[static_cast<size_t>(i)];
        return std::nullopt;
    }
    for (auto i = at - steps.begin() + direction; i >= 0 && i < std::ssize(steps); i += direction)
        if (isChainStepRegistered(steps[static_cast<size_t>(i)]))
            return steps[static_cast<size_t>(i)];
    return std::nullopt;
}

} // namespace

std::optional<ChainStep> nextStep(ChainStep from) {
    return registeredNeighbour(from, +1);
}
std::optional<ChainStep> previousStep(ChainStep from) {
    return registeredNeighbour(from, -1);
}

namespace {

// The navigation step, the target handed `statement`.
bool openStep(ui::Form& from, const ShownStatement& statement, ChainStep target) {
    ensureRegistered();
    auto found = factories().find(target);
    if (found == factories().end())
        return false;
    ui::BusyCursor busy;
    // The form being left goes first, so that two forms of the chain are never open together
    // and a factory may set up the next form's public members after it.
    if (!from.Unload())
        return false;
    ui::Form* next = found->second();
    if (!next)
        return true;
    if (auto* entry = qobject_cast<EntryForm*>(next))
        entry->receiveStatement(statement);
    next->Show();
    return true;
}

} // namespace

bool goTo(ui::Form& from, ChainStep target) {
    // The next form opens on the statement of the form being left.
    const auto* entry = qobject_cast<const EntryForm*>(&from);
    return openStep(from, entry ? entry->statement() : ShownStatement(), target);
}

bool goForward(ui::Form& from, ChainStep fromStep) {
    const auto target = nextStep(fromStep);
    return target && goTo(from, *target);
}

bool goBack(ui::Form& from, ChainStep fromStep) {
    const auto target = previousStep(fromStep);
    return target && goTo(from, *target);
}

bool enterChain(ui::Form& statementList, const common::ChosenStatement& statement) {
    const auto target = nextStep(ChainStep::StatementList);
    return target && openStep(statementList, statement, *target);
}

namespace {
std::function<void()>& chainExit() {
    static std::function<void()> exit;
    return exit;
}
} // namespace

void setChainExit(std::function<void()> exit) {
    chainExit() = std::move(exit);
}

bool hasChainExit() {
    return static_cast<bool>(chainExit());
}

void leaveChain() {
    if (chainExit())
        chainExit()();
}

} // namespace veq::forms
