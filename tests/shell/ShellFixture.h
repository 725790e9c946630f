#pragma once

#include "Gui.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "WorkLeft.h"
#include "app/Wiring.h"
#include "common/ChosenStatement.h"
#include "common/SharedState.h"
#include "core/DatabaseBuilder.h"
#include "forms/EntryForm.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Form.h"
#include "platform/win/Settings.h"
#include "register/frmVEQ.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/MDIForm1.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace veq::test {

// A fresh program folder, scripted boxes, no hooks, a large enough screen and the main screen
// built on demand.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        common::resetState();
        shell::hooks() = {};
        setScreen(1024, 768);
    }
    void TearDown() override {
        releaseButtonsLeftDown();
        screen.reset();
        shell::destroyMdiFrame();
        shell::hooks() = {};
        shell::setScreenSizeProvider({});
        ui::restorePointer();
        common::resetState();
    }

    // A box a double-click opened took the pointer before the click's last release came: the
    // window system still delivers that release to the program, which QTest's events cannot do
    // while the box blocks the screen. It is delivered here, so that no button stays down into
    // the next test (where every move would be a drag, and no label would see the pointer leave).
    void releaseButtonsLeftDown() {
        const Qt::MouseButtons down = QGuiApplication::mouseButtons();
        if (down == Qt::NoButton || !screen)
            return;
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (down & button)
                QTest::mouseRelease(screen.get(), button, {}, QPoint(1, 1));
        settle();
    }

    static void setScreen(double widthPixels, double heightPixels, double twipsPerPixel = 15) {
        shell::setScreenSizeProvider(
            [=] { return QSizeF(widthPixels * twipsPerPixel, heightPixels * twipsPerPixel); });
    }

    static bool runsAsRoot() { return ::geteuid() == 0; }

    // Runs this very test in a child test program as the user "nobody"; true when it passed.
    // The build folder may be one that user cannot read (a checkout in root's home), so the child
    // runs from a copy of this test program, of the program's library and of the program folder,
    // in a folder of /tmp everyone can read (TMPDIR may be one that user cannot reach), with a
    // temporary folder of its own.
    static bool passesAsUnprivilegedUser() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("%1.%2").arg(
            QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()));
        QTemporaryDir copy(QStringLiteral("/tmp/veq-other-user-XXXXXX"));
        const QDir root(copy.path());
        const QString program = root.filePath(QStringLiteral("test-program"));
        const QString programFolder = root.filePath(QStringLiteral("program"));
        const QString temporary = root.filePath(QStringLiteral("tmp"));
        const QFileInfo built(TestProgramFolder::builtDatabasePath());
        const QFileInfo library(programLibraryPath());
        if (!copy.isValid() || !root.mkdir(QStringLiteral("program")) ||
            !root.mkdir(QStringLiteral("tmp")) ||
            ::chmod(QFile::encodeName(temporary), 01777) != 0 ||
            !copyReadable(QCoreApplication::applicationFilePath(), program) ||
            !copyReadable(library.filePath(), root.filePath(library.fileName())) ||
            !copyAll(built.dir(), {built.fileName(), QStringLiteral("*.rpt")}, programFolder)) {
            ADD_FAILURE() << "cannot copy the test program for another user into "
                          << root.path().toStdString();
            return false;
        }
        const auto everyoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::ExeOther;
        for (const QString& folder : {root.path(), programFolder})
            QFile::setPermissions(folder, everyoneReads);
        QFile::setPermissions(program, everyoneReads);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"VEQ_PROGRAM_DIR", "VEQ_WINDOWS_DIR", "VEQ_DATA_DIR",
                                     "VEQ_SETTINGS_FILE", "VEQ_DATABASE_KEY"})
            env.remove(QString::fromLatin1(variable));
        env.insert(QStringLiteral("HOME"), temporary);
        env.insert(QStringLiteral("TMPDIR"), temporary);
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), root.path());
        env.insert(QStringLiteral("VEQ_TEST_BUILT_DATABASE"),
                   QDir(programFolder).filePath(built.fileName()));
        child.setProcessEnvironment(env);
        // The start-up reads its working folder (the export folder's default): one it can read.
        child.setWorkingDirectory(root.path());
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"), program,
                     QStringLiteral("--gtest_filter=") + name});
        if (!child.waitForFinished(90000))
            return false;
        const QByteArray output = child.readAll();
        const bool passed = child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test");
        if (!passed)
            ADD_FAILURE() << output.toStdString();
        return passed;
    }

    // The shared library of the program's code that this test program runs on.
    static QString programLibraryPath() {
        Dl_info info{};
        if (::dladdr(reinterpret_cast<void*>(&shell::setScreenSizeProvider), &info) == 0 ||
            !info.dli_fname)
            return {};
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    }

    // A copy that others may read (the copy of a file is made readable by its owner only).
    static bool copyReadable(const QString& from, const QString& to) {
        return QFile::copy(from, to) &&
               QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther);
    }

    static bool copyAll(const QDir& from, const QStringList& patterns, const QString& to) {
        for (const QString& name : from.entryList(patterns, QDir::Files))
            if (!copyReadable(from.filePath(name), QDir(to).filePath(name)))
                return false;
        return true;
    }

    void writeShortDate(const QString& style) {
        QFile ini(QDir(folder.windowsDir()).filePath(QStringLiteral("WIN.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write(QStringLiteral("[intl]\nsShortDate=%1\n").arg(style).toUtf8());
    }

public:
    // Stores statement 100/5 "POSTO A" of 5 March 2002 with its establishment.
    static void storePostoA(db::Database& db) {
        db.execute(QStringLiteral(
            "INSERT INTO EMPRS (NMUNCP, NSEQNC, DFANTS, DRAZAOSOCIL, DLOGRD, NLOGRD, CCEP, NDDD, "
            "NTELFN, CCGC, ACADST, CSITU) VALUES (100, 5, NULL, 'POSTO A', 'RUA B', 0, 1310100, "
            "11, 1234567, 11222333000181, '2002-03-05', 1)"));
        db.execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL, DBANDR, "
                                  "ALEVNT) VALUES (100, 5, '2002-03-05', 'R', 'BR', "
                                  "'2020-01-01')"));
    }

    // The form of the program's shown, as its menu or a button shows it. A data-entry form is
    // opened on a statement (shownOn).
    template <class F> static F& shown() {
        static_assert(!std::is_base_of_v<forms::EntryForm, F>, "a data-entry form needs shownOn");
        F& form = ui::instance<F>();
        form.Show();
        settle();
        return form;
    }

    // The data-entry form F shown handed `statement`, as the window that opens it hands it.
    template <class F> static F& shownOn(const common::ChosenStatement& statement) {
        F& form = ui::instance<F>();
        form.receiveStatement(statement);
        form.Show();
        settle();
        return form;
    }

    // Statement 100/5 "POSTO A" of 5 March 2002, as the statement list shows it: its company name
    // and CNPJ as stored now (a test's statement may carry others than these).
    static common::ChosenStatement postoA() {
        QString name = QStringLiteral("POSTO A");
        QString cnpj = QStringLiteral("11222333000181");
        if (common::state().dbVurez) {
            const db::Recordset stored = common::state().dbVurez->query(QStringLiteral(
                "SELECT DRAZAOSOCIL, CCGC FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 5"));
            if (!stored.isEmpty()) {
                name = stored.at(0, 0).toString();
                cnpj = stored.at(0, 1).toString();
            }
        }
        return common::ChosenStatement({100, 5}, name, cnpj, QDate(2002, 3, 5));
    }

    // Opens the frame with the statement list (through the hooks, installed).
    static void openFrame() {
        shell::hooks().showStatementList();
        settle();
    }

    // The frame open and the data-entry form F in it on statement A, as the chain hands it.
    template <class F> static F& shownOnPostoA() {
        openFrame();
        return shownOn<F>(postoA());
    }

    // A new installation whose template carries a newer schema version.
    void installNewerTemplate() {
        auto templateDb = db::Database::open(folder.templatePath(), QString());
        templateDb->executeScript(
            QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA user_version = %1")
                .arg(core::kSchemaVersion + 1));
    }

#ifdef VEQ_START_UNTIL_KILLED
    // A start in a process of its own, stopped just before `step` of its re-key or upgrade and
    // left running there (null when it ended otherwise); the caller kills it.
    static std::unique_ptr<QProcess> startStoppedBefore(const char* step) {
        auto start = std::make_unique<QProcess>();
        start->start(QStringLiteral(VEQ_START_UNTIL_KILLED), {QString::fromLatin1(step)});
        if (!start->waitForStarted())
            return nullptr;
        QByteArray said;
        while (!said.contains("MIDWAY") && start->waitForReadyRead(60000))
            said += start->readAllStandardOutput();
        if (said.contains("MIDWAY"))
            return start;
        ADD_FAILURE() << said.toStdString() << start->readAllStandardError().toStdString();
        return nullptr;
    }

    // The same, killed (SIGKILL) there; false when it ended otherwise.
    static bool startKilledBefore(const char* step) {
        const std::unique_ptr<QProcess> start = startStoppedBefore(step);
        if (!start)
            return false;
        start->kill();
        return start->waitForFinished();
    }
#endif

    // The operator's database as an earlier version left it: keyed with the key file's text as a
    // pass phrase (the key file made first), holding one statement.
    void keyDatabaseTheOldWay() {
        qunsetenv("VEQ_DATABASE_KEY");
        win::makeDatabaseKey();
        const QString oldKey = win::databaseKeyOldForm();
        ASSERT_TRUE(QFile::remove(folder.databasePath()));
        db::Database::copyWithKey(TestProgramFolder::keyedDatabasePath(), kTestDatabaseKey,
                                  folder.databasePath(), oldKey);
        auto db = db::Database::open(folder.databasePath(), oldKey);
        db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) "
                                   "VALUES (301, 1, 'POSTO ANTIGO', 1)"));
    }

    // Puts the operator's database in a folder of its own elsewhere (a network disk, say) and a
    // link to it in its place; returns the file's path.
    QString moveDatabaseBehindALink() {
        const QString network = QDir(folder.root()).filePath(QStringLiteral("rede"));
        EXPECT_TRUE(QDir().mkpath(network));
        const QString file = QDir(network).filePath(QFileInfo(folder.databasePath()).fileName());
        EXPECT_TRUE(QFile::rename(folder.databasePath(), file));
        EXPECT_TRUE(QFile::link(file, folder.databasePath()));
        return file;
    }

    // The link is still a link to that file, and nothing of the program's work is left beside
    // either.
    void expectStillALinkTo(const QString& file) {
        EXPECT_EQ(QFileInfo(folder.databasePath()).symLinkTarget(), file);
        EXPECT_EQ(workLeftBeside(file), QStringList());
        EXPECT_EQ(workLeftBeside(folder.databasePath()), QStringList());
    }

