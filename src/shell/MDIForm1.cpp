#include "shell/MDIForm1.h"

#include "common/DatabaseIntegrity.h"
#include "common/SharedState.h"
#include "common/ui/ErrorRoutine.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/HelpWindow.h"
#include "platform/win/FileReplacement.h"
#include "platform/win/RunTimeError.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"
#include "shell/ShellHooks.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

namespace veq::shell {

namespace {
QPointer<MDIForm1>& frameInstance() {
    static QPointer<MDIForm1> frame;
    return frame;
}
} // namespace

MDIForm1& mdiFrame() {
    if (!frameInstance())
        frameInstance() = new MDIForm1;
    return *frameInstance();
}

void destroyMdiFrame() {
    delete frameInstance().data();
}

bool closeMdiFrame() {
    MDIForm1* frame = frameInstance();
    if (!frame || !frame->isLoaded())
        return true;
    // In front, so that the operator sees the forms it asks about: its boxes belong to the window
    // active when they open, which the window manager raises with them.
    frame->raise();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    frame->Unload();
    return !frame->isLoaded();
}

MDIForm1::MDIForm1() {
    setWindowTitle(QStringLiteral("Quadrivel de Empreendimento - [VEQ]"));
    area_ = new QMdiArea(this);
    setCentralWidget(area_);
    zMenuArquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    zMenuSair = menuBar()->addAction(QStringLiteral("&Sair"));
    // Opening Arquivo shows the statement list; its drop-down names the open windows.
    connect(zMenuArquivo, &QMenu::aboutToShow, this, &MDIForm1::zMenuArquivo_Click);
    connect(zMenuSair, &QAction::triggered, this, &MDIForm1::zMenuSair_Click);
    ui::installHelpKey(this);
}

MDIForm1::~MDIForm1() = default;

bool MDIForm1::Load(bool showList) {
    if (loaded_ && common::state().dbVurez)
        return true;
    // The frame never runs without its connection: when it cannot be opened (a failing disk, a
    // file replaced under the program, a reopen after an import that failed), the frame stays
    // closed, with words, and none of its forms opens. What was typed on the main screen stays.
    if (!abrirConexao()) {
        if (loaded_)
            Unload();
        return false;
    }
    if (loaded_)
        return true;
    loaded_ = true;
    // Children are placed by the screen's size, so the frame takes the whole screen to hold them.
    // Without a window manager a maximize request is not honoured: take the screen's area too.
    setGeometry(screen()->availableGeometry());
    showMaximized();
    if (showList) {
        common::runTrapped([&] {
            if (hooks().showStatementList)
                hooks().showStatementList();
            else
                reportUnavailable(QStringLiteral("Preenchimento do Memorial"));
        });
    }
    return true;
}

bool MDIForm1::abrirConexao() {
    const QString path = win::databasePath();
    try {
        common::state().dbVurez = db::Database::open(path, win::databaseKey());
        return true;
    } catch (const std::exception& e) {
        // The engine's and the library's own texts are English: the operator gets what they mean.
        // The program's own errors (the key file that cannot be read, say) carry their words.
        const auto* engine = dynamic_cast<const db::EngineError*>(&e);
        const auto* own = dynamic_cast<const win::RunTimeError*>(&e);
        const QString folder = QFileInfo(win::replacedFile(path)).absolutePath();
        QString cause = engine ? common::engineFailureText(*engine, win::FileAct::Open, folder)
                        : own  ? own->description()
                               : QStringLiteral("houve um erro inesperado no programa. Feche o "
                                                "programa e abra-o de novo");
        if (!cause.endsWith(QLatin1Char('.')))
            cause += QLatin1Char('.');
        ui::MsgBox(QStringLiteral("Não foi possível abrir o banco de dados \"%1\" para o "
                                  "Preenchimento do Memorial: %2\r\nA tela principal continua "
                                  "aberta, com o que foi digitado nela.")
                       .arg(QDir::toNativeSeparators(path), cause),
                   ui::OkOnly | ui::Critical, ui::kApplicationTitle);
        return false;
    }
}

void MDIForm1::Unload() {
    if (!loaded_ || unloading_)
        return;
    unloading_ = true;
    // Every form closes first, one at a time, as its window's close button closes it (its checks,
    // and the question over a record typed and not saved): the first that stays keeps the frame
    // open, and the forms after it are left as they are, unasked.
    if (closeForms())
        area_->closeAllSubWindows();
    if (!area_->subWindowList().isEmpty()) {
        unloading_ = false; // a child refused to close
        return;
    }
    loaded_ = false;
    hide();
    unloading_ = false;
    emit unloaded();
}

bool MDIForm1::closeForms() {
    return !loaded_ || ui::closeMdiForms(area_, [](const ui::Form&) { return true; });
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    Unload();
    if (loaded_)
        event->ignore();
    else
        event->accept();
}

void MDIForm1::zMenuArquivo_Click() {
    common::runTrapped([&] {
        if (hooks().showStatementList)
            hooks().showStatementList();
        else
            reportUnavailable(QStringLiteral("Preenchimento do Memorial"));
    });
    fillWindowList();
}

void MDIForm1::fillWindowList() {
    zMenuArquivo->clear();
    const QList<QMdiSubWindow*> windows = area_->subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows.at(i);
        QAction* action =
            zMenuArquivo->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        action->setCheckable(true);
        action->setChecked(sub == area_->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                area_->setActiveSubWindow(sub);
        });
    }
}

void MDIForm1::zMenuSair_Click() {
    Unload();
}

} // namespace veq::shell
