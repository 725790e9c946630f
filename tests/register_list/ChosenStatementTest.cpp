#include "StatementsFixture.h"

#include "register/RegisterHooks.h"

#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>

namespace veq::test {
namespace {

using forms::station::frmVurezRespnContt;

const Stored kPostoB{100, 6, "POSTO B", 1310100};
const Stored kPostoC{100, 7, "POSTO C", 1310100};

// How the operator brings the statement list back to the front over POSTO A's form.
enum class Back { TitleBar, Arquivo, CtrlTab, WindowMenu, FormClosed, ButtonClicked };
// What the operator then does in the list: a button, or a double click or Enter on the chosen
// row (both open its record, as Alterar does).
enum class Act { Excluir, Alterar, Continuar, Exportar, Imprimir, DoubleClick, Enter };

struct Case {
    Back back;
    Act act;
    bool renamed; // POSTO C renamed in its record first, so that it sorts first
};

const char* backName(Back b) {
    switch (b) {
    case Back::TitleBar:
        return "TitleBar";
    case Back::Arquivo:
        return "Arquivo";
    case Back::CtrlTab:
        return "CtrlTab";
    case Back::WindowMenu:
        return "WindowMenu";
    case Back::FormClosed:
        return "FormClosed";
    case Back::ButtonClicked:
        return "ButtonClickedBehind";
    }
    return "";
}

const char* actName(Act a) {
    switch (a) {
    case Act::Excluir:
        return "Excluir";
    case Act::Alterar:
        return "Alterar";
    case Act::Continuar:
        return "Continuar";
    case Act::Exportar:
        return "Exportar";
    case Act::Imprimir:
        return "Imprimir";
    case Act::DoubleClick:
        return "DoubleClick";
    case Act::Enter:
        return "Enter";
    }
    return "";
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << backName(c.back) << " " << actName(c.act) << (c.renamed ? " renamed" : "");
}

// POSTO A, B and C listed by name, the export and the printing watched.
class ThreeStatementsListed : public StatementsFixture {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoA);
        store(kPostoB);
        store(kPostoC);
        common::state().OrdemRazao = true;
        // What the list hands the export and the printing, as they receive it.
        reg::RegisterHooks& hooks = reg::registerHooks();
        hooks.escolherPastaExportacao = [] { return QStringLiteral("/pasta"); };
        hooks.exportarDeclaracao = [this](const common::ChosenStatement& chosen, const QString&) {
            exported = chosen.key();
        };
        hooks.imprimirProtocolo = [](const common::ChosenStatement&, const QString&) {
            return false;
        };
        hooks.imprimirDeclaracao = [this](const common::ChosenStatement& chosen, const QString&) {
            printed = chosen.key();
        };
    }

    static QPushButton* buttonOf(reg::frmVEQ& list, Act act) {
        switch (act) {
        case Act::Excluir:
            return list.cmdExcluir;
        case Act::Alterar:
            return list.cmdAlterar;
        case Act::Continuar:
            return list.cmdContinuar;
        case Act::Exportar:
            return list.cmdExprt;
        case Act::Imprimir:
            return list.cmdImprm;
        case Act::DoubleClick:
        case Act::Enter:
            break;
        }
        return nullptr;
    }

    // The act, as the operator does it, on the statement the list has chosen (its row showing).
    static void act(reg::frmVEQ& list, Act act, const common::StatementKey& chosen) {
        if (QPushButton* button = buttonOf(list, act)) {
            click(button);
            return;
        }
        int row = 1;
        while (row < list.fgrVEQ->Rows() && list.chaveDaLinha(row) != chosen)
            ++row;
        ASSERT_LT(row, list.fgrVEQ->Rows()) << "the chosen row is not shown";
        if (act == Act::Enter) {
            focus(list.fgrVEQ);
            QTest::keyClick(list.fgrVEQ, Qt::Key_Return);
        } else {
            QWidget* rows = list.fgrVEQ->viewport();
            const QPoint spot =
                list.fgrVEQ->visualRect(list.fgrVEQ->model()->index(row - 1, 1)).center();
            // A click, then the second press that makes it a double click.
            QTest::mouseClick(rows, Qt::LeftButton, {}, spot);
            QTest::mousePress(rows, Qt::LeftButton, {}, spot);
            QTest::mouseDClick(rows, Qt::LeftButton, {}, spot);
            QTest::mouseRelease(rows, Qt::LeftButton, {}, spot);
        }
        settle();
    }

