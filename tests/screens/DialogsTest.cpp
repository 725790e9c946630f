// Every window of its own that the program opens over another: where it opens on a 1024×768
// screen, and that it speaks Portuguese. The real Qt boxes are shown (not the scripted ones) and
// closed once they are seen.

#include "platform/ui/Dialogs.h"
#include "Gui.h"
#include "TestProgramFolder.h"
#include "common/SharedState.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/db/Database.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/TextRules.h"
#include "print/frmImpressao.h"
#include "register/frmVEQp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace veq::test {
namespace {

QString withoutAccelerator(QString text) {
    return text.remove(QLatin1Char('&'));
}

QStringList buttonTexts(const QWidget* window) {
    QStringList texts;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && !b->text().isEmpty())
            texts << withoutAccelerator(b->text());
    return texts;
}

// The window manager's title bar as an Openbox set-up gives it: a large title font with a
// shadow, wide margins, the icon and three buttons. A box sized by any other measure than the
// window manager's own shows here.
class OpenboxTitleBar {
public:
    OpenboxTitleBar() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved_.emplace_back(name, qgetenv(name));
        QDir(home_.path()).mkpath(QStringLiteral("config/openbox"));
        QDir(home_.path()).mkpath(QStringLiteral("data/themes/Teste/openbox-3"));
        write(QStringLiteral("config/openbox/rc.xml"),
              "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
              "<theme><name>Teste</name><titleLayout>NLIMC</titleLayout>\n"
              "<font place=\"ActiveWindow\"><name>DejaVu Sans</name><size>10</size>"
              "<weight>bold</weight><slant>normal</slant></font>\n"
              "<font place=\"MenuItem\"><name>sans</name><size>30</size></font>\n"
              "</theme></openbox_config>\n");
        write(QStringLiteral("data/themes/Teste/openbox-3/themerc"),
              "padding.width: 6\npadding.height: 2\n*.justify: center\n"
              "window.active.label.text.font:shadow=y:shadowtint=30:shadowoffset=2\n");
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toUtf8());
    }
    ~OpenboxTitleBar() {
        for (const auto& [name, value] : saved_)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }
    // The client width Openbox needs to draw `title` whole, as the desktop shows it (with the
    // program's name once): the text in its title font (and its shadow) with two pixels at each
    // side, centred on the bar, so that both sides give up what the three buttons on the right
    // take: each as tall as the label less two, with its padding and pixel, and the padding and
    // a pixel at the end.
    static int needs(const QString& title) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int label = metrics.height() + 2;
        const int button = label - 2 + 6 + 1;
        return metrics.horizontalAdvance(ui::shownTitle(title)) + 2 + 4 + 2 * (6 + 1 + 3 * button);
    }

private:
    void write(const QString& path, const char* text) {
        QFile file(home_.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir home_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        common::resetState();
        common::state().dbform = folder.open();
        // The caller sits off the screen's centre, so that centring on it shows.
        caller.setWindowTitle(QStringLiteral("Chamador"));
        caller.setGeometry(80, 60, 560, 420);
        caller.show();
        QApplication::setActiveWindow(&caller);
        settle();
        ui::setDialogs(std::make_unique<ui::QtDialogs>());
    }
    void TearDown() override {
        ui::setDialogs(nullptr);
        ui::destroyFormInstances();
        common::resetState();
    }

    // Runs `open`, which shows a modal window and waits for it; `look` sees the window once it
    // shows, then it is closed.
    void whileShown(const std::function<void()>& open, const std::function<void(QWidget&)>& look) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            poll.stop();
            seen = true;
            look(*modal);
            modal->close();
        });
        poll.start();
        open();
        EXPECT_TRUE(seen) << "no window was shown";
    }

    // A window laid out at one size is held at it: the window manager offers no maximising,
    // which would enlarge nothing.
    static void expectOneSize(const QWidget& window) {
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << window.windowTitle().toStdString();
        EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    // Inside the screen's available area and centred on the caller (unless the screen's edge
    // holds it back), its title readable across its width.
    void expectPlacedOnCaller(const QWidget& window) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect at = window.frameGeometry();
        EXPECT_TRUE(area.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x"
                                       << at.height();
        const QPoint offset = at.center() - caller.frameGeometry().center();
        // Halving an odd size rounds: a pixel either way.
        EXPECT_LE(std::abs(offset.x()), 2) << window.windowTitle().toStdString();
        EXPECT_LE(std::abs(offset.y()), 2) << window.windowTitle().toStdString();
        EXPECT_LE(OpenboxTitleBar::needs(window.windowTitle()), window.width())
            << window.windowTitle().toStdString();
    }

    OpenboxTitleBar titleBar;
    TestProgramFolder folder;
    QWidget caller;
};

