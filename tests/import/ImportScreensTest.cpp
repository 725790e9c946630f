#include "FileBytes.h"
#include "Gui.h"
#include "ImportFixture.h"
#include "MountedMedium.h"
#include "ScriptedDialogs.h"
#include "WorkLeft.h"
#include "common/DatabaseBackup.h"
#include "common/SharedState.h"
#include "export/Exporter.h"
#include "export/Merger.h"
#include "import/BatchImport.h"
#include "import/FieldReader.h"
#include "import/ui/FolderLists.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoBar.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Form.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace veq;
using namespace veq::import::ui;
using veq::test::bytesOf;
using veq::test::click;
using veq::test::DialogScript;
using veq::test::settle;

namespace {

const QString kYes = QStringLiteral("Continuar Importação?");
const QString kNothingToImport =
    QStringLiteral("Nenhum arquivo do diretório pode ser importado: o banco de dados não foi "
                   "alterado. Escolha o diretório dos arquivos a importar.");
// What the closing box says to do when files were refused, and when rows were left out.
const QString kRefusedAdvice = QStringLiteral(
    "\n\nA lista abaixo dá o motivo de cada arquivo não importado. Corrija esses arquivos (ou "
    "peça ao posto que exporte o VEQ de novo), deixe-os no diretório com os outros e importe o "
    "diretório de novo.");
const QString kLeftOutAdvice =
    QStringLiteral("\n\nAlguns registros foram deixados de fora (veja a lista abaixo): se "
                   "fizerem falta, peça ao posto que complete o VEQ e o exporte de novo.");

// The list under the closing box: each group under its heading.
QString listOf(const QStringList& refused, const QStringList& aside = {},
               const QStringList& leftOut = {}) {
    QStringList groups;
    if (!refused.isEmpty())
        groups << "Arquivos não importados:\n" + refused.join('\n');
    if (!aside.isEmpty())
        groups << "Arquivos deixados de lado:\n" + aside.join('\n');
    if (!leftOut.isEmpty())
        groups << "Registros deixados de fora por não haver no arquivo o registro a que se "
                  "referem:\n" +
                      leftOut.join('\n');
    return groups.join("\n\n");
}

QString asideAs(const QString& name) {
    return name + QStringLiteral(" (não é um arquivo de envio completo: falta a seção [TB_VUREZ] "
                                 "do estabelecimento)");
}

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

    // The operator's folder moves onto a small disk of its own with `room` bytes beside the
    // database, and the screen's connection opens there again, as its load opens it. The
    // database's bytes; empty where no disk can be mounted here.
    QByteArray databaseOnASmallDisk(qint64 room) {
        db.reset();
        common::state().dbDestino.reset();
        const QByteArray database = bytesOf(folder.databasePath());
        EXPECT_FALSE(database.isEmpty());
        const QByteArray size = QByteArray::number((database.size() + room) / 4096 * 4096);
        smallDisk_ = std::make_unique<veq::test::MountedMedium>(folder.dataDir(),
                                                                ("size=" + size).constData());
        if (!smallDisk_->mounted())
            return {};
        write(folder.databasePath(), database);
        common::state().dbDestino = folder.open();
        return database;
    }

    // The size of the new database an import begins with: the program's template, keyed as the
    // operator's database is.
    static qint64 freshDatabaseSize() {
        QTemporaryDir scratch;
        const QString fresh = QDir(scratch.path()).filePath(QStringLiteral("novo.MDB"));
        db::Database::copyWithKey(win::templateDatabasePath(), QString(), fresh,
                                  win::databaseKey());
        return QFileInfo(fresh).size();
    }

