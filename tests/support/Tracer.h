#pragma once

// strace, as the tests that watch a process of their own or break into it from outside run it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <vector>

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

// One call of a trace taken with -y (a descriptor's path shown after it).
struct TracedCall {
    QString name;
    // The file a call on a descriptor acts on (a write, a flush); else the entry the call names
    // (a rename's or a link's new name).
    QString path;
    // A rename's or a link's old name.
    QString from;
};

// The calls of such a trace, in order: a call's paths are its quoted ones, taken from the folder
// of the descriptor before each when relative; a call on a descriptor acts on the descriptor's.
inline std::vector<TracedCall> tracedCalls(const QByteArray& trace) {
    static const QRegularExpression call(QStringLiteral("^(?:\\d+ +)?([a-z0-9_]+)\\((.*)$"));
    static const QRegularExpression quoted(
        QStringLiteral("(?:(?:\\d+<([^>]*)>|AT_FDCWD), )?\"([^\"]*)\""));
    static const QRegularExpression described(QStringLiteral("^\\d+<([^>]*)>"));
    static const QRegularExpression onDescriptor(
        QStringLiteral("^(fsync|fdatasync|write|writev|pwrite64|pwritev|pwritev2|ftruncate)$"));
    std::vector<TracedCall> calls;
    for (const QByteArray& raw : trace.split('\n')) {
        const QRegularExpressionMatch line = call.match(QString::fromUtf8(raw));
        if (!line.hasMatch())
            continue;
        TracedCall found{line.captured(1), {}, {}};
        const QString arguments = line.captured(2);
        if (onDescriptor.match(found.name).hasMatch()) {
            found.path = described.match(arguments).captured(1);
        } else {
            QStringList paths;
            QRegularExpressionMatchIterator it = quoted.globalMatch(arguments);
            while (it.hasNext()) {
                const QRegularExpressionMatch path = it.next();
                paths << (QDir::isAbsolutePath(path.captured(2)) || path.captured(1).isEmpty()
                              ? path.captured(2)
                              : path.captured(1) + QLatin1Char('/') + path.captured(2));
            }
            if (!paths.isEmpty()) {
                found.path = paths.last();
                found.from = paths.first();
            }
        }
        calls.push_back(found);
    }
    return calls;
}

// Whether the call flushes its file (fsync, fdatasync).
inline bool flushes(const TracedCall& call) {
    return call.name == QLatin1String("fsync") || call.name == QLatin1String("fdatasync");
}

} // namespace veq::test
