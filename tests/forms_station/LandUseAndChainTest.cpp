#include "StandIn.h"
#include "StationFixture.h"

#include "forms/Chain.h"
#include "forms/station/frmVurez.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "forms/station/frmVurezRespnContt.h"
#include "forms/station/frmVurezUSOOCUPCSOLO.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace veq;
using forms::ChainStep;
using forms::station::frmVurezUSOOCUPCSOLO;

namespace {

class LandUseTest : public test::StationFixture {
protected:
    QList<int> items() {
        QList<int> codes;
        const db::Recordset rows = db().query(QStringLiteral(
            "SELECT NUSOOCUPCSOLO, AINFRM FROM TB_POSTOUSOOCUPCSOLO ORDER BY NUSOOCUPCSOLO"));
        for (int r = 0; r < rows.recordCount(); ++r) {
            codes << rows.at(r, 0).toInt();
            EXPECT_EQ(rows.at(r, 1).toString(), QStringLiteral("2026-03-15"));
        }
        return codes;
    }
    void store(std::initializer_list<int> codes) {
        for (int code : codes)
            db().execute(QStringLiteral("INSERT INTO TB_POSTOUSOOCUPCSOLO (NMUNCP, NSEQNC, AINFRM, "
                                        "NUSOOCUPCSOLO) VALUES (?, ?, ?, ?)"),
                         {kMuncp, kSeqnc, kDate, code});
    }
    static QList<int> ticked(frmVurezUSOOCUPCSOLO& f) {
        QList<int> codes;
        for (int code = 1; code <= frmVurezUSOOCUPCSOLO::kItems; ++code)
            if (f.Check[code]->value())
                codes << code;
        return codes;
    }
};

TEST_F(LandUseTest, IncluirWritesOneRowPerTickedItem) {
    auto& f = show<frmVurezUSOOCUPCSOLO>();
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    EXPECT_FALSE(f.cmdAlterar->isEnabled());
    EXPECT_FALSE(f.picItens->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);
    EXPECT_EQ(f.Check[36]->text(),
              QStringLiteral("CORPOS D'ÁGUA DESTINADOS AO ABASTECIMENTO PÚBLICO (NBR 13786)"));

    test::click(f.cmdIncluir);
    EXPECT_TRUE(f.picItens->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.Check[1]);
    // None ticked: refused, nothing stored, still editing.
    dialogs->expectMessage(QStringLiteral("É necessário selecionar pelo menos um item de Uso e "
                                          "Ocupação do Solo na Vizinhança."),
                           ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
    test::click(f.cmdOk);
    EXPECT_TRUE(f.cmdOk->isEnabled());
    EXPECT_EQ(count(QStringLiteral("TB_POSTOUSOOCUPCSOLO")), 0);

    for (int code : {1, 5, 47})
        f.Check[code]->setValue(1);
    dialogs->expectMessage(QStringLiteral("Dados incluídos com Sucesso."), ui::Ok,
                           ui::OkOnly + ui::Information);
    test::click(f.cmdOk);
    EXPECT_EQ(items(), (QList<int>{1, 5, 47}));
    EXPECT_FALSE(f.cmdIncluir->isEnabled());
    EXPECT_TRUE(f.cmdAlterar->isEnabled());
    EXPECT_FALSE(f.picItens->isEnabled());
}

// While viewing, the choices are off but the scroll bar is not: the operator scrolls to a ticked
// choice below the visible part and sees it whole.
TEST_F(LandUseTest, WhileViewingTheScrollBarReachesEveryTickedChoice) {
    store({1, 47});
    auto& f = show<frmVurezUSOOCUPCSOLO>();
    ASSERT_FALSE(f.picItens->isEnabled());
    QScrollBar* bar = f.scrOcupacao->verticalScrollBar();
    ASSERT_TRUE(bar->isEnabled());
    ASSERT_GT(bar->maximum(), 0);
    QWidget* viewport = f.scrOcupacao->viewport();
    const auto seen = [&](int code) {
        const QRect at(f.Check[code]->mapTo(viewport, QPoint(0, 0)), f.Check[code]->size());
        return viewport->rect().contains(at);
    };
    EXPECT_FALSE(seen(47));
    test::focus(bar);
    QTest::keyClick(bar, Qt::Key_End);
    test::settle();
    EXPECT_TRUE(seen(47));
    EXPECT_TRUE(f.Check[47]->value());
    // Every choice fits across the area: no sideways scrolling.
    for (int code = 1; code <= frmVurezUSOOCUPCSOLO::kItems; ++code)
        EXPECT_LE(f.Check[code]->mapTo(viewport, QPoint(f.Check[code]->width(), 0)).x(),
                  viewport->width())
            << code;
}

TEST_F(LandUseTest, AlterarRewritesTheSetAndMayEmptyIt) {
    store({2, 46});
    auto& f = show<frmVurezUSOOCUPCSOLO>();
    EXPECT_EQ(ticked(f), (QList<int>{2, 46}));
    test::click(f.cmdAlterar);
    f.Check[46]->setValue(0);
    f.Check[47]->setValue(1);
    test::click(f.cmdCancelar);
    EXPECT_EQ(ticked(f), (QList<int>{2, 46}));
    EXPECT_EQ(items(), (QList<int>{2, 46}));

    test::click(f.cmdAlterar);
    f.Check[2]->setValue(0);
    f.Check[46]->setValue(0);
    dialogs->expectMessage(QStringLiteral("Dados alterados com Sucesso."));
    test::click(f.cmdOk);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    EXPECT_FALSE(f.cmdAlterar->isEnabled());
}

TEST_F(LandUseTest, AFailedSaveKeepsTheStoredItems) {
    store({3});
    auto& f = show<frmVurezUSOOCUPCSOLO>();
    test::click(f.cmdAlterar);
    f.Check[4]->setValue(1);
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TB_POSTOUSOOCUPCSOLO "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(f.cmdOk);
    EXPECT_EQ(items(), QList<int>{3});
    EXPECT_EQ(ticked(f), (QList<int>{3, 4}));
    EXPECT_TRUE(f.picItens->isEnabled());
    EXPECT_FALSE(db().inTransaction());
}

// The save stores the set the boxes show, whatever another window changed in the stored rows
// while the form was open: a ticked box's row is there again, an unticked box's row is gone, and
// a row the operator left as loaded keeps its date.
TEST_F(LandUseTest, TheSavedSetIsWhatTheBoxesShow) {
    store({2, 3});
    db().execute(QStringLiteral("INSERT INTO TB_POSTOUSOOCUPCSOLO (NMUNCP, NSEQNC, AINFRM, "
                                "NUSOOCUPCSOLO) VALUES (?, ?, '2020-01-31', 1)"),
                 {kMuncp, kSeqnc});
    auto& f = show<frmVurezUSOOCUPCSOLO>();
    test::click(f.cmdAlterar);
    {
        auto other = folder->open();
        other->execute(QStringLiteral("DELETE FROM TB_POSTOUSOOCUPCSOLO WHERE NUSOOCUPCSOLO = 2"));
        other->execute(QStringLiteral("INSERT INTO TB_POSTOUSOOCUPCSOLO (NMUNCP, NSEQNC, AINFRM, "
                                      "NUSOOCUPCSOLO) VALUES (?, ?, ?, 7)"),
                       {kMuncp, kSeqnc, kDate});
    }
    for (int code : {3, 5}) {
        test::focus(f.Check[code]);
        QTest::keyClick(f.Check[code], Qt::Key_Space);
    }
    EXPECT_EQ(ticked(f), (QList<int>{1, 2, 5}));
    dialogs->expectMessage(QStringLiteral("Dados alterados com Sucesso."));
    test::click(f.cmdOk);
    const db::Recordset rows = db().query(QStringLiteral(
        "SELECT group_concat(NUSOOCUPCSOLO || ':' || AINFRM, ' ') FROM (SELECT * FROM "
        "TB_POSTOUSOOCUPCSOLO ORDER BY NUSOOCUPCSOLO)"));
    EXPECT_EQ(rows.at(0, 0).toString(), QStringLiteral("1:2020-01-31 2:2026-03-15 5:2026-03-15"));
    EXPECT_EQ(ticked(f), (QList<int>{1, 2, 5}));
}

// ---- the chain through the four forms ----

class StationChainTest : public test::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        for (ChainStep step : forms::chainSteps(0))
            if (step > ChainStep::UsoOcupcSolo)
                forms::unregisterChainStep(step);
        test::standInFor<ChainStep::StatementList, ChainStep::Tanqu, ChainStep::PrevnAcidn,
                         ChainStep::Entrg>();
    }
    forms::ChainForm* current() { return dynamic_cast<forms::ChainForm*>(ui::Form::activeForm()); }
    int loadedForms() {
        int loaded = 0;
        for (QObject* child : area->findChildren<forms::ChainForm*>())
            loaded += static_cast<forms::ChainForm*>(child)->isLoaded() ? 1 : 0;
        return loaded;
    }
};

