#include "ShellFixture.h"
#include "Tracer.h"

#include "platform/ui/FlexGrid.h"
#include "platform/win/Settings.h"
#include "shell/Controls.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sys/prctl.h>

namespace veq::test {
namespace {

using MainScreen = ShellFixture;
using ClickLabelPtr = shell::ClickLabel* shell::F1_TelaPrincipal::*;

QColor colourOf(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

void moveOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

TEST_F(MainScreen, TheLabelUnderThePointerIsHighlightedExceptTheImportLabel) {
    ASSERT_TRUE(load());
    const QList<QLabel*> labels = {screen->lblPrenc,    screen->lblManual, screen->lblGerco,
                                   screen->lblImprimir, screen->lblAgenc,  screen->lblSugestoes,
                                   screen->lblImprt,    screen->lblSair};
    for (QLabel* under : labels) {
        moveOver(under);
        for (QLabel* each : labels) {
            const bool lit = each == under && each != screen->lblImprt;
            EXPECT_EQ(colourOf(each), lit ? shell::F1_TelaPrincipal::kCorDestaque
                                          : shell::F1_TelaPrincipal::kCorNormal)
                << each->text().toStdString() << " under " << under->text().toStdString();
        }
    }
    moveOver(screen->lblGerco);
    moveOver(screen.get()); // the background gives every label its plain colour back
    for (QLabel* each : labels)
        EXPECT_EQ(colourOf(each), shell::F1_TelaPrincipal::kCorNormal);
}

// Back on the main screen from what a label opened, no label is left highlighted: the operator
// points at the label, clicks it, works in what it opened (a panel over the screen, or a window
// of its own) and comes back the way that offers.
TEST_F(MainScreen, NoLabelStaysHighlightedAfterComingBackFromWhatItOpened) {
    addStatement(100, 5, QStringLiteral("POSTO A"));
    std::unique_ptr<QWidget> manual;
    shell::hooks().showHelp = [&](const QString&) {
        manual = std::make_unique<QWidget>();
        manual->setWindowTitle(QStringLiteral("Manual"));
        manual->setGeometry(screen->geometry().adjusted(40, 40, -40, -40));
        manual->show();
        QApplication::setActiveWindow(manual.get());
    };
    ASSERT_TRUE(load());
    QApplication::setActiveWindow(screen.get());
    const auto backVia = [](QPushButton* shell::F1_TelaPrincipal::*button) {
        return [button](shell::F1_TelaPrincipal& s) {
            QWidget* b = s.*button;
            ASSERT_TRUE(b->isVisible());
            QTest::mouseMove(b->parentWidget(), QPoint(5, 5));
            QTest::mouseMove(b);
            QTest::mouseClick(b, Qt::LeftButton);
            settle();
        };
    };
    const struct {
        const char* name;
        ClickLabelPtr label;
        std::function<void(shell::F1_TelaPrincipal&)> comeBack;
    } cases[] = {
        {"agencies panel", &shell::F1_TelaPrincipal::lblAgenc,
         backVia(&shell::F1_TelaPrincipal::Command1)},
        {"export selection", &shell::F1_TelaPrincipal::lblGerco,
         backVia(&shell::F1_TelaPrincipal::Command4)},
        {"suggestions selection", &shell::F1_TelaPrincipal::lblSugestoes,
         backVia(&shell::F1_TelaPrincipal::Command4)},
        {"manual window", &shell::F1_TelaPrincipal::lblManual,
         [&](shell::F1_TelaPrincipal& s) {
             ASSERT_TRUE(manual && manual->isVisible());
             QTest::mouseMove(manual.get(), QPoint(10, 10));
             manual->close();
             QApplication::setActiveWindow(&s);
             settle();
         }},
    };
    const QList<QLabel*> labels = {screen->lblPrenc,    screen->lblManual, screen->lblGerco,
                                   screen->lblImprimir, screen->lblAgenc,  screen->lblSugestoes,
                                   screen->lblImprt,    screen->lblSair};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* label = (*screen).*c.label;
        QTest::mouseMove(label);
        settle();
        ASSERT_EQ(colourOf(label), shell::F1_TelaPrincipal::kCorDestaque);
        QTest::mouseClick(label, Qt::LeftButton);
        settle();
        c.comeBack(*screen);
        for (QLabel* each : labels)
            EXPECT_EQ(colourOf(each).name(), shell::F1_TelaPrincipal::kCorNormal.name())
                << each->text().toStdString();
    }
}

TEST_F(MainScreen, ARightClickMovesTheFunctionColumnToTheSideClicked) {
    ASSERT_TRUE(load());
    const auto expectColumnAt = [&](double edge) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 screen->lbl1, screen->lblPrenc, screen->lblManual, screen->lblGerco,
                 screen->lblImprimir, screen->lblAgenc, screen->lblSugestoes, screen->lblImprt,
                 screen->lblSair})
            EXPECT_EQ(w->x(), shell::px(edge));
        EXPECT_EQ(screen->Label18->x(), shell::px(edge + 300));
        EXPECT_EQ(screen->Label12->x(), shell::px(edge + 105));
        EXPECT_EQ(screen->Label11->x(), shell::px(edge - 30));
    };
    const int topOfSair = screen->lblSair->y();

    screen->Form_MouseDown(2, 0, 5999, 3000);
    expectColumnAt(195);
    screen->Form_MouseDown(2, 0, 6000, 3000);
    expectColumnAt(10005);

    // Through the mouse: 399 pixels is left of 6000 twips, 400 pixels is at it.
    QTest::mouseClick(screen.get(), Qt::RightButton, {}, QPoint(399, 500));
    expectColumnAt(195);
    QTest::mouseClick(screen.get(), Qt::LeftButton, {}, QPoint(700, 500));
    expectColumnAt(195); // a left click does nothing
    QTest::mouseClick(screen.get(), Qt::RightButton, {}, QPoint(400, 500));
    expectColumnAt(10005);
    EXPECT_EQ(screen->lblSair->y(), topOfSair);
}

