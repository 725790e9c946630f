#pragma once

// The environment of a process into which the library of support/FailFileCalls.cpp is preloaded,
// to fail the `n`-th `call` (write, fsync or rename) it makes on a file or a folder with `error`,
// counted from where the process arms it; the failed call is told in the file `log`. The library's
// path comes from the test program's definition VEQ_FAIL_FILE_CALLS (tests/CMakeLists.txt).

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

} // namespace veq::test
