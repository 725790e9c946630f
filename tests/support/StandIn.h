#pragma once

// A chain step with nothing of its own, standing in for a neighbour of the forms under test, so
// that the chain's steps in and out of them are tested whatever the neighbours' state.
//
//     test::standInFor<ChainStep::Bomba, ChainStep::BombaAereo>();
//     ...
//     EXPECT_TRUE(ui::isInstanceLoaded<test::StandIn<ChainStep::Bomba>>());

#include "forms/Chain.h"
#include "forms/EntryForm.h"

namespace veq::test {

template <forms::ChainStep S> class StandIn : public forms::ChainForm {
public:
    StandIn() : ChainForm(S, forms::chainStepName(S)) {}

protected:
    void createBody() override {}
};

// Registers a stand-in as the form of each step given.
template <forms::ChainStep... S> void standInFor() {
    (forms::registerChainForm<StandIn<S>>(S), ...);
}

} // namespace veq::test
