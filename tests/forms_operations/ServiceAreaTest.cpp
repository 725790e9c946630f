#include "OperationsFixture.h"

#include "forms/operations/frmVurezAreaServc.h"
#include "forms/operations/frmVurezConsmAgua.h"
#include "forms/operations/frmVurezMovmn.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QPushButton>

using namespace veq;
using forms::operations::frmVurezAreaServc;
using forms::operations::frmVurezConsmAgua;
using forms::operations::frmVurezMovmn;
using Form = frmVurezAreaServc;
using Pair = Form::OptionPair Form::*;

namespace {

const char* const kTables[] = {"TB_POSTOAREAABAST", "TB_POSTOAREATROCAOLEO", "TB_POSTOAREALAVAGEM",
                               "TB_POSTOAREADESCARGA"};

class ServiceAreaTest : public test::OperationsFixture {
protected:
    Form& open() { return show<Form>(); }

    void select(Form& f, int area) {
        test::click(f.optOperacao[area]);
        ASSERT_TRUE(f.optOperacao[area]->isChecked());
    }
    static void answer(Form& f, Pair pair, bool sim) { test::click((f.*pair)[sim ? 0 : 1]); }
    static bool isSim(Form& f, Pair pair) { return (f.*pair)[0]->isChecked(); }
    static bool isUnanswered(Form& f, Pair pair) {
        return !(f.*pair)[0]->isChecked() && !(f.*pair)[1]->isChecked();
    }

    // The statement's row of an area as "COLUMN=value" texts, in the given order.
    QString stored(int area, const QStringList& columns) {
        QStringList parts;
        for (const QString& c : columns)
            parts << QStringLiteral("'%1=' || ifnull(%1, 'NULL')").arg(c);
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE NMUNCP = ? AND NSEQNC = ?")
                         .arg(parts.join(QStringLiteral(" || ' ' || ")),
                              QString::fromLatin1(kTables[area])),
                     {kMuncp, kSeqnc})
            .toString();
    }
    int rowsOf(int area) { return count(QString::fromLatin1(kTables[area])); }

    void addArea(int area, const QString& columns, const QString& values) {
        db().execute(QStringLiteral("INSERT INTO %1 (NMUNCP, NSEQNC, AINFRM, %2) VALUES (?, ?, ?, "
                                    "%3)")
                         .arg(QString::fromLatin1(kTables[area]), columns, values),
                     {kMuncp, kSeqnc, kDate});
    }

    void save(Form& f, const QString& message) {
        dialogs->expectMessage(message, ui::Ok, ui::OkOnly + ui::Information,
                               QStringLiteral("VEQ"));
        test::click(f.cmdOk);
    }
};

TEST_F(ServiceAreaTest, AStatementWithoutAreasShowsNothingAndOffersIncluir) {
    auto& f = open();
    EXPECT_FALSE(f.AreaOpercInc || f.AreaTrocaInc || f.AreaLavgmInc || f.AreaDescrInc);
    EXPECT_TRUE(f.optOperacao[0]->isChecked());
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    for (QPushButton* b : {f.cmdAlterar, f.cmdExcluir, f.cmdOk, f.cmdCancelar})
        EXPECT_FALSE(b->isEnabled());
    for (QGroupBox* frame : {f.fra1, f.fra2, f.fra3, f.fra4})
        EXPECT_FALSE(frame->isEnabled());
    for (QWidget* panel :
         {f.picSDRENGSAO, f.picSDRENGDEMASSAO, f.picLavagSCAIXARETNCSOLDO, f.picLavagSSAO,
          f.picLavagSSAOPROPR, f.picLavagSSAOPISTA, f.picDescarSDRENGSAO})
        EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(f.focusWidget(), f.cmdContinuar);
}