    // After a batch the disk stopped: the database byte for byte, and nothing beside it.
    void expectTheDatabaseAloneAsItWas(const QByteArray& database) {
        common::state().dbDestino.reset();
        EXPECT_EQ(bytesOf(folder.databasePath()), database);
        EXPECT_EQ(QDir(folder.dataDir())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"VEQ-VUREZ.MDB"});
    }

    // A statement's submission file, named as the export names it.
    void submission(int nmuncp, int nseqnc, const QString& cnpj, const QStringList& more = {}) {
        QStringList lines = head(nmuncp, nseqnc, cnpj, "Posto " + cnpj);
        lines += more;
        write("REUNIDO_" + cnpj + ".TXT", bytes(lines));
    }

    // Importar clicked as the operator clicks it. The test's own connection is closed meanwhile,
    // as no other program may hold the database while the import replaces it.
    void clickImport() {
        db.reset();
        click(screen->cmdImprt);
        db = folder.open();
    }

    // The operator's database as it lies on the disk (the journal of a save in flight included).
    QByteArray operatorFiles() const {
        QByteArray all;
        for (const char* suffix : {"", "-journal"}) {
            QFile file(folder.databasePath() + QLatin1String(suffix));
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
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

    // The closing box: `text`, then where the copy made before the emptying is kept; `list`
    // under it.
    void expectClosing(DialogScript& dialogs, const QString& text, int style = ui::Information,
                       const QString& list = QString()) {
        dialogs->expectMessageContaining(text, ui::Ok, style, "VEQ-VUREZ-TARVIX");
        closingText_ = text;
        closingList_ = list;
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
        EXPECT_EQ(dialogs->shown().back().list, closingList_);
    }

    QWidget mainScreen;
    frmImportacao* screen = nullptr;
    QString closingText_;
    QString closingList_;
    std::unique_ptr<veq::test::MountedMedium> smallDisk_;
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

// The counts only show: a click on one, then Enter or letters, opens nothing (the folder chooser
// stays shut) and changes no count.
TEST_F(ImportScreensTest, EnterInACountBoxOpensNothing) {
    for (QLineEdit* count : {screen->txtTotalExis, screen->txtTotalLidos}) {
        QTest::mouseClick(count, Qt::LeftButton, {}, QPoint(4, count->height() / 2));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), count);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab5"));
        settle();
        EXPECT_FALSE(ui::isInstanceLoaded<frmImportacaoDir>() &&
                     ui::instance<frmImportacaoDir>().isVisible());
        EXPECT_EQ(count->text(), "0");
    }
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

// A folder that holds other files but no submission file is named and not taken.
TEST_F(ImportScreensTest, AFolderWithoutFilesIsNotTaken) {
    write("outro.doc", "x");
    DialogScript dialogs;
    dialogs->expectMessage(
        QString::fromUtf8("Selecione um diretório.\r\nA pasta %1 não tem arquivo de envio "
                          "(arquivo .txt). Escolha a pasta onde estão os arquivos de envio e "
                          "clique em Abrir.")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(importDir.path()))),
        ui::Ok, ui::Information, "VEQ");
    chooseImportFolder();
    dialogs->verifyDone();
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
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 2."));
    clickImport();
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

TEST_F(ImportScreensTest, GoodFilesComeInAndTheBadOnesAndTheCopyAreNamed) {
    submission(123, 45, "11222333000181");
    submission(123, 46, "11444777000161", {"[TB_POSTOTANQU]", tank(1, "Null")});
    write("leia.txt", bytes({"Leia-me"}));
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    const QString refused =
        QString::fromUtf8("O Arquivo REUNIDO_11444777000161.TXT não foi importado: linha 6, "
                          "o campo AINSTL está vazio, e o VEQ não pode ficar sem ele.");
    expectClosing(dialogs,
                  QString::fromUtf8("Importação Concluída com falhas: 1 de 2 arquivo(s) não "
                                    "foi(ram) importado(s).\n\nVEQ(s) importado(s): 1.") +
                      kRefusedAdvice,
                  ui::Exclamation, listOf({refused}, {asideAs("leia.txt")}));
    clickImport();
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
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 1."));
    clickImport();
    checkClosing(dialogs);
    EXPECT_EQ(values, (QList<int>{0, 1, 2, 3, 0}));
    EXPECT_FALSE(bar.isLoaded());
}

TEST_F(ImportScreensTest, WithoutItsConnectionTheScreenSaysSoAndImportsNothing) {
    screen->Unload();
    QFile::rename(folder.databasePath(), folder.databasePath() + ".fora");
    {
        DialogScript dialogs;
        dialogs->expectMessageContaining(
            QString::fromUtf8("Ocorreu um erro não previsto no banco de dados."));
        frmImportacao::open(&mainScreen);
    }
    EXPECT_FALSE(common::state().dbDestino);
    QFile::rename(folder.databasePath() + ".fora", folder.databasePath());
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(
        QString::fromUtf8("O banco de dados não está aberto: nada foi importado. Feche esta tela, "
                          "abra a importação de novo e, se o aviso voltar, reinicie o programa."),
        ui::Ok, ui::Critical, "VEQ");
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
        dialogs->expectMessageContaining(
            QString::fromUtf8("Selecione um diretório.\r\nA pasta %1 não tem arquivo de envio")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(empty.path()))));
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