protected:
    // Creates the main screen and runs its start-up; the result of the load.
    bool load() {
        screen = std::make_unique<shell::F1_TelaPrincipal>();
        const bool ok = screen->Load();
        if (ok)
            screen->show();
        settle();
        return ok;
    }

    // Runs a start that is refused: every box scripted for it shown, no database open; the main
    // screen gone, as the program ends then.
    void startRefused() {
        load();
        EXPECT_TRUE(dialogs->allShown());
        EXPECT_FALSE(common::state().dbform);
        screen.reset();
        common::resetState();
    }

    void addStatement(int nmuncp, int nseqnc, const QString& name, int csitu = 1) {
        auto db = folder.open();
        db->execute(QStringLiteral(
                        "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES (?,?,?,?)"),
                    {nmuncp, nseqnc, name, csitu});
    }

    // Clicks a label as the user does (press and release inside it).
    static void clickLabel(QWidget* label) {
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        settle();
    }

    // Clicks the grid row (0 = first statement) and confirms it with the frame's "OK".
    void chooseRow(QTableWidget* grid, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, 0)).center());
        settle();
    }

    TestProgramFolder folder;
    DialogScript dialogs;
    std::unique_ptr<shell::F1_TelaPrincipal> screen;
};

// The main screen started, with the program's own hooks: the frame, its menu and the forms in it
// as the operator reaches them.
class MainScreenFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(load());
        app::installHooks(*screen);
    }
    void TearDown() override {
        ui::destroyFormInstances();
        app::removeHooks();
        ShellFixture::TearDown();
    }