TEST_F(ServiceAreaTest, EachAreaIsSavedAsOneRowOfItsTable) {
    struct Case {
        int area;
        std::function<void(Form&)> edit;
        QStringList columns;
        QString expected;
    } cases[] = {
        {0,
         [](Form& f) {
             test::click(f.chkSCONCR);
             test::click(f.chkSOUTRO);
             answer(f, &Form::optSDRENG, true);
             answer(f, &Form::optSDRENGSAO, true);
             answer(f, &Form::optSDRENGDEMAS, false);
         },
         {"SSEMPAVMN", "SCONCR", "SASFLT", "SBLOCR", "SPARLL", "SOUTRO", "SDRENG", "SDRENGSAO",
          "SDRENGDEMAS", "SDRENGDEMASSAO"},
         "SSEMPAVMN=0 SCONCR=-1 SASFLT=0 SBLOCR=0 SPARLL=0 SOUTRO=-1 SDRENG=-1 SDRENGSAO=-1 "
         "SDRENGDEMAS=0 SDRENGDEMASSAO=0"},
        {1,
         [](Form& f) { test::click(f.chkTrocaSCONCR); },
         {"SSEMPAVMN", "SCONCR", "SASFLT", "SBLOCR", "SPARLL", "SOUTRO"},
         "SSEMPAVMN=0 SCONCR=-1 SASFLT=0 SBLOCR=0 SPARLL=0 SOUTRO=0"},
        {2,
         [](Form& f) {
             test::click(f.chkLavagSSEMPAVMN);
             answer(f, &Form::optLavagSCOLTAAGUASERVD, true);
             answer(f, &Form::optLavagSCAIXARETNCSOLDO, false);
             answer(f, &Form::optLavagSSAO, true);
             answer(f, &Form::optLavagSSAOPROPR, true);
             answer(f, &Form::optLavagSSAOPISTA, false);
         },
         {"SSEMPAVMN", "SCONCR", "SCOLTAAGUASERVD", "SCAIXARETNCSOLDO", "SSAO", "SSAOPROPR",
          "SSAOPISTA"},
         "SSEMPAVMN=-1 SCONCR=0 SCOLTAAGUASERVD=-1 SCAIXARETNCSOLDO=0 SSAO=-1 SSAOPROPR=-1 "
         "SSAOPISTA=0"},
        // The unloading area has no "S/Pavimento": its column keeps the column's default.
        {3,
         [](Form& f) {
             test::click(f.chkDescarSASFLT);
             answer(f, &Form::optDescarSDRENG, false);
         },
         {"SSEMPAVMN", "SCONCR", "SASFLT", "SDRENG", "SDRENGSAO"},
         "SSEMPAVMN=0 SCONCR=0 SASFLT=-1 SDRENG=0 SDRENGSAO=0"},
    };
    auto& f = open();
    for (const Case& c : cases) {
        select(f, c.area);
        test::click(f.cmdIncluir);
        QGroupBox* frames[] = {f.fra1, f.fra2, f.fra3, f.fra4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(frames[i]->isEnabled(), i == c.area);
        EXPECT_FALSE(f.picOperacao->isEnabled());
        EXPECT_EQ(f.mode(), common::includeOf());
        c.edit(f);
        save(f, QStringLiteral("Incluído com Sucesso"));
        EXPECT_EQ(stored(c.area, c.columns), c.expected) << c.area;
        EXPECT_TRUE(f.picOperacao->isEnabled());
        EXPECT_FALSE(frames[c.area]->isEnabled());
        EXPECT_TRUE(f.cmdAlterar->isEnabled());
        EXPECT_FALSE(f.cmdIncluir->isEnabled());
        EXPECT_EQ(f.focusWidget(), f.optOperacao[c.area]);
    }
    EXPECT_TRUE(f.AreaOpercInc && f.AreaTrocaInc && f.AreaLavgmInc && f.AreaDescrInc);

    // Alterar replaces the row: still one, with the new values.
    select(f, 1);
    test::click(f.cmdAlterar);
    EXPECT_EQ(f.mode(), common::alterOf());
    EXPECT_FALSE(f.cmdExcluir->isEnabled());
    test::click(f.chkTrocaSCONCR);
    test::click(f.chkTrocaSPARLL);
    save(f, QStringLiteral("Alterado com Sucesso"));
    EXPECT_EQ(rowsOf(1), 1);
    EXPECT_EQ(stored(1, {"SCONCR", "SPARLL"}), QStringLiteral("SCONCR=0 SPARLL=-1"));
}

TEST_F(ServiceAreaTest, LoadingShowsADependentQuestionOnlyUnderASim) {
    addArea(0, "SCONCR, SDRENG, SDRENGSAO, SDRENGDEMAS, SDRENGDEMASSAO", "-1, 0, -1, -1, 0");
    addArea(2, "SASFLT, SCOLTAAGUASERVD, SCAIXARETNCSOLDO, SSAO, SSAOPROPR, SSAOPISTA",
            "-1, -1, -1, 0, -1, -1");
    addArea(3, "SCONCR, SDRENG, SDRENGSAO", "-1, NULL, -1");
    auto& f = open();
    EXPECT_TRUE(f.AreaOpercInc && f.AreaLavgmInc && f.AreaDescrInc);
    EXPECT_FALSE(f.AreaTrocaInc);
    // Operational: drainage "Não" keeps its dependent hidden and unanswered.
    EXPECT_TRUE(f.chkSCONCR->isChecked());
    EXPECT_FALSE(f.chkSSEMPAVMN->isChecked());
    EXPECT_FALSE(isSim(f, &Form::optSDRENG));
    EXPECT_TRUE(f.optSDRENG[1]->isChecked());
    EXPECT_TRUE(f.picSDRENGSAO->isHidden());
    EXPECT_TRUE(isUnanswered(f, &Form::optSDRENGSAO));
    EXPECT_TRUE(isSim(f, &Form::optSDRENGDEMAS));
    EXPECT_FALSE(f.picSDRENGDEMASSAO->isHidden());
    EXPECT_TRUE(f.optSDRENGDEMASSAO[1]->isChecked());
    // Washing: two levels.
    EXPECT_FALSE(f.picLavagSCAIXARETNCSOLDO->isHidden());
    EXPECT_TRUE(isSim(f, &Form::optLavagSCAIXARETNCSOLDO));
    EXPECT_FALSE(f.picLavagSSAO->isHidden());
    EXPECT_TRUE(f.optLavagSSAO[1]->isChecked());
    EXPECT_TRUE(f.picLavagSSAOPROPR->isHidden());
    EXPECT_TRUE(isUnanswered(f, &Form::optLavagSSAOPROPR));
    EXPECT_TRUE(f.picLavagSSAOPISTA->isHidden());
    // Unloading: a NULL answer reads as "Não".
    EXPECT_TRUE(f.optDescarSDRENG[1]->isChecked());
    EXPECT_TRUE(f.picDescarSDRENGSAO->isHidden());
    // The buttons are the operational area's.
    EXPECT_FALSE(f.cmdIncluir->isEnabled());
    EXPECT_TRUE(f.cmdAlterar->isEnabled());
    select(f, 1);
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    EXPECT_FALSE(f.cmdAlterar->isEnabled());
}

// A question hidden by a "Não" is cleared, and so is every question under it: none of them is
// stored as answered.
TEST_F(ServiceAreaTest, AnsweringNaoHidesAndClearsEveryQuestionUnderIt) {
    auto& f = open();
    select(f, 2);
    test::click(f.cmdIncluir);
    test::click(f.chkLavagSCONCR);
    answer(f, &Form::optLavagSCOLTAAGUASERVD, true);
    answer(f, &Form::optLavagSCAIXARETNCSOLDO, true);
    answer(f, &Form::optLavagSSAO, true);
    answer(f, &Form::optLavagSSAOPROPR, true);
    answer(f, &Form::optLavagSSAOPISTA, true);

    answer(f, &Form::optLavagSCOLTAAGUASERVD, false);
    for (auto [panel, pair] :
         {std::pair{f.picLavagSCAIXARETNCSOLDO, &Form::optLavagSCAIXARETNCSOLDO},
          std::pair{f.picLavagSSAO, &Form::optLavagSSAO},
          std::pair{f.picLavagSSAOPROPR, &Form::optLavagSSAOPROPR},
          std::pair{f.picLavagSSAOPISTA, &Form::optLavagSSAOPISTA}}) {
        EXPECT_TRUE(panel->isHidden());
        EXPECT_TRUE(isUnanswered(f, pair));
    }

    // "Sim" again shows its direct dependents unanswered; the ones under them wait for a "Sim".
    answer(f, &Form::optLavagSCOLTAAGUASERVD, true);
    EXPECT_FALSE(f.picLavagSSAO->isHidden());
    EXPECT_TRUE(isUnanswered(f, &Form::optLavagSSAO));
    EXPECT_TRUE(f.picLavagSSAOPROPR->isHidden());

    answer(f, &Form::optLavagSCOLTAAGUASERVD, false);
    save(f, kIncluido);
    EXPECT_EQ(
        stored(2,
               {QStringLiteral("SCOLTAAGUASERVD"), QStringLiteral("SCAIXARETNCSOLDO"),
                QStringLiteral("SSAO"), QStringLiteral("SSAOPROPR"), QStringLiteral("SSAOPISTA")}),
        QStringLiteral("SCOLTAAGUASERVD=0 SCAIXARETNCSOLDO=0 SSAO=0 SSAOPROPR=0 SSAOPISTA=0"));
}

TEST_F(ServiceAreaTest, ValidationReportsTheFirstFailingCheckOfEachArea) {
    const QString pavimento =
        QStringLiteral("Seleção Obrigatório de Pelo Menos Um Tipo de Pavimento.");
    const QString interligadas =
        QStringLiteral("Preenchimento Obrigatório da Opção Interligadas ao S.A.O.");
    struct Case {
        int area;
        std::function<void(Form&)> edit;
        QString message;
        std::function<QWidget*(Form&)> focus;
    } cases[] = {
        {0, [](Form& f) { answer(f, &Form::optSDRENG, false); }, pavimento,
         [](Form& f) -> QWidget* { return f.chkSSEMPAVMN; }},
        {0, [](Form& f) { test::click(f.chkSBLOCR); },
         QStringLiteral("Preenchimento Obrigatório da Opção Área de Operação c/ Canaletas de "
                        "Drenagem."),
         [](Form& f) -> QWidget* { return f.optSDRENG[0]; }},
        {0,
         [](Form& f) {
             test::click(f.chkSBLOCR);
             answer(f, &Form::optSDRENG, true);
         },
         interligadas, [](Form& f) -> QWidget* { return f.optSDRENGSAO[0]; }},
        {0,
         [](Form& f) {
             test::click(f.chkSBLOCR);
             answer(f, &Form::optSDRENG, false);
         },
         QStringLiteral("Preenchimento Obrigatório da Opção Demais Áreas  c/ Canaletas de "
                        "Drenagem."),
         [](Form& f) -> QWidget* { return f.optSDRENGDEMAS[0]; }},
        {0,
         [](Form& f) {
             test::click(f.chkSBLOCR);
             answer(f, &Form::optSDRENG, false);
             answer(f, &Form::optSDRENGDEMAS, true);
         },
         interligadas, [](Form& f) -> QWidget* { return f.optSDRENGDEMASSAO[0]; }},
        {1, [](Form&) {}, pavimento, [](Form& f) -> QWidget* { return f.chkTrocaSSEMPAVMN; }},
        {2, [](Form&) {}, pavimento, [](Form& f) -> QWidget* { return f.chkLavagSSEMPAVMN; }},
        {2, [](Form& f) { test::click(f.chkLavagSOUTRO); },
         QStringLiteral("Preenchimento Obrigatório da Opção Coleta de Águas Servidas."),
         [](Form& f) -> QWidget* { return f.optLavagSCOLTAAGUASERVD[0]; }},
        {2,
         [](Form& f) {
             test::click(f.chkLavagSOUTRO);
             answer(f, &Form::optLavagSCOLTAAGUASERVD, true);
         },
         QStringLiteral("Preenchimento Obrigatório da Opção Caixa de Retenção de Sólidos."),
         [](Form& f) -> QWidget* { return f.optLavagSCAIXARETNCSOLDO[0]; }},
        {2,
         [](Form& f) {
             test::click(f.chkLavagSOUTRO);
             answer(f, &Form::optLavagSCOLTAAGUASERVD, true);
             answer(f, &Form::optLavagSCAIXARETNCSOLDO, false);
         },
         interligadas, [](Form& f) -> QWidget* { return f.optLavagSSAO[0]; }},
        {2,
         [](Form& f) {
             test::click(f.chkLavagSOUTRO);
             answer(f, &Form::optLavagSCOLTAAGUASERVD, true);
             answer(f, &Form::optLavagSCAIXARETNCSOLDO, false);
             answer(f, &Form::optLavagSSAO, true);
         },
         QStringLiteral("Preenchimento Obrigatório da Opção S.A.O. Próprio."),
         [](Form& f) -> QWidget* { return f.optLavagSSAOPROPR[0]; }},
        {2,
         [](Form& f) {
             test::click(f.chkLavagSOUTRO);
             answer(f, &Form::optLavagSCOLTAAGUASERVD, true);
             answer(f, &Form::optLavagSCAIXARETNCSOLDO, true);
             answer(f, &Form::optLavagSSAO, true);
             answer(f, &Form::optLavagSSAOPROPR, false);
         },
         QStringLiteral("Preenchimento Obrigatório da Opção S.A.O. da Pista."),
         [](Form& f) -> QWidget* { return f.optLavagSSAOPISTA[0]; }},
        {3, [](Form&) {}, pavimento, [](Form& f) -> QWidget* { return f.chkDescarSCONCR; }},
        {3, [](Form& f) { test::click(f.chkDescarSPARLL); },
         QStringLiteral("Preenchimento Obrigatório da Opção Área de Descarga c/ Canaletas de "
                        "Drenagem."),
         [](Form& f) -> QWidget* { return f.optDescarSDRENG[0]; }},
        {3,
         [](Form& f) {
             test::click(f.chkDescarSPARLL);
             answer(f, &Form::optDescarSDRENG, true);
         },
         interligadas, [](Form& f) -> QWidget* { return f.optDescarSDRENGSAO[0]; }},
    };
    auto& f = open();
    for (const Case& c : cases) {
        select(f, c.area);
        test::click(f.cmdIncluir);
        c.edit(f);
        dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Critical, QStringLiteral("VEQ"));
        test::click(f.cmdOk);
        EXPECT_EQ(f.focusWidget(), c.focus(f)) << c.message.toStdString();
        // Still editing, nothing written.
        EXPECT_TRUE(f.cmdOk->isEnabled());
        EXPECT_EQ(rowsOf(c.area), 0);
        test::click(f.cmdCancelar);
    }
    // The oil change passes with any one floor.
    select(f, 1);
    test::click(f.cmdIncluir);
    test::click(f.chkTrocaSOUTRO);
    EXPECT_TRUE(f.Consistir_Troca());
}