// The statements as they were stay in the dated copy named by the closing box.
TEST_F(ImportScreensTest, TheStatementsAsTheyWereStayInTheDatedCopy) {
    addStatement(9, 191);
    db->execute("INSERT INTO TB_VEQpMOVMN (IMOVMN) VALUES ('LF')");
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 1."));
    clickImport();
    checkClosing(dialogs);
    auto copy = db::Database::open(common::databaseBackups(folder.databasePath()).last(),
                                   win::databaseKey());
    EXPECT_EQ(copy->scalar("SELECT DRAZAOSOCIL FROM EMPRS").toString(), "Antiga");
    EXPECT_EQ(count("EMPRS", 9), 0);
    // The purpose of the filling belongs to no statement: the new database keeps it.
    EXPECT_EQ(count("TB_VEQpMOVMN"), 1);
    EXPECT_EQ(veq::test::workLeftBeside(folder.databasePath()), QStringList());
}

// Another program holding the database: the new statements cannot take its place, and nothing
// changes.
TEST_F(ImportScreensTest, ADatabaseHeldByAnotherProgramIsNotReplaced) {
    addStatement(9, 191);
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    auto other = folder.open();
    other->begin();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(
        QString::fromUtf8("Os arquivos foram lidos, mas o banco de dados não pôde ser "
                          "substituído: O banco de dados está em uso por outro programa. "
                          "Feche o outro programa que o usa e importe de novo.\n\nO banco de dados "
                          "não foi alterado."),
        ui::Ok, ui::Critical, "VEQ");
    clickImport();
    other->rollback();
    other.reset();
    EXPECT_TRUE(common::databaseBackups(folder.databasePath()).isEmpty());
    EXPECT_EQ(count("EMPRS", 9), 1);
    EXPECT_EQ(count("EMPRS"), 1);
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
    EXPECT_EQ(veq::test::workLeftBeside(folder.databasePath()), QStringList());
    // The program's connections work on the database as it is.
    ASSERT_TRUE(common::state().dbDestino);
    EXPECT_EQ(common::state().dbDestino->scalar("SELECT COUNT(*) FROM EMPRS").toInt(), 1);
}

// A batch in which no file comes in changes nothing: the statements stay, byte for byte.
TEST_F(ImportScreensTest, ABatchWithNothingToImportLeavesTheDatabaseByteIdentical) {
    addStatement(9, 191);
    addStatement(10, 11444777000161LL);
    // A whole submission file with an impossible date deep in it.
    QStringList lines = head(123, 45, "11222333000181", "Posto");
    lines[3].replace("01/02/1990", "31/02/1990");
    write("REUNIDO_11222333000181.TXT", bytes(lines));
    write("leia.txt", bytes({"Leia-me"}));
    write("vazio.txt", bytes({""}));
    chooseImportFolder();
    db.reset();
    const QByteArray before = operatorFiles();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessageWithList(
        kNothingToImport,
        listOf({QString::fromUtf8("O Arquivo REUNIDO_11222333000181.TXT não foi importado: linha "
                                  "4, o campo AINICIATIVD (\"31/02/1990\") não é uma data.")},
               {asideAs("leia.txt")}),
        ui::Ok, ui::Exclamation, "VEQ-VUREZ-TARVIX");
    click(screen->cmdImprt);
    EXPECT_EQ(operatorFiles(), before);
    EXPECT_TRUE(common::databaseBackups(folder.databasePath()).isEmpty());
    EXPECT_EQ(veq::test::workLeftBeside(folder.databasePath()), QStringList());
    db = folder.open();
    EXPECT_EQ(count("EMPRS"), 2);
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
}

