// A question of an act stays open while another program changes the statement it is about (a
// second connection, as another program on the same database): the answer acts on nothing else.
// The act checks the statement chosen again after the answer and refuses, with the words every act
// uses: never another establishment's memorial or receipt printed, never another marked sent,
// never "Impressão Concluída" with nothing printed.
#include "StatementsFixture.h"

#include "export/ui/Receipt.h"
#include "print/PrintOutput.h"
#include "print/frmImpressao.h"
#include "register/StatementDeletion.h"

#include <QDir>
#include <QTemporaryDir>

namespace veq::test {
namespace {

// Where the act starts and the question it asks.
enum class Act {
    PrintList,             // the main screen's "Impressão do Memorial", its OK
    ListsImprimir,         // the statement list's Imprimir
    ReceiptReprint,        // the list's Imprimir on a statement sent, its receipt taken
    MainScreensExportMail, // the main screen's export, then its e-mail
    ListsExportMail,       // the list's Exportar, then its e-mail
};
// What the other program does meanwhile to POSTO A.
enum class Meanwhile { Renamed, Recoded, Deleted };

struct Case {
    Act act;
    Meanwhile meanwhile;
};

const char* actName(Act act) {
    switch (act) {
    case Act::PrintList:
        return "ThePrintListsOk";
    case Act::ListsImprimir:
        return "TheListsImprimir";
    case Act::ReceiptReprint:
        return "TheReceiptsReprint";
    case Act::MainScreensExportMail:
        return "TheMainScreensExportMail";
    case Act::ListsExportMail:
        return "TheListsExportMail";
    }
    return "";
}

const char* meanwhileName(Meanwhile m) {
    switch (m) {
    case Meanwhile::Renamed:
        return "Renamed";
    case Meanwhile::Recoded:
        return "Recoded";
    case Meanwhile::Deleted:
        return "Deleted";
    }
    return "";
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << actName(c.act) << meanwhileName(c.meanwhile);
}

class QuestionAnsweredLate : public StatementsFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        StatementsFixture::SetUp();
        ASSERT_TRUE(pdfDir.isValid());
        ASSERT_TRUE(exportDir.isValid());
        // No printer: whatever is printed goes to a PDF file in pdfDir.
        qputenv("VEQ_PDF_OUTPUT_DIR", pdfDir.path().toLocal8Bit());
        print::setPrinterProbe([] { return false; });
        // A mail server that takes no connection: a sending tried would say so in a box.
        qputenv("VEQ_SMTP_SERVER", "127.0.0.1");
        qputenv("VEQ_SMTP_PORT", "1");
        qputenv("VEQ_SMTP_SENDER", "posto@example.com");
        qputenv("VEQ_AGENCY_MAILBOX", "veq@agencia.example.gov.br");
        store(kPostoA);
        folder.open()->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 1"));
    }
    void TearDown() override {
        print::frmImpressao::instance().hide();
        print::setPrinterProbe({});
        qunsetenv("VEQ_PDF_OUTPUT_DIR");
        for (const char* key :
             {"VEQ_SMTP_SERVER", "VEQ_SMTP_PORT", "VEQ_SMTP_SENDER", "VEQ_AGENCY_MAILBOX"})
            qunsetenv(key);
        StatementsFixture::TearDown();
    }

    // The other program's change, made through a connection of its own while the question shows.
    void changeMeanwhile() {
        auto other = folder.open();
        const db::Params key{kPostoA.nmuncp, kPostoA.nseqnc};
        switch (GetParam().meanwhile) {
        case Meanwhile::Renamed:
            other->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO RENOMEADO' "
                                          "WHERE NMUNCP = ? AND NSEQNC = ?"),
                           key);
            break;
        case Meanwhile::Recoded:
            // Another establishment now holds POSTO A's code: its own name and CNPJ.
            other->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO OUTRO', "
                                          "CCGC = 33000167000101 WHERE NMUNCP = ? AND NSEQNC = ?"),
                           key);
            break;
        case Meanwhile::Deleted:
            ASSERT_TRUE(reg::excluirDeclaracao(*other, {kPostoA.nmuncp, kPostoA.nseqnc}));
            break;
        }
    }

    // The main screen's selection grid's row of POSTO A, chosen with the mouse.
    void choosePostoA(QTableWidget* grid) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (common::rowKey(grid, row) == common::StatementKey{kPostoA.nmuncp, kPostoA.nseqnc}) {
                chooseRow(grid, row);
                return;
            }
        ADD_FAILURE() << "no row of POSTO A";
    }

    QString status() {
        return stored(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                      {kPostoA.nmuncp, kPostoA.nseqnc});
    }

    QTemporaryDir pdfDir;
    QTemporaryDir exportDir;
};