TEST_F(ServiceAreaTest, CancelarDiscardsTheEdit) {
    addArea(3, "SCONCR, SDRENG, SDRENGSAO", "-1, -1, 0");
    auto& f = open();
    select(f, 3);
    test::click(f.cmdAlterar);
    test::click(f.chkDescarSCONCR);
    answer(f, &Form::optDescarSDRENG, false);
    test::click(f.cmdCancelar);
    EXPECT_TRUE(f.chkDescarSCONCR->isChecked());
    EXPECT_TRUE(isSim(f, &Form::optDescarSDRENG));
    EXPECT_FALSE(f.fra4->isEnabled());
    EXPECT_TRUE(f.picOperacao->isEnabled());
    EXPECT_TRUE(f.cmdAlterar->isEnabled());
    EXPECT_EQ(stored(3, {"SCONCR", "SDRENG"}), QStringLiteral("SCONCR=-1 SDRENG=-1"));
}

TEST_F(ServiceAreaTest, ExcluirRemovesTheSelectedAreaOnly) {
    addArea(0, "SCONCR, SDRENG, SDRENGDEMAS", "-1, 0, 0");
    addArea(3, "SCONCR, SDRENG", "-1, 0");
    auto& f = open();
    select(f, 3);
    const QString question = QStringLiteral("Deseja Excluir os Ítens de Área de Descarga?.");
    dialogs->expectMessage(question, ui::No, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    test::click(f.cmdExcluir);
    EXPECT_EQ(rowsOf(3), 1);

    dialogs->expectMessage(question, ui::Yes, ui::YesNo + ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(QStringLiteral("Excluído com Sucesso."), ui::Ok,
                           ui::OkOnly + ui::Information, QStringLiteral("VEQ"));
    test::click(f.cmdExcluir);
    EXPECT_EQ(rowsOf(3), 0);
    EXPECT_EQ(rowsOf(0), 1);
    EXPECT_FALSE(f.AreaDescrInc);
    EXPECT_FALSE(f.chkDescarSCONCR->isChecked());
    EXPECT_TRUE(f.cmdIncluir->isEnabled());
    EXPECT_FALSE(f.cmdExcluir->isEnabled());
}

TEST_F(ServiceAreaTest, LeavingNeedsNoAreaOrBothTheOperationalAndTheUnloadingArea) {
    const QString operacional =
        QStringLiteral("Preenchimento Obrigatório dos Dados da Área Operacional");
    const QString descarga =
        QStringLiteral("Preenchimento Obrigatório dos Dados da Área de Descarga");
    struct Case {
        std::vector<int> recorded;
        QString message; // empty: the form is left
        int selected;
    } cases[] = {
        {{}, {}, 0},           {{0, 3}, {}, 0},       {{2}, operacional, 0},
        {{1}, operacional, 0}, {{3}, operacional, 0}, {{0, 1, 2}, descarga, 3},
    };
    for (const Case& c : cases) {
        for (const bool forward : {true, false}) {
            for (int a = 0; a < 4; ++a)
                db().execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kTables[a])));
            for (int a : c.recorded)
                addArea(a, "SCONCR", "-1");
            auto& f = open();
            if (!c.message.isEmpty())
                dialogs->expectMessage(c.message, ui::Ok, ui::OkOnly + ui::Information,
                                       QStringLiteral("VEQ"));
            test::click(forward ? f.cmdContinuar : f.cmdVoltar);
            if (c.message.isEmpty()) {
                EXPECT_FALSE(f.isLoaded());
                if (forward)
                    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezConsmAgua>());
                else
                    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezMovmn>());
            } else {
                ASSERT_TRUE(f.isLoaded());
                EXPECT_TRUE(f.optOperacao[c.selected]->isChecked());
                // The missing area is loaded: it offers Incluir.
                EXPECT_TRUE(f.cmdIncluir->isEnabled());
            }
            ui::destroyFormInstances();
        }
    }
}

