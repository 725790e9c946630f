#include "app/SessionEnd.h"

#include "shell/F1_TelaPrincipal.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace veq::app {

namespace {

// The pipe the handlers write into; its read end is the event loop's.
std::array<int, 2> wakeUp{-1, -1};

constexpr std::array<int, 2> kEndSignals{SIGTERM, SIGHUP};
// How each was handled before, given back at the end; `handled`: ours now (one ignored when the
// program started, as `nohup` leaves SIGHUP, stays ignored).
std::array<struct sigaction, 2> earlier{};
std::array<bool, 2> handled{};

void onEndSignal(int number) {
    const int saved = errno;
    const char byte = char(number);
    // Nothing else is safe here: a full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(shell::F1_TelaPrincipal& mainScreen) : mainScreen_(&mainScreen) {
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(200);
    connect(retry_, &QTimer::timeout, this, &SessionEnd::tryPending);
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::commitData,
            Qt::DirectConnection);
#endif
    if (wakeUp[0] >= 0 || ::pipe2(wakeUp.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("the end of the session cannot be watched: %d", errno);
        return;
    }
    notifier_ = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::signalled);
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        handled[i] = ::sigaction(kEndSignals[i], nullptr, &earlier[i]) == 0 &&
                     earlier[i].sa_handler != SIG_IGN &&
                     ::sigaction(kEndSignals[i], &action, nullptr) == 0;
    }
}

SessionEnd::~SessionEnd() {
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        if (handled[i])
            ::sigaction(kEndSignals[i], &earlier[i], nullptr);
    delete notifier_;
    for (int& fd : wakeUp) {
        ::close(fd);
        fd = -1;
    }
}

void SessionEnd::signalled() {
    char bytes[64];
    while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
    }
    pending_ = true;
    tryPending();
}

void SessionEnd::tryPending() {
    if (!pending_ || closing_)
        return;
    // A box, or a screen that blocks the others, is the operator's to answer first; a start still
    // under way ends first.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        (mainScreen_ && !mainScreen_->isVisible())) {
        retry_->start();
        return;
    }
    closeProgram();
    // A request that came while the forms asked was answered by that close.
    pending_ = false;
}

bool SessionEnd::closeProgram() {
    shell::F1_TelaPrincipal* screen = mainScreen_;
    if (!screen)
        return true;
    closing_ = true;
    // A screen of the program's own that holds the main screen (the import) closes first, as
    // its close button closes it; one that stays keeps the program.
    if (!screen->isEnabled()) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != screen && !qobject_cast<shell::MDIForm1*>(window) &&
                window->isVisible() && !window->close())
                break;
    }
    const bool closed = screen->isEnabled() && screen->close();
    closing_ = false;
    return closed;
}

#if QT_CONFIG(sessionmanager)
void SessionEnd::commitData(QSessionManager& manager) {
    // Without the session's leave to ask, nothing is closed here: the typing would go unasked.
    // The session ends the program afterwards as it ends any other.
    if (!manager.allowsInteraction())
        return;
    // An open box is answered first: the logout is cancelled, and the operator logs out again.
    if (closing_ || QApplication::activeModalWidget() || !closeProgram())
        manager.cancel();
    manager.release();
}
#else
void SessionEnd::commitData(QSessionManager&) {}
#endif

} // namespace veq::app
