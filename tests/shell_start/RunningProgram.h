#pragma once

// The program itself in a process of its own, run as `veq` runs it (program_until_ended), driven
// by lines of its input: the operator's acts, and the answers to its boxes, which it tells.

#include "platform/ui/Dialogs.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>
#include <signal.h>

namespace veq::test {

class RunningProgram {
public:
    ~RunningProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Starts it on the folders the test's environment names, with `dataDir` for its data folder
    // when given; true once its main screen is up.
    bool start(const QString& dataDir = {}) {
        launch(dataDir);
        return waitFor("READY");
    }
    // The same, without waiting: a start that may be refused.
    void launch(const QString& dataDir = {}) {
        process_.setProgram(QStringLiteral(VEQ_PROGRAM_UNTIL_ENDED));
        if (!dataDir.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VEQ_DATA_DIR"), dataDir);
            process_.setProcessEnvironment(environment);
        }
        process_.start();
    }

    // Waits for the program to say `line` (a whole line); false when it ended or went quiet first
    // (the test fails, with all it said).
    bool waitFor(const QByteArray& line) {
        for (;;) {
            const qsizetype end = said_.indexOf('\n');
            if (end >= 0) {
                const QByteArray next = said_.left(end);
                said_.remove(0, end + 1);
                heard_ << QString::fromUtf8(next);
                if (next == line)
                    return true;
                continue;
            }
            if (!process_.waitForReadyRead(30000)) {
                ADD_FAILURE() << "never said " << line.toStdString() << "; said:\n"
                              << heard() << process_.readAllStandardError().toStdString();
                return false;
            }
            said_ += process_.readAllStandardOutput();
        }
    }

    // Waits for the box with these words (line breaks and all) and answers it.
    bool answer(const QString& words, ui::MsgResult result) {
        if (!waitFor(QStringLiteral("BOX %1")
                         .arg(words)
                         .replace(QStringLiteral("\r\n"), " / ")
                         .toUtf8()))
            return false;
        tell("Answer " + QByteArray::number(int(result)));
        return true;
    }

    void tell(const QByteArray& line) { process_.write(line + '\n'); }

    // Sends it a signal, as the system does from outside.
    bool signalled(int signal) const { return ::kill(pid_t(process_.processId()), signal) == 0; }

    bool running() const { return process_.state() == QProcess::Running; }

    // How it ended: its exit status, or -1 when a signal ended it (or it never ended).
    int ended() {
        if (!process_.waitForFinished(60000))
            return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    // Every line it said so far.
    std::string heard() const { return heard_.join(QLatin1Char('\n')).toStdString(); }

private:
    QProcess process_;
    QByteArray said_;
    QStringList heard_;
};

} // namespace veq::test