// What each letter starts, observed through the hooks and the panels.
struct LetterCase {
    char letter;
    const char* function;
};
void PrintTo(const LetterCase& c, std::ostream* os) {
    *os << c.letter << " (" << c.function << ")";
}

class Letters : public ShellFixture, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(Letters, StartTheirFunctionInEitherCase) {
    addStatement(100, 5, QStringLiteral("POSTO A"));
    for (const QChar letter :
         {QChar::fromLatin1(GetParam().letter), QChar::fromLatin1(GetParam().letter).toLower()}) {
        SCOPED_TRACE(QString(letter).toStdString());
        common::resetState();
        QStringList started;
        auto& h = shell::hooks();
        h.showPurposeDialog = [&] { started << QStringLiteral("purpose"); };
        h.showStatementList = [&] { started << QStringLiteral("list"); };
        h.showHelp = [&](const QString&) { started << QStringLiteral("manual"); };
        ui::FlexGrid printGrid;
        h.showPrintingScreen = [&] {
            started << QStringLiteral("printing");
            return &printGrid;
        };
        ASSERT_TRUE(load());
        QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
        const QString function = QString::fromLatin1(GetParam().function);
        if (function == QStringLiteral("import"))
            dialogs->expectInput(QStringLiteral("Digite a senha:"), QString());

        QTest::keyClick(screen.get(), letter.toLatin1());
        settle();

        if (function == QStringLiteral("filling"))
            EXPECT_EQ(started, (QStringList{QStringLiteral("purpose"), QStringLiteral("list")}));
        else if (function == QStringLiteral("manual") || function == QStringLiteral("printing"))
            EXPECT_EQ(started, QStringList{function});
        else
            EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(screen->Frame1->isVisible() && screen->frameTag == QStringLiteral("Disquete"),
                  function == QStringLiteral("export"));
        EXPECT_EQ(screen->Frame1->isVisible() && screen->frameTag == QStringLiteral("Sugestões"),
                  function == QStringLiteral("suggestions"));
        EXPECT_EQ(screen->PnAviso[1]->isVisible(), function == QStringLiteral("agencies"));
        EXPECT_EQ(ended.count(), function == QStringLiteral("exit") ? 1 : 0);
        EXPECT_EQ(common::state().dbform == nullptr, function == QStringLiteral("exit"));
        EXPECT_TRUE(dialogs->allShown());
    }
}