TEST_F(ServiceAreaTest, AnInclusionCountsForLeavingOnlyOnceSaved) {
    addArea(0, "SCONCR", "-1");
    auto& f = open();
    select(f, 3);
    test::click(f.cmdIncluir);
    test::click(f.chkDescarSCONCR);
    answer(f, &Form::optDescarSDRENG, false);
    // Asked first about the edit; left unsaved, the area still lacks its data.
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::No);
    dialogs->expectMessage(
        QStringLiteral("Preenchimento Obrigatório dos Dados da Área de Descarga"));
    test::click(f.cmdContinuar);
    ASSERT_TRUE(f.isLoaded());
    EXPECT_EQ(rowsOf(3), 0);
    // The unconfirmed edit is gone; saved, it lets the form go.
    EXPECT_FALSE(f.chkDescarSCONCR->isChecked());
    test::click(f.cmdIncluir);
    test::click(f.chkDescarSCONCR);
    answer(f, &Form::optDescarSDRENG, false);
    save(f, QStringLiteral("Incluído com Sucesso"));
    test::click(f.cmdContinuar);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(ui::isInstanceLoaded<frmVurezConsmAgua>());
}

TEST_F(ServiceAreaTest, RefusedSaveKeepsTheEditAndTheEarlierRow) {
    addArea(1, "SCONCR", "-1");
    db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON "
                                "TB_POSTOAREATROCAOLEO BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto& f = open();
    select(f, 1);
    test::click(f.cmdAlterar);
    test::click(f.chkTrocaSASFLT);
    dialogs->expectMessageContaining(
        QStringLiteral("Ocorreu um erro não previsto no banco de dados."));
    test::click(f.cmdOk);
    EXPECT_EQ(stored(1, {"SCONCR", "SASFLT"}), QStringLiteral("SCONCR=-1 SASFLT=0"));
    EXPECT_TRUE(f.chkTrocaSASFLT->isChecked());
    EXPECT_TRUE(f.fra2->isEnabled());
    EXPECT_TRUE(f.AreaTrocaInc);
}

} // namespace

