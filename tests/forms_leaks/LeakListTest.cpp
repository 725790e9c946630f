#include "LeakFixture.h"

#include "forms/leaks/frmVurezContrEstq.h"
#include "forms/leaks/frmVurezHistrVazmn.h"
#include "forms/leaks/frmVurezHistrVazmnM.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>
#include <QTest>

using namespace veq;
using namespace veq::forms::leaks;

namespace {

class LeakListTest : public test::LeakFixture {
protected:
    frmVurezHistrVazmn& openList(const QString& kind) {
        if (kind == QLatin1String("S"))
            return show<frmVurezHistrVazmnSubtr>();
        return show<frmVurezHistrVazmnAereo>();
    }
    static QStringList rowText(frmVurezHistrVazmn& list, int row) {
        QStringList cells;
        for (int c = 0; c < list.fgr1->Cols(); ++c)
            cells << list.fgr1->TextMatrix(row, c);
        return cells;
    }
    int leaks(const QString& kind) {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM TB_POSTOVAZMN WHERE ITANQU = ?"), {kind})
            .toInt();
    }
};

TEST_F(LeakListTest, EmptyListOffersOnlyIncluir) {
    auto& list = openList(QStringLiteral("S"));
    EXPECT_EQ(list.windowTitle(),
              QStringLiteral("Sistema de Armazenamento de Combustível - Subterrâneo"));
    EXPECT_EQ(list.fgr1->Rows(), 1);
    EXPECT_EQ(list.fgr1->TextMatrix(0, 0), QStringLiteral("Data do Evento"));
    EXPECT_TRUE(list.cmdIncluir->isEnabled());
    EXPECT_FALSE(list.cmdAlterar->isEnabled());
    EXPECT_FALSE(list.cmdExcluir->isEnabled());
    EXPECT_EQ(list.focusWidget(), list.cmdContinuar);
    test::clickGrid(list.fgr1, -1); // the blank area of the empty list
    EXPECT_EQ(list.focusWidget(), list.cmdIncluir);
    // A double click on an empty list includes.
    test::doubleClickGrid(list.fgr1, 0);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezHistrVazmnSubtrM>());
    EXPECT_EQ(ui::instance<frmVurezHistrVazmnSubtrM>().mode(), common::includeOf());
}

TEST_F(LeakListTest, RowsShowWordsNamesAndEmptyZeros) {
    orphansExpected = true; // events as imported, naming equipment the statement does not hold
    struct Case {
        Leak leak;
        QStringList cells; // columns 1 to 4
    } cases[] = {
        {{.code = QStringLiteral("T"), .tank = 0},
         {QStringLiteral("Tanque"), QStringLiteral("Não Identificado"), "", ""}},
        {{.code = QStringLiteral("R"), .tank = 0, .compartment = 0},
         {QStringLiteral("Respiro"), "", "", ""}},
        {{.code = QStringLiteral("B"), .pump = 0},
         {QStringLiteral("Bomba"), "", "", QStringLiteral("Não Identificado")}},
        {{.code = QStringLiteral("L"), .tank = 2, .compartment = 1, .pump = 3},
         {QStringLiteral("Linha"), "2", "1", "3"}},
        {{.code = QStringLiteral("V"), .tank = 2, .compartment = 1},
         {QStringLiteral("Válvula Extratora"), "2", "1", ""}},
        {{.kind = QStringLiteral("A"), .code = QStringLiteral("T"), .tank = 4},
         {QStringLiteral("Reservatório"), "4", "", ""}},
        {{.kind = QStringLiteral("A"), .code = QStringLiteral("B"), .pump = 0},
         {QStringLiteral("Unidade de Abastecimento"), "", "", QStringLiteral("Não Identificado")}},
        {{.kind = QStringLiteral("A"), .code = QStringLiteral("V"), .tank = 1, .compartment = 1},
         {QStringLiteral("V"), "1", "1", ""}},
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN"));
        addLeak(c.leak);
        // An event whose product is not in the dictionary is listed with the product's code.
        Leak unknown = c.leak;
        unknown.date = QDate(2024, 1, 1);
        unknown.product = 555;
        addLeak(unknown);
        auto& list = openList(c.leak.kind);
        ASSERT_EQ(list.fgr1->Rows(), 3) << c.cells.join(u'|').toStdString();
        EXPECT_EQ(rowText(list, 1)[5], QStringLiteral("555"));
        EXPECT_EQ(rowText(list, 1).mid(1, 4), c.cells);
        const QStringList row = rowText(list, 2);
        EXPECT_EQ(row.mid(1, 4), c.cells);
        EXPECT_EQ(row[0], QStringLiteral("10/02/2025"));
        EXPECT_EQ(row[5], QStringLiteral("Gasolina Comum"));
        EXPECT_EQ(row.mid(6),
                  (QStringList{QStringLiteral("Reparo"), QStringLiteral("Finalizada")}));
        EXPECT_EQ(list.fgr1->TextMatrix(0, 2), kindOf(c.leak.kind).tankLabel);
        EXPECT_EQ(list.fgr1->TextMatrix(0, 4), kindOf(c.leak.kind).pumpLabel);
        // The row-change handling changes nothing more when it runs again.
        list.grid_RowColChange();
        EXPECT_EQ(rowText(list, 2), row);
        list.Unload();
    }
}

