#include "StatementsFixture.h"
#include "SubmissionLines.h"

#include "import/ui/FolderLists.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/win/Settings.h"
#include "print/frmImpressao.h"
#include "register/StatementDeletion.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace veq::test {
namespace {

using import::ui::frmImportacao;
using import::ui::frmImportacaoDir;

const Stored kPostoB{100, 24, "POSTO B", 1310100};

// What happens to POSTO GAMA, chosen in a panel of the main screen, while the panel stays open.
enum class Meanwhile {
    DeletedAndCodeTaken, // deleted in the frame's list, then a new establishment takes its code
    Imported,            // an import brings another establishment under its code
};

const char* meanwhileName(Meanwhile m) {
    return m == Meanwhile::Imported ? "Imported" : "DeletedAndCodeTaken";
}

// The main screen's panels (export, suggestions) and the print list hold the statement the
// operator chose there: when it goes, nothing of theirs acts on the establishment that now holds
// its code, and the words say why.
class PanelsHoldTheirStatement : public StatementsFixture,
                                 public ::testing::WithParamInterface<Meanwhile> {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        store(kPostoB);
        store(kGama);
        ASSERT_TRUE(exportDir.isValid());
        ASSERT_TRUE(importDir.isValid());
        QFile file(QDir(importDir.path()).filePath(QStringLiteral("REUNIDO_11222333000181.TXT")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(submissionBytes(submissionHead(kGama.nmuncp, kGama.nseqnc,
                                                  QStringLiteral("11222333000181"),
                                                  QStringLiteral("POSTO IMPORTADO"))));
    }

    // POSTO GAMA's row of a main-screen grid, clicked.
    void clickGama(QTableWidget* grid) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (common::rowKey(grid, row) == common::StatementKey{kGama.nmuncp, kGama.nseqnc}) {
                chooseRow(grid, row);
                return;
            }
        ADD_FAILURE() << "no row of POSTO GAMA";
    }

    // What the test names the establishment that holds GAMA's code afterwards.
    QString newcomer() const {
        return GetParam() == Meanwhile::Imported ? QStringLiteral("POSTO IMPORTADO")
                                                 : QStringLiteral("POSTO NOVO");
    }

    // While the panel stays open: GAMA deleted in the frame's list and a new establishment
    // included there (it takes GAMA's code), or an import that brings another one under it. The
    // import takes the suggestion panel away: a suggestion typed there (`typedSuggestion`) is
    // asked over first, and Sim stores it for GAMA, still GAMA then.
    void meanwhile(bool typedSuggestion = false) {
        if (GetParam() == Meanwhile::DeletedAndCodeTaken) {
            auto& list = listByMenu();
            clickRowOf(list, kGama.nmuncp, kGama.nseqnc);
            dialogs->expectMessage(QStringLiteral("Confirma a Exclusão ?\n\nVEQ 1000025 - POSTO "
                                                  "GAMA LTDA"),
                                   ui::Yes);
            click(list.cmdExcluir);
            click(list.cmdIncluir);
            auto& record = ui::instance<reg::frmVEQCadast>();
            EXPECT_TRUE(record.isActiveForm());
            typeNewEstablishment(record, QStringLiteral("POSTO NOVO"));
            click(record.cmkOk);
            dialogs->verifyDone();
        } else {
            dialogs->expectInput(QStringLiteral("Digite a senha:"),
                                 win::Settings::value(win::SettingKey::ImportAccessCode));
            if (typedSuggestion) {
                dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Yes);
                dialogs->expectMessage(QStringLiteral("Sua sugestão foi cadastrada com Sucesso."));
            }
            QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {},
                               screen->lblImprt->rect().center());
            settle();
            auto& import = ui::instance<frmImportacao>();
            ASSERT_TRUE(import.isLoaded());
            QTimer::singleShot(0, [this] {
                auto& chooser = ui::instance<frmImportacaoDir>();
                chooser.Dir1->setPath(importDir.path());
                click(chooser.cmdProcr);
            });
            click(import.cmdProcr);
            dialogs->expectMessage(QStringLiteral("Continuar Importação?"), ui::Yes);
            dialogs->expectMessageContaining(QStringLiteral("Importação Concluída"));
            click(import.cmdImprt);
            click(import.cmdFechr);
            dialogs->verifyDone();
        }
        ASSERT_EQ(stored(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = 100 AND "
                                        "NSEQNC = 25")),
                  newcomer());
    }

    // The words of a refusal: what happened to GAMA, what was not done, and what to do.
    QString refusal(const QString& notDone, const QString& whatToDo) const {
        const QString what =
            GetParam() == Meanwhile::Imported
                ? QStringLiteral("O VEQ 1000025 - POSTO GAMA LTDA desta tela não está mais "
                                 "gravado: uma importação substituiu todos os VEQs depois que a "
                                 "tela o mostrou")
                : QStringLiteral("O VEQ 1000025 - POSTO GAMA LTDA desta tela não está mais "
                                 "gravado: foi excluído, e o código 1000025 agora é de outro "
                                 "estabelecimento (POSTO NOVO)");
        return what + QStringLiteral(". Por isso ") + notDone + QStringLiteral(". ") + whatToDo;
    }

    // The names a grid read before `meanwhile()` shows in its name column, POSTO B first: a
    // deletion marks GAMA alone, an import every statement it replaced, whatever it brought in
    // their place.
    static QStringList namesShown(const QTableWidget* grid) {
        QStringList names;
        for (int row = 0; row < grid->rowCount(); ++row)
            names << grid->item(row, 0)->text();
        return names;
    }
    QStringList namesMarked() const {
        if (GetParam() == Meanwhile::Imported)
            return {QStringLiteral("POSTO B (substituído pela importação)"),
                    QStringLiteral("POSTO GAMA LTDA (substituído pela importação)")};
        return {QStringLiteral("POSTO B"), QStringLiteral("POSTO GAMA LTDA (excluído)")};
    }

    QString statusOfTheNewcomer() {
        return stored(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 25"));
    }

    QTemporaryDir exportDir;
    QTemporaryDir importDir;
};