const QString kPrintQuestion = QStringLiteral("Confirma a Impressão do Memorial?");
const QString kReceiptQuestion = QStringLiteral("Deseja imprimir o protocolo de envio?");
const QString kMailQuestion = QStringLiteral("Enviar por e-mail?");
const QString kFromTheList = QStringLiteral("Escolha de novo na lista o VEQ desejado.");

TEST_P(QuestionAnsweredLate, TheAnswerActsOnNoOtherStatement) {
    const Act act = GetParam().act;
    const QString nothingPrinted = QStringLiteral(". Por isso nada foi impresso. ");
    const QString nothingSent =
        QStringLiteral(". Por isso nada foi enviado por e-mail nem marcado como enviado. ");
    switch (act) {
    case Act::PrintList: {
        clickLabel(screen->lblImprimir);
        auto& printing = print::frmImpressao::instance();
        ASSERT_TRUE(printing.isVisible());
        choosePostoA(printing.fgrVEQi);
        dialogs->expectMessage(kPrintQuestion, ui::Yes).whileShown([this] { changeMeanwhile(); });
        dialogs->expectMessageContaining(
            nothingPrinted + QStringLiteral("Clique em \"Impressão do Memorial\" na tela "
                                            "principal e escolha de novo o VEQ a ser impresso."),
            ui::Ok, ui::OkOnly + ui::Exclamation);
        click(printing.Command6);
        break;
    }
    case Act::ListsImprimir:
    case Act::ReceiptReprint: {
        auto& list = listByMenu();
        if (act == Act::ReceiptReprint) {
            // POSTO A was sent by e-mail, and its receipt kept to be printed again.
            exporting::ui::ReceiptRun sent;
            sent.key = {kPostoA.nmuncp, kPostoA.nseqnc};
            sent.datahora = QStringLiteral("13/12/2026 09:05");
            ASSERT_TRUE(common::state().dbVurez);
            ASSERT_EQ(exporting::ui::keepReceipt(*common::state().dbVurez, sent), QString());
        }
        clickRowOf(list, kPostoA.nmuncp, kPostoA.nseqnc);
        dialogs
            ->expectMessageContaining(
                act == Act::ReceiptReprint ? kReceiptQuestion : kPrintQuestion, ui::Yes)
            .whileShown([this] { changeMeanwhile(); });
        dialogs->expectMessageContaining(nothingPrinted + kFromTheList, ui::Ok,
                                         ui::OkOnly + ui::Exclamation);
        click(list.cmdImprm);
        break;
    }
    case Act::MainScreensExportMail: {
        clickLabel(screen->lblGerco);
        choosePostoA(screen->fgrVEQ);
        click(screen->Command2);
        ASSERT_TRUE(screen->Picture6->isVisible());
        dialogs->expectFolder(exportDir.path());
        click(screen->cmdPasta);
        dialogs->expectMessageContaining(kMailQuestion, ui::Yes).whileShown([this] {
            changeMeanwhile();
        });
        dialogs->expectMessageContaining(
            nothingSent + QStringLiteral("Clique em \"Geração do Disquete\" e escolha de novo o "
                                         "VEQ a exportar."),
            ui::Ok, ui::OkOnly | ui::Exclamation);
        click(screen->cmdExportar);
        break;
    }
    case Act::ListsExportMail: {
        auto& list = listByMenu();
        clickRowOf(list, kPostoA.nmuncp, kPostoA.nseqnc);
        dialogs->expectFolder(exportDir.path());
        dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
        dialogs->expectMessageContaining(kMailQuestion, ui::Yes).whileShown([this] {
            changeMeanwhile();
        });
        dialogs->expectMessageContaining(nothingSent + kFromTheList, ui::Ok,
                                         ui::OkOnly | ui::Exclamation);
        click(list.cmdExprt);
        break;
    }
    }
    settle();
    dialogs->verifyDone();
    EXPECT_EQ(QDir(pdfDir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList())
        << "something was printed";
    // Exported as it was before the change (2), never marked sent in another's name.
    if (GetParam().meanwhile == Meanwhile::Deleted)
        EXPECT_EQ(status(), QString());
    else
        EXPECT_EQ(status(), act == Act::MainScreensExportMail || act == Act::ListsExportMail
                                ? QStringLiteral("2")
                                : QStringLiteral("1"));
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const Act act : {Act::PrintList, Act::ListsImprimir, Act::ReceiptReprint,
                          Act::MainScreensExportMail, Act::ListsExportMail})
        for (const Meanwhile m : {Meanwhile::Renamed, Meanwhile::Recoded, Meanwhile::Deleted})
            cases.push_back({act, m});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, QuestionAnsweredLate, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) {
                             return std::string(actName(info.param.act)) +
                                    meanwhileName(info.param.meanwhile);
                         });

} // namespace
} // namespace veq::test