TEST_F(LeakListTest, ComesBackToTheEventItLeftFrom) {
    for (int day = 1; day <= 4; ++day) {
        addLeak({.date = QDate(2025, 3, day), .code = QStringLiteral("O")});
        addLeak({.kind = QStringLiteral("A"), .date = QDate(2025, 3, day), .code = "O"});
    }
    auto& list = openList(QStringLiteral("S"));
    EXPECT_EQ(list.fgr1->Row(), 1);
    test::clickGrid(list.fgr1, 3);
    test::click(list.cmdContinuar);
    EXPECT_TRUE(ui::isInstanceLoaded<test::StandIn<ChainStep::ProtcCatdcSubtr>>());
    // An event of another day stored meanwhile sorts before it.
    addLeak({.date = QDate(2025, 2, 1), .code = QStringLiteral("O")});
    auto& again = openList(QStringLiteral("S"));
    EXPECT_EQ(again.fgr1->TextMatrix(again.fgr1->Row(), 0), QStringLiteral("03/03/2025"));
    // The aboveground list keeps its own choice.
    auto& aboveground = openList(QStringLiteral("A"));
    EXPECT_EQ(aboveground.fgr1->TextMatrix(aboveground.fgr1->Row(), 0),
              QStringLiteral("01/03/2025"));
}

TEST_F(LeakListTest, ExcluirDeletesTheSelectedEventByItsKey) {
    orphansExpected = true; // events as imported, naming equipment the statement does not hold
    struct Case {
        Leak leak;
        const char* shown; // the event as its row shows it, before the product and the action
    } cases[] = {
        {{.code = QStringLiteral("T"), .tank = 0}, "Tanque - Não Identificado"},
        {{.code = QStringLiteral("B"), .pump = 0}, "Bomba - Não Identificado"},
        {{.code = QStringLiteral("L"), .tank = 2, .compartment = 1, .pump = 3},
         "Linha - 2 - 1 - 3"},
        {{.code = QStringLiteral("O"), .dlocal = QStringLiteral("Caixa")}, "Outros Equipamentos"},
        {{.kind = QStringLiteral("A"), .code = QStringLiteral("F"), .pump = 2}, "Filtro - 2"},
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM TB_POSTOVAZMN"));
        addLeak(c.leak);
        Leak other = c.leak;
        other.kind = c.leak.kind == QLatin1String("S") ? QStringLiteral("A") : QStringLiteral("S");
        addLeak(other);
        auto& list = openList(c.leak.kind);
        ASSERT_EQ(list.fgr1->Rows(), 2);
        // The question names the event it deletes.
        const QString question =
            QStringLiteral("Deseja excluir o item selecionado?\n\n10/02/2025 - ") +
            QString::fromUtf8(c.shown) + QStringLiteral(" - Gasolina Comum - Reparo - Finalizada");
        dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
        test::click(list.cmdExcluir);
        EXPECT_EQ(leaks(c.leak.kind), 1);
        dialogs->expectMessage(question, ui::Yes);
        dialogs->expectMessage(QStringLiteral("Excluído com Sucesso"), ui::Ok,
                               ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
        test::click(list.cmdExcluir);
        EXPECT_EQ(leaks(c.leak.kind), 0);
        EXPECT_EQ(leaks(other.kind), 1);
        EXPECT_EQ(list.fgr1->Rows(), 1);
        EXPECT_FALSE(list.cmdExcluir->isEnabled());
        EXPECT_TRUE(list.isLoaded());
        list.Unload();
    }
}

TEST_F(LeakListTest, VoltarOpensTheStockControlOfItsKindWithItsCaption) {
    struct Case {
        QString kind, caption;
    } cases[] = {
        {QStringLiteral("S"), QStringLiteral("Sistema de Controle de Estoque para "
                                             "Armazenamento de Combustíveis Subterrâneo")},
        {QStringLiteral("A"), QStringLiteral("Sistema de Controle de Estoque para "
                                             "Armazenamento de Combustíveis Aéreo")},
    };
    for (const Case& c : cases) {
        auto& list = openList(c.kind);
        test::click(list.cmdVoltar);
        EXPECT_FALSE(list.isLoaded());
        auto& stock = ui::instance<frmVurezContrEstq>();
        ASSERT_TRUE(stock.isLoaded());
        EXPECT_EQ(stock.Tipo, c.kind);
        EXPECT_EQ(stock.windowTitle(), c.caption);
        // Its Continuar comes back to this list.
        test::click(stock.cmdContinuar);
        EXPECT_TRUE(c.kind == QLatin1String("S") ? ui::isInstanceLoaded<frmVurezHistrVazmnSubtr>()
                                                 : ui::isInstanceLoaded<frmVurezHistrVazmnAereo>());
        ui::destroyFormInstances();
    }
}

TEST_F(LeakListTest, ContinuarLeadsToTheNextFormThatExists) {
    // Without the protection lists the chain goes on to the next registered form.
    forms::unregisterChainStep(ChainStep::ProtcCatdcAereo);
    test::standInFor<ChainStep::BaciaContn>();
    for (ChainStep step : {ChainStep::MontrAmbntAereo})
        forms::unregisterChainStep(step);
    auto& list = openList(QStringLiteral("A"));
    test::click(list.cmdContinuar);
    EXPECT_TRUE(ui::isInstanceLoaded<test::StandIn<ChainStep::BaciaContn>>());
    // And the protection list's Voltar comes back here.
    test::standInFor<ChainStep::ProtcCatdcAereo>();
    auto& protection = show<test::StandIn<ChainStep::ProtcCatdcAereo>>();
    test::click(protection.cmdVoltar);
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezHistrVazmnAereo>());
}

} // namespace