    std::optional<common::StatementKey> exported;
    std::optional<common::StatementKey> printed;
};

// The operator continues into POSTO A, comes back to the list, clicks POSTO C's row, goes back to
// POSTO A's form, and brings the list back: whatever way it comes back, the list still has POSTO C
// chosen, and every act of the list acts on POSTO C.
class ChosenRowStays : public ThreeStatementsListed, public ::testing::WithParamInterface<Case> {
protected:
    QString nameOfC() const {
        return GetParam().renamed ? QStringLiteral("AAA POSTO C") : QStringLiteral("POSTO C");
    }

    // POSTO C's record, through the list, renamed and saved: it now sorts before POSTO A.
    void renameC() {
        auto& record = alterFromList(kPostoC.nmuncp, kPostoC.nseqnc);
        typeOver(record.txtDRAZAOSOCIL, nameOfC());
        dialogs->expectMessage(QStringLiteral("Confirma Alterações?"), ui::Yes);
        click(record.cmkOk);
        dialogs->verifyDone();
        ASSERT_FALSE(record.isLoaded());
        ASSERT_EQ(stored(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NSEQNC = 7")),
                  nameOfC());
    }

    void bringBack(reg::frmVEQ& list, ui::Form& formOfA, Back how) {
        switch (how) {
        case Back::TitleBar:
            clickTitleBar(&list);
            break;
        case Back::Arquivo:
            listByMenu();
            break;
        case Back::CtrlTab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            settle();
            break;
        case Back::WindowMenu: {
            QMenu* menu = frame().zMenuArquivo;
            clickMenu(menu);
            QAction* entry = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().endsWith(list.windowTitle()))
                    entry = action;
            ASSERT_NE(entry, nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            settle();
            break;
        }
        case Back::FormClosed:
            closeForm(&formOfA, Close::CloseButton);
            break;
        case Back::ButtonClicked:
            break;
        }
    }

    int rowsOf(const Stored& s) {
        return stored(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                      {s.nmuncp, s.nseqnc})
            .toInt();
    }
};

TEST_P(ChosenRowStays, EveryActActsOnTheChosenStatement) {
    const Case c = GetParam();
    const common::StatementKey keyOfC{kPostoC.nmuncp, kPostoC.nseqnc};
    auto& formOfA = continueInto(kPostoA.nmuncp, kPostoA.nseqnc);
    auto* list = &listByMenu();
    clickRowOf(*list, kPostoC.nmuncp, kPostoC.nseqnc);
    if (c.renamed) {
        renameC();
        list = &ui::instance<reg::frmVEQ>();
        ASSERT_TRUE(list->isActiveForm());
        // Back from the record, the statement renamed is still the one chosen, in its new place.
        EXPECT_EQ(list->chaveDaLinha(list->fgrVEQ->Row()), keyOfC);
        EXPECT_EQ(list->fgrVEQ->TextMatrix(1, 1), nameOfC());
    }
    clickTitleBar(&formOfA);
    ASSERT_TRUE(formOfA.isActiveForm());
    bringBack(*list, formOfA, c.back);
    if (c.back != Back::ButtonClicked) {
        ASSERT_TRUE(list->isActiveForm());
        EXPECT_EQ(list->chaveDaLinha(list->fgrVEQ->Row()), keyOfC)
            << list->fgrVEQ->TextMatrix(list->fgrVEQ->Row(), 1).toStdString();
    }

    switch (c.act) {
    case Act::Excluir:
        // The question names the statement it deletes.
        dialogs->expectMessage(
            QStringLiteral("Confirma a Exclusão ?\n\nVEQ 1000007 - ") + nameOfC(), ui::Yes,
            ui::YesNo + ui::Question + ui::DefaultButton2, QStringLiteral("VEQ"));
        break;
    case Act::Exportar:
        dialogs->expectMessage(QStringLiteral("Continuar a Exportação dos dados do posto "
                                              "selecionado para /pasta?"),
                               ui::Yes);
        break;
    default:
        break;
    }
    act(*list, c.act, keyOfC);
    dialogs->verifyDone();

    switch (c.act) {
    case Act::Excluir:
        EXPECT_EQ(rowsOf(kPostoC), 0);
        EXPECT_EQ(rowsOf(kPostoA), 1);
        EXPECT_EQ(rowsOf(kPostoB), 1);
        break;
    case Act::Alterar:
    case Act::DoubleClick:
    case Act::Enter: {
        auto& record = ui::instance<reg::frmVEQCadast>();
        ASSERT_TRUE(record.isActiveForm());
        EXPECT_EQ(record.declaracao().key(), keyOfC);
        EXPECT_EQ(record.txtDRAZAOSOCIL->text(), nameOfC());
        break;
    }
    case Act::Continuar: {
        auto& form = ui::instance<frmVurezRespnContt>();
        ASSERT_TRUE(form.isActiveForm());
        EXPECT_EQ(form.statement().key(), keyOfC);
        EXPECT_EQ(form.txtRazaoSocil->text(), nameOfC());
        break;
    }
    case Act::Exportar:
        EXPECT_EQ(exported, keyOfC);
        break;
    case Act::Imprimir:
        EXPECT_EQ(printed, keyOfC);
        break;
    }
    dialogs->answerEveryMessage();
}

// With more statements than the list shows, the statement chosen far down stays chosen and in
// view, the list scrolled where the operator left it, when the list comes back to the front.
class ChosenRowInALongList : public StatementsFixture {};

TEST_F(ChosenRowInALongList, StaysChosenAndInView) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back(QStringLiteral("POSTO %1").arg(i, 2, 10, QLatin1Char('0')).toStdString());
    std::vector<Stored> statements;
    for (int i = 0; i < 40; ++i)
        statements.push_back({100, 10 + i, names[size_t(i)].c_str(), 1310100});
    store(statements);
    common::state().OrdemRazao = true;
    auto& formOfFirst = continueInto(100, 10);
    auto& list = listByMenu();
    list.fgrVEQ->scrollToBottom();
    settle();
    clickRowOf(list, 100, 46);
    const int scrolled = list.fgrVEQ->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    clickTitleBar(&formOfFirst);
    clickTitleBar(&list);
    EXPECT_EQ(list.chaveDaLinha(list.fgrVEQ->Row()), (common::StatementKey{100, 46}));
    EXPECT_EQ(list.fgrVEQ->verticalScrollBar()->value(), scrolled);
    const QRect row = list.fgrVEQ->visualItemRect(list.fgrVEQ->item(list.fgrVEQ->Row() - 1, 0));
    EXPECT_TRUE(list.fgrVEQ->viewport()->rect().contains(row.center()));
}

