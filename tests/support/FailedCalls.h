#pragma once

// The environment of a process into which the library of support/FailFileCalls.cpp is preloaded,
// to fail the `n`-th `call` (write, fsync or rename) it makes on a file or a folder with `error`,
// counted from where the process arms it; the failed call is told in the file `log`. The library's
// path comes from the test program's definition VEQ_FAIL_FILE_CALLS (tests/CMakeLists.txt).
//
// FailingCallsHere: the same in the test's own process, for a program linked with
// support/FailFileCalls.cpp (tests/CMakeLists.txt: VEQ_FAIL_CALLS_HERE).

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace veq::test {

inline QProcessEnvironment failingFileCalls(const QString& library, const char* call, int error,
                                            int n, const QString& log) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       library + (preloaded.isEmpty() ? QString() : u' ' + preloaded));
    environment.insert(QStringLiteral("VEQ_FAIL_CALL"), QLatin1String(call));
    environment.insert(QStringLiteral("VEQ_FAIL_ERROR"), QString::number(error));
    environment.insert(QStringLiteral("VEQ_FAIL_AT"), QString::number(n));
    environment.insert(QStringLiteral("VEQ_FAIL_LOG"), log);
    return environment;
}

#ifdef VEQ_FAIL_CALLS_HERE
extern "C" void veq_fail_arm();
extern "C" void veq_fail_disarm();
extern "C" int veq_fail_failed();

// While it lives, the test's own process fails every `call` (write, fsync, rename, read, open,
// openw (an open for writing) or mkdir) on a file or folder whose path matches `pattern` (fnmatch,
// `*` matching `/` too; every path when empty) with `error`, from the `from`-th such call on: a
// disk that keeps failing; or only that one (`onwards` false): a disk that hiccups.
class FailingCallsHere {
public:
    FailingCallsHere(const char* call, int error, const QString& pattern, int from = 1,
                     bool onwards = true) {
        qputenv("VEQ_FAIL_CALL", call);
        qputenv("VEQ_FAIL_ERROR", QByteArray::number(error));
        qputenv("VEQ_FAIL_AT", QByteArray::number(from) + (onwards ? "+" : ""));
        qputenv("VEQ_FAIL_PATH", pattern.toLocal8Bit());
        qunsetenv("VEQ_FAIL_LOG");
        veq_fail_arm();
    }
    ~FailingCallsHere() {
        veq_fail_disarm();
        for (const char* name : {"VEQ_FAIL_CALL", "VEQ_FAIL_ERROR", "VEQ_FAIL_AT", "VEQ_FAIL_PATH"})
            qunsetenv(name);
    }
    FailingCallsHere(const FailingCallsHere&) = delete;
    FailingCallsHere& operator=(const FailingCallsHere&) = delete;

    // How many calls were failed so far.
    int failed() const { return veq_fail_failed(); }
};
#endif

} // namespace veq::test
