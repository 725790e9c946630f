#pragma once

#include <QObject>
#include <QPointer>

class QSessionManager;
class QSocketNotifier;
class QTimer;

namespace veq::shell {
class F1_TelaPrincipal;
}

namespace veq::app {

// The end of the desktop session ends the program through its own close, as Sair does: a
// logout's request to close (the session manager's commitDataRequest) and SIGTERM or SIGHUP (what
// a shutdown, a `kill` or a terminal going away sends) close the main screen as its close button
// does, so that every form asks over its unsaved typing, and the database is closed whole; the
// program ends with Sair's status. Where the operator keeps a form open, the program stays (and
// the session manager is told its logout was cancelled). A request that comes while a box or a
// screen that blocks the others is open waits until it is closed, and one that comes during the
// start waits for the main screen: the close never runs inside another question.
//
// The signal handlers only write the signal's number into a pipe (all that is safe inside a
// handler); the pipe's read end wakes the event loop, which does the rest. While this object lives
// the signals are handled so; its end gives them their earlier handling back.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(shell::F1_TelaPrincipal& mainScreen);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void signalled();
    void commitData(QSessionManager& manager);
    // Closes the program as its close button does, once nothing blocks it: true when it closed.
    bool closeProgram();
    void tryPending();

    QPointer<shell::F1_TelaPrincipal> mainScreen_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_ = nullptr;
    bool pending_ = false;
    bool closing_ = false;
};

} // namespace veq::app
