#include "EnvironmentFixture.h"

#include "forms/environment/frmVurezEflntLiqdo.h"
#include "forms/environment/frmVurezEntrg.h"
#include "forms/environment/frmVurezPrevnAcidn.h"
#include "forms/environment/frmVurezPrevnEmissAr.h"
#include "forms/environment/frmVurezResdu.h"
#include "forms/environment/frmVurezRuido.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"
#include "forms/Chain.h"

using namespace veq;
using forms::ChainStep;
using namespace forms::environment;

namespace {

// Stands in for the land-use form, the step before the delivery declaration for purposes 2+.
class ToyLandUse : public forms::ChainForm {
public:
    ToyLandUse() : ChainForm(ChainStep::UsoOcupcSolo, QStringLiteral("Uso e Ocupação do Solo")) {}

protected:
    void createBody() override {}
};

class EnvironmentChainTest : public test::EnvironmentFixture {
protected:
    void SetUp() override {
        EnvironmentFixture::SetUp();
        forms::registerChainStep(ChainStep::UsoOcupcSolo, [] {
            return static_cast<ui::Form*>(&ui::instance<ToyLandUse>());
        });
        forms::setChainExit([this] { ++frameClosed; });
    }
    void TearDown() override {
        forms::setChainExit(nullptr);
        // The real land-use form again, for the tests that walk the whole chain after these.
        forms::registerChainForm<forms::station::frmVurezUSOOCUPCSOLO>(ChainStep::UsoOcupcSolo);
        EnvironmentFixture::TearDown();
    }
    int frameClosed = 0;
};

TEST_F(EnvironmentChainTest, ContinuarWalksToTheDeliveryAndVoltarWalksBack) {
    common::state().Objetivo = 0;
    ui::Form* forms[] = {&ui::instance<frmVurezEflntLiqdo>(),   &ui::instance<frmVurezResdu>(),
                         &ui::instance<frmVurezPrevnEmissAr>(), &ui::instance<frmVurezRuido>(),
                         &ui::instance<frmVurezPrevnAcidn>(),   &ui::instance<frmVurezEntrg>()};
    show<frmVurezEflntLiqdo>();
    for (size_t i = 0; i + 1 < std::size(forms); ++i) {
        auto* chain = static_cast<forms::ChainForm*>(forms[i]);
        test::click(chain->cmdContinuar);
        EXPECT_FALSE(forms[i]->isLoaded()) << i;
        EXPECT_TRUE(forms[i + 1]->isLoaded()) << i;
    }
    for (size_t i = std::size(forms) - 1; i > 0; --i) {
        auto* chain = static_cast<forms::ChainForm*>(forms[i]);
        test::click(chain->cmdVoltar);
        EXPECT_FALSE(forms[i]->isLoaded()) << i;
        EXPECT_TRUE(forms[i - 1]->isLoaded()) << i;
    }
    EXPECT_EQ(frameClosed, 0);
}

TEST_F(EnvironmentChainTest, OtherPurposesGoFromTheLandUseStraightToTheDelivery) {
    for (int objetivo : {2, 3, 4}) {
        common::state().Objetivo = objetivo;
        auto& landUse = show<ToyLandUse>();
        test::click(landUse.cmdContinuar);
        auto& entrg = ui::instance<frmVurezEntrg>();
        ASSERT_TRUE(entrg.isLoaded()) << objetivo;
        EXPECT_FALSE(landUse.isLoaded());
        test::click(entrg.cmdVoltar);
        EXPECT_FALSE(entrg.isLoaded());
        EXPECT_TRUE(landUse.isLoaded()) << objetivo;
        landUse.Unload();
    }
}

TEST_F(EnvironmentChainTest, VoltarOfTheDeliveryFollowsThePurpose) {
    struct Case {
        int objetivo;
        bool toAccidentPrevention;
    } cases[] = {{0, true}, {1, true}, {2, false}, {4, false}};
    for (const Case& c : cases) {
        common::state().Objetivo = c.objetivo;
        auto& entrg = show<frmVurezEntrg>();
        test::click(entrg.cmdVoltar);
        EXPECT_EQ(ui::instance<frmVurezPrevnAcidn>().isLoaded(), c.toAccidentPrevention)
            << c.objetivo;
        EXPECT_EQ(ui::instance<ToyLandUse>().isLoaded(), !c.toAccidentPrevention) << c.objetivo;
        ui::instance<frmVurezPrevnAcidn>().Unload();
        ui::instance<ToyLandUse>().Unload();
    }
}

TEST_F(EnvironmentChainTest, ContinuarOfTheDeliveryClosesTheFrame) {
    common::state().Objetivo = 0;
    auto& acidn = show<frmVurezPrevnAcidn>();
    test::click(acidn.cmdContinuar);
    auto& entrg = ui::instance<frmVurezEntrg>();
    ASSERT_TRUE(entrg.isLoaded());
    EXPECT_EQ(entrg.focusWidget(), entrg.cmdContinuar);
    test::click(entrg.cmdContinuar);
    EXPECT_FALSE(entrg.isLoaded());
    EXPECT_EQ(frameClosed, 1);
    EXPECT_EQ(count(QStringLiteral("TB_POSTOENTRG")), 0);
}

} // namespace
