#pragma once

// strace, as the tests that watch a process of their own or break into it from outside run it.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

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

// The calls that write, flush, name or remove a file or a folder: a process killed on entering
// each in turn leaves whatever state its files can be left in. A kill on entering one leaves what
// the calls before it made: a file just made (an open that makes it) is met by the kill at the
// call that follows.
inline const QStringList& fileChangingCalls() {
    static const QStringList calls =
        QStringLiteral("write,pwrite64,writev,fsync,fdatasync,ftruncate,rename,renameat,renameat2,"
                       "link,linkat,unlink,unlinkat,mkdir,mkdirat,rmdir")
            .split(QLatin1Char(','));
    return calls;
}

// True once a tracer holds the process.
inline bool traced(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}

// Attaches strace with `straceArguments` to the running process `pid`, its threads and children
// (its output in `log`, /dev/null when empty), and waits until it holds the process: true then.
inline bool attachTracer(QProcess& tracer, qint64 pid, const QStringList& straceArguments,
                         const QString& log = {}) {
    tracer.start(straceProgram(),
                 QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                             log.isEmpty() ? QStringLiteral("/dev/null") : log,
                             QStringLiteral("-p"), QString::number(pid)} +
                     straceArguments);
    QElapsedTimer waited;
    waited.start();
    while (!traced(pid) && waited.elapsed() < 10000)
        QThread::msleep(5);
    return traced(pid);
}

} // namespace veq::test