// A disk that fills while the new statements are gathered stops the batch: the operator's
// database stays byte for byte, and the box says the disk is full and where.
TEST_F(ImportScreensTest, AFullDiskStopsTheBatchAndLeavesTheDatabaseByteIdentical) {
    addStatement(9, 191);
    QStringList tanks = {"[TB_POSTOTANQU]"};
    for (int t = 1; t <= 3000; ++t)
        tanks << tank(t);
    // More than the small disk holds, beside the database and its new copy.
    for (const char* cnpj : {"11222333000181", "11444777000161", "19131243000197",
                             "33000167000101", "60746948000112", "00000000000191"})
        submission(123, 45, cnpj, tanks);
    chooseImportFolder();
    // Room for the new database as it begins, not for the statements gathered into it.
    const QByteArray database = databaseOnASmallDisk(freshDatabaseSize() + 256 * 1024);
    if (database.isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here; a database that runs out of room "
                        "(WholeFileTest) covers it";

    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(
        QString::fromUtf8("A importação foi interrompida: Não há espaço livre no disco da pasta "
                          "\"%1\" para montar o novo banco de dados. Libere espaço nesse disco e "
                          "importe de novo.\n\nO banco de dados não foi alterado.")
            .arg(QDir::toNativeSeparators(folder.dataDir())),
        ui::Ok, ui::Critical, "VEQ");
    click(screen->cmdImprt);
    expectTheDatabaseAloneAsItWas(database);
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
}

// A clock set forward left five copies named in the future: the copy the import takes is still
// the newest, it stays when the oldest go, and a start without the database offers it.
TEST_F(ImportScreensTest, TheCopyJustTakenStaysWhateverTheDatesOfTheOlderCopies) {
    QStringList future;
    for (int year = 2031; year <= 2035; ++year) {
        addStatement(year, 11444777000161LL + year);
        future << common::backupDatabase(folder.databasePath(), win::databaseKey(),
                                         QDateTime(QDate(year, 6, 1), QTime(12, 0)));
    }
    addStatement(1, 19131243000197LL); // since the newest copy
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessageContaining(QString::fromUtf8("Importação Concluída"), ui::Ok,
                                     ui::Information, "VEQ-VUREZ-TARVIX");
    clickImport();
    const QStringList copies = common::databaseBackups(folder.databasePath());
    ASSERT_EQ(copies.size(), common::kBackupsKept);
    const QString taken = copies.last();
    EXPECT_FALSE(future.contains(taken));
    EXPECT_EQ(copies.mid(0, common::kBackupsKept - 1), future.mid(1));
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_TRUE(dialogs->shown().back().prompt.contains(QDir::toNativeSeparators(taken)));
    // The copy holds the statements as they were before the import.
    EXPECT_EQ(
        db::Database::open(taken, win::databaseKey())->scalar("SELECT COUNT(*) FROM EMPRS").toInt(),
        6);

    // The database gone: the start offers the copy taken last.
    db.reset();
    common::resetState();
    ASSERT_TRUE(QFile::remove(folder.databasePath()));
    QString offered;
    shell::UpgradeObserver observer;
    observer.restoreCopy = [&offered](const QString& newest, const QString&) {
        offered = newest;
        return false;
    };
    EXPECT_THROW(shell::openOperatorDatabase(observer), win::RunTimeError);
    EXPECT_EQ(offered, taken);
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath()));
}

// Only the copies the program took are counted and pruned: the operator's own file that bears a
// copy's name, brought from another computer, stays byte for byte beside them.
TEST_F(ImportScreensTest, TheOperatorsOwnFileNamedLikeACopyIsNeverPruned) {
    const QString theirs =
        QDir(folder.dataDir()).filePath(QStringLiteral("VEQ-VUREZ-copia-20200101-000000.MDB"));
    const QByteArray theirBytes = "cópia do operador, trazida de outro computador";
    veq::test::writeBytes(theirs, theirBytes);
    QStringList taken;
    for (int day = 1; day <= common::kBackupsKept; ++day) {
        addStatement(day, 11444777000161LL + day);
        taken << common::backupDatabase(folder.databasePath(), win::databaseKey(),
                                        QDateTime(QDate(2026, 5, day), QTime(9, 0)));
    }
    addStatement(9, 19131243000197LL); // since the newest copy
    ASSERT_EQ(common::databaseBackups(folder.databasePath()), QStringList{theirs} + taken);
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessageContaining(QString::fromUtf8("Importação Concluída"), ui::Ok,
                                     ui::Information, "VEQ-VUREZ-TARVIX");
    clickImport();
    EXPECT_EQ(bytesOf(theirs), theirBytes);
    const QStringList copies = common::takenBackups(folder.databasePath());
    ASSERT_EQ(copies.size(), common::kBackupsKept);
    EXPECT_EQ(copies.mid(0, common::kBackupsKept - 1), taken.mid(1));
    EXPECT_EQ(common::databaseBackups(folder.databasePath()), QStringList{theirs} + copies);
}

// The new database takes the old one's mode, owner and group: shared with a group, it stays so.
TEST_F(ImportScreensTest, TheNewDatabaseKeepsTheModeOwnerAndGroupOfTheOldOne) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the database a group of another user needs root here";
    const group* daemon = ::getgrnam("daemon");
    const gid_t other = daemon ? daemon->gr_gid : 1;
    const QByteArray path = QFile::encodeName(folder.databasePath());
    ASSERT_EQ(::chown(path.constData(), uid_t(-1), other), 0);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessageContaining(QString::fromUtf8("Importação Concluída"), ui::Ok,
                                     ui::Information, "VEQ-VUREZ-TARVIX");
    clickImport();
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the database was not replaced";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, other);
    EXPECT_EQ(count("EMPRS"), 1);
}

