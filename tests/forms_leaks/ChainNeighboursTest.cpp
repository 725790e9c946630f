#include "FormsFixture.h"

#include "forms/Chain.h"
#include "forms/leaks/frmVurezContrEstq.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/protection/ProtectionForms.h"
#include "forms/protection/frmVurezProtcCatdc.h"
#include "forms/pumps/frmBomba.h"
#include "platform/ui/Controls.h"

#include <QPushButton>

using namespace veq;
using namespace veq::forms::leaks;

namespace {

// The whole stretch of the chain with the real neighbours: pump list, stock control, leak
// history, protection list, and back.
class ChainNeighboursTest : public test::FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        forms::pumps::registerPumpForms();
        forms::protection::registerProtectionForms();
    }
};

TEST_F(ChainNeighboursTest, PumpListToProtectionListAndBack) {
    struct Case {
        std::function<forms::ChainForm&()> pumps;
        QString tipo, caption, book;
        std::function<frmVurezHistrVazmn&()> leaks;
        std::function<forms::ChainForm&()> protection;
    } cases[] = {
        {[] { return std::ref(ui::instance<forms::pumps::frmBomba>()); }, QStringLiteral("S"),
         QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"),
         frmVurezContrEstq::kLivroLMC,
         [] { return std::ref(ui::instance<frmVurezHistrVazmnSubtr>()); },
         [] { return std::ref(ui::instance<forms::protection::frmVurezProtcCatdcSubtr>()); }},
        {[] { return std::ref(ui::instance<forms::pumps::frmBombaAereo>()); }, QStringLiteral("A"),
         QStringLiteral("Sistema de Armazenamento de Combustível - Aéreo"),
         frmVurezContrEstq::kLivroLMP,
         [] { return std::ref(ui::instance<frmVurezHistrVazmnAereo>()); },
         [] { return std::ref(ui::instance<forms::protection::frmVurezProtcCatdcAereo>()); }},
    };
    for (const Case& c : cases) {
        forms::ChainForm& pumps = c.pumps();
        showHanded(pumps);
        test::click(pumps.cmdContinuar);
        auto& stock = ui::instance<frmVurezContrEstq>();
        ASSERT_TRUE(stock.isLoaded());
        EXPECT_FALSE(pumps.isLoaded());
        EXPECT_EQ(stock.Tipo, c.tipo);
        EXPECT_EQ(stock.windowTitle(), c.caption);
        EXPECT_EQ(stock.Check[4]->text(), c.book);

        test::click(stock.cmdContinuar);
        frmVurezHistrVazmn& leaks = c.leaks();
        ASSERT_TRUE(leaks.isLoaded());
        test::click(leaks.cmdContinuar);
        forms::ChainForm& protection = c.protection();
        ASSERT_TRUE(protection.isLoaded());
        EXPECT_FALSE(leaks.isLoaded());

        test::click(protection.cmdVoltar);
        ASSERT_TRUE(leaks.isLoaded());
        test::click(leaks.cmdVoltar);
        ASSERT_TRUE(stock.isLoaded());
        EXPECT_EQ(stock.Tipo, c.tipo);
        test::click(stock.cmdVoltar);
        EXPECT_TRUE(pumps.isLoaded());
        ui::destroyFormInstances();
    }
}

} // namespace