TEST_F(StationChainTest, ContinuarAndVoltarWalkTheFourFormsAndBranchOnThePurpose) {
    struct Case {
        int objetivo;
        ChainStep after;
    } cases[] = {
        {0, ChainStep::Tanqu}, {1, ChainStep::Tanqu}, {2, ChainStep::Entrg}, {4, ChainStep::Entrg}};
    const std::vector<ChainStep> station{ChainStep::RespnContt, ChainStep::DistrConsl,
                                         ChainStep::Vurez, ChainStep::UsoOcupcSolo};
    for (const Case& c : cases) {
        common::state().Objetivo = c.objetivo;
        auto& list = show<test::StandIn<ChainStep::StatementList>>();
        ASSERT_TRUE(forms::enterChain(list, chosenStatement));
        test::settle();
        for (ChainStep step : station) {
            ASSERT_NE(current(), nullptr);
            EXPECT_EQ(current()->chainStep(), step) << c.objetivo;
            EXPECT_EQ(loadedForms(), 1);
            test::click(current()->cmdContinuar);
        }
        EXPECT_EQ(current()->chainStep(), c.after) << c.objetivo;
        test::click(current()->cmdVoltar); // the tanks' and the delivery's Voltar alike
        for (auto step = station.rbegin(); step != station.rend(); ++step) {
            EXPECT_EQ(current()->chainStep(), *step) << c.objetivo;
            EXPECT_EQ(loadedForms(), 1);
            test::click(current()->cmdVoltar);
        }
        EXPECT_EQ(current()->chainStep(), ChainStep::StatementList);
        current()->Unload();
    }
    // From the delivery declaration, Voltar mirrors the branch.
    common::state().Objetivo = 0;
    auto& entrg = show<test::StandIn<ChainStep::Entrg>>();
    test::click(entrg.cmdVoltar);
    EXPECT_EQ(current()->chainStep(), ChainStep::PrevnAcidn);
}

// Continuar over an edit asks first, as closing does; "Não" leaves without saving.
TEST_F(StationChainTest, ContinuarDuringAnEditAsksAndNaoLeavesWithoutSaving) {
    auto& f = show<forms::station::frmVurezRespnContt>();
    test::click(f.cmdIncluir);
    f.txtDRESPN->setText(QStringLiteral("NAO SALVO"));
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
    test::click(f.cmdContinuar);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<forms::station::frmVurezDistrConsl>());
    EXPECT_EQ(count(QStringLiteral("TB_POSTORESPN")), 0);
}

} // namespace
