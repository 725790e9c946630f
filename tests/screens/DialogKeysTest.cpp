// Enter and Esc on every window of its own the program opens: Enter (either Enter key) presses
// the window's default button, Esc does what its close button does. The real windows are shown
// and the keys typed into the field that has the focus; what came of it is what the operator
// sees next.

#include "Gui.h"
#include "TestProgramFolder.h"
#include "common/SharedState.h"
#include "common/ui/StatementRows.h"
#include "export/ui/MailSettingsDialog.h"
#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/db/Database.h"
#include "platform/mail/MailSession.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/WorkWindow.h"
#include "platform/win/Settings.h"
#include "print/frmImpressao.h"
#include "register/frmVEQp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace veq::test {
namespace {

// Types the key into the window as the operator does: the window is the active one and the key
// goes to its focused field (or to the window when nothing in it has the focus).
using PressKey = std::function<void(QWidget& window)>;

// Watches the modal windows shown while it lives. The first one, when `first` is given, gets
// `first` (run after the watch's own turn, so that a window it opens is watched too); if it is
// still open afterwards, that is noted and it is closed. Every other one is noted (a box by its
// text, a window by its title) and closed as its close button does.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget&)> first = {}) : first_(std::move(first)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start();
    }
    QStringList noted;

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || seen_.contains(modal))
            return;
        seen_.insert(modal);
        if (first_) {
            auto act = std::exchange(first_, {});
            QPointer<QWidget> window(modal);
            QTimer::singleShot(0, [this, act, window] {
                act(*window);
                settle();
                if (window && window->isVisible()) {
                    noted << u"continua aberta"_s;
                    window->close();
                }
            });
            return;
        }
        const auto* box = qobject_cast<QMessageBox*>(modal);
        // A box by its first line: the lines under it may name a temporary folder.
        noted << (box ? box->text().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'))
                      : modal->windowTitle());
        modal->close();
    }

    std::function<void(QWidget&)> first_;
    QSet<QWidget*> seen_;
    QTimer poll_;
};

QString answerName(ui::MsgResult result) {
    switch (result) {
    case ui::Yes:
        return u"Sim"_s;
    case ui::No:
        return u"Não"_s;
    case ui::Ok:
        return u"OK"_s;
    case ui::Cancel:
        return u"Cancelar"_s;
    default:
        return QString::number(result);
    }
}

// What the operator sees once a window of the program that is not modal was pressed on: the
// boxes and windows it opened, else whether it is still open.
QString afterPress(const ModalWatch& watch, const QWidget& window) {
    if (!watch.noted.isEmpty())
        return watch.noted.join(u" / "_s);
    return window.isVisible() ? u"continua aberta"_s : u"fechada"_s;
}

// The working folder, where the import's folder chooser starts.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& path) : saved_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingFolder() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

QString box(const PressKey& press, const QString& prompt, int style) {
    ModalWatch watch(press);
    return answerName(ui::MsgBox(prompt, style, u"VEQ"_s));
}

QString question(const PressKey& press) {
    return box(press, u"Continuar Importação?"_s, ui::YesNo + ui::Question);
}

QString questionNoFirst(const PressKey& press) {
    return box(press, u"Confirma a Exclusão ?"_s, ui::YesNo + ui::Question + ui::DefaultButton2);
}

QString notice(const PressKey& press) {
    return box(press, u"Selecione o VEQ a ser impresso"_s, ui::OkOnly + ui::Exclamation);
}

QString failureOkCancel(const PressKey& press) {
    return box(press, u"Falta espaço em disco."_s, ui::OkCancel + ui::Critical);
}

QString failureWithDetails(const PressKey& press) {
    ModalWatch watch(press);
    return answerName(ui::MsgBoxWithDetails(u"Não foi possível gravar o VEQ."_s,
                                            ui::OkOnly + ui::Critical, u"Atenção"_s,
                                            u"database or disk is full"_s));
}

QString accessCode(const PressKey& press) {
    ModalWatch watch([&](QWidget& prompt) {
        QTest::keyClicks(prompt.focusWidget(), u"1234"_s);
        press(prompt);
    });
    const QString typed = ui::dialogs().inputBox(u"Digite a senha:"_s, u"VEQ"_s, QString(), true);
    return typed.isEmpty() ? u"nada"_s : typed;
}

QString folderChooser(const PressKey& press) {
    QTemporaryDir start;
    ModalWatch watch(press);
    const QString chosen = ui::dialogs().chooseFolder(u"Pasta de destino"_s, start.path());
    if (chosen.isEmpty())
        return u"nada"_s;
    return QDir(chosen) == QDir(start.path()) ? u"a pasta inicial"_s : chosen;
}

QString purposeDialog(const PressKey& press) {
    auto& purpose = ui::instance<reg::frmVEQp>();
    ModalWatch watch([&](QWidget& dialog) {
        QTest::mouseClick(purpose.optCadst, Qt::LeftButton);
        press(dialog);
    });
    purpose.ShowModal();
    const common::EmptyOrInt& chosen = common::state().Objetivo;
    QStringList seen = watch.noted;
    seen << (chosen.isEmpty() ? u"nenhum objetivo"_s : u"objetivo %1"_s.arg(int(chosen)));
    return seen.join(u" / "_s);
}

QString mailSettings(const PressKey& press) {
    mail::MailSettings current;
    current.server = u"smtp.provedor.com.br"_s;
    current.port = 587;
    current.sender = u"posto@provedor.com.br"_s;
    current.agencyMailbox = u"veq@orgao.sp.gov.br"_s;
    exporting::ui::MailSettingsDialog dialog(current);
    ModalWatch watch(press);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QString kept = win::Settings::value(win::SettingKey::SmtpSender);
    return (accepted ? u"OK, "_s : u"cancelado, "_s) +
           (kept == current.sender ? u"gravado"_s : u"nada gravado"_s);
}