// How another program (another connection to the database) changed the statement the list has
// chosen, while the list showed it.
enum class Elsewhere { Deleted, DeletedAndCodeReused, Renamed };

struct ChangedCase {
    Elsewhere change;
    Act act;
};

std::string changedCaseName(const ChangedCase& c) {
    const char* change = c.change == Elsewhere::Deleted                ? "Deleted"
                         : c.change == Elsewhere::DeletedAndCodeReused ? "DeletedAndCodeReused"
                                                                       : "Renamed";
    return std::string(change) + actName(c.act);
}

void PrintTo(const ChangedCase& c, std::ostream* os) {
    *os << changedCaseName(c);
}

// The operator chose POSTO C in the list; then another program changed it. Whatever the operator
// does next on it is refused with words that name what happened, and nothing is deleted, printed,
// exported or opened: the record of another statement least of all.
class ChosenChangedElsewhere : public ThreeStatementsListed,
                               public ::testing::WithParamInterface<ChangedCase> {
protected:
    // What the list's box says, whole: the cause, what was not done, what to do.
    static QString refusal(Elsewhere change, Act act) {
        QString cause;
        switch (change) {
        case Elsewhere::Deleted:
            cause = QStringLiteral("O VEQ 1000007 - POSTO C desta tela não está mais gravado: foi "
                                   "excluído depois que a tela o mostrou");
            break;
        case Elsewhere::DeletedAndCodeReused:
            cause = QStringLiteral("O VEQ 1000007 - POSTO C desta tela não está mais gravado: foi "
                                   "excluído, e o código 1000007 agora é de outro estabelecimento "
                                   "(POSTO ZETA)");
            break;
        case Elsewhere::Renamed:
            cause = QStringLiteral("O VEQ 1000007 - POSTO C desta tela teve a razão social "
                                   "alterada para POSTO C NOVO depois que a tela o mostrou");
            break;
        }
        QString nadaFeito;
        switch (act) {
        case Act::Excluir:
            nadaFeito = QStringLiteral("nada foi excluído");
            break;
        case Act::Imprimir:
            nadaFeito = QStringLiteral("nada foi impresso");
            break;
        case Act::Exportar:
            nadaFeito = QStringLiteral("nada foi exportado");
            break;
        case Act::Continuar:
            nadaFeito = QStringLiteral("nenhuma tela foi aberta");
            break;
        case Act::Alterar:
        case Act::DoubleClick:
        case Act::Enter:
            nadaFeito = QStringLiteral("nenhum cadastro foi aberto");
            break;
        }
        return cause + QStringLiteral(". Por isso ") + nadaFeito +
               QStringLiteral(". Escolha de novo na lista o VEQ desejado.");
    }

    // Another connection to the database changes POSTO C as the case says.
    void changeElsewhere(Elsewhere change) {
        const auto other = folder.open();
        const db::Params key{kPostoC.nmuncp, kPostoC.nseqnc};
        if (change == Elsewhere::Renamed) {
            other->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO C NOVO' WHERE "
                                          "NMUNCP = ? AND NSEQNC = ?"),
                           key);
            return;
        }
        for (const char* table : {"TB_POSTOBACIA", "TB_POSTORESPN", "TB_VUREZ", "EMPRS"})
            other->execute(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?")
                               .arg(QLatin1String(table)),
                           key);
        if (change == Elsewhere::DeletedAndCodeReused) {
            storeInto(*other, {kPostoC.nmuncp, kPostoC.nseqnc, "POSTO ZETA", 1310100});
            other->execute(QStringLiteral("UPDATE EMPRS SET CCGC = 11444777000161 WHERE NMUNCP = "
                                          "? AND NSEQNC = ?"),
                           key);
        }
    }
};

