#include "Gui.h"
#include "ImportFixture.h"
#include "ScriptedDialogs.h"
#include "common/DatabaseBackup.h"
#include "common/SharedState.h"
#include "import/ui/FolderLists.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoBar.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Form.h"
#include "platform/win/Settings.h"

#include <QApplication>
#include <QDir>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace veq;
using namespace veq::import::ui;
using veq::test::click;
using veq::test::DialogScript;

namespace {

const QString kYes = QStringLiteral("Continuar Importação?");
const QString kNothingToImport =
    QStringLiteral("Nenhum arquivo do diretório pode ser importado: o banco de dados não foi "
                   "alterado. Escolha o diretório dos arquivos a importar.");

class ImportScreensTest : public veq::test::ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        common::resetState();
        frmImportacao::open(&mainScreen);
        screen = &ui::instance<frmImportacao>();
    }
    void TearDown() override {
        ui::destroyFormInstances();
        ui::restorePointer();
        common::resetState();
    }

    // A statement's submission file, named as the export names it.
    void submission(int nmuncp, int nseqnc, const QString& cnpj, const QStringList& more = {}) {
        QStringList lines = {"[EMPRS]", establishment(nmuncp, nseqnc, cnpj, "Posto " + cnpj)};
        lines += more;
        write("REUNIDO_" + cnpj + ".TXT", bytes(lines));
    }

    // The folder chosen in the chooser and taken with Abrir.
    void chooseImportFolder() {
        auto& chooser = ui::instance<frmImportacaoDir>();
        chooser.Load();
        chooser.Dir1->setPath(importDir.path());
        click(chooser.cmdProcr);
    }

    void addStatement(int nseqnc, long long cnpj) {
        db->execute("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, ACADST) VALUES (1, ?, "
                    "'Antiga', ?, '2001-01-01')",
                    {nseqnc, cnpj});
    }

    // The closing box: `text`, then where the copy made before the emptying is kept.
    void expectClosing(DialogScript& dialogs, const QString& text, int style = ui::Information) {
        dialogs->expectMessageContaining(text, ui::Ok, style, "VEQ-VUREZ-TARVIX");
        closingText_ = text;
    }
    void checkClosing(DialogScript& dialogs) const {
        const QStringList copies = common::databaseBackups(folder.databasePath());
        ASSERT_EQ(copies.size(), 1);
        ASSERT_FALSE(dialogs->shown().empty());
        EXPECT_EQ(dialogs->shown().back().prompt,
                  closingText_ +
                      QString::fromUtf8("\n\nOs dados anteriores à importação estão guardados "
                                        "em \"%1\".")
                          .arg(QDir::toNativeSeparators(copies.last())));
    }

    QWidget mainScreen;
    frmImportacao* screen = nullptr;
    QString closingText_;
};

TEST_F(ImportScreensTest, OpensOverADisabledMainScreenThatClosingEnablesAgain) {
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->windowTitle(), QString::fromUtf8("Cadastro das Empresas Selecionadas"));
    EXPECT_FALSE(mainScreen.isEnabled());
    EXPECT_FALSE(screen->cmdImprt->isEnabled());
    EXPECT_EQ(screen->txtTotalExis->text(), "0");
    ASSERT_TRUE(common::state().dbDestino);

    ui::instance<frmImportacaoDir>().Load();
    click(screen->cmdFechr);
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_FALSE(ui::isInstanceLoaded<frmImportacaoDir>());
    EXPECT_TRUE(mainScreen.isEnabled());
}

TEST_F(ImportScreensTest, TheChooserCountsTheFolderFilesAndEnablesTheImport) {
    submission(123, 45, "11222333000181");
    write("leia.TXT", "x");
    write("outro.doc", "x");
    // Through the modal chooser, as the user opens it.
    QTimer::singleShot(0, [this] {
        auto& chooser = ui::instance<frmImportacaoDir>();
        chooser.Dir1->setPath(importDir.path());
        EXPECT_EQ(chooser.File1->ListCount(), 2);
        click(chooser.cmdProcr);
    });
    click(screen->cmdProcr);
    EXPECT_EQ(screen->txtTotalExis->text(), "2");
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
    EXPECT_TRUE(screen->cmdImprt->isEnabled());
    EXPECT_EQ(screen->DirImp, dirImp());
    EXPECT_FALSE(ui::instance<frmImportacaoDir>().isVisible());
    EXPECT_TRUE(ui::isInstanceLoaded<frmImportacaoDir>());
}