// A disk with room for the operator's database but not for the new one, a copy of the template:
// the box names the full disk, whatever code the engine gave, and nothing changes.
TEST_F(ImportScreensTest, NoRoomForTheNewDatabaseIsNamedAsAFullDisk) {
    addStatement(9, 191);
    submission(123, 45, "11222333000181");
    chooseImportFolder();
    const QByteArray database = databaseOnASmallDisk(freshDatabaseSize() / 2);
    if (database.isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here";

    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessage(
        QString::fromUtf8("Não foi possível preparar a importação: Não há espaço livre no disco da "
                          "pasta \"%1\" para montar o novo banco de dados. Libere espaço nesse "
                          "disco e importe de novo.\n\nO banco de dados não foi alterado.")
            .arg(QDir::toNativeSeparators(folder.dataDir())),
        ui::Ok, ui::Critical, "VEQ");
    click(screen->cmdImprt);
    expectTheDatabaseAloneAsItWas(database);
}

// Room for the new database but not for the dated copy of the operator's: the box names the
// copy that could not be kept, and nothing changes.
TEST_F(ImportScreensTest, NoRoomForTheDatedCopyIsNamedForTheCopy) {
    // An operator's database larger than what is left once the new one is built.
    {
        db::TransactionGuard transaction(*db);
        for (int n = 1; n <= 12000; ++n)
            db->execute(
                "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES (?, 1, ?, 1)",
                {n, QString(60, QChar(u'A' + n % 26))});
        transaction.commit();
    }
    submission(30000, 45, "11222333000181");
    chooseImportFolder();
    ASSERT_GT(bytesOf(folder.databasePath()).size(), 1500 * 1024);
    const QByteArray database =
        databaseOnASmallDisk(QFileInfo(win::templateDatabasePath()).size() + 1024 * 1024);
    if (database.isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here";

    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessageContaining(
        QString::fromUtf8("Os arquivos foram lidos, mas o banco de dados não pôde ser substituído: "
                          "Não há espaço livre no disco da pasta \"%1\" para guardar uma cópia do "
                          "banco de dados em \"")
            .arg(QDir::toNativeSeparators(folder.dataDir())),
        ui::Ok, ui::Critical, "VEQ");
    click(screen->cmdImprt);
    expectTheDatabaseAloneAsItWas(database);
}

// The per-table files an export left beside the submission file are no statements: the
// submission file brings the statement in whole.
TEST_F(ImportScreensTest, PerTableFilesBesideTheSubmissionFileAreLeftAside) {
    const QString cnpj = "11222333000181";
    submission(123, 45, cnpj, {"[TB_POSTOTANQU]", tank(1), tank(2)});
    write("EMPRS_" + cnpj + ".TXT", bytes({establishment(123, 45, cnpj, "Posto")}, "\r"));
    write("TB_VUREZ_" + cnpj + ".TXT", bytes({veq::test::stationRow(123, 45)}, "\r"));
    write("TB_POSTOTANQU_" + cnpj + ".TXT", bytes({tank(1), tank(2)}, "\r"));
    chooseImportFolder();
    EXPECT_EQ(screen->txtTotalExis->text(), "4");
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    const auto aside = [&](const QString& table) { return asideAs(table + "_" + cnpj + ".TXT"); };
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 1."),
                  ui::Information,
                  listOf({}, {aside("EMPRS"), aside("TB_POSTOTANQU"), aside("TB_VUREZ")}));
    clickImport();
    checkClosing(dialogs);
    EXPECT_EQ(count("EMPRS"), 1);
    EXPECT_EQ(count("TB_VUREZ", 45), 1);
    EXPECT_EQ(count("TB_POSTOTANQU", 45), 2);
}

// The listed file is the one imported, whatever other file of the folder its CNPJ names.
TEST_F(ImportScreensTest, TheListedFileIsTheFileImported) {
    write("meu_posto.txt", bytes(head(123, 45, "11222333000181", "Posto Listado")));
    chooseImportFolder();
    // Written after the choice: not listed, though the listed file's CNPJ names it.
    submission(123, 45, "11222333000181");
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs, QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 1."));
    clickImport();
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
    expectClosing(dialogs,
                  QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 1.") +
                      kLeftOutAdvice,
                  ui::Exclamation,
                  listOf({}, {},
                         {QString::fromUtf8("REUNIDO_11222333000181.TXT, linha 9: "
                                            "compartimento sem o registro de tanque")}));
    clickImport();
    checkClosing(dialogs);
    EXPECT_EQ(count("TB_POSTOTANQUCOMPR"), 1);
    EXPECT_EQ(screen->txtTotalLidos->text(), "1");
}

// A CNPJ with right check digits for each number: its first twelve digits, then the two that
// pass the check.
QString validCnpj(int number) {
    const QString base = QStringLiteral("%1").arg(11222000 + number, 8, 10, QLatin1Char('0')) +
                         QStringLiteral("0001");
    for (int digits = 0; digits < 100; ++digits) {
        const QString cnpj = base + QStringLiteral("%1").arg(digits, 2, 10, QLatin1Char('0'));
        if (import::cnpjCheckDigitsValid(cnpj))
            return cnpj;
    }
    ADD_FAILURE() << "no check digits for " << base.toStdString();
    return base;
}

// A batch with refused files among many good ones shows no box per refusal: its one closing
// box names every refused file with its line, field and reason.
TEST_F(ImportScreensTest, ABatchsRefusalsAreNamedInItsOneClosingBox) {
    QStringList refusals;
    for (int n = 1; n <= 50; ++n) {
        const QString name = QStringLiteral("posto_%1.txt").arg(n, 2, 10, QLatin1Char('0'));
        QStringList lines = head(123, n, validCnpj(n), QStringLiteral("Posto %1").arg(n));
        if (n % 10 == 0) { // a tank without its installation date
            lines << "[TB_POSTOTANQU]" << tank(1, "Null");
            refusals << QString::fromUtf8("O Arquivo %1 não foi importado: linha 6, o campo "
                                          "AINSTL está vazio, e o VEQ não pode ficar sem ele.")
                            .arg(name);
        } else if (n % 10 == 3) { // a CNPJ whose check digits are wrong
            lines = head(123, n, QStringLiteral("11222333000182"), QStringLiteral("Posto"));
            refusals << QString::fromUtf8(
                            "O Arquivo %1 possui o CNPJ inválido, não poderá ser importado")
                            .arg(name);
        } else {
            lines << "[TB_POSTOTANQU]" << tank(1);
        }
        write(name, bytes(lines));
    }
    ASSERT_EQ(refusals.size(), 10);
    chooseImportFolder();
    EXPECT_EQ(screen->txtTotalExis->text(), "50");
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs,
                  QString::fromUtf8("Importação Concluída com falhas: 10 de 50 arquivo(s) não "
                                    "foi(ram) importado(s).\n\nVEQ(s) importado(s): 40.") +
                      kRefusedAdvice,
                  ui::Exclamation, listOf(refusals));
    clickImport();
    checkClosing(dialogs);
    EXPECT_EQ(dialogs->shown().size(), 2u) << "the question and the closing box only";
    EXPECT_EQ(screen->txtTotalLidos->text(), "40");
    EXPECT_EQ(count("EMPRS"), 40);
    EXPECT_EQ(count("TB_POSTOTANQU"), 40);
    EXPECT_EQ(count("EMPRS", 10), 0);
    EXPECT_EQ(count("EMPRS", 13), 0);
}