namespace {

// An area's row as an import or an older installation leaves it: a dependent answer stored under
// a "Não". A change to another box and Ok keep every column the operator did not touch as
// stored; a "Não" the operator gives clears what depends on it.
TEST_F(ServiceAreaTest, AnAlterationKeepsWhatTheOperatorDidNotChange) {
    addArea(0, "SCONCR, SASFLT, SDRENG, SDRENGSAO, SDRENGDEMAS, SDRENGDEMASSAO",
            "-1, 0, 0, -1, -1, -1");
    const QStringList columns{QStringLiteral("SCONCR"),      QStringLiteral("SASFLT"),
                              QStringLiteral("SDRENG"),      QStringLiteral("SDRENGSAO"),
                              QStringLiteral("SDRENGDEMAS"), QStringLiteral("SDRENGDEMASSAO")};
    auto& f = open();
    test::click(f.cmdAlterar);
    test::click(f.chkSASFLT);
    save(f, kAlterado);
    EXPECT_EQ(stored(0, columns).toStdString(),
              "SCONCR=-1 SASFLT=-1 SDRENG=0 SDRENGSAO=-1 SDRENGDEMAS=-1 SDRENGDEMASSAO=-1");

    test::click(f.cmdAlterar);
    answer(f, &Form::optSDRENGDEMAS, false);
    save(f, kAlterado);
    EXPECT_EQ(stored(0, columns).toStdString(),
              "SCONCR=-1 SASFLT=-1 SDRENG=0 SDRENGSAO=-1 SDRENGDEMAS=0 SDRENGDEMASSAO=0");
}

} // namespace