// The chooser says which folder its lists show: the drive box names only the volume.
TEST_F(ImportScreensTest, TheChooserShowsTheFolderItLists) {
    auto& chooser = ui::instance<frmImportacaoDir>();
    chooser.Load();
    chooser.Dir1->setPath(importDir.path());
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(importDir.path()));
    EXPECT_EQ(chooser.lblPasta->toolTip(), folder);
    EXPECT_TRUE(chooser.lblPasta->text().startsWith(QStringLiteral("Pasta: ")));
    EXPECT_TRUE(chooser.lblPasta->text().endsWith(QDir(folder).dirName()));
    chooser.Unload();
}

TEST_F(ImportScreensTest, AFolderWithoutFilesIsNotTaken) {
    DialogScript dialogs;
    dialogs->expectMessage(QString::fromUtf8("Selecione um diretório."), ui::Ok, ui::Information,
                           "VEQ");
    chooseImportFolder();
    EXPECT_EQ(screen->txtTotalExis->text(), "0");
    EXPECT_TRUE(screen->DirImp.isEmpty());
    EXPECT_FALSE(screen->cmdImprt->isEnabled());
}

TEST_F(ImportScreensTest, ImportWithoutAFolderAsksForOne) {
    DialogScript dialogs;
    dialogs->expectMessage(QString::fromUtf8("Necessita localizar o diretório."), ui::Ok,
                           ui::Critical, "VEQ");
    // Without a folder Import stays disabled, so no click reaches it: its handler refuses too.
    EXPECT_FALSE(screen->cmdImprt->isEnabled());
    screen->cmdImprt_Click();
}

TEST_F(ImportScreensTest, AnsweringNoLeavesTheDatabaseUntouched) {
    addStatement(9, 191);
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::No, ui::YesNo + ui::Question, QString::fromUtf8("Importação"));
    click(screen->cmdImprt);
    EXPECT_EQ(count("EMPRS"), 1);
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
}

TEST_F(ImportScreensTest, ReplacesTheStatementsWithTheFolderFiles) {
    addStatement(9, 11444777000161LL); // emptied first, so its CNPJ can come back
    submission(123, 45, "11222333000181",
               {"[TB_POSTOTANQU]", tank(1), "[SUGESTOES]", row({"123", "45", "P", "S", "1"}), ""});
    submission(123, 45, "11444777000161"); // the same key: renumbered
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída"));
    click(screen->cmdImprt);
    checkClosing(dialogs);

    EXPECT_EQ(screen->txtTotalLidos->text(), "2");
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_FALSE(ui::hourglassShown());
    auto rows = db->query("SELECT NSEQNC, CCGC FROM EMPRS ORDER BY NSEQNC");
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.at(0, "NSEQNC").toInt(), 45);
    EXPECT_EQ(rows.at(0, "CCGC").toLongLong(), 11222333000181LL);
    EXPECT_EQ(rows.at(1, "NSEQNC").toInt(), 46);
    EXPECT_EQ(rows.at(1, "CCGC").toLongLong(), 11444777000161LL);
    EXPECT_EQ(count("TB_POSTOTANQU", 45), 1);
    EXPECT_EQ(count("SUGESTOES"), 1);
}

TEST_F(ImportScreensTest, FilesNotImportedAreReportedAndTheEndSaysSo) {
    submission(123, 45, "11222333000181");
    submission(123, 46, "11444777000161", {"[TB_POSTOTANQU]", tank(1, "Null")});
    write("leia.txt", bytes({"Leia-me"}));
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(
        QString::fromUtf8("O Arquivo leia.txt possui dados que não podem ser importados por "
                          "este sistema, possivelmente podem estar corrompidos."),
        ui::Ok, ui::Critical, "VEQ");
    dialogs->expectMessage(
        QString::fromUtf8("O Arquivo REUNIDO_11444777000161.TXT não foi importado: linha 4, "
                          "o campo AINSTL está vazio, e o VEQ não pode ficar sem ele."),
        ui::Ok, ui::Critical, "VEQ");
    expectClosing(dialogs,
                  QString::fromUtf8("Importação Concluída com falhas: 2 de 3 arquivo(s) não "
                                    "foi(ram) importado(s)."),
                  ui::Exclamation);
    click(screen->cmdImprt);
    checkClosing(dialogs);
    EXPECT_EQ(screen->txtTotalLidos->text(), "1");
    EXPECT_EQ(count("EMPRS"), 1);
    EXPECT_EQ(count("EMPRS", 46), 0);
}