INSTANTIATE_TEST_SUITE_P(MainScreen, Letters,
                         ::testing::Values(LetterCase{'P', "filling"}, LetterCase{'M', "manual"},
                                           LetterCase{'G', "export"}, LetterCase{'I', "printing"},
                                           LetterCase{'A', "agencies"},
                                           LetterCase{'S', "suggestions"},
                                           LetterCase{'T', "import"}, LetterCase{'R', "exit"},
                                           LetterCase{'X', "nothing"}),
                         [](const auto& info) {
                             return std::string(1, info.param.letter) + "_" + info.param.function;
                         });

// The panels are built once the screen is first drawn; a letter typed sooner still opens its own.
TEST_F(MainScreen, ALetterTypedBeforeTheScreenIsFirstDrawnOpensItsPanel) {
    const struct {
        char letter;
        std::function<bool(const shell::F1_TelaPrincipal&)> opened;
    } cases[] = {
        {'G', [](const auto& s) { return s.Frame1->isVisible() && s.frameTag == "Disquete"; }},
        {'S', [](const auto& s) { return s.Frame1->isVisible() && s.frameTag == "Sugestões"; }},
        {'A', [](const auto& s) { return s.PnAviso[1]->isVisible(); }},
    };
    addStatement(100, 1, QStringLiteral("POSTO CENTRAL"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        screen.reset();
        common::resetState();
        screen = std::make_unique<shell::F1_TelaPrincipal>();
        ASSERT_TRUE(screen->Load());
        screen->show(); // not drawn yet: no event has been handled since
        QTest::keyClick(screen.get(), c.letter);
        EXPECT_TRUE(c.opened(*screen));
        settle();
        EXPECT_TRUE(c.opened(*screen));
        EXPECT_TRUE(dialogs->allShown());
    }
}

// The keys typed on after a box closed were meant for the box (the rest of a password after an
// error box): they run no function of the main screen, "r" no end of the program. After a pause,
// or a click, the letters are the main screen's again.
TEST_F(MainScreen, KeysTypedOnAfterABoxRunNoFunction) {
    addStatement(100, 5, QStringLiteral("POSTO A"));
    ASSERT_TRUE(load());
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    const auto typeIntoABox = [&] {
        QDialog box(screen.get());
        auto* password = new QLineEdit(&box);
        QTimer::singleShot(0, &box, [&] {
            QTest::keyClicks(password, QStringLiteral("sen"));
            // Esc closes the box; the operator types on.
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        box.exec();
    };
    typeIntoABox();
    QTest::keyClicks(screen.get(), QStringLiteral("haR"));
    settle();
    EXPECT_EQ(ended.count(), 0) << "the program ended";
    EXPECT_FALSE(screen->PnAviso[1]->isVisible()) << "the agencies opened";

    // A pause: the letters start their functions again.
    pauseTyping();
    QTest::keyClick(screen.get(), 'A');
    settle();
    EXPECT_TRUE(screen->PnAviso[1]->isVisible());

    // So after a click.
    typeIntoABox();
    QTest::mouseClick(screen.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(screen.get(), 'S');
    settle();
    EXPECT_TRUE(screen->Frame1->isVisible() && screen->frameTag == QStringLiteral("Sugestões"));
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(MainScreen, FunctionsWithoutTheirPartSayTheyAreNotAvailable) {
    ASSERT_TRUE(load());
    dialogs->expectMessageContaining(QStringLiteral("Objetivo do Preenchimento"), ui::Ok,
                                     ui::OkOnly | ui::Exclamation);
    dialogs->expectMessageContaining(
        QStringLiteral("\"Preenchimento do Memorial\" não está disponível"));
    clickLabel(screen->lblPrenc);
    dialogs->expectMessageContaining(
        QStringLiteral("\"Impressão do Memorial\" não está disponível"));
    clickLabel(screen->lblImprimir);
    dialogs->expectMessageContaining(
        QStringLiteral("\"Manual de Preenchimento\" não está disponível"));
    clickLabel(screen->lblManual);
    EXPECT_FALSE(ui::hourglassShown());
}

TEST_F(MainScreen, TheManualLabelOpensTheHelpFileOfTheProgramFolder) {
    QString opened;
    shell::hooks().showHelp = [&](const QString& file) { opened = file; };
    ASSERT_TRUE(load());
    clickLabel(screen->lblManual);
    EXPECT_EQ(opened, QDir(folder.programDir()).filePath(shell::kManualFileName));
}

TEST_F(MainScreen, SairClosesTheConnectionAndEndsTheProgram) {
    ASSERT_TRUE(load());
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    clickLabel(screen->lblSair);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(common::state().dbform);
}

// The program's end: every connection to the database closes, the frame's too, before the lock
// goes, so that a start that takes the lock never meets the end of this one's work on the file.
// Seen from outside, by strace on this very program, as the program ends: Sair, then its windows
// go, then its main screen.
TEST_F(MainScreen, TheLockGoesAfterTheDatabaseIsClosed) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(load());
    app::installHooks(*screen);
    shell::hooks().showStatementList();
    settle();
    ASSERT_TRUE(common::state().dbVurez);
    const QString lock = QDir(folder.dataDir()).filePath(shell::kLockFileName);
    const QString database = folder.databasePath();
    ASSERT_TRUE(QFileInfo::exists(lock));

    QTemporaryDir traces;
    const QString calls = QDir(traces.path()).filePath(QStringLiteral("chamadas.log"));
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    QProcess tracer;
    // Each descriptor shown with the file it stands for.
    ASSERT_TRUE(attachTracer(tracer, QCoreApplication::applicationPid(),
                             {QStringLiteral("-y"), QStringLiteral("-e"),
                              QStringLiteral("trace=close,unlink,unlinkat"), QStringLiteral("-P"),
                              lock, QStringLiteral("-P"), database},
                             calls));
    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    clickLabel(screen->lblSair);
    EXPECT_EQ(ended.count(), 1);
    app::removeHooks();
    ui::destroyFormInstances();
    shell::destroyMdiFrame();
    screen.reset();
    tracer.terminate();
    tracer.waitForFinished(30000);
    QElapsedTimer waited;
    waited.start();
    while (traced(QCoreApplication::applicationPid()) && waited.elapsed() < 30000)
        QThread::msleep(5);

    QFile file(calls);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray seen = file.readAll();
    const qsizetype databaseClosed = seen.lastIndexOf("<" + QFile::encodeName(database) + ">)");
    const qsizetype lockGone = seen.indexOf('"' + QFile::encodeName(lock) + '"');
    ASSERT_GE(databaseClosed, 0) << seen.toStdString();
    ASSERT_GE(lockGone, 0) << seen.toStdString();
    EXPECT_LT(databaseClosed, lockGone) << seen.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lock));
    // Nothing of the database's is left beside it.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(database + QLatin1String(suffix))) << suffix;
}

// Access to the import.
// Access to the import.

struct CodeCase {
    const char* name;
    std::function<QString(const QString&)> typed; // from the right code
    bool opens;
    bool refused = false; // a code was typed and it is wrong: the screen says so
};

const QString kWrongCode = QStringLiteral(
    "Senha incorreta: a importação não foi aberta. Verifique a senha e tente de novo.");

TEST_F(MainScreen, TheImportOpensOnlyForTheAccessCodeTypedInAMaskedBox) {
    const QString code = win::Settings::value(win::SettingKey::ImportAccessCode);
    const CodeCase cases[] = {
        {"right code", [](const QString& c) { return c; }, true},
        {"small letters", [](const QString& c) { return c.toLower(); }, false, true},
        {"leading blank", [](const QString& c) { return QLatin1Char(' ') + c; }, false, true},
        {"trailing blank", [](const QString& c) { return c + QLatin1Char(' '); }, false, true},
        {"wrong code", [](const QString& c) { return c + QLatin1Char('X'); }, false, true},
        {"cancel", [](const QString&) { return QString(); }, false},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        shell::hooks().showImportScreen = [&] { shown = true; };
        ASSERT_TRUE(load());
        screen->PnAviso[1]->show();
        dialogs->expectInput(QStringLiteral("Digite a senha:"), c.typed(code),
                             QStringLiteral("VEQ - Rarevo e Sistemas Retalhistas de Combustíveis"));
        if (c.refused)
            dialogs->expectMessage(kWrongCode, ui::Ok, ui::OkOnly | ui::Exclamation,
                                   QStringLiteral("VEQ - Rarevo e Sistemas Retalhistas de "
                                                  "Combustíveis"));
        QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
        settle();
        ASSERT_FALSE(dialogs->shown().empty());
        const auto& input = dialogs->shown()[dialogs->shown().size() - (c.refused ? 2 : 1)];
        EXPECT_EQ(input.kind, ScriptedDialogs::Shown::Kind::Input);
        EXPECT_TRUE(input.masked);
        EXPECT_EQ(shown, c.opens);
        EXPECT_EQ(screen->PnAviso[1]->isVisible(), !c.opens);
    }
}

TEST_F(MainScreen, ASingleClickOnTheImportLabelDoesNothing) {
    ASSERT_TRUE(load());
    clickLabel(screen->lblImprt); // no box expected
    EXPECT_TRUE(screen->isEnabled());
}

TEST_F(MainScreen, TheRightCodeWithoutTheImportSaysItIsNotAvailable) {
    ASSERT_TRUE(load());
    dialogs->expectInput(QStringLiteral("Digite a senha:"),
                         win::Settings::value(win::SettingKey::ImportAccessCode));
    dialogs->expectMessageContaining(
        QStringLiteral("\"Importação do Memorial\" não está disponível"));
    QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
    settle();
    EXPECT_TRUE(screen->isEnabled());
}

TEST_F(MainScreen, TheAccessCodeIsTheSettingTypedAsItIsWritten) {
    qputenv("VEQ_IMPORT_ACCESS_CODE", "q9Z");
    int opened = 0;
    shell::hooks().showImportScreen = [&] { ++opened; };
    ASSERT_TRUE(load());
    dialogs->expectInput(QStringLiteral("Digite a senha:"), QStringLiteral("Q9Z"));
    dialogs->expectMessageContaining(QStringLiteral("Senha incorreta"), ui::Ok,
                                     ui::OkOnly | ui::Exclamation);
    QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
    settle();
    EXPECT_EQ(opened, 0);
    dialogs->expectInput(QStringLiteral("Digite a senha:"), QStringLiteral("q9Z"));
    QTest::mouseDClick(screen->lblImprt, Qt::LeftButton, {}, screen->lblImprt->rect().center());
    settle();
    qunsetenv("VEQ_IMPORT_ACCESS_CODE");
    EXPECT_EQ(opened, 1);
}

// The MDI frame.

TEST_F(MainScreen, EveryLoadOfTheFrameOpensItsOwnConnection) {
    int listsShown = 0;
    shell::hooks().showStatementList = [&] { ++listsShown; };
    auto& frame = shell::mdiFrame();
    ASSERT_TRUE(frame.Load());
    ASSERT_TRUE(common::state().dbVurez);
    const db::Database* first = common::state().dbVurez.get();
    EXPECT_EQ(listsShown, 1);
    EXPECT_EQ(frame.zMenuArquivo->title(), QStringLiteral("&Arquivo"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quadrivel de Empreendimento - [VEQ]"));

    frame.zMenuSair->trigger();
    EXPECT_FALSE(frame.isLoaded());
    ASSERT_TRUE(frame.Load());
    EXPECT_NE(common::state().dbVurez.get(), first);
    EXPECT_EQ(listsShown, 2);
    // Opening "Arquivo" on the menu bar shows the list again.
    QMenuBar* bar = frame.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(frame.zMenuArquivo->menuAction()).center());
    settle();
    EXPECT_EQ(listsShown, 3);
    EXPECT_TRUE(frame.zMenuArquivo->isVisible());
    QTest::keyClick(frame.zMenuArquivo, Qt::Key_Escape);
    settle();
    frame.close();
    EXPECT_FALSE(frame.isLoaded());
}

} // namespace
} // namespace veq::test
