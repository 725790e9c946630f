#pragma once

// The export process of the tests (support/ExportAndMerge.cpp) run under strace, with a fault
// injected into the merge from outside: strace's inject= action (`error=EIO`, `signal=KILL`)
// on the reads of the statement's establishment file, which only the merge reads (the export
// writes it under a name of its own and renames it).

#include "StatementFixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace veq::test {

inline QString straceProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// Starts the export of the statement 100/5 into the fixture's folder under strace; the caller
// waits for it to finish.
inline void startExportWithMergeFault(QProcess& process, const StatementFixture& f,
                                      const char* injection) {
    // LeakSanitizer cannot watch a process that is traced: in a sanitizer build it would end
    // the process with its own error instead of the export's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(
        straceProgram(),
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
         QStringLiteral("/dev/null"), QStringLiteral("-P"),
         f.outPath(QStringLiteral("EMPRS_") + StatementFixture::cnpj() + QStringLiteral(".TXT")),
         QStringLiteral("-e"), QStringLiteral("trace=read"), QStringLiteral("-e"),
         QStringLiteral("inject=read:") + QString::fromLatin1(injection),
         QStringLiteral(VEQ_EXPORT_AND_MERGE), f.folder(), QStringLiteral("100"),
         QStringLiteral("5")});
}

} // namespace veq::test