QString workWindow(const PressKey& press) {
    std::atomic<bool> cancelled = false;
    ModalWatch watch(press);
    // The work lasts until the key cancels it, however long the machine takes to deliver the
    // key; bounded well within the test's time, so that a key that cancels nothing fails the
    // test rather than hanging it.
    ui::runCancellable(
        u"Enviando"_s, u"Enviando o VEQ por e-mail..."_s,
        [&] {
            for (int i = 0; i < 9000 && !cancelled; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        },
        [&] { cancelled = true; });
    return cancelled ? u"cancelado"_s : u"terminado sem cancelar"_s;
}

QString printScreen(const PressKey& press) {
    // A stored statement in a row as the main screen fills it: the row carries its statement.
    common::state().dbform->execute(
        u"INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CSITU) VALUES (100, 5, 'POSTO A', 1)"_s);
    auto& screen = print::frmImpressao::instance();
    ui::FlexGrid* grid = screen.Show();
    grid->setRowCount(1);
    const QStringList row = {u"POSTO A"_s, u"100"_s, u"5"_s};
    for (int c = 0; c < row.size(); ++c)
        grid->setItem(0, c, new QTableWidgetItem(row.at(c)));
    common::setRowStatement(grid, 0, {{100, 5}, u"POSTO A"_s});
    settle();
    clickGrid(grid, 1);
    ModalWatch watch;
    press(screen);
    const QString seen = afterPress(watch, screen);
    screen.hide();
    return seen;
}

QString importScreen(const PressKey& press) {
    import::ui::frmImportacao::open(nullptr);
    settle();
    auto& screen = ui::instance<import::ui::frmImportacao>();
    ModalWatch watch;
    press(screen);
    return afterPress(watch, screen);
}

// The import screen once a folder with a submission file was taken from its folder chooser.
QString importScreenWithFolder(const PressKey& press) {
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(u"VEQ1.txt"_s));
    if (!file.open(QIODevice::WriteOnly))
        return u"sem arquivo"_s;
    file.close();
    const WorkingFolder working(folder.path());
    import::ui::frmImportacao::open(nullptr);
    settle();
    auto& screen = ui::instance<import::ui::frmImportacao>();
    {
        ModalWatch take(
            [](QWidget&) { click(ui::instance<import::ui::frmImportacaoDir>().cmdProcr); });
        click(screen.cmdProcr);
        if (!take.noted.isEmpty())
            return take.noted.join(u" / "_s);
    }
    ModalWatch watch;
    press(screen);
    return afterPress(watch, screen);
}

QString importFolderChooser(const PressKey& press) {
    QTemporaryDir empty;
    const WorkingFolder working(empty.path());
    auto& chooser = ui::instance<import::ui::frmImportacaoDir>();
    ModalWatch watch(press);
    chooser.ShowModal();
    return watch.noted.isEmpty() ? u"fechada"_s : watch.noted.join(u" / "_s);
}

struct DialogCase {
    const char* name;
    QString (*open)(const PressKey& press);
    const char* afterEnter;
    const char* afterEsc;
};

const DialogCase kDialogs[] = {
    {"Question", question, "Sim", "Não"},
    {"QuestionWithNoFirst", questionNoFirst, "Não", "Não"},
    {"Notice", notice, "OK", "OK"},
    {"FailureOkCancel", failureOkCancel, "OK", "Cancelar"},
    {"FailureWithDetails", failureWithDetails, "OK", "OK"},
    {"ImportAccessCode", accessCode, "1234", "nada"},
    {"FolderChooser", folderChooser, "a pasta inicial", "nada"},
    {"PurposeDialog", purposeDialog, "objetivo 0", "nenhum objetivo"},
    {"MailSettings", mailSettings, "OK, gravado", "cancelado, nada gravado"},
    {"WorkWindow", workWindow, "cancelado", "cancelado"},
    {"PrintScreen", printScreen, "Confirma a Impressão do Memorial?", "fechada"},
    {"ImportScreen", importScreen, "Importação dos Dados", "fechada"},
    {"ImportScreenWithAFolder", importScreenWithFolder, "Continuar Importação?", "fechada"},
    {"ImportFolderChooser", importFolderChooser, "Selecione um diretório. / continua aberta",
     "fechada"},
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

const KeyCase kKeys[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Esc", Qt::Key_Escape, Qt::NoModifier},
};

class DialogKeys : public ::testing::TestWithParam<std::tuple<DialogCase, KeyCase>> {
protected:
    void SetUp() override {
        common::resetState();
        common::state().dbform = folder.open();
        ui::setDialogs(std::make_unique<ui::QtDialogs>());
    }
    void TearDown() override {
        ui::setDialogs(nullptr);
        ui::destroyFormInstances();
        common::resetState();
    }
    TestProgramFolder folder;
};

TEST_P(DialogKeys, PressTheDefaultButtonOrClose) {
    const auto& [dialog, key] = GetParam();
    const PressKey press = [key = key](QWidget& window) {
        QApplication::setActiveWindow(window.window());
        settle();
        QWidget* focused = QApplication::focusWidget();
        QWidget* target = focused && focused->window() == window.window() ? focused : &window;
        QTest::keyClick(target, key.key, key.modifiers);
        settle();
    };
    const QString seen = dialog.open(press);
    EXPECT_EQ(seen.toStdString(),
              std::string(key.key == Qt::Key_Escape ? dialog.afterEsc : dialog.afterEnter));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DialogKeys,
                         ::testing::Combine(::testing::ValuesIn(kDialogs),
                                            ::testing::ValuesIn(kKeys)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace veq::test
