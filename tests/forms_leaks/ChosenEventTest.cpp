#include "LeakFormFixture.h"

#include "platform/ui/Dialogs.h"

#include <QPushButton>

using namespace veq;

namespace {

class ChosenEventTest : public test::LeakFormFixture {};

// Two events of one day in tank 1, listed by their compartments. The operator alters the first so
// that it sorts after the second: back at the list it is still the one chosen, and Alterar and
// Excluir act on it, Excluir's question naming it as the list shows it.
TEST_F(ChosenEventTest, AnEventAlteredToSortLaterStaysTheOneTheListActsOn) {
    addCompartment(QStringLiteral("S"), 1, 3, 120);
    const QDate day(2025, 2, 10);
    addLeak({.date = day, .code = QStringLiteral("T"), .tank = 1, .compartment = 1});
    addLeak(
        {.date = day, .code = QStringLiteral("T"), .tank = 1, .compartment = 2, .product = 110});
    auto& list = openList(QStringLiteral("S"));
    ASSERT_EQ(list.fgr1->Rows(), 3);
    test::clickGrid(list.fgr1, 1);
    test::click(list.cmdAlterar);
    auto& m = form(QStringLiteral("S"));
    ASSERT_TRUE(m.isLoaded());
    test::choose(m.cmbNCOMPR, QStringLiteral("3"));
    test::choose(m.cmbNCOMBS, test::kAlcool);
    dialogs->expectMessage(kAlterado);
    test::click(m.cmdOk);
    dialogs->verifyDone();
    ASSERT_TRUE(list.isLoaded());

    // It sorts second now, and is still the one chosen.
    EXPECT_EQ(list.fgr1->TextMatrix(1, 3), QStringLiteral("2"));
    EXPECT_EQ(list.fgr1->TextMatrix(2, 3), QStringLiteral("3"));
    EXPECT_EQ(list.fgr1->Row(), 2);
    const QString question = QStringLiteral("Deseja excluir o item selecionado?\n\n"
                                            "10/02/2025 - Tanque - 1 - 3 - Álcool Etílico "
                                            "Hidratado Comum - Reparo - Finalizada");
    dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(list.cmdExcluir);
    dialogs->verifyDone();

    test::click(list.cmdAlterar);
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.cmbNCOMPR->currentText(), QStringLiteral("3"));
    test::click(m.cmdFechar);
    ASSERT_TRUE(list.isLoaded());

    dialogs->expectMessage(question, ui::Yes);
    dialogs->expectMessage(kExcluido);
    test::click(list.cmdExcluir);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT group_concat(NCOMPR) FROM TB_POSTOVAZMN")).toString(),
        QStringLiteral("2"))
        << "the event altered is deleted, the other stays";
}

} // namespace
