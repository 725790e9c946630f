#pragma once

// The export process of the tests (support/ExportAndMerge.cpp) run under strace, with a fault
// injected into the merge from outside: strace's inject= action (`error=EIO`, `signal=KILL`)
// on the renaming of the merged file over the statement's submission file. It is the one rename
// the process makes (the one step of the run that gives a file a name in the export folder), so
// every rename is the target: strace's path filter does not see both paths of every rename call.

#include "StatementFixture.h"
#include "Tracer.h"

namespace veq::test {

// Starts the export of the statement 100/5 into the fixture's folder under strace; the caller
// waits for it to finish.
inline void startExportWithMergeFault(QProcess& process, const StatementFixture& f,
                                      const char* injection) {
    // Whichever of them the C library calls for rename().
    const QString renames = QStringLiteral("rename,renameat,renameat2");
    startTraced(
        process,
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
         QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=") + renames,
         QStringLiteral("-e"),
         QStringLiteral("inject=") + renames + QLatin1Char(':') + QString::fromLatin1(injection)},
        QStringLiteral(VEQ_EXPORT_AND_MERGE),
        {f.folder(), QStringLiteral("100"), QStringLiteral("5")});
}

} // namespace veq::test
