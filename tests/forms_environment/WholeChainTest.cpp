#include "EnvironmentFixture.h"

#include "forms/environment/frmVurezEntrg.h"
#include "forms/station/frmVurezRespnContt.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"
#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "platform/ui/Form.h"

#include <QPushButton>

using namespace veq;
using forms::environment::frmVurezEntrg;
using forms::station::frmVurezRespnContt;
using forms::station::frmVurezUSOOCUPCSOLO;

namespace {

class WholeChainTest : public test::EnvironmentFixture {
protected:
    void SetUp() override {
        EnvironmentFixture::SetUp();
        forms::setChainExit([this] { ++frameClosed; });
    }
    void TearDown() override {
        forms::setChainExit(nullptr);
        EnvironmentFixture::TearDown();
    }
    // Presses Continuar on the active chain form until the delivery declaration is reached.
    int walkToTheDelivery() {
        int steps = 0;
        while (!ui::instance<frmVurezEntrg>().isLoaded() && steps < 40) {
            auto* form = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
            if (!form)
                break;
            test::click(form->cmdContinuar);
            ++steps;
        }
        return steps;
    }
    int frameClosed = 0;
};

// For a preliminary or installation licence the station forms lead straight to the delivery
// declaration, whose Continuar ends the chain and whose Voltar goes back to the land use.
TEST_F(WholeChainTest, PurposeTwoRunsFromTheFirstFormToTheDeliveryAndOut) {
    common::state().Objetivo = 2;
    show<frmVurezRespnContt>();
    EXPECT_EQ(walkToTheDelivery(), 4);
    auto& entrg = ui::instance<frmVurezEntrg>();
    ASSERT_TRUE(entrg.isLoaded());
    test::click(entrg.cmdVoltar);
    EXPECT_TRUE(ui::instance<frmVurezUSOOCUPCSOLO>().isLoaded());
    test::click(ui::instance<frmVurezUSOOCUPCSOLO>().cmdContinuar);
    ASSERT_TRUE(entrg.isLoaded());
    test::click(entrg.cmdContinuar);
    EXPECT_FALSE(entrg.isLoaded());
    EXPECT_EQ(frameClosed, 1);
}

// For a registration or an operating licence every form of the chain is shown in its order, from
// the first station form to the delivery declaration, and Voltar walks the same road back.
TEST_F(WholeChainTest, RegistrationAndOperatingLicenceRunThroughEveryForm) {
    for (int objetivo : {0, 1}) {
        SCOPED_TRACE(objetivo);
        common::state().Objetivo = objetivo;
        std::vector<forms::ChainStep> expected = forms::chainSteps(objetivo);
        expected.erase(expected.begin()); // the statement list comes before the first form
        ASSERT_EQ(expected.back(), forms::ChainStep::Entrg);

        show<frmVurezRespnContt>();
        std::vector<forms::ChainStep> seen;
        for (size_t i = 0; i < expected.size(); ++i) {
            auto* form = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
            ASSERT_NE(form, nullptr) << "no chain form after " << seen.size() << " steps";
            seen.push_back(form->chainStep());
            if (form->chainStep() == forms::ChainStep::Entrg)
                break;
            test::click(form->cmdContinuar);
        }
        EXPECT_EQ(seen, expected);

        std::vector<forms::ChainStep> back;
        for (size_t i = 0; i < expected.size(); ++i) {
            auto* form = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
            ASSERT_NE(form, nullptr);
            back.insert(back.begin(), form->chainStep());
            if (form->chainStep() == forms::ChainStep::RespnContt)
                break;
            test::click(form->cmdVoltar);
        }
        EXPECT_EQ(back, expected);
        ui::Form::activeForm()->Unload();
    }
}

} // namespace
