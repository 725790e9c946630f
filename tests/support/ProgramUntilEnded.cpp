// The program itself, run as `veq` runs it (app::runApplication: its main screen, frame, forms
// and what it does when the desktop session ends it), on the folders the test's environment
// names, driven by lines of its input as the operator drives it with keys and clicks; it ends only
// as the program ends. It says "READY" once its main screen is up. Its boxes are told, never
// shown: "BOX <words>" (line breaks as " / "), and the box waits for the line that answers it.
//
//   "Suggest <text>": the suggestion panel opened on the selection grid's first statement,
//                     <text> typed over what it shows and Incluir clicked; "DONE" once its boxes
//                     are answered
//   "Type <text>":    the same, without the click: typing not saved
//   "Answer <n>":     answers the box open now (ui::MsgResult: 1 Ok, 2 Cancelar, 6 Sim, 7 Não)
//   "Sair":           a click on the main screen's Sair
//   "Ping":           "PONG", once what came before is done
#include "Gui.h"

#include "app/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "shell/F1_TelaPrincipal.h"

#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

using namespace veq;

namespace {

void say(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

shell::F1_TelaPrincipal* mainScreen() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* screen = qobject_cast<shell::F1_TelaPrincipal*>(window))
            return screen;
    return nullptr;
}

class Driver : public QObject {
public:
    Driver() : QObject(qApp), input_(0, QSocketNotifier::Read, this) {
        ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
        connect(&input_, &QSocketNotifier::activated, this, &Driver::read);
        auto* ready = new QTimer(this);
        ready->setInterval(50);
        connect(ready, &QTimer::timeout, this, [ready] {
            if (shell::F1_TelaPrincipal* screen = mainScreen(); screen && screen->isVisible()) {
                ready->stop();
                say(QStringLiteral("READY"));
            }
        });
        ready->start();
    }

    // Waits, the program's events going on, for the line that answers the box open now.
    int answer() {
        QEventLoop waiting;
        waiting_ = &waiting;
        answer_ = 0;
        while (answer_ == 0 && !ended_)
            waiting.exec();
        waiting_ = nullptr;
        return answer_;
    }

private:
    // Reads what came; an answer is taken at once (a box waits for it), every other line in turn.
    void read() {
        char chunk[4096];
        ssize_t n = 0;
        while ((n = ::read(0, chunk, sizeof chunk)) > 0)
            buffer_.append(chunk, n);
        if (n == 0) {
            input_.setEnabled(false);
            ended_ = true;
        }
        for (qsizetype end = buffer_.indexOf('\n'); end >= 0; end = buffer_.indexOf('\n')) {
            const QString line = QString::fromUtf8(buffer_.left(end));
            buffer_.remove(0, end + 1);
            if (line.startsWith(QLatin1String("Answer ")))
                answer_ = line.mid(7).toInt();
            else
                queue_.push_back(line);
        }
        if (waiting_)
            waiting_->quit();
        QTimer::singleShot(0, this, &Driver::next);
    }

    void next() {
        if (busy_ || queue_.empty())
            return;
        busy_ = true;
        const QString line = queue_.front();
        queue_.pop_front();
        run(line);
        busy_ = false;
        QTimer::singleShot(0, this, &Driver::next);
    }

    static void run(const QString& line) {
        shell::F1_TelaPrincipal* screen = mainScreen();
        if (line == QLatin1String("Ping")) {
            say(QStringLiteral("PONG"));
            return;
        }
        if (screen && line == QLatin1String("Sair")) {
            QTest::mouseClick(screen->lblSair, Qt::LeftButton, {},
                              screen->lblSair->rect().center());
            return;
        }
        const bool save = line.startsWith(QLatin1String("Suggest "));
        if (!screen || !(save || line.startsWith(QLatin1String("Type ")))) {
            say(QStringLiteral("UNKNOWN ") + line);
            return;
        }
        QTest::mouseClick(screen->lblSugestoes, Qt::LeftButton, {},
                          screen->lblSugestoes->rect().center());
        test::settle();
        test::clickGrid(screen->fgrVEQ, 1);
        test::click(screen->Command2);
        // Over what the panel shows, as the operator types a suggestion anew.
        test::focus(screen->Text1);
        QTest::keyClick(screen->Text1, Qt::Key_A, Qt::ControlModifier);
        test::type(screen->Text1, line.section(QLatin1Char(' '), 1));
        if (save)
            test::click(screen->cmdInsere);
        say(QStringLiteral("DONE"));
    }

    QSocketNotifier input_;
    QByteArray buffer_;
    std::deque<QString> queue_;
    QEventLoop* waiting_ = nullptr;
    int answer_ = 0;
    bool busy_ = false;
    bool ended_ = false;
};

Driver* driver = nullptr;

// Every box told on the output, answered by the input.
class ToldDialogs : public ui::Dialogs {
public:
    ui::MsgResult msgBox(const QString& prompt, int, const QString&) override {
        say(QStringLiteral("BOX ") + QString(prompt).replace(QStringLiteral("\r\n"), " / "));
        return ui::MsgResult(driver->answer());
    }
    QString inputBox(const QString& prompt, const QString&, const QString&, bool) override {
        say(QStringLiteral("INPUT ") + prompt);
        driver->answer();
        return {};
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

void startDriver() {
    ui::setDialogs(std::make_unique<ToldDialogs>());
    driver = new Driver;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

int main(int argc, char** argv) {
    return app::runApplication(argc, argv);
}
