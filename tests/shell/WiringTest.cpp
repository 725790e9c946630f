#include "FileBytes.h"
#include "MountedMedium.h"
#include "ShellFixture.h"

#include "app/Wiring.h"

#include "export/ui/Receipt.h"
#include "forms/Chain.h"
#include "forms/station/frmVurezDistr.h"
#include "forms/station/frmVurezDistrConsl.h"
#include "import/ui/frmImportacao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/win/Settings.h"
#include "print/PrintOutput.h"
#include "print/frmImpressao.h"
#include "register/RegisterHooks.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>

namespace veq::test {
namespace {

// Whether a widget, drawn as it is now, has a pixel of that colour (a label's text drawn in it).
bool drawsIn(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

// The main screen with the program's own hooks: the statement list in the frame, the export.
class Wired : public MainScreenFixture {
protected:
    void addStation(int nmuncp, int nseqnc, const QString& name) {
        addStatement(nmuncp, nseqnc, name, 1);
        folder.open()->execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, "
                                              "IESTBL) VALUES (?, ?, '2002-03-05', 'R')"),
                               {nmuncp, nseqnc});
    }
};

TEST_F(Wired, TheStatementListOpensInsideTheFrameWhichOpensItsConnection) {
    shell::hooks().showStatementList();
    settle();
    shell::MDIForm1& frame = shell::mdiFrame();
    ASSERT_TRUE(frame.isLoaded());
    ASSERT_TRUE(ui::isInstanceLoaded<reg::frmVEQ>());
    EXPECT_EQ(ui::instance<reg::frmVEQ>().subWindow()->mdiArea(), frame.area());
    ASSERT_TRUE(common::state().dbVurez);
    const db::Database* first = common::state().dbVurez.get();

    // Closing the frame closes the list with it; the main screen stays usable.
    frame.close();
    settle();
    EXPECT_FALSE(frame.isLoaded());
    EXPECT_FALSE(ui::isInstanceLoaded<reg::frmVEQ>());
    EXPECT_TRUE(screen->isEnabled());

    shell::hooks().showStatementList();
    settle();
    EXPECT_TRUE(frame.isLoaded());
    EXPECT_NE(common::state().dbVurez.get(), first);
    // Voltar of the list unloads the frame.
    QTest::mouseClick(ui::instance<reg::frmVEQ>().cmdVoltar, Qt::LeftButton);
    settle();
    EXPECT_FALSE(frame.isLoaded());
}

// Every title on the desktop names the program once: the frame's, which names it already, is
// shown as it is; the main screen's is the name alone; the print screen's is followed by it.
TEST_F(Wired, EveryTitleNamesTheProgramOnce) {
    shell::hooks().showStatementList();
    settle();
    shell::MDIForm1& frame = shell::mdiFrame();
    ASSERT_TRUE(frame.isLoaded());
    screen->show();
    print::frmImpressao& printing = print::frmImpressao::instance();
    printing.show();
    settle();
    const auto shown = [](QWidget& window) {
        return window.windowHandle() ? window.windowHandle()->title() : QString();
    };
    EXPECT_EQ(shown(frame), QStringLiteral("Quadrivel de Empreendimento - [VEQ]"));
    EXPECT_EQ(shown(*screen), QStringLiteral("VEQ"));
    EXPECT_EQ(shown(printing), QStringLiteral("Impressão do Memorial — VEQ"));
    // A title changed while the window is on keeps the rule.
    frame.setWindowTitle(QStringLiteral("Quadrivel de Empreendimento - [VEQ]"));
    printing.setWindowTitle(QStringLiteral("Impressão do Memorial"));
    EXPECT_EQ(shown(frame), QStringLiteral("Quadrivel de Empreendimento - [VEQ]"));
    EXPECT_EQ(shown(printing), QStringLiteral("Impressão do Memorial — VEQ"));
    printing.hide();
}

// Children are placed by the screen's size, so the frame fills the screen and the list, placed
// centred on it, is seen whole inside the frame.
TEST_F(Wired, TheFrameFillsTheScreenSoThatTheListIsSeenWhole) {
    shell::hooks().showStatementList();
    settle();
    shell::MDIForm1& frame = shell::mdiFrame();
    EXPECT_TRUE(frame.isMaximized());
    QMdiSubWindow* list = ui::instance<reg::frmVEQ>().subWindow();
    ASSERT_NE(list, nullptr);
    const QRect visible = frame.area()->viewport()->rect();
    EXPECT_TRUE(visible.contains(list->geometry()))
        << "list at " << list->geometry().x() << "," << list->geometry().y() << " size "
        << list->width() << "x" << list->height() << " in " << visible.width() << "x"
        << visible.height();
}

TEST_F(Wired, TheListsExportGoesThroughTheMainScreensFolderAndDriver) {
    addStation(100, 5, QStringLiteral("POSTO A"));
    QTemporaryDir target;
    shell::hooks().showStatementList();
    settle();
    auto& list = ui::instance<reg::frmVEQ>();
    dialogs->expectFolder(target.path());
    dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
    dialogs->expectMessageContaining(QStringLiteral("Exportação Concluída"), ui::No);
    QTest::mouseClick(list.cmdExprt, Qt::LeftButton);
    settle();
    const QStringList files = QDir(target.path()).entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    EXPECT_EQ(screen->File1->count(), files.size());
    EXPECT_EQ(folder.open()->scalar(QStringLiteral("SELECT CSITU FROM EMPRS")).toInt(), 2);
}

// A text the submission file cannot carry, in a row an older installation left (the forms refuse
// such a character as it is typed): the list's Exportar names the field as its screen shows it,
// the rows it belongs to and that screen, never a table's or a column's name; nothing is written
// and the statement stays as it was.
TEST_F(Wired, ATextTheFileCannotCarryIsNamedByItsFieldAndScreen) {
    struct Case {
        const char* name;
        const char* row; // the row, as an older installation left it
        QString says;
    } const cases[] = {
        {"Delivery",
         "INSERT INTO TB_POSTOENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO) VALUES (100, 5, "
         "'2002-03-05', 'JOSE', 'GERENTE 中')",
         QStringLiteral("O campo Cargo dos dados de entregas, na tela \"Entrega do Quadrivel de "
                        "Rarevo de Combustíveis\", contém o caractere \"中\", que o arquivo de "
                        "envio não pode levar. Corrija o texto desse campo e exporte novamente; "
                        "nenhum arquivo foi gravado.")},
        {"AbovegroundTank",
         "INSERT INTO TB_POSTOTANQU (NMUNCP, NSEQNC, AINFRM, ITANQU, NTANQU, NIDENT) VALUES (100, "
         "5, '2002-03-05', 'A', 1, 'R1¬A')",
         QStringLiteral("O campo Identificação dos dados de tanques, na tela \"Sistema de "
                        "Armazenamento de Combustíveis - Aéreo\", contém o caractere \"¬\", que "
                        "separa os campos do arquivo de envio. Corrija o texto desse campo e "
                        "exporte novamente; nenhum arquivo foi gravado.")},
    };
    addStation(100, 5, QStringLiteral("POSTO A"));
    shell::hooks().showStatementList();
    settle();
    auto& list = ui::instance<reg::frmVEQ>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir target;
        {
            auto db = folder.open();
            db->execute(QString::fromUtf8(c.row));
        }
        dialogs->expectFolder(target.path());
        dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
        dialogs->expectMessage(c.says);
        QTest::mouseClick(list.cmdExprt, Qt::LeftButton);
        settle();
        ASSERT_TRUE(dialogs->allShown());
        const QString said = dialogs->shown().back().prompt;
        for (const char* raw : {"TB_", "DCARGO", "NIDENT", "ITANQU"})
            EXPECT_FALSE(said.contains(QLatin1String(raw))) << said.toStdString();
        EXPECT_EQ(
            QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
        EXPECT_EQ(folder.open()->scalar(QStringLiteral("SELECT CSITU FROM EMPRS")).toInt(), 1);
        folder.open()->execute(QStringLiteral("DELETE FROM TB_POSTOENTRG"));
    }
}

// The list's export onto a medium that fills up while the submission file is being written: the
// operator is told what happened and where, and the older submission file, the statement's
// status and the folder stay as they were.
TEST_F(Wired, AMediumThatFillsUpDuringTheMergeKeepsTheOlderSubmissionFile) {
    addStation(100, 5, QStringLiteral("POSTO A"));
    folder.open()->execute(QStringLiteral("UPDATE EMPRS SET CCGC = 11222333000181"));
    QTemporaryDir base;
    const QString medium = QDir(base.path()).filePath(QStringLiteral("pendrive"));
    ASSERT_TRUE(QDir().mkpath(medium));
    // Five pages: two for the older submission file, one for the token of the run's own folder
    // and one for each of the statement's two per-table files, so that the medium is full when
    // the new submission file begins.
    MountedMedium mounted(medium, "size=20k");
    if (!mounted.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures cover it";
    const QString older = QDir(medium).filePath(QStringLiteral("REUNIDO_11222333000181.TXT"));
    const QByteArray olderBytes = "[EMPRS]\r\n" + QByteArray(8000, 'A') + "\r\n";
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(olderBytes), olderBytes.size());
    }