TEST_F(Dialogs, StandardButtonsReadSimAndNaoAfterTheStartUp) {
    ASSERT_TRUE(ui::setUpAppearance());
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(withoutAccelerator(box.button(QMessageBox::Yes)->text()), QStringLiteral("Sim"));
    EXPECT_EQ(withoutAccelerator(box.button(QMessageBox::No)->text()), QStringLiteral("Não"));
    EXPECT_EQ(withoutAccelerator(box.button(QMessageBox::Cancel)->text()),
              QStringLiteral("Cancelar"));
}

TEST_F(Dialogs, AQuestionOpensOnItsCallerWithSimAndNao) {
    whileShown([] { ui::MsgBox(QStringLiteral("Confirma a Exclusão ?"), ui::YesNo); },
               [&](QWidget& box) {
                   expectPlacedOnCaller(box);
                   EXPECT_EQ(buttonTexts(&box),
                             (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
               });
}

// A question long enough to take two lines sizes itself as it shows: it still opens centred on
// its caller.
TEST_F(Dialogs, ATwoLineQuestionOpensOnItsCaller) {
    whileShown(
        [] {
            ui::MsgBox(QStringLiteral("Deseja Excluir o Item Selecionado? (Serão Excluídas As "
                                      "Ligações das Bombas e Compressores para Esta Bateria de "
                                      "Armazenagem.)"),
                       ui::YesNo + ui::Question, QStringLiteral("VEQ"));
        },
        [&](QWidget& box) { expectPlacedOnCaller(box); });
}

// The box that tells of characters taken out of a text opens after the edit, on its caller.
TEST_F(Dialogs, TheRemovedCharactersBoxOpensOnItsCaller) {
    whileShown(
        [] {
            ui::tellDroppedCharacters(nullptr);
            settle();
        },
        [&](QWidget& box) { expectPlacedOnCaller(box); });
}

// Keys typed while a box is up reach the box or nothing: never the field behind it.
TEST_F(Dialogs, KeysTypedWhileABoxIsUpNeverReachTheFieldBehindIt) {
    auto* field = new QLineEdit(&caller);
    field->setGeometry(10, 10, 200, 24);
    field->show();
    test::focus(field);
    ui::Form form; // every form's guards
    whileShown([] { ui::MsgBox(QStringLiteral("Preenchimento Incorreto."), ui::OkOnly); },
               [&](QWidget&) {
                   QTest::keyClicks(field, QStringLiteral("123"));
                   settle();
               });
    EXPECT_EQ(field->text(), QString());
    QTest::keyClicks(field, QStringLiteral("45"));
    EXPECT_EQ(field->text(), QStringLiteral("45")) << "the field takes keys once the box is gone";
}

TEST_F(Dialogs, TheAccessCodePromptOpensOnItsCallerInPortuguese) {
    whileShown(
        [] {
            ui::dialogs().inputBox(QStringLiteral("Digite a senha:"),
                                   QStringLiteral("VEQ - Rarevo e Sistemas Retalhistas de "
                                                  "Combustíveis"),
                                   QString(), true);
        },
        [&](QWidget& prompt) {
            expectPlacedOnCaller(prompt);
            expectOneSize(prompt);
            EXPECT_TRUE(buttonTexts(&prompt).contains(QStringLiteral("Cancelar")));
        });
}

TEST_F(Dialogs, TheFolderChooserOpensOnItsCallerInPortuguese) {
    whileShown([] { ui::dialogs().chooseFolder(QStringLiteral("Pasta de destino"), QDir::tempPath()); },
               [&](QWidget& chooser) {
                   expectPlacedOnCaller(chooser);
                   const QStringList buttons = buttonTexts(&chooser);
                   EXPECT_TRUE(buttons.contains(QStringLiteral("Cancelar")))
                       << buttons.join(u',').toStdString();
                   EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel")));
                   // No detail columns: their kind ("Folder") and dates are the system's words.
                   for (const QTreeView* view : chooser.findChildren<QTreeView*>())
                       EXPECT_FALSE(view->isVisible()) << view->objectName().toStdString();
               });
}

TEST_F(Dialogs, ThePurposeDialogOpensOnItsCaller) {
    whileShown([] { ui::instance<reg::frmVEQp>().ShowModal(); },
               [&](QWidget& dialog) {
                   expectPlacedOnCaller(dialog);
                   expectOneSize(dialog);
               });
}

TEST_F(Dialogs, TheImportScreensOpenOnTheirCallers) {
    import::ui::frmImportacao::open(&caller);
    settle();
    auto& import = ui::instance<import::ui::frmImportacao>();
    ASSERT_TRUE(import.isVisible());
    expectPlacedOnCaller(import);
    expectOneSize(import);
    caller.setEnabled(true);
    import.Unload();
    whileShown([] { ui::instance<import::ui::frmImportacaoDir>().ShowModal(); },
               [&](QWidget& browser) {
                   expectPlacedOnCaller(browser);
                   expectOneSize(browser);
               });
}

TEST_F(Dialogs, ThePrintScreenOpensOnItsCaller) {
    print::frmImpressao::instance().Show();
    settle();
    expectPlacedOnCaller(print::frmImpressao::instance());
    expectOneSize(print::frmImpressao::instance());
    print::frmImpressao::instance().hide();
}

// A box is never narrower than its title bar needs, its title bearing the program's icon.
TEST_F(Dialogs, EveryBoxShowsItsWholeTitleAndTheProgramsIcon) {
    struct Case {
        const char* title;
        const char* prompt;
        int style;
    };
    const Case cases[] = {
        {"ATENÇÃO! Impossível continuar...", "Altere o formato atual de data para 4 dígitos!",
         ui::OkOnly | ui::Information},
        {"Confirmação de Impressão", "Continuar a impressão?", ui::YesNo | ui::Information},
        {"VEQ - Rarevo e Sistemas Retalhistas de Combustíveis", "Senha incorreta.",
         ui::OkOnly},
        {"Aviso", "Selecione uma das opções", ui::OkOnly},
    };
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        whileShown(
            [&] {
                ui::MsgBox(QString::fromUtf8(c.prompt), c.style, QString::fromUtf8(c.title));
            },
            [&](QWidget& box) {
                expectPlacedOnCaller(box);
                expectOneSize(box);
                EXPECT_EQ(box.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
            });
    }
}

// A box with a long list (a batch's refusals) fits the screen on its caller: the list scrolls,
// Enter answers it and Esc closes it.
TEST_F(Dialogs, ABoxWithALongListScrollsInsideTheScreen) {
    QStringList lines;
    for (int n = 1; n <= 10000; ++n)
        lines << QString::fromUtf8("O Arquivo posto_%1.txt possui o CNPJ inválido, não poderá ser "
                                   "importado")
                     .arg(n);
    const QString list = QString::fromUtf8("Arquivos não importados:\n") + lines.join('\n');
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
        ui::MsgResult answer = ui::Cancel;
        whileShown(
            [&] {
                answer =
                    ui::MsgBoxWithList(QString::fromUtf8("Importação Concluída com falhas."),
                                       ui::Exclamation, QStringLiteral("VEQ-VUREZ-TARVIX"), list);
            },
            [&](QWidget& box) {
                expectPlacedOnCaller(box);
                expectOneSize(box);
                const auto* shown = box.findChild<QPlainTextEdit*>(QStringLiteral("lista"));
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->toPlainText(), list);
                EXPECT_TRUE(shown->isReadOnly());
                EXPECT_TRUE(shown->verticalScrollBar()->isVisible());
                EXPECT_GT(shown->verticalScrollBar()->maximum(), 0);
                EXPECT_EQ(buttonTexts(&box), QStringList{QStringLiteral("OK")});
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box,
                                static_cast<Qt::Key>(key));
                EXPECT_FALSE(box.isVisible());
            });
        EXPECT_EQ(answer, ui::Ok);
    }
}