// The ways the operator stops a batch while a file is read: Parar clicked, Esc, the window's
// close button.
enum class StopBy { Click, Escape, Close };

const char* stopName(StopBy how) {
    switch (how) {
    case StopBy::Click:
        return "ByParar";
    case StopBy::Escape:
        return "ByEsc";
    default:
        return "ByClosingTheWindow";
    }
}
void PrintTo(StopBy how, std::ostream* os) {
    *os << stopName(how);
}

class StoppedBatches : public ImportScreensTest, public ::testing::WithParamInterface<StopBy> {};

// The file being read is finished, no later file is read, and the operator's statements stay as
// they were: the one closing box says so and names the files refused so far.
TEST_P(StoppedBatches, LeaveTheStatementsAsTheyWere) {
    addStatement(9, 191);
    write("posto_1.txt", bytes(head(123, 1, validCnpj(1), "Posto 1")));
    write("posto_2.txt", bytes(head(123, 2, "11222333000182", "Posto 2")));
    write("posto_3.txt", bytes(head(123, 3, validCnpj(3), "Posto 3")));
    write("posto_4.txt", bytes(head(123, 4, validCnpj(4), "Posto 4")));
    chooseImportFolder();

    auto& bar = ui::instance<frmImportacaoBar>();
    int filesRead = 0;
    QObject::connect(&bar, &ui::Form::loaded, [&] {
        if (++filesRead != 2)
            return;
        // The operator stops while the second accepted file is read.
        QObject::connect(bar.pBar1, &QProgressBar::valueChanged, [&](int value) {
            if (value != 1)
                return;
            switch (GetParam()) {
            case StopBy::Click:
                QTest::mouseClick(bar.cmdParar, Qt::LeftButton);
                break;
            case StopBy::Escape:
                veq::test::focus(bar.cmdParar);
                QTest::keyClick(bar.cmdParar, Qt::Key_Escape);
                break;
            case StopBy::Close:
                bar.close();
                break;
            }
            EXPECT_FALSE(bar.cmdParar->isEnabled());
            EXPECT_TRUE(bar.isVisible()) << "the file is read to its end";
        });
    });
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    dialogs->expectMessageWithList(
        QString::fromUtf8("A importação foi parada antes do fim, como pedido: o banco de dados não "
                          "foi alterado. Para importar os arquivos do diretório, clique em "
                          "Importar de novo."),
        listOf({QString::fromUtf8(
            "O Arquivo posto_2.txt possui o CNPJ inválido, não poderá ser importado")}),
        ui::Ok, ui::Information, "VEQ-VUREZ-TARVIX");
    clickImport();
    EXPECT_EQ(filesRead, 2);
    EXPECT_FALSE(bar.isLoaded());
    EXPECT_EQ(count("EMPRS"), 1);
    EXPECT_EQ(count("EMPRS", 9), 1);
    EXPECT_TRUE(common::databaseBackups(folder.databasePath()).isEmpty());
    EXPECT_EQ(screen->txtTotalLidos->text(), "0");
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_FALSE(ui::hourglassShown());

    // The next batch starts afresh and brings every file in.
    dialogs->expectMessage(kYes, ui::Yes);
    expectClosing(dialogs,
                  QString::fromUtf8("Importação Concluída com falhas: 1 de 4 arquivo(s) não "
                                    "foi(ram) importado(s).\n\nVEQ(s) importado(s): 3.") +
                      kRefusedAdvice,
                  ui::Exclamation,
                  listOf({QString::fromUtf8("O Arquivo posto_2.txt possui o CNPJ inválido, não "
                                            "poderá ser importado")}));
    clickImport();
    checkClosing(dialogs);
    EXPECT_EQ(count("EMPRS"), 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, StoppedBatches,
                         ::testing::Values(StopBy::Click, StopBy::Escape, StopBy::Close),
                         [](const auto& info) { return std::string(stopName(info.param)); });

} // namespace

