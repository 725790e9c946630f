#pragma once

// strace, as the tests that watch a process of their own or break into it from outside run it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

namespace veq::test {

// strace where it is installed; empty where not (the test is then skipped).
inline QString straceProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// The environment of a process a tracer holds. LeakSanitizer cannot work in a process under
// ptrace: in a sanitizer build it would end the process with its own error instead of what the
// test watches. The sanitizers' other checks stay.
inline QProcessEnvironment tracedEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (options.isEmpty() ? QString() : options + QLatin1Char(':')) +
                           QStringLiteral("detect_leaks=0"));
    return environment;
}

// Starts `program` with `arguments` under strace with `straceArguments`; the caller waits for it.
inline void startTraced(QProcess& process, const QStringList& straceArguments,
                        const QString& program, const QStringList& arguments) {
    process.setProcessEnvironment(tracedEnvironment());
    process.start(straceProgram(), straceArguments + QStringList{program} + arguments);
}

} // namespace veq::test
