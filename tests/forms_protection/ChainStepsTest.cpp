#include "ProtectionFixture.h"

#include "forms/protection/ProtectionForms.h"
#include "forms/protection/frmBaciaContn.h"
#include "forms/protection/frmVurezMontrAmbnt.h"
#include "forms/protection/frmVurezProtcCatdc.h"

#include <QPushButton>

using namespace veq;
using namespace veq::forms::protection;
using forms::ChainStep;

namespace {

class ChainStepsTest : public test::ProtectionFixture {
protected:
    void SetUp() override {
        ProtectionFixture::SetUp();
        // Only these forms take part: ours, and stand-ins for the neighbours around them.
        forms::unregisterChainStep(ChainStep::StatementList);
        for (ChainStep step : forms::chainSteps(0))
            forms::unregisterChainStep(step);
        registerProtectionForms();
        test::standInFor<ChainStep::Tanqu, ChainStep::HistrVazmnSubtr, ChainStep::TanquAereo,
                         ChainStep::HistrVazmnAereo, ChainStep::GasBatri>();
    }

    forms::ChainForm* current() { return dynamic_cast<forms::ChainForm*>(ui::Form::activeForm()); }
    ChainStep step(bool forward) {
        forms::ChainForm* form = current();
        EXPECT_NE(form, nullptr);
        if (!form)
            return ChainStep::StatementList;
        test::click(forward ? form->cmdContinuar : form->cmdVoltar);
        EXPECT_FALSE(form->isLoaded()) << "the form left unloads";
        return current() ? current()->chainStep() : ChainStep::StatementList;
    }
};

TEST_F(ChainStepsTest, ContinuarAndVoltarWalkThroughTheScreens) {
    show<test::StandIn<ChainStep::HistrVazmnSubtr>>();
    const struct {
        bool forward;
        ChainStep to;
    } walk[] = {
        {true, ChainStep::ProtcCatdcSubtr},  {true, ChainStep::MontrAmbnt},
        {true, ChainStep::TanquAereo},       {false, ChainStep::MontrAmbnt},
        {false, ChainStep::ProtcCatdcSubtr}, {false, ChainStep::HistrVazmnSubtr},
    };
    for (const auto& w : walk)
        EXPECT_EQ(step(w.forward), w.to) << forms::chainStepName(w.to).toStdString();

    ui::destroyFormInstances();
    show<test::StandIn<ChainStep::HistrVazmnAereo>>();
    const struct {
        bool forward;
        ChainStep to;
    } aereo[] = {
        {true, ChainStep::ProtcCatdcAereo},  {true, ChainStep::MontrAmbntAereo},
        {true, ChainStep::BaciaContn},       {true, ChainStep::GasBatri},
        {false, ChainStep::BaciaContn},      {false, ChainStep::MontrAmbntAereo},
        {false, ChainStep::ProtcCatdcAereo}, {false, ChainStep::HistrVazmnAereo},
    };
    for (const auto& w : aereo)
        EXPECT_EQ(step(w.forward), w.to) << forms::chainStepName(w.to).toStdString();
}

TEST_F(ChainStepsTest, AMissingNeighbourLeadsToTheNextFormThatExists) {
    forms::unregisterChainStep(ChainStep::HistrVazmnSubtr);
    forms::unregisterChainStep(ChainStep::GasBatri);
    show<frmVurezProtcCatdcSubtr>();
    EXPECT_EQ(step(false), ChainStep::Tanqu);

    ui::destroyFormInstances();
    auto& basins = show<frmBaciaContn>();
    test::click(basins.cmdContinuar);
    EXPECT_TRUE(basins.isLoaded()) << "nothing exists after it yet: the list stays";
}

} // namespace