// Enter on the purpose dialog presses its default button, Continuar, with the option chosen.
TEST_F(Dialogs, EnterOnThePurposeDialogContinuesWithTheOptionChosen) {
    auto& purpose = ui::instance<reg::frmVEQp>();
    whileShown([&] { purpose.ShowModal(); },
               [&](QWidget&) {
                   QTest::mouseClick(purpose.optCadst, Qt::LeftButton);
                   QTest::keyClick(purpose.optCadst, Qt::Key_Return);
               });
    EXPECT_FALSE(purpose.isLoaded());
    EXPECT_EQ(common::state().Objetivo, 0);
}

TEST_F(Dialogs, EscClosesTheManual) {
    ui::setHelpFile(QFileInfo(TestProgramFolder::builtDatabasePath()).dir().filePath(
        ui::kManualFileName));
    ui::openManual(ui::kMainScreenTopic);
    settle();
    ASSERT_NE(ui::helpWindow(), nullptr);
    ASSERT_TRUE(ui::helpWindow()->isVisible());
    QTest::keyClick(ui::helpWindow()->browser(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(ui::helpWindow() && ui::helpWindow()->isVisible());
    ui::setHelpFile(QString());
}

TEST_F(Dialogs, TheManualOpensOnItsCaller) {
    ui::setHelpFile(QFileInfo(TestProgramFolder::builtDatabasePath()).dir().filePath(
        ui::kManualFileName));
    ui::openManual(ui::kMainScreenTopic);
    settle();
    ASSERT_NE(ui::helpWindow(), nullptr);
    expectPlacedOnCaller(*ui::helpWindow());
    EXPECT_EQ(ui::helpWindow()->browser()->source().fragment(), ui::kMainScreenTopic);
    ui::helpWindow()->close();
    ui::setHelpFile(QString());
}

} // namespace
} // namespace veq::test