TEST_P(ChosenChangedElsewhere, EveryActIsRefusedWithItsCause) {
    const ChangedCase c = GetParam();
    const common::StatementKey keyOfC{kPostoC.nmuncp, kPostoC.nseqnc};
    auto& list = listByMenu();
    clickRowOf(list, kPostoC.nmuncp, kPostoC.nseqnc);
    ASSERT_EQ(list.escolhida().key(), keyOfC);
    changeElsewhere(c.change);
    std::map<int, QString> before;
    for (const Stored& s : {kPostoA, kPostoB, kPostoC})
        before[s.nseqnc] = rowsOf(s.nmuncp, s.nseqnc);

    if (c.act == Act::Exportar)
        dialogs->expectMessage(QStringLiteral("Continuar a Exportação dos dados do posto "
                                              "selecionado para /pasta?"),
                               ui::Yes);
    dialogs->expectMessage(refusal(c.change, c.act), ui::Ok, ui::OkOnly + ui::Exclamation,
                           QStringLiteral("VEQ"));
    act(list, c.act, keyOfC);
    dialogs->verifyDone();

    for (const auto& [nseqnc, rows] : before)
        EXPECT_EQ(rowsOf(kPostoC.nmuncp, nseqnc), rows) << "statement 100/" << nseqnc;
    EXPECT_FALSE(exported.has_value());
    EXPECT_FALSE(printed.has_value());
    EXPECT_FALSE(ui::instance<reg::frmVEQCadast>().isLoaded());
    EXPECT_FALSE(ui::instance<frmVurezRespnContt>().isLoaded());
    EXPECT_TRUE(list.isActiveForm());
    dialogs->answerEveryMessage();
}

std::vector<ChangedCase> everyChangedCase() {
    std::vector<ChangedCase> cases;
    for (Elsewhere change :
         {Elsewhere::Deleted, Elsewhere::DeletedAndCodeReused, Elsewhere::Renamed})
        for (Act act : {Act::Excluir, Act::Imprimir, Act::Exportar, Act::Continuar, Act::Alterar,
                        Act::DoubleClick, Act::Enter})
            cases.push_back({change, act});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, ChosenChangedElsewhere,
                         ::testing::ValuesIn(everyChangedCase()),
                         [](const auto& info) { return changedCaseName(info.param); });

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (bool renamed : {false, true})
        for (Back back : {Back::TitleBar, Back::Arquivo, Back::CtrlTab, Back::WindowMenu,
                          Back::FormClosed, Back::ButtonClicked})
            for (Act act :
                 {Act::Excluir, Act::Alterar, Act::Continuar, Act::Exportar, Act::Imprimir})
                cases.push_back({back, act, renamed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WaysBack, ChosenRowStays, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) {
                             return std::string(backName(info.param.back)) +
                                    actName(info.param.act) +
                                    (info.param.renamed ? "AfterRename" : "");
                         });

} // namespace
} // namespace veq::test