public:
    // A click on an entry of the frame's menu bar.
    static void clickMenuBar(QAction* action) {
        QMenuBar* bar = shell::mdiFrame().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
        settle();
    }
    static void clickMenu(QMenu* menu) { clickMenuBar(menu->menuAction()); }

    // Types over the field's whole text, as the operator does.
    static void typeOver(QLineEdit* field, const QString& text) {
        select(field, Selection::AllByKeys);
        QTest::keyClicks(field, text);
        settle();
    }

    // The ways the operator closes a form's window in the frame: its close button, Ctrl+F4 (the
    // form active), the frame's Sair.
    enum class Close { CloseButton, CtrlF4, Sair };
    static void closeForm(ui::Form* form, Close how) {
        switch (how) {
        case Close::CloseButton:
            form->subWindow()->close();
            settle();
            break;
        case Close::CtrlF4:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
            settle();
            break;
        case Close::Sair:
            clickMenuBar(shell::mdiFrame().zMenuSair);
            break;
        }
    }

    // A click on the window's title bar, as the operator comes back to a form.
    static void clickTitleBar(ui::Form* form) {
        QMdiSubWindow* window = form->subWindow();
        ASSERT_NE(window, nullptr);
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, title / 2));
        settle();
    }

    // The statement list brought up by the menu Arquivo, the menu then closed with Esc (the frame
    // opened first with the list, as the main screen opens it).
    static reg::frmVEQ& listByMenu() {
        if (!shell::mdiFrame().isLoaded()) {
            shell::hooks().showStatementList();
            settle();
        }
        clickMenu(shell::mdiFrame().zMenuArquivo);
        if (QWidget* menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Escape);
        settle();
        auto& list = ui::instance<reg::frmVEQ>();
        EXPECT_TRUE(list.isActiveForm());
        return list;
    }
};

} // namespace veq::test