// ----------------------------------------------------------------------------------------------
// Fields the program could not use: refused with file, line and field, or held to what the
// program can use; the batch goes on and the statements already there stay when nothing comes in.

namespace {

struct HostileBatch {
    const char* name;
    std::vector<std::pair<QString, QStringList>> files; // name, lines
    QStringList refusals;                               // listed in the closing box, in order
    QString closing; // the closing box without the copy's line; empty: nothing came in
    std::function<void(db::Database&)> check;
};
void PrintTo(const HostileBatch& c, std::ostream* os) {
    *os << c.name;
}

QString emprsWithStatus(int nseqnc, const QString& cnpj, const QString& name, const char* status) {
    QStringList fields =
        veq::test::establishmentRow(100, nseqnc, cnpj, name).split(import::kSeparator);
    fields.last() = QString::fromLatin1(status);
    return veq::test::submissionRow(fields);
}

QStringList whole(int nseqnc, const QString& cnpj, const QString& name,
                  const QStringList& more = {}, const char* status = "2") {
    return QStringList{"[EMPRS]", emprsWithStatus(nseqnc, cnpj, name, status), "[TB_VUREZ]",
                       veq::test::stationRow(100, nseqnc)} +
           more;
}

QStringList suggestion(const QString& text) {
    return {"[SUGESTOES]", veq::test::submissionRow({"100", "7", "Posto", text, "1"}), ""};
}

const QString kNothing = QStringLiteral("");

} // namespace

class HostileBatches : public ImportScreensTest,
                       public ::testing::WithParamInterface<HostileBatch> {};