    shell::hooks().showStatementList();
    settle();
    dialogs->expectFolder(medium);
    dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
    dialogs->expectMessageContaining(
        QStringLiteral("Não foi possível gravar na pasta \"%1\": não há espaço livre na unidade da "
                       "pasta \"%1\".")
            .arg(QDir::toNativeSeparators(medium)),
        ui::Ok, ui::OkOnly | ui::Critical, QStringLiteral("VEQ"));
    QTest::mouseClick(ui::instance<reg::frmVEQ>().cmdExprt, Qt::LeftButton);
    settle();

    EXPECT_TRUE(dialogs->shown().back().prompt.contains(
        QStringLiteral("O arquivo de envio anterior, \"%1\", foi mantido sem alteração.")
            .arg(QDir::toNativeSeparators(older))));
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == olderBytes) << "the older submission file changed";
    EXPECT_EQ(QDir(medium).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(older).fileName()});
    EXPECT_EQ(folder.open()->scalar(QStringLiteral("SELECT CSITU FROM EMPRS")).toInt(), 1);
}

// The list's export exports the statement of its chosen row, and the main screen's own export
// panel keeps the statement confirmed in it although the list exported another in between.
TEST_F(Wired, TheListsExportAndThePanelsExportEachExportTheirOwnStatement) {
    addStation(100, 5, QStringLiteral("POSTO A"));
    addStation(7, 12, QStringLiteral("POSTO B"));
    const auto status = [&](int nmuncp, int nseqnc) {
        return folder.open()
            ->scalar(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                     {nmuncp, nseqnc})
            .toInt();
    };

    // The main screen's export panel confirms POSTO B.
    clickLabel(screen->lblGerco);
    chooseRow(screen->fgrVEQ, 1);
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    ASSERT_TRUE(screen->Picture6->isVisible());

    QTemporaryDir target;
    shell::hooks().showStatementList();
    settle();
    auto& list = ui::instance<reg::frmVEQ>();
    bool chosen = false;
    for (int row = 1; row < list.fgrVEQ->Rows(); ++row)
        if (list.fgrVEQ->TextMatrix(row, 1) == QStringLiteral("POSTO A")) {
            list.fgrVEQ->setRow(row);
            chosen = true;
        }
    ASSERT_TRUE(chosen);
    dialogs->expectFolder(target.path());
    dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
    dialogs->expectMessageContaining(QStringLiteral("Exportação Concluída"), ui::No);
    QTest::mouseClick(list.cmdExprt, Qt::LeftButton);
    settle();
    EXPECT_EQ(status(100, 5), 2);
    EXPECT_EQ(status(7, 12), 1);

    // The panel's Exportar still exports POSTO B, although the list exported POSTO A since.
    ASSERT_TRUE(screen->cmdExportar->isEnabled());
    dialogs->expectMessageContaining(QStringLiteral("Exportação Concluída"), ui::No);
    screen->cmdExportar->click();
    settle();
    EXPECT_EQ(status(7, 12), 2);
}

