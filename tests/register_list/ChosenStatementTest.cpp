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
// What the operator then does in the list.
enum class Act { Excluir, Alterar, Continuar, Exportar, Imprimir };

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
    }
    return "";
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << backName(c.back) << " " << actName(c.act) << (c.renamed ? " renamed" : "");
}

// POSTO A, B and C listed by name. The operator continues into POSTO A, comes back to the list,
// clicks POSTO C's row, goes back to POSTO A's form, and brings the list back: whatever way it
// comes back, the list still has POSTO C chosen, and every act of the list acts on POSTO C.
class ChosenRowStays : public StatementsFixture, public ::testing::WithParamInterface<Case> {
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
        hooks.exportarDeclaracao = [this](const common::StatementKey& key) { exported = key; };
        hooks.imprimirProtocolo = [](const common::StatementKey&) { return false; };
        hooks.imprimirDeclaracao = [this](const common::StatementKey& key) { printed = key; };
    }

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

    QPushButton* buttonOf(reg::frmVEQ& list, Act act) {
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
        }
        return nullptr;
    }

    int rowsOf(const Stored& s) {
        return stored(QStringLiteral("SELECT count(*) FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                      {s.nmuncp, s.nseqnc})
            .toInt();
    }

    std::optional<common::StatementKey> exported;
    std::optional<common::StatementKey> printed;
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
    click(buttonOf(*list, c.act));
    dialogs->verifyDone();

    switch (c.act) {
    case Act::Excluir:
        EXPECT_EQ(rowsOf(kPostoC), 0);
        EXPECT_EQ(rowsOf(kPostoA), 1);
        EXPECT_EQ(rowsOf(kPostoB), 1);
        break;
    case Act::Alterar: {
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