TEST_F(ImportScreensTest, TheProgressBarFollowsTheSectionsAndEndsAtZero) {
    auto& bar = ui::instance<frmImportacaoBar>();
    bar.Load();
    EXPECT_EQ(bar.windowTitle(), "Importando Dados...");
    EXPECT_EQ(bar.pBar1->minimum(), 0);
    EXPECT_EQ(bar.pBar1->maximum(), 40);
    bar.Unload();

    submission(123, 45, "11222333000181",
               {"[TB_POSTOTANQU]", tank(1), "[TB_POSTOTANQUCOMPR]", compartment(1, 1)});
    chooseImportFolder();
    QList<int> values;
    // Watch the bar while the chain runs.
    QObject::connect(&bar, &ui::Form::loaded, [&] {
        QObject::connect(bar.pBar1, &QProgressBar::valueChanged, [&](int v) { values << v; });
    });
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída"));
    click(screen->cmdImprt);
    checkClosing(dialogs);
    EXPECT_EQ(values, (QList<int>{0, 1, 2, 0}));
    EXPECT_FALSE(bar.isLoaded());
}

TEST_F(ImportScreensTest, WithoutItsConnectionTheScreenSaysSoAndImportsNothing) {
    screen->Unload();
    QFile::rename(folder.databasePath(), folder.databasePath() + ".fora");
    {
        DialogScript dialogs;
        dialogs->expectMessageContaining(QString::fromUtf8("Ocorreu um erro não previsto de DAO."));
        frmImportacao::open(&mainScreen);
    }
    EXPECT_FALSE(common::state().dbDestino);
    QFile::rename(folder.databasePath() + ".fora", folder.databasePath());
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(
        QString::fromUtf8("O banco de dados não está aberto: nada foi importado."), ui::Ok,
        ui::Critical, "VEQ");
    click(screen->cmdImprt);
    EXPECT_EQ(count("EMPRS"), 0);
}

TEST_F(ImportScreensTest, ADriveThatCannotBeReadKeepsTheFolderWhereItWas) {
    auto& chooser = ui::instance<frmImportacaoDir>();
    chooser.Load();
    chooser.Dir1->setPath(importDir.path());
    const QString before = chooser.Dir1->Path();
    chooser.Drive1->addItem(importDir.path() + "/sem-midia");
    chooser.Drive1->setCurrentIndex(chooser.Drive1->count() - 1);
    DialogScript dialogs;
    dialogs->expectMessage(QString::fromUtf8("Disquete não está na unidade especificada."), ui::Ok,
                           ui::Critical, "VEQ");
    emit chooser.Drive1->activated(chooser.Drive1->currentIndex());
    EXPECT_EQ(chooser.Dir1->Path(), before);
    EXPECT_FALSE(ui::hourglassShown());
}