// The panel's export ends with a box that names the submission file written and its folder,
// and the panel's notice and progress bar end with the export.
TEST_F(Wired, ThePanelsExportNamesTheFileWrittenAndItsNoticeAndBarEndWithIt) {
    addStation(100, 5, QStringLiteral("POSTO A"));
    clickLabel(screen->lblGerco);
    chooseRow(screen->fgrVEQ, 0);
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    QTemporaryDir target;
    dialogs->expectFolder(target.path());
    QTest::mouseClick(screen->cmdPasta, Qt::LeftButton);
    ASSERT_TRUE(screen->Picture6->isVisible());
    ASSERT_TRUE(screen->cmdExportar->isEnabled());
    EXPECT_EQ(screen->Dir1->text(), target.path());
    int barBehindTheBox = -1;
    dialogs
        ->expectMessageContaining(QStringLiteral("Exportação Concluída.\r\nO arquivo de envio "),
                                  ui::No)
        .whileShown(
            [&] { barBehindTheBox = screen->pBar1->isVisible() ? screen->pBar1->value() : -1; });
    QTest::mouseClick(screen->cmdExportar, Qt::LeftButton);
    settle();
    ASSERT_FALSE(dialogs->shown().empty());
    const QString closing = dialogs->shown().back().prompt;
    const QStringList written = QDir(target.path()).entryList({QStringLiteral("REUNIDO_*")}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << QDir(target.path()).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_EQ(closing, QStringLiteral("Exportação Concluída.\r\nO arquivo de envio %1 foi gravado "
                                      "na pasta\r\n%2\r\n\r\nEnviar por e-mail?")
                           .arg(written.front(), QDir::toNativeSeparators(target.path())));
    // Behind "Exportação Concluída" the bar is full: the export has ended.
    EXPECT_EQ(barBehindTheBox, screen->pBar1->maximum());
    EXPECT_TRUE(screen->Picture6->isVisible());
    EXPECT_FALSE(screen->lblAvisoExportacao->isVisible());
    EXPECT_FALSE(screen->pBar1->isVisible());
}

// A statement sent with a receipt: the list's Imprimir offers that receipt again, with the date
// and time of its sending, and without a printer writes it to a file that a box names.
TEST_F(Wired, TheListsImprimirPrintsTheKeptReceiptOfASentStatementAgain) {
    addStation(100, 5, QStringLiteral("POSTO A"));
    exporting::ui::keepReceipt(*folder.open(),
                               {{100, 5}, QStringLiteral("05/03/2002 14:30"), std::nullopt});
    QTemporaryDir pdfDir;
    qputenv("VEQ_PDF_OUTPUT_DIR", pdfDir.path().toUtf8());
    print::setPrinterProbe([] { return false; });
    shell::hooks().showStatementList();
    settle();
    auto& list = ui::instance<reg::frmVEQ>();
    const QString pdf = QDir(pdfDir.path()).filePath(QStringLiteral("Protocolo_VEQ_1000005.pdf"));
    dialogs->expectMessageContaining(
        QStringLiteral("Este VEQ foi enviado por e-mail em 05/03/2002 14:30."), ui::Yes,
        ui::YesNoCancel | ui::Question, QStringLiteral("VEQ"));
    dialogs->expectMessage(
        QStringLiteral("Não há impressora instalada neste computador, por isso o protocolo foi "
                       "gravado em PDF no arquivo\r\n") +
            pdf +
            QStringLiteral("\r\n\r\nAbra o arquivo para conferi-lo; para imprimir no papel, "
                           "instale uma impressora e imprima de novo."),
        ui::Ok, ui::OkOnly | ui::Information);
    QTest::mouseClick(list.cmdImprm, Qt::LeftButton);
    settle();
    print::setPrinterProbe(nullptr);
    qunsetenv("VEQ_PDF_OUTPUT_DIR");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Alt+A presses the Alterar of the form being worked on, never the frame's "&Arquivo" menu:
// on the statement list it opens the establishment for alteration; with a chain list open as
// well, on that list it opens its row, and the statement list's own Alterar stays unpressed.
TEST_F(Wired, AltAPressesAlterarOfTheFocusedFormNotTheFramesMenu) {
    addStation(100, 5, QStringLiteral("POSTO A"));
    folder.open()->execute(
        QStringLiteral("INSERT INTO TB_POSTODISTRFORNC (NMUNCP, NSEQNC, AINFRM, NIDENT, "
                       "DRAZAOSOCIL, IDISTRFORNC, DCONTT, DLOGRD, NLOGRD, CCEP, NMUNCPDISTRFORNC, "
                       "NDDD, NTELFN) VALUES (100, 5, '2002-03-05', 7, 'DISTRIBUIDORA A', 'D', "
                       "'JOSE', 'RUA UM', 10, 13465000, 101, 19, 34567890)"));
    shell::hooks().showStatementList();
    settle();
    shell::MDIForm1& frame = shell::mdiFrame();
    ASSERT_TRUE(frame.isLoaded());
    auto altA = [&](QWidget* focused) {
        focus(focused);
        QTest::keyClick(focused, Qt::Key_A, Qt::AltModifier);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(frame.zMenuArquivo->isVisible());
    };

    auto& list = ui::instance<reg::frmVEQ>();
    ASSERT_TRUE(list.cmdAlterar->isEnabled());
    altA(list.fgrVEQ);
    auto& record = ui::instance<reg::frmVEQCadast>();
    ASSERT_TRUE(record.isLoaded());
    EXPECT_EQ(record.operation, common::Operation::Alter);
    EXPECT_EQ(record.txtDRAZAOSOCIL->text(), QStringLiteral("POSTO A"));
    QTest::mouseClick(record.cmdFechar, Qt::LeftButton);
    settle();
    ASSERT_TRUE(list.isLoaded());

    // A chain list of the statement beside the statement list, in the same frame.
    auto& distributors = shownOn<forms::station::frmVurezDistrConsl>(postoA());
    ASSERT_EQ(distributors.subWindow()->mdiArea(), frame.area());
    ASSERT_TRUE(distributors.cmdAlterar->isEnabled());
    altA(distributors.fgrForn);
    auto& distributor = ui::instance<forms::station::frmVurezDistr>();
    ASSERT_TRUE(distributor.isLoaded());
    EXPECT_EQ(distributor.chave, QVariantList{7});
    EXPECT_EQ(distributor.block->txtDRAZAOSOCIL->text(), QStringLiteral("DISTRIBUIDORA A"));
    EXPECT_TRUE(list.isLoaded());
    EXPECT_FALSE(record.isLoaded());
}

// The frame's own connection refused after the start's succeeded (the database's file replaced
// under the running program by one another key opens): Preenchimento do Memorial says so, in
// Portuguese, once a click; the frame stays closed and nothing in it opens; the suggestion typed
// on the main screen stays, and the way out asks over it.
TEST_F(Wired, TheFrameWithoutItsDatabaseStaysClosedAndTheTypingStays) {
    addStation(100, 5, QStringLiteral("POSTO A"));
    clickLabel(screen->lblSugestoes);
    chooseRow(screen->fgrVEQ, 0);
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    settle();
    ASSERT_TRUE(screen->PnAviso[0]->isVisible());
    const QString typed = QStringLiteral("SUGESTÃO AINDA NÃO GRAVADA");
    QTest::keyClicks(screen->Text1, typed);
    ASSERT_EQ(screen->Text1->toPlainText(), typed);

    const QString other = QDir(folder.root()).filePath(QStringLiteral("outro.MDB"));
    db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey, other,
                              QStringLiteral("outra-chave"));
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                       QFile::encodeName(folder.databasePath()).constData()),
              0);
    // The purpose of the filling is another window's; the list is what needs the frame.
    shell::hooks().showPurposeDialog = [] {};
    const QString refused =
        QStringLiteral("Não foi possível abrir o banco de dados \"%1\" para o Preenchimento do "
                       "Memorial: ")
            .arg(QDir::toNativeSeparators(folder.databasePath()));
    for (int click = 0; click < 2; ++click) {
        dialogs->expectMessageContaining(refused, ui::Ok, ui::OkOnly | ui::Critical);
        clickLabel(screen->lblPrenc);
        dialogs->verifyDone();
        EXPECT_FALSE(shell::mdiFrame().isLoaded());
        EXPECT_FALSE(shell::mdiFrame().isVisible());
        EXPECT_FALSE(ui::isInstanceLoaded<reg::frmVEQ>());
        EXPECT_FALSE(common::state().dbVurez);
        EXPECT_EQ(screen->Text1->toPlainText(), typed);
    }
    const QString told = dialogs->shown().back().prompt;
    EXPECT_TRUE(told.endsWith(QStringLiteral("\r\nA tela principal continua aberta, com o que foi "
                                             "digitado nela.")))
        << told.toStdString();
    for (const char* foreign : {"database", "key", "file", "Cannot", "SQL"})
        EXPECT_FALSE(told.contains(QLatin1String(foreign))) << told.toStdString();

    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
    clickLabel(screen->lblSair);
    dialogs->verifyDone();
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(screen->Text1->toPlainText(), typed);
}

