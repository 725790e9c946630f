#include "FormsFixture.h"
#include "ToyForms.h"

#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Twips.h"

#include <QLineEdit>
#include <QPushButton>

using namespace veq;
using forms::ChainStep;

namespace {

class ChainTest : public test::FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        // Only the toys below take part, whatever the program registers.
        forms::unregisterChainStep(ChainStep::StatementList);
        for (ChainStep step : forms::chainSteps(0))
            forms::unregisterChainStep(step);
        forms::registerChainForm<test::ToyStep<ChainStep::StatementList>>(ChainStep::StatementList);
        forms::registerChainForm<test::ToyStep<ChainStep::RespnContt>>(ChainStep::RespnContt);
        forms::registerChainForm<test::ToyStep<ChainStep::Vurez>>(ChainStep::Vurez);
        forms::registerChainForm<test::ToyStep<ChainStep::UsoOcupcSolo>>(ChainStep::UsoOcupcSolo);
        forms::registerChainForm<test::ToyStep<ChainStep::Tanqu>>(ChainStep::Tanqu);
        forms::registerChainForm<test::ToyStep<ChainStep::PrevnAcidn>>(ChainStep::PrevnAcidn);
        forms::registerChainForm<test::ToyStep<ChainStep::Entrg>>(ChainStep::Entrg);
    }

    // The toy forms that are loaded, by step.
    std::vector<ChainStep> loaded() {
        std::vector<ChainStep> steps;
        auto add = [&]<ChainStep S>() {
            if (ui::isInstanceLoaded<test::ToyStep<S>>())
                steps.push_back(S);
        };
        add.operator()<ChainStep::StatementList>();
        add.operator()<ChainStep::RespnContt>();
        add.operator()<ChainStep::Vurez>();
        add.operator()<ChainStep::UsoOcupcSolo>();
        add.operator()<ChainStep::Tanqu>();
        add.operator()<ChainStep::PrevnAcidn>();
        add.operator()<ChainStep::Entrg>();
        return steps;
    }

    forms::ChainForm* current() { return dynamic_cast<forms::ChainForm*>(ui::Form::activeForm()); }
};

TEST_F(ChainTest, HeaderShowsTheCurrentStatementReadOnly) {
    auto& form = show<test::ToyStep<ChainStep::RespnContt>>();
    EXPECT_EQ(form.txtVEQ->text(), QStringLiteral("1050012"));
    EXPECT_EQ(form.txtRazaoSocil->text(), QStringLiteral("POSTO TESTE LTDA"));
    EXPECT_EQ(form.txtAinfrm->text(), QStringLiteral("15/03/2026"));
    EXPECT_FALSE(form.fraCbclh->isEnabled());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("frmVurezRespnContt"));
    EXPECT_EQ(form.focusWidget(), form.cmdContinuar);
    EXPECT_TRUE(form.isMdiChild());
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(ChainTest, FormsArePlacedAboveTheMiddleOfTheScreen) {
    auto& form = show<test::ToyStep<ChainStep::RespnContt>>();
    // Placed by its Load, from its designed size, before the frame wraps it.
    const QPointF at = ui::centredAboveMiddle(
        ui::screenSizeTwips(), {forms::EntryForm::kClientWidth, forms::EntryForm::kClientHeight});
    EXPECT_NEAR(form.positionTwips().x(), at.x(), ui::kTwipsPerPixel);
    EXPECT_NEAR(form.positionTwips().y(), at.y(), ui::kTwipsPerPixel);
    // The rule itself: 650 twips above the middle, never above the top.
    EXPECT_EQ(ui::centredAboveMiddle({12000, 9000}, {10215, 7620}), QPointF(892.5, 40));
    EXPECT_EQ(ui::centredAboveMiddle({12000, 9000}, {10215, 8000}).y(), 0);
}

