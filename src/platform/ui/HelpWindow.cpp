#include "platform/ui/HelpWindow.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Placement.h"
#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace veq::ui {

namespace {

QString& configuredHelpFile() {
    static QString path;
    return path;
}

QPointer<HelpWindow>& theWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

void setHelpFile(const QString& path) {
    configuredHelpFile() = path;
}

QString helpFile() {
    if (!configuredHelpFile().isEmpty())
        return configuredHelpFile();
    return QDir(win::programDir()).filePath(kManualFileName);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(kApplicationTitle);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 540);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes the manual, as it closes the program's other windows.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::open(const QString& path, const QString& topic) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!topic.isEmpty())
        url.setFragment(topic);
    browser_->setSource(url, QTextDocument::HtmlResource);
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    return true;
}

HelpWindow* helpWindow() {
    return theWindow();
}

QString topicInUse() {
    const Form* form = Form::activeForm();
    return form && form->isLoaded() ? form->helpTopic() : kMainScreenTopic;
}

void openManual(const QString& topic) {
    const QString path = helpFile();
    QPointer<HelpWindow>& window = theWindow();
    if (!window) {
        window = new HelpWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!window->open(path, topic)) {
        delete window.data();
        MsgBox(QStringLiteral("Não foi possível abrir o manual do programa:\n%1")
                   .arg(QDir::toNativeSeparators(path)),
               Exclamation);
        return;
    }
    if (!window->isVisible())
        centreOnCaller(window, callerOf(window));
    window->show();
    window->raise();
    window->activateWindow();
}

void installHelpKey(QWidget* window) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, key, [] { openManual(topicInUse()); });
}

} // namespace veq::ui