// The key file emptied under the running program: the frame's open names the key file and what
// is wrong with it, not an unexpected error.
TEST_F(Wired, TheFramesOpenWithAnEmptiedKeyFileNamesTheKeyFile) {
    qunsetenv("VEQ_DATABASE_KEY");
    writeBytes(win::keyFilePath(), QByteArray());
    shell::hooks().showPurposeDialog = [] {};
    dialogs->expectMessageContaining(
        QStringLiteral("para o Preenchimento do Memorial: O arquivo da chave do banco de dados "
                       "\"%1\" está vazio.")
            .arg(QDir::toNativeSeparators(win::keyFilePath())),
        ui::Ok, ui::OkOnly | ui::Critical);
    clickLabel(screen->lblPrenc);
    dialogs->verifyDone();
    EXPECT_FALSE(shell::mdiFrame().isLoaded());
    EXPECT_FALSE(common::state().dbVurez);
}

TEST_F(Wired, TheImportScreenKeepsTheMainScreenDisabledUntilItCloses) {
    dialogs->expectInput(QStringLiteral("Digite a senha:"),
                         win::Settings::value(win::SettingKey::ImportAccessCode));
    screen->Form_KeyPress('t');
    settle();
    auto& import = ui::instance<import::ui::frmImportacao>();
    ASSERT_TRUE(import.isLoaded());
    EXPECT_FALSE(screen->isEnabled());
    // Its function labels look disabled: none is drawn in its active colour, as all are again
    // once the import screen closes.
    const QList<QLabel*> functions = {screen->lblPrenc,    screen->lblManual, screen->lblGerco,
                                      screen->lblImprimir, screen->lblAgenc,  screen->lblSugestoes,
                                      screen->lblSair};
    for (QLabel* label : functions)
        EXPECT_FALSE(drawsIn(label, shell::F1_TelaPrincipal::kCorNormal))
            << label->text().toStdString();
    // Opened on the main screen that called it (halving odd sizes rounds a pixel either way).
    const QPoint offset = import.frameGeometry().center() - screen->frameGeometry().center();
    EXPECT_LE(std::abs(offset.x()), 2);
    EXPECT_LE(std::abs(offset.y()), 2);
    QTest::mouseClick(import.cmdFechr, Qt::LeftButton);
    settle();
    EXPECT_FALSE(import.isLoaded());
    EXPECT_TRUE(screen->isEnabled());
    for (QLabel* label : functions)
        EXPECT_TRUE(drawsIn(label, shell::F1_TelaPrincipal::kCorNormal))
            << label->text().toStdString();
}