TEST_F(ImportScreensTest, TheFolderListOpensSubfoldersAndGoesUp) {
    QDir(importDir.path()).mkdir("envios");
    write("envios/REUNIDO_11222333000181.TXT", "x");
    auto& chooser = ui::instance<frmImportacaoDir>();
    chooser.Load();
    chooser.Dir1->setPath(importDir.path());
    EXPECT_EQ(chooser.File1->ListCount(), 0);
    const auto found = chooser.Dir1->findItems("envios", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    emit chooser.Dir1->itemActivated(found.first());
    EXPECT_EQ(chooser.File1->ListCount(), 1);
    EXPECT_EQ(chooser.File1->List(0), "REUNIDO_11222333000181.TXT");
    emit chooser.Dir1->itemActivated(chooser.Dir1->item(0)); // ".."
    EXPECT_EQ(chooser.Dir1->Path(), QDir::cleanPath(importDir.path()));
}

TEST_F(ImportScreensTest, AnEmptyFolderAfterAGoodOneLeavesNothingToImport) {
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    QTemporaryDir empty;
    auto& chooser = ui::instance<frmImportacaoDir>();
    chooser.Dir1->setPath(empty.path());
    {
        DialogScript dialogs;
        dialogs->expectMessage(QString::fromUtf8("Selecione um diretório."));
        click(chooser.cmdProcr);
    }
    EXPECT_EQ(screen->txtTotalExis->text(), "0");
    EXPECT_EQ(screen->DirImp, dirImp());
    EXPECT_TRUE(screen->cmdImprt->isEnabled());

    addStatement(9, 191);
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(kNothingToImport, ui::Ok, ui::Exclamation, "VEQ-VUREZ-TARVIX");
    click(screen->cmdImprt);
    EXPECT_EQ(count("EMPRS"), 1);
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
}

// Before the emptying the statements are copied; the copy holds them as they were.
TEST_F(ImportScreensTest, TheStatementsAreCopiedBeforeTheEmptying) {
    addStatement(9, 191);
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída"));
    click(screen->cmdImprt);
    checkClosing(dialogs);
    auto copy = db::Database::open(common::databaseBackups(folder.databasePath()).last(),
                                   win::databaseKey());
    EXPECT_EQ(copy->scalar("SELECT DRAZAOSOCIL FROM EMPRS").toString(), "Antiga");
    EXPECT_EQ(count("EMPRS", 9), 0);
}

// A copy that cannot be made stops the import before anything is emptied.
TEST_F(ImportScreensTest, WithoutTheCopyNothingIsEmptied) {
    addStatement(9, 191);
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    // Another program holds the database for writing: no consistent copy can be made.
    db->begin();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessageContaining(
        QString::fromUtf8("Não foi possível fazer a cópia de segurança do banco de dados: nada "
                          "foi apagado nem importado."),
        ui::Ok, ui::Critical, "VEQ");
    click(screen->cmdImprt);
    db->rollback();
    EXPECT_TRUE(common::databaseBackups(folder.databasePath()).isEmpty());
    EXPECT_EQ(count("EMPRS", 9), 1);
    EXPECT_EQ(count("EMPRS"), 1);
}

// A batch whose files all fail their checks changes nothing: the statements stay.
TEST_F(ImportScreensTest, ABatchWithNothingToImportChangesNothingAndSaysSo) {
    addStatement(9, 191);
    write("leia.txt", bytes({"Leia-me"}));
    write("vazio.txt", bytes({""}));
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(
        QString::fromUtf8("O Arquivo leia.txt possui dados que não podem ser importados por "
                          "este sistema, possivelmente podem estar corrompidos."),
        ui::Ok, ui::Critical, "VEQ");
    dialogs->expectMessage(kNothingToImport, ui::Ok, ui::Exclamation, "VEQ-VUREZ-TARVIX");
    click(screen->cmdImprt);
    EXPECT_EQ(count("EMPRS"), 1);
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
}

// The listed file is the one imported, whatever other file of the folder its CNPJ names.
TEST_F(ImportScreensTest, TheListedFileIsTheFileImported) {
    write("meu_posto.txt",
          bytes({"[EMPRS]", establishment(123, 45, "11222333000181", "Posto Listado")}));
    chooseImportFolder();
    // Written after the choice: not listed, though the listed file's CNPJ names it.
    submission(123, 45, "11222333000181");
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída"));
    click(screen->cmdImprt);
    checkClosing(dialogs);
    EXPECT_EQ(db->scalar("SELECT DRAZAOSOCIL FROM EMPRS").toString(), "Posto Listado");
}

// Rows whose master row the file lacks are left out; the closing box names them.
TEST_F(ImportScreensTest, RowsLeftOutAreNamedInTheClosingMessage) {
    submission(
        123, 45, "11222333000181",
        {"[TB_POSTOTANQU]", tank(1), "[TB_POSTOTANQUCOMPR]", compartment(1, 1), compartment(9, 1)});
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(
        dialogs,
        QString::fromUtf8("Importação Concluída\n\nRegistros deixados de fora por não haver no "
                          "arquivo o registro a que se referem:\nREUNIDO_11222333000181.TXT: "
                          "TB_POSTOTANQUCOMPR, linha 7 (sem o registro de TB_POSTOTANQU)"),
        ui::Exclamation);
    click(screen->cmdImprt);
    checkClosing(dialogs);
    EXPECT_EQ(count("TB_POSTOTANQUCOMPR"), 1);
    EXPECT_EQ(screen->txtTotalLidos->text(), "1");
}

} // namespace