TEST_F(ChainTest, NextAndPreviousFollowThePurposeAndSkipMissingForms) {
    struct Case {
        int objetivo;
        ChainStep from;
        std::optional<ChainStep> next, previous;
    } cases[] = {
        {0, ChainStep::StatementList, ChainStep::RespnContt, std::nullopt},
        {0, ChainStep::RespnContt, ChainStep::Vurez,
         ChainStep::StatementList}, // DistrConsl missing
        {0, ChainStep::UsoOcupcSolo, ChainStep::Tanqu, ChainStep::Vurez},
        {1, ChainStep::UsoOcupcSolo, ChainStep::Tanqu, ChainStep::Vurez},
        {2, ChainStep::UsoOcupcSolo, ChainStep::Entrg, ChainStep::Vurez},
        {4, ChainStep::UsoOcupcSolo, ChainStep::Entrg, ChainStep::Vurez},
        {0, ChainStep::Tanqu, ChainStep::PrevnAcidn, ChainStep::UsoOcupcSolo},
        {0, ChainStep::Entrg, std::nullopt, ChainStep::PrevnAcidn},
        {3, ChainStep::Entrg, std::nullopt, ChainStep::UsoOcupcSolo},
    };
    for (const Case& c : cases) {
        common::state().Objetivo = c.objetivo;
        EXPECT_EQ(forms::nextStep(c.from), c.next)
            << c.objetivo << " " << forms::chainStepName(c.from).toStdString();
        EXPECT_EQ(forms::previousStep(c.from), c.previous)
            << c.objetivo << " " << forms::chainStepName(c.from).toStdString();
    }
}

TEST_F(ChainTest, ContinuarWalksTheChainOneFormAtATimeAndVoltarWalksBack) {
    struct Case {
        int objetivo;
        std::vector<ChainStep> walk;
    } cases[] = {
        {0,
         {ChainStep::RespnContt, ChainStep::Vurez, ChainStep::UsoOcupcSolo, ChainStep::Tanqu,
          ChainStep::PrevnAcidn, ChainStep::Entrg}},
        {2, {ChainStep::RespnContt, ChainStep::Vurez, ChainStep::UsoOcupcSolo, ChainStep::Entrg}},
    };
    for (const Case& c : cases) {
        common::state().Objetivo = c.objetivo;
        auto& list = show<test::ToyStep<ChainStep::StatementList>>();
        ASSERT_TRUE(forms::enterChain(list, chosenStatement));
        test::settle();
        for (size_t i = 0; i < c.walk.size(); ++i) {
            ASSERT_EQ(loaded(), std::vector<ChainStep>{c.walk[i]}) << c.objetivo << " " << i;
            ASSERT_NE(current(), nullptr);
            EXPECT_EQ(current()->chainStep(), c.walk[i]);
            if (i + 1 < c.walk.size())
                test::click(current()->cmdContinuar);
        }
        // The last form has nowhere to go on: it stays.
        test::click(current()->cmdContinuar);
        EXPECT_EQ(loaded(), std::vector<ChainStep>{c.walk.back()});
        for (size_t i = c.walk.size(); i-- > 0;) {
            ASSERT_EQ(loaded(), std::vector<ChainStep>{c.walk[i]}) << c.objetivo << " back " << i;
            test::click(current()->cmdVoltar);
        }
        EXPECT_EQ(loaded(), std::vector<ChainStep>{ChainStep::StatementList});
        ui::instance<test::ToyStep<ChainStep::StatementList>>().Unload();
    }
}

TEST_F(ChainTest, EachVisitLoadsTheFormAgain) {
    auto& first = show<test::ToyStep<ChainStep::RespnContt>>();
    EXPECT_EQ(first.loads, 1);
    test::click(first.cmdContinuar);
    EXPECT_TRUE(ui::instance<test::ToyStep<ChainStep::Vurez>>().hourglassAtLoad)
        << "the step shows the hourglass while the next form loads";
    EXPECT_FALSE(ui::hourglassShown());
    test::click(ui::instance<test::ToyStep<ChainStep::Vurez>>().cmdVoltar);
    EXPECT_EQ(first.loads, 2);
    EXPECT_TRUE(first.isLoaded());
}

} // namespace