// A hook left empty stops the start, named, instead of telling the operator later that a function
// is not available.
TEST_F(Wired, EveryHookIsFilledAndOneLeftEmptyIsNamed) {
    EXPECT_EQ(app::emptyHooks(), QStringList());
    const struct {
        const char* hook;
        std::function<void()> empty;
    } cases[] = {
        {"showPrintingScreen", [] { shell::hooks().showPrintingScreen = nullptr; }},
        {"imprimirDeclaracao", [] { reg::registerHooks().imprimirDeclaracao = nullptr; }},
        {"chainExit", [] { forms::setChainExit(nullptr); }},
        {"statementList", [] { forms::unregisterChainStep(forms::ChainStep::StatementList); }},
    };
    for (const auto& c : cases) {
        app::installHooks(*screen);
        c.empty();
        EXPECT_EQ(app::emptyHooks(), QStringList{QString::fromLatin1(c.hook)}) << c.hook;
    }
}

// The hooks a table declares, by name: the std::function members between "struct <name> {" and
// its closing "};" in its header.
QStringList declaredHooks(const QString& header, const QString& structName) {
    QFile file(QStringLiteral(VEQ_SOURCE_DIR "/") + header);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable ") + header};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype begin =
        text.indexOf(QStringLiteral("struct ") + structName + QStringLiteral(" {"));
    const qsizetype end = text.indexOf(QStringLiteral("\n};"), begin);
    if (begin < 0 || end < 0)
        return {QStringLiteral("no struct ") + structName};
    static const QRegularExpression member(QStringLiteral("^\\s*std::function<.*>\\s+(\\w+);"),
                                           QRegularExpression::MultilineOption);
    QStringList names;
    for (auto m = member.globalMatch(text.mid(begin, end - begin)); m.hasNext();)
        names << m.next().captured(1);
    return names;
}

// Every hook the tables declare is looked at by the start's check, by its own name: with every
// hook removed the check names each of them (and the chain's two), none missing, none more.
TEST_F(Wired, TheStartsCheckNamesEveryHookTheTablesDeclare) {
    QStringList declared =
        declaredHooks(QStringLiteral("shell/ShellHooks.h"), QStringLiteral("ShellHooks")) +
        declaredHooks(QStringLiteral("register/RegisterHooks.h"), QStringLiteral("RegisterHooks"));
    ASSERT_EQ(declared.size(), 11) << declared.join(QLatin1Char(' ')).toStdString();
    declared << QStringLiteral("chainExit") << QStringLiteral("statementList");
    app::removeHooks();
    QStringList named = app::emptyHooks();
    app::installHooks(*screen);
    declared.sort();
    named.sort();
    EXPECT_EQ(named, declared);
}

} // namespace
} // namespace veq::test
