#include "RegisterFixture.h"
#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "forms/pumps/frmBomba.h"
#include "forms/tanks/frmTanqu.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veq;
using veq::reg::frmVEQ;
using veq::reg::frmVEQCadast;

namespace {

// Stands for the first form of the data-entry chain.
class FirstChainForm : public forms::ChainForm {
public:
    FirstChainForm() : ChainForm(forms::ChainStep::RespnContt, QStringLiteral("Primeira")) {}
    int shown = 0;

protected:
    void createBody() override {}
    void loadForm() override { ++shown; }
};

class StatementListTest : public test::RegisterFixture {
protected:
    void SetUp() override {
        test::RegisterFixture::SetUp();
        // The chain starts and ends at this list, as the program wires it.
        forms::registerChainForm<frmVEQ>(forms::ChainStep::StatementList);
        forms::registerChainForm<FirstChainForm>(forms::ChainStep::RespnContt);
    }
    void TearDown() override {
        // Back to the forms the program registers.
        forms::unregisterChainStep(forms::ChainStep::RespnContt);
        forms::unregisterChainStep(forms::ChainStep::StatementList);
        forms::registerAllChainForms();
        test::RegisterFixture::TearDown();
    }
    frmVEQ& showList() {
        auto& list = ui::instance<frmVEQ>();
        list.Show();
        test::settle();
        return list;
    }
    // Enabled state of Incluir, Alterar, Excluir, Continuar, Imprimir, Exportar.
    static QString buttons(const frmVEQ& l) {
        QString s;
        for (auto* b :
             {l.cmdIncluir, l.cmdAlterar, l.cmdExcluir, l.cmdContinuar, l.cmdImprm, l.cmdExprt})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static QStringList column(const frmVEQ& l, int col) {
        QStringList out;
        for (int row = 1; row < l.fgrVEQ->Rows(); ++row)
            out << l.fgrVEQ->TextMatrix(row, col);
        return out;
    }
    // Selects the row whose company name is given.
    static void select(frmVEQ& l, const QString& name) {
        for (int row = 1; row < l.fgrVEQ->Rows(); ++row)
            if (l.fgrVEQ->TextMatrix(row, 1) == name) {
                l.fgrVEQ->setRow(row);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    int statements() { return count(QStringLiteral("SELECT count(*) FROM EMPRS")); }
};

TEST_F(StatementListTest, EmptyListLeavesOnlyIncluir) {
    auto& l = showList();
    EXPECT_EQ(l.fgrVEQ->Rows(), 1);
    EXPECT_EQ(buttons(l), QStringLiteral("100000"));
    EXPECT_EQ(l.fgrVEQ->TextMatrix(0, 0), QStringLiteral("Código"));
    EXPECT_EQ(l.fgrVEQ->TextMatrix(0, 4), QStringLiteral("Situação"));
    EXPECT_TRUE(l.cmdIncluir->hasFocus());
    // The disabled handlers refuse as well when called.
    l.cmdContinuar_Click();
    l.cmdExcluir_Click();
    EXPECT_TRUE(l.isLoaded());
    // A double click in the empty grid opens the record for a new establishment.
    test::doubleClickGrid(l.fgrVEQ, -1);
    EXPECT_FALSE(l.isLoaded());
    auto& f = ui::instance<frmVEQCadast>();
    ASSERT_TRUE(f.isLoaded());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Quadrivel de Empreendimento - Inclusão"));
    EXPECT_EQ(f.operation, common::Operation::Include);
}

TEST_F(StatementListTest, FailedDeletionLeavesTheStatementListed) {
    insertStatement(100, 1, QStringLiteral("A"));
    db().execute(QStringLiteral("CREATE TRIGGER falha BEFORE DELETE ON TB_VUREZ "
                                "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
    auto& l = showList();
    dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "), ui::Yes);
    // The trigger's own text is never shown.
    dialogs->expectMessageContaining(
        QStringLiteral("Não foi possível excluir o registro.\r\nO banco de dados recusou a "
                       "exclusão do registro de "));
    test::click(l.cmdExcluir);
    EXPECT_FALSE(l.ExclusaoConfirmada);
    EXPECT_EQ(statements(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TB_VUREZ")), 1);
    EXPECT_EQ(column(l, 1), QStringList{QStringLiteral("A")});
    EXPECT_EQ(buttons(l), QStringLiteral("111111"));
}

TEST_F(StatementListTest, ListsCodesAndStatusLabelsInEitherOrder) {
    insertStatement(100, 12, QStringLiteral("BETA"), 22, QDate(2002, 3, 5), 0);
    insertStatement(100, 10000, QStringLiteral("ALFA"), 33, QDate(2003, 4, 6), 4);
    insertStatement(101, 3, QStringLiteral("GAMA"), 11, QDate(2004, 5, 7), 7);
    insertStatement(101, 4, QStringLiteral("SEM SITUACAO"), 44, QDate(2004, 5, 7), std::nullopt);
    auto& l = showList();
    EXPECT_EQ(column(l, 1), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_EQ(column(l, 0), (QStringList{"10010000", "1000012", "1010003"}));
    EXPECT_EQ(column(l, 4), (QStringList{"REENVIADO", "EM MANUTENÇÃO", "7"}));
    EXPECT_EQ(column(l, 3).at(1), QStringLiteral("05/03/2002"));
    EXPECT_EQ(buttons(l), QStringLiteral("111111"));
    EXPECT_EQ(l.fgrVEQ->Row(), 1);

    test::click(l.Option2);
    EXPECT_EQ(column(l, 1), (QStringList{"GAMA", "BETA", "ALFA"}));
    EXPECT_EQ(column(l, 4), (QStringList{"7", "EM MANUTENÇÃO", "REENVIADO"}));
    EXPECT_EQ(l.fgrVEQ->TextMatrix(0, 2), QStringLiteral("CNPJ"));
}

// A status is read whole, however long the company names beside it; only they may be cut.
TEST_F(StatementListTest, EveryStatusIsShownWhole) {
    const QString longName(60, QLatin1Char('M'));
    for (int status = 0; status <= 4; ++status)
        insertStatement(100, 10 + status, longName, 20 + status, QDate(2002, 3, 5), status);
    auto& l = showList();
    const QStringList shown = column(l, 4);
    ASSERT_EQ(shown.size(), 5);
    for (const QString& text : shown)
        EXPECT_LE(l.fgrVEQ->fontMetrics().horizontalAdvance(text) + 4, l.fgrVEQ->columnWidth(4))
            << text.toStdString();
    EXPECT_LT(l.fgrVEQ->columnWidth(1), l.fgrVEQ->fontMetrics().horizontalAdvance(longName));
}

TEST_F(StatementListTest, AShortDateStyleChangedBetweenTwoFillsIsShownByTheSecond) {
    insertStatement(100, 12, QStringLiteral("BETA"), 22, QDate(2002, 3, 5));
    insertStatement(100, 13, QStringLiteral("ALFA"), 33, QDate(2003, 4, 6));
    auto& l = showList();
    EXPECT_EQ(column(l, 3), (QStringList{"06/04/2003", "05/03/2002"}));

    QFile ini(QDir(folder.windowsDir()).filePath(QStringLiteral("WIN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write("[intl]\nsShortDate=yyyy-MM-dd\n");
    ini.close();
    test::click(l.Option2);
    EXPECT_EQ(column(l, 3), (QStringList{"2002-03-05", "2003-04-06"})); // by CNPJ now
}

// The list remembers the statement chosen, not a row, across its loads; its load makes the
// data-entry lists forget the items they had chosen, and the compartments still to be entered.
TEST_F(StatementListTest, RemembersItsStatementAndResetsTheDataEntryChoices) {
    insertStatement(100, 1, QStringLiteral("A"));
    insertStatement(100, 2, QStringLiteral("B"));
    auto& pumps = ui::instance<forms::pumps::frmBomba>();
    auto& tanks = ui::instance<forms::tanks::frmTanqu>();
    pumps.chooseItem({3});
    tanks.chooseItem({1});
    tanks.detailChoice->choose({2});
    common::state().QuantComprIncluir = 2;
    auto& l = showList();
    EXPECT_EQ(l.fgrVEQ->Row(), 1);
    EXPECT_TRUE(pumps.choice->isEmpty());
    EXPECT_TRUE(tanks.choice->isEmpty());
    EXPECT_TRUE(tanks.detailChoice->isEmpty());
    EXPECT_EQ(common::state().QuantComprIncluir, 0);
    select(l, QStringLiteral("B"));
    l.Unload();
    insertStatement(100, 3, QStringLiteral("AA"));
    auto& again = showList();
    EXPECT_EQ(again.fgrVEQ->TextMatrix(again.fgrVEQ->Row(), 1), QStringLiteral("B"));
}

// The key travels with the row: a sequence above 9999 does not fit the shown code's four places,
// and Continuar, Alterar and Excluir still act on the statement chosen.
TEST_F(StatementListTest, ContinuarAlterarAndExcluirActOnTheRowChosen) {
    insertStatement(100, 12, QStringLiteral("DOZE"), 0, QDate(2002, 3, 5));
    insertStatement(100, 10000, QStringLiteral("DEZ MIL"), 0, QDate(2003, 4, 6));
    struct Case {
        QString name;
        int nseqnc;
        QDate date;
    } cases[] = {{QStringLiteral("DOZE"), 12, QDate(2002, 3, 5)},
                 {QStringLiteral("DEZ MIL"), 10000, QDate(2003, 4, 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto& l = showList();
        select(l, c.name);
        test::click(l.cmdContinuar);
        EXPECT_FALSE(l.isLoaded());
        const auto& first = ui::instance<FirstChainForm>();
        EXPECT_TRUE(first.isLoaded());
        // The first form is handed the statement chosen, and shows it.
        EXPECT_EQ(first.statement().key(), (common::StatementKey{100, c.nseqnc}));
        EXPECT_EQ(first.statement().AINFRM, c.date);
        EXPECT_EQ(first.txtVEQ->text(), common::codigoVEQ({100, c.nseqnc}));
        EXPECT_EQ(first.txtRazaoSocil->text(), c.name);
        // The first form's Voltar comes back to the list, on the same statement.
        ASSERT_TRUE(forms::goBack(ui::instance<FirstChainForm>(), forms::ChainStep::RespnContt));
        ASSERT_TRUE(ui::instance<frmVEQ>().isLoaded());
        const int row = ui::instance<frmVEQ>().fgrVEQ->Row();
        EXPECT_EQ(ui::instance<frmVEQ>().fgrVEQ->TextMatrix(row, 1), c.name);
        ui::instance<frmVEQ>().Unload();

        auto& again = showList();
        select(again, c.name);
        test::click(again.cmdAlterar);
        auto& f = ui::instance<frmVEQCadast>();
        ASSERT_TRUE(f.isLoaded());
        EXPECT_EQ(f.txtDRAZAOSOCIL->text(), c.name);
        EXPECT_EQ(f.txtnSeqnc->text(), QString::number(c.nseqnc));
        EXPECT_EQ(f.declaracao().key(), (common::StatementKey{100, c.nseqnc}));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Quadrivel de Empreendimento - Alteração"));
        test::click(f.cmdFechar);
        EXPECT_FALSE(f.isLoaded());
        EXPECT_TRUE(ui::instance<frmVEQ>().isLoaded());
    }
    EXPECT_EQ(ui::instance<FirstChainForm>().shown, 2);

    auto& l = showList();
    select(l, QStringLiteral("DEZ MIL"));
    dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "), ui::Yes,
                                     ui::YesNo + ui::Question + ui::DefaultButton2,
                                     QStringLiteral("VEQ"));
    test::click(l.cmdExcluir);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NSEQNC = 10000")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NSEQNC = 12")), 1);
    EXPECT_EQ(column(l, 1), QStringList{QStringLiteral("DOZE")});
}

// The window's close button and Ctrl+F4 on the establishment record leave it as Fechar does:
// back at the statement list; over a typed change they ask first: "Sim" saves it as Ok does
// (here the record lacks its street number: Ok's check refuses it, and the record stays as
// typed), "Não" leaves it unsaved, "Cancelar" keeps the record as it was typed.
TEST_F(StatementListTest, ClosingTheRecordsWindowGoesBackToTheList) {
    insertStatement(100, 12, QStringLiteral("DOZE"));
    struct Way {
        const char* name;
        bool typed;
        ui::MsgResult answer; // to the question over a typed change
    } const ways[] = {
        {"nothing typed", false, ui::No},
        {"typed, answered Não", true, ui::No},
        {"typed, answered Cancelar", true, ui::Cancel},
        {"typed, answered Sim", true, ui::Yes},
    };
    for (const bool byKey : {false, true}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(byKey ? "Ctrl+F4, " : "close button, ") + way.name);
            db().execute(QStringLiteral("UPDATE TB_VUREZ SET DBANDR = 'BR'"));
            auto& l = showList();
            select(l, QStringLiteral("DOZE"));
            test::click(l.cmdAlterar);
            auto& f = ui::instance<frmVEQCadast>();
            ASSERT_TRUE(f.isLoaded());
            if (way.typed) {
                test::typeAtEnd(f.txtDBANDR, QStringLiteral("X"));
                test::leaveTo(f.txtDLOGRD);
                dialogs->expectMessage(ui::kLeaveUnsavedQuestion, way.answer,
                                       ui::YesNoCancel + ui::Question + ui::DefaultButton3,
                                       QStringLiteral("VEQ"));
                if (way.answer == ui::Yes)
                    dialogs->expectMessage(
                        QStringLiteral("Preencher Número do Logradouro ou Complemento"));
            }
            if (byKey)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
            else
                f.subWindow()->close();
            test::settle();
            EXPECT_TRUE(dialogs->allShown());
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TB_VUREZ WHERE DBANDR = 'BR'")),
                      1);
            if (way.typed && way.answer != ui::No) {
                EXPECT_TRUE(f.isLoaded());
                EXPECT_EQ(f.txtDBANDR->text(), QStringLiteral("BRX"));
                ASSERT_TRUE(f.cmdCancelar->isEnabled());
                test::click(f.cmdCancelar);
            } else {
                EXPECT_FALSE(f.isLoaded());
            }
            auto& back = ui::instance<frmVEQ>();
            ASSERT_TRUE(back.isLoaded());
            EXPECT_TRUE(back.isVisible());
            EXPECT_EQ(ui::Form::activeForm(), &back);
            EXPECT_EQ(column(back, 1), QStringList{QStringLiteral("DOZE")});
        }
    }
}

TEST_F(StatementListTest, ExcluirAnsweredNoKeepsEverything) {
    insertStatement(100, 1, QStringLiteral("A"));
    auto& l = showList();
    dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "), ui::No);
    test::click(l.cmdExcluir);
    EXPECT_FALSE(l.ExclusaoConfirmada);
    EXPECT_EQ(statements(), 1);
    EXPECT_EQ(l.fgrVEQ->Rows(), 2);
}

TEST_F(StatementListTest, DeletingKeepsThePositionAndTheLastDeletionLeavesOnlyIncluir) {
    insertStatement(100, 1, QStringLiteral("A"));
    insertStatement(100, 2, QStringLiteral("B"));
    insertStatement(100, 3, QStringLiteral("C"));
    auto& l = showList();
    l.fgrVEQ->setRow(2);
    dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "), ui::Yes);
    test::click(l.cmdExcluir);
    EXPECT_EQ(l.fgrVEQ->Row(), 2);
    EXPECT_EQ(l.fgrVEQ->TextMatrix(2, 1), QStringLiteral("C"));
    dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "), ui::Yes);
    test::click(l.cmdExcluir);
    EXPECT_EQ(l.fgrVEQ->Row(), 1);
    EXPECT_EQ(l.fgrVEQ->TextMatrix(1, 1), QStringLiteral("A"));
    dialogs->expectMessageContaining(QStringLiteral("Confirma a Exclusão ?\n\nVEQ "), ui::Yes);
    test::click(l.cmdExcluir);
    EXPECT_EQ(statements(), 0);
    EXPECT_EQ(buttons(l), QStringLiteral("100000"));
}

TEST_F(StatementListTest, ContinuarRefusesAStatementWithoutDate) {
    insertStatement(100, 1, QStringLiteral("SEM DATA"), 0, QDate());
    auto& l = showList();
    dialogs->expectMessageContaining(QStringLiteral("não possui a Data de Início"), ui::Ok,
                                     ui::OkOnly + ui::Critical);
    test::click(l.cmdContinuar);
    EXPECT_FALSE(ui::isInstanceLoaded<FirstChainForm>());
    EXPECT_TRUE(l.isLoaded());
}

TEST_F(StatementListTest, FunctionsWithoutTheirOwnerSaySoAndDoNothing) {
    insertStatement(100, 1, QStringLiteral("A"));
    for (const forms::ChainStep step : forms::chainSteps(0))
        if (step != forms::ChainStep::StatementList)
            forms::unregisterChainStep(step);
    auto& l = showList();
    dialogs->expectMessageContaining(QStringLiteral("preenchimento dos dados do posto não está"));
    test::click(l.cmdContinuar);
    dialogs->expectMessageContaining(QStringLiteral("exportação não está disponível"));
    test::click(l.cmdExprt);
    dialogs->expectMessageContaining(QStringLiteral("impressão não está disponível"));
    test::click(l.cmdImprm);
    EXPECT_TRUE(l.isLoaded());
    EXPECT_EQ(common::state().OrigemLista, 0);
}

TEST_F(StatementListTest, ExportarAndImprimirHandTheChosenKeyToTheirOwners) {
    insertStatement(100, 12, QStringLiteral("DOZE"));
    insertStatement(100, 10000, QStringLiteral("DEZ MIL"));
    std::vector<common::StatementKey> exported, printed;
    reg::registerHooks().escolherPastaExportacao = [] { return QStringLiteral("/tmp/destino"); };
    reg::registerHooks().exportarDeclaracao = [&](const common::ChosenStatement& chosen,
                                                  const QString&) {
        const common::StatementKey k = chosen.key();
        exported.push_back(k);
    };
    reg::registerHooks().imprimirDeclaracao = [&](const common::ChosenStatement& chosen,
                                                  const QString&) {
        const common::StatementKey k = chosen.key();
        printed.push_back(k);
    };
    auto& l = showList();
    select(l, QStringLiteral("DEZ MIL"));
    const QString question =
        QStringLiteral("Continuar a Exportação dos dados do posto selecionado para /tmp/destino?");
    dialogs->expectMessage(question, ui::No, ui::YesNo, QStringLiteral("Confirmação"));
    test::click(l.cmdExprt);
    EXPECT_TRUE(exported.empty());
    dialogs->expectMessage(question, ui::Yes);
    test::click(l.cmdExprt);
    test::click(l.cmdImprm);
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0], (common::StatementKey{100, 10000}));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], (common::StatementKey{100, 10000}));
    EXPECT_EQ(common::state().OrigemLista, 1);
}

TEST_F(StatementListTest, ImprimirLetsTheReceiptsOwnerTakeASentStatementFirst) {
    insertStatement(100, 12, QStringLiteral("DOZE"));
    insertStatement(100, 13, QStringLiteral("TREZE"));
    std::vector<common::StatementKey> offered, printed;
    reg::registerHooks().imprimirDeclaracao = [&](const common::ChosenStatement& chosen,
                                                  const QString&) {
        const common::StatementKey k = chosen.key();
        printed.push_back(k);
    };
    // DOZE was sent with a receipt and the operator takes the receipt; TREZE has none.
    reg::registerHooks().imprimirProtocolo = [&](const common::ChosenStatement& chosen,
                                                 const QString&) {
        const common::StatementKey k = chosen.key();
        offered.push_back(k);
        return k.NSEQNC == 12;
    };
    auto& l = showList();
    select(l, QStringLiteral("DOZE"));
    test::click(l.cmdImprm);
    select(l, QStringLiteral("TREZE"));
    test::click(l.cmdImprm);
    EXPECT_EQ(offered, (std::vector<common::StatementKey>{{100, 12}, {100, 13}}));
    EXPECT_EQ(printed, (std::vector<common::StatementKey>{{100, 13}}));
}

// The export sets the statement's status (a dispatch sets it again): the list shows the new
// status as soon as the export returns, on the same statement's row.
TEST_F(StatementListTest, AfterAnExportTheListShowsTheNewStatus) {
    insertStatement(100, 12, QStringLiteral("DOZE"));
    insertStatement(100, 13, QStringLiteral("TREZE"));
    reg::registerHooks().escolherPastaExportacao = [] { return QStringLiteral("/tmp/destino"); };
    reg::registerHooks().exportarDeclaracao = [&](const common::ChosenStatement& chosen,
                                                  const QString&) {
        const common::StatementKey k = chosen.key();
        db().execute(QStringLiteral("UPDATE EMPRS SET CSITU = 2 WHERE NMUNCP = ? AND NSEQNC = ?"),
                     {k.NMUNCP, k.NSEQNC});
    };
    auto& l = showList();
    select(l, QStringLiteral("TREZE"));
    const QStringList before = column(l, 4);
    dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
    test::click(l.cmdExprt);
    const int row = l.fgrVEQ->Row();
    ASSERT_GT(row, 0);
    EXPECT_EQ(l.fgrVEQ->TextMatrix(row, 1), QStringLiteral("TREZE"));
    EXPECT_EQ(l.fgrVEQ->TextMatrix(row, 4), reg::situacaoLabel(QStringLiteral("2")));
    EXPECT_NE(l.fgrVEQ->TextMatrix(row, 4), before.at(row - 1));
}

TEST_F(StatementListTest, VoltarClosesTheFrameThroughItsOwner) {
    bool closed = false;
    reg::registerHooks().fecharMoldura = [&] { closed = true; };
    auto& l = showList();
    test::click(l.cmdVoltar);
    EXPECT_TRUE(closed);
}

} // namespace
