// The merge of a real export process broken into from outside: strace makes the renaming of the
// merged file over the submission file fail, or kills the process there.
#include "ExportProcess.h"
#include "OperatorAccess.h"
#include "StatementFixture.h"
#include "export/Merger.h"
#include "platform/db/Database.h"
#include "shell/Startup.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace veq::exporting;
using veq::test::StatementFixture;

namespace {

struct Break {
    const char* what;
    const char* injection; // strace's inject= action
    bool killed;
    QString said; // the start of what the operator is told; the folder follows
};

class BrokenMerge : public ::testing::Test {
protected:
    static QString name() { return submissionFileName(StatementFixture::cnpj()); }

    QProcess& exportUnder(const char* injection) {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        veq::test::startExportWithMergeFault(process, f, injection);
        EXPECT_TRUE(process.waitForFinished(60000));
        return process;
    }

    StatementFixture f;
    QProcess process;
    const QString strace = veq::test::straceProgram();
};

TEST_F(BrokenMerge, LeavesTheOlderSubmissionFileAndTheStatusAsTheyWere) {
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const Break breaks[] = {
        {"device fails", "error=EIO", false, QStringLiteral("Não foi possível gravar na pasta \"")},
        {"medium gone", "error=ENODEV", false, QStringLiteral("A pasta \"")},
        {"killed", "signal=KILL", true, QString()},
    };
    f.insertEveryTable(100, 5, 1);
    const QByteArray older = "[EMPRS]\r\nO ENVIO ANTERIOR\r\n";
    for (const Break& b : breaks) {
        SCOPED_TRACE(b.what);
        f.write(name(), older);
        // Shared by an ACL and marked by an attribute, which the failure leaves as they were.
        for (const veq::test::AccessCase& access : veq::test::operatorAccessCases())
            if (QString(access.what).startsWith(QStringLiteral("an ")))
                access.give(f.outPath(name()));
        const veq::test::SeenAccess given = veq::test::accessSeen(f.outPath(name()));

        QProcess& run = exportUnder(b.injection);
        const QString said = QString::fromUtf8(run.readAllStandardOutput());
        if (b.killed) {
            // strace ends as its process did: killed.
            EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << said.toStdString();
        } else {
            EXPECT_EQ(run.exitCode(), 4) << said.toStdString();
            EXPECT_TRUE(said.startsWith(b.said + f.folder() + QLatin1Char('"')))
                << said.toStdString();
            // Nothing of the failed merge is left beside the older file.
            EXPECT_EQ(f.filesInFolder(), QStringList{name()});
        }
        EXPECT_EQ(f.read(name()), older);
        EXPECT_EQ(veq::test::accessSeen(f.outPath(name())), given);
        EXPECT_EQ(f.status(100, 5), 1);
    }

    // The next start clears what the killed one left; without a fault the same export then
    // replaces the older file and marks the statement.
    veq::shell::openOperatorDatabase().db.reset();
    QProcess plain;
    plain.start(QStringLiteral(VEQ_EXPORT_AND_MERGE),
                {f.folder(), QStringLiteral("100"), QStringLiteral("5")});
    ASSERT_TRUE(plain.waitForFinished(60000));
    EXPECT_EQ(plain.exitCode(), 0) << plain.readAllStandardOutput().toStdString();
    EXPECT_TRUE(f.read(name()).startsWith("[EMPRS]\r\n100"));
    EXPECT_EQ(f.filesInFolder(), QStringList{name()});
    EXPECT_EQ(f.status(100, 5), 2);
}

} // namespace