TEST_P(PanelsHoldTheirStatement, TheExportPanelExportsNoOtherEstablishment) {
    clickLabel(screen->lblGerco);
    clickGama(screen->fgrVEQ);
    click(screen->Command2);
    ASSERT_TRUE(screen->Picture6->isVisible());
    dialogs->expectFolder(exportDir.path());
    click(screen->cmdPasta);
    meanwhile();
    const QString status = statusOfTheNewcomer();

    dialogs->expectMessage(
        refusal(QStringLiteral("nada foi exportado nem marcado como enviado"),
                QStringLiteral("Clique em \"Geração do Disquete\" e escolha de novo o VEQ a "
                               "exportar.")),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    click(screen->cmdExportar);
    dialogs->verifyDone();
    EXPECT_EQ(QDir(exportDir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(statusOfTheNewcomer(), status);
}

// The selection grid left open with GAMA's row clicked: the row is marked where it is, and its OK
// opens no panel for the establishment that now holds the code.
TEST_P(PanelsHoldTheirStatement, TheSelectionGridOpensNoPanelForAnotherEstablishment) {
    clickLabel(screen->lblGerco);
    clickGama(screen->fgrVEQ);
    meanwhile();
    EXPECT_EQ(namesShown(screen->fgrVEQ), namesMarked());

    dialogs->expectMessage(
        refusal(QStringLiteral("o painel de exportação não foi aberto"),
                QStringLiteral("Clique em \"Geração do Disquete\" e escolha de novo o VEQ a "
                               "exportar.")),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    click(screen->Command2);
    dialogs->verifyDone();
    EXPECT_FALSE(screen->Picture6->isVisible());
}

TEST_P(PanelsHoldTheirStatement, TheSuggestionIsStoredForNoOtherEstablishment) {
    clickLabel(screen->lblSugestoes);
    clickGama(screen->fgrVEQ);
    click(screen->Command2);
    ASSERT_TRUE(screen->PnAviso[0]->isVisible());
    QTest::keyClicks(screen->Text1, QStringLiteral("BOM SISTEMA"));
    meanwhile(true);
    if (GetParam() == Meanwhile::Imported) {
        // Stored for GAMA before the import, it went with GAMA: nothing is the newcomer's.
        EXPECT_FALSE(screen->PnAviso[0]->isVisible());
        EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM SUGESTOES")), QStringLiteral("0"));
        return;
    }

    dialogs->expectMessage(
        refusal(QStringLiteral("a sugestão não foi gravada (o texto digitado continua na tela)"),
                QStringLiteral("Clique em \"Sugestões\" e escolha de novo o VEQ da sugestão.")),
        ui::Ok, ui::OkOnly | ui::Exclamation);
    click(screen->cmdInsere);
    dialogs->verifyDone();
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM SUGESTOES")), QStringLiteral("0"));
    EXPECT_EQ(screen->Text1->toPlainText(), QStringLiteral("BOM SISTEMA"));
}

TEST_P(PanelsHoldTheirStatement, ThePrintListPrintsNoOtherEstablishment) {
    clickLabel(screen->lblImprimir);
    auto& printing = print::frmImpressao::instance();
    ASSERT_TRUE(printing.isVisible());
    clickGama(printing.fgrVEQi);
    meanwhile();
    // The row stays where it was, marked.
    EXPECT_EQ(namesShown(printing.fgrVEQi), namesMarked());

    dialogs->expectMessage(
        refusal(QStringLiteral("nada foi impresso"),
                QStringLiteral("Clique em \"Impressão do Memorial\" na tela principal e escolha "
                               "de novo o VEQ a ser impresso.")),
        ui::Ok, ui::OkOnly + ui::Exclamation);
    click(printing.Command6);
    dialogs->verifyDone();
    printing.hide();
}

// The print list left open with GAMA chosen and read again by "Impressão do Memorial": GAMA stays
// chosen, in its new row once another statement stored meanwhile sorts before it; once GAMA went,
// nothing is chosen and OK waits for a choice.
TEST_F(StatementsFixture, ThePrintListReadAgainKeepsTheStatementChosenByItsKey) {
    store({kPostoB, kGama});
    clickLabel(screen->lblImprimir);
    auto& printing = print::frmImpressao::instance();
    ASSERT_TRUE(printing.isVisible());
    const auto rowOf = [&](const common::StatementKey& key) {
        for (int row = 0; row < printing.fgrVEQi->rowCount(); ++row)
            if (common::rowKey(printing.fgrVEQi, row) == key)
                return row;
        return -1;
    };
    const common::StatementKey gama{kGama.nmuncp, kGama.nseqnc};
    chooseRow(printing.fgrVEQi, rowOf(gama));
    ASSERT_TRUE(printing.Command6->isEnabled());

    store(Stored{100, 30, "AAA POSTO", 1310100});
    clickLabel(screen->lblImprimir);
    ASSERT_EQ(printing.fgrVEQi->rowCount(), 3);
    EXPECT_EQ(printing.fgrVEQi->item(0, 0)->text(), QStringLiteral("AAA POSTO"));
    EXPECT_EQ(printing.fgrVEQi->currentRow(), rowOf(gama));
    EXPECT_EQ(printing.fgrVEQi->item(printing.fgrVEQi->currentRow(), 0)->text(),
              QStringLiteral("POSTO GAMA LTDA"));
    EXPECT_TRUE(printing.Command6->isEnabled());

    ASSERT_TRUE(reg::excluirDeclaracao(*folder.open(), gama));
    clickLabel(screen->lblImprimir);
    ASSERT_EQ(printing.fgrVEQi->rowCount(), 2);
    EXPECT_EQ(printing.fgrVEQi->currentRow(), -1) << "another statement took GAMA's place";
    EXPECT_FALSE(printing.Command6->isEnabled());
    EXPECT_TRUE(printing.Label12->isVisible());
    printing.hide();
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, PanelsHoldTheirStatement,
                         ::testing::Values(Meanwhile::DeletedAndCodeTaken, Meanwhile::Imported),
                         [](const auto& info) { return std::string(meanwhileName(info.param)); });

} // namespace
} // namespace veq::test