TEST_P(HostileBatches, AreHeldToWhatTheProgramCanUse) {
    const HostileBatch& c = GetParam();
    addStatement(9, 191);
    for (const auto& [name, lines] : c.files)
        write(name, bytes(lines));
    chooseImportFolder();
    DialogScript dialogs;
    dialogs->expectMessage(kYes, ui::Yes);
    if (c.closing.isEmpty())
        dialogs->expectMessageWithList(kNothingToImport, listOf(c.refusals), ui::Ok,
                                       ui::Exclamation, "VEQ-VUREZ-TARVIX");
    else
        expectClosing(dialogs, c.closing, c.refusals.isEmpty() ? ui::Information : ui::Exclamation,
                      listOf(c.refusals));
    clickImport();
    if (c.closing.isEmpty()) {
        EXPECT_EQ(count("EMPRS"), 1);
        EXPECT_TRUE(common::databaseBackups(folder.databasePath()).isEmpty());
    } else {
        checkClosing(dialogs);
    }
    c.check(*db);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HostileBatches,
    ::testing::Values(
        HostileBatch{
            "SuggestionLongerThanThePanelKeeps",
            {{"REUNIDO_11222333000181.TXT",
              whole(7, "11222333000181", "Posto", suggestion(QString(65536, 'x')))}},
            {QString::fromUtf8("O Arquivo REUNIDO_11222333000181.TXT não foi importado: linha 6, "
                               "o campo SUGESTAO (\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…\") "
                               "tem 65536 caracteres, mais do que os 65535 que uma sugestão pode "
                               "ter.")},
            kNothing,
            [](db::Database& db) {
                EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SUGESTOES").toInt(), 0);
            }},
        HostileBatch{
            "SuggestionOverSeveralLinesIsExportedAgain",
            {{"REUNIDO_11222333000181.TXT",
              whole(7, "11222333000181", "Posto", suggestion("Primeira linha\r\nsegunda linha"))}},
            {},
            QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 1."),
            [](db::Database& db) {
                EXPECT_EQ(db.scalar("SELECT SUGESTAO FROM SUGESTOES").toString(),
                          "Primeira linha segunda linha");
                QTemporaryDir out;
                const exporting::ExportOutcome exported =
                    exporting::exportStatement({100, 7}, out.path());
                ASSERT_TRUE(exported.ok()) << exported.message.toStdString();
                QFile file(exporting::mergeSubmission(exported.run));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_TRUE(file.readAll().contains(
                    "100\xac" "7\xacPosto\xacPrimeira linha segunda linha\xac"));
            }},
        HostileBatch{
            "KeyAtTheTopThenAnotherFileOfTheSameKey",
            {{"REUNIDO_11222333000181.TXT", whole(32767, "11222333000181", "Primeiro")},
             {"REUNIDO_11444777000161.TXT", whole(32767, "11444777000161", "Segundo")}},
            {},
            QString::fromUtf8("Importação Concluída\n\nVEQ(s) importado(s): 2."),
            [](db::Database& db) {
                auto rows = db.query("SELECT NSEQNC, DRAZAOSOCIL FROM EMPRS ORDER BY NSEQNC");
                ASSERT_EQ(rows.recordCount(), 2);
                EXPECT_EQ(rows.at(0, 0).toInt(), 1);
                EXPECT_EQ(rows.at(0, 1).toString(), "Segundo");
                EXPECT_EQ(rows.at(1, 0).toInt(), 32767);
                EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM TB_VUREZ WHERE NSEQNC = 1").toInt(), 1);
            }},
        HostileBatch{
            "StatusMissing",
            {{"REUNIDO_11222333000181.TXT", whole(7, "11222333000181", "Posto", {}, "Null")}},
            {QString::fromUtf8("O Arquivo REUNIDO_11222333000181.TXT não foi importado: linha 2, "
                               "o campo CSITU está vazio, e o VEQ não pode ficar sem ele.")},
            kNothing,
            [](db::Database&) {}},
        HostileBatch{
            "TwoEstablishmentsWithoutCnpj",
            {{"a_sem_cnpj.txt", whole(7, "0", "Posto A")},
             {"b_sem_cnpj.txt", whole(8, "0", "Posto B")}},
            {QString::fromUtf8("O Arquivo b_sem_cnpj.txt não foi importado: falta o CNPJ da "
                               "empresa Posto B (campo CCGC), e o CNPJ em branco já é usado por "
                               "outra empresa importada, Posto A. Informe o CNPJ no cadastro da "
                               "empresa, exporte o VEQ de novo e importe o arquivo novo.")},
            QString::fromUtf8("Importação Concluída com falhas: 1 de 2 arquivo(s) não foi(ram) "
                              "importado(s).\n\nVEQ(s) importado(s): 1.") +
                kRefusedAdvice,
            [](db::Database& db) {
                EXPECT_EQ(db.scalar("SELECT DRAZAOSOCIL FROM EMPRS").toString(), "Posto A");
            }}),
    [](const auto& info) { return std::string(info.param.name); });
