// The e-mail settings dialog saving its five values in a process of its own, as the operator
// types them and clicks OK, with strace failing or killing one of its calls: the settings file
// holds all the old values or all the new ones, a refusal names its cause, and once the next
// start has cleared what a killed saving left, nothing is left beside the file.
#include "FailedCalls.h"
#include "FileBytes.h"
#include "TestProgramFolder.h"
#include "Tracer.h"
#include "WorkLeft.h"

#include "common/PartFiles.h"
#include "common/StartClearing.h"
#include "platform/win/Settings.h"
#include "platform/win/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace veq::test {
namespace {

namespace Key = win::SettingKey;

const char* const kKeys[] = {Key::SmtpServer, Key::SmtpPort, Key::SmtpSender, Key::SmtpUser,
                             Key::AgencyMailbox};
const QStringList kOld = {QStringLiteral("smtp.antes.com.br"), QStringLiteral("587"),
                          QStringLiteral("antes@posto.com.br"), QStringLiteral("antes"),
                          QStringLiteral("veq@antes.gov.br")};
const QStringList kNew = {QStringLiteral("smtp.depois.com.br"), QStringLiteral("465"),
                          QStringLiteral("depois@posto.com.br"), QStringLiteral("depois"),
                          QStringLiteral("veq@depois.gov.br")};

class MailSettingsSaving : public ::testing::Test {
protected:
    void SetUp() override {
        store(kOld);
        before = besideTheFile();
    }

    static void store(const QStringList& values) {
        win::IniValues written;
        for (int i = 0; i < 5; ++i)
            written.push_back({QLatin1String(kKeys[i]), values[i]});
        ASSERT_TRUE(common::saveSettings(written).ok());
    }

    // What the operator sees in the settings file's folder.
    static QStringList besideTheFile() {
        return QFileInfo(win::Settings::iniPath())
            .dir()
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The five values as stored.
    static QStringList stored() {
        const QSettings ini(win::Settings::iniPath(), QSettings::IniFormat);
        QStringList values;
        for (const char* key : kKeys)
            values << ini.value(QLatin1String(key)).toString();
        return values;
    }

    struct Saving {
        bool killed = false;
        bool injected = false; // a call was failed or killed
        QString said;          // what the dialog's process said
    };

    // How a test breaks into the saving: strace attached once the values are typed, or a
    // library preloaded into the process (its settings in `environment`).
    struct Breaking {
        QStringList straceArguments;
        QProcessEnvironment environment = tracedEnvironment();
    };

    // Types the new values into the dialog in a process of its own and clicks OK, broken into as
    // `breaking` says; the log of what was broken is `log`. A process that does not answer is a
    // failure told as such, and the test goes no further.
    Saving saveBroken(const Breaking& breaking, const QString& log) {
        QProcess saving;
        saving.setProcessEnvironment(breaking.environment);
        saving.start(QStringLiteral(VEQ_MAIL_SETTINGS_OK), kNew);
        QByteArray said;
        while (!said.contains("READY") && saving.waitForReadyRead(60000))
            said += saving.readAllStandardOutput();
        EXPECT_TRUE(said.contains("READY")) << said.toStdString();
        QProcess tracer;
        if (!breaking.straceArguments.isEmpty()) {
            EXPECT_TRUE(attachTracer(tracer, saving.processId(), breaking.straceArguments, log));
        }
        saving.write("\n");
        saving.closeWriteChannel();
        Saving result;
        // The saving ends within a second or two, under the sanitizers too.
        if (!saving.waitForFinished(kAnswerMs)) {
            saving.kill();
            saving.waitForFinished(10000);
            ADD_FAILURE() << "the dialog's process did not end within " << kAnswerMs / 1000
                          << " s of OK: it hangs; it said: "
                          << (said + saving.readAllStandardOutput()).toStdString();
            return result;
        }
        tracer.waitForFinished(10000);
        result.killed = saving.exitStatus() == QProcess::CrashExit;
        result.said = QString::fromUtf8(said + saving.readAllStandardOutput());
        result.injected = bytesOf(log).contains("INJECTED");
        if (!result.killed) {
            EXPECT_EQ(saving.exitCode(), 0) << result.said.toStdString();
        }
        return result;
    }

    // The saving with strace attached, tracing `call` with `injection` (strace's inject= action).
    Saving saveUnder(const QString& call, const QString& injection) {
        QTemporaryDir logs;
        Breaking breaking;
        breaking.straceArguments = {QStringLiteral("-e"), QStringLiteral("trace=") + call,
                                    QStringLiteral("-e"), QStringLiteral("inject=") + injection};
        return saveBroken(breaking, QDir(logs.path()).filePath(QStringLiteral("strace.log")));
    }

    // The saving with its `n`-th call of `call` (write, fsync or rename) on a file or a folder
    // failed with `error`, counted from OK (support/FailFileCalls.cpp).
    Saving saveFailing(const char* call, int error, int n) {
        QTemporaryDir logs;
        const QString log = QDir(logs.path()).filePath(QStringLiteral("failed.log"));
        Breaking breaking;
        // No tracer holds this process: LeakSanitizer works in it.
        breaking.environment =
            failingFileCalls(QStringLiteral(VEQ_FAIL_FILE_CALLS), call, error, n, log);
        return saveBroken(breaking, log);
    }

    static constexpr int kAnswerMs = 30000;

    // The next start, then what it leaves: nothing of the program's beside the file or beside
    // the database; the old values again for the next saving.
    void nextStart() {
        common::clearUnfinishedWork(win::databasePath());
        EXPECT_EQ(besideTheFile(), before);
        EXPECT_EQ(workLeftBeside(win::databasePath()), QStringList());
        if (stored() != kOld)
            store(kOld);
    }

    TestProgramFolder folder;
    QStringList before;
};

// A failing write, flush or rename at each call of the saving on its files and folders in turn
// (the part, the record of the work, their folders): the five old values stay and the words name
// the system's cause, or (a call of the saving's end) the five new ones are stored whole. The
// process's other calls (its event loop's wake-ups) are left alone, so that every build reaches
// the same calls of the saving.
TEST_F(MailSettingsSaving, AFailureAtEachWriteLeavesAllTheOldValuesAndNamesItsCause) {
    struct Fault {
        const char* call;
        int error;
        // The saving's own calls of that kind: the record of the work (written whole, then a
        // line added), the work folder's token, the part; their flushes and the folders'; the
        // part renamed over the file.
        int calls;
    };
    const Fault faults[] = {{"write", ENOSPC, 4}, {"fsync", EIO, 6}, {"rename", EIO, 1}};
    for (const Fault& fault : faults) {
        int failed = 0;
        int refused = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(
                QStringLiteral("%1 nº %2").arg(QLatin1String(fault.call)).arg(n).toStdString());
            const Saving saving = saveFailing(fault.call, fault.error, n);
            ASSERT_FALSE(HasFailure()) << saving.said.toStdString();
            ASSERT_FALSE(saving.killed) << saving.said.toStdString();
            if (saving.said.contains(QStringLiteral("REFUSED"))) {
                ++refused;
                EXPECT_EQ(stored(), kOld);
                EXPECT_TRUE(
                    saving.said.contains(win::systemErrorText(fault.error, win::FileAct::Write)))
                    << saving.said.toStdString();
            } else {
                EXPECT_TRUE(saving.said.contains(QStringLiteral("SAVED")))
                    << saving.said.toStdString();
                EXPECT_EQ(stored(), kNew);
            }
            nextStart();
            if (HasFailure() || !saving.injected)
                break;
            ++failed;
        }
        EXPECT_EQ(failed, fault.calls) << fault.call << ": failures that reached the saving";
        EXPECT_GT(refused, 0) << fault.call << ": no failure was refused";
    }
}

// A kill at each call that writes, flushes, names or removes a file or a folder: the five old
// values or the five new ones, and nothing left beside the file after the next start.
TEST_F(MailSettingsSaving, AKillAtEachCallLeavesNothingBesideTheFileAfterTheNextStart) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    int kills = 0;
    for (const QString& call : fileChangingCalls()) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE((call + QStringLiteral(" nº %1").arg(n)).toStdString());
            const Saving saving =
                saveUnder(call, QStringLiteral("%1:signal=KILL:when=%2").arg(call).arg(n));
            const QStringList values = stored();
            EXPECT_TRUE(values == kOld || values == kNew) << values.join(u',').toStdString();
            if (!saving.killed) {
                EXPECT_TRUE(saving.said.contains(QStringLiteral("SAVED")))
                    << saving.said.toStdString();
                EXPECT_EQ(values, kNew);
            }
            kills += saving.killed;
            nextStart();
            if (HasFailure())
                return;
            if (!saving.killed)
                break;
        }
    }
    EXPECT_GT(kills, 10) << "the saving made fewer calls than it should";
}

// A settings file shared by an ACL that gives its group nothing (group::---) under a mask that
// allows more (mask::rw-, the mode's group bits): where the system refuses the new file the ACL,
// the group gets what the ACL gave it, not the mask, and the words say so.
TEST_F(MailSettingsSaving, WhereTheAclIsRefusedTheGroupGetsWhatTheAclGaveIt) {
    if (straceProgram().isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const QString setfacl = QStandardPaths::findExecutable(QStringLiteral("setfacl"));
    if (setfacl.isEmpty() ||
        QProcess::execute(setfacl, {QStringLiteral("--set"),
                                    QStringLiteral("u::rw-,u:nobody:rw-,g::---,m::rw-,o::---"),
                                    win::Settings::iniPath()}) != 0)
        GTEST_SKIP() << "no ACL can be given here (setfacl, of the package acl, or a file system "
                        "that keeps ACLs)";
    struct stat about {};
    ASSERT_EQ(::stat(QFile::encodeName(win::Settings::iniPath()).constData(), &about), 0);
    ASSERT_EQ(about.st_mode & 07777, 0660u);

    const Saving saving =
        saveUnder(QStringLiteral("fsetxattr"), QStringLiteral("fsetxattr:error=EOPNOTSUPP"));
    EXPECT_TRUE(saving.said.contains(QStringLiteral("SAVED"))) << saving.said.toStdString();
    EXPECT_EQ(stored(), kNew);
    ASSERT_EQ(::stat(QFile::encodeName(win::Settings::iniPath()).constData(), &about), 0);
    EXPECT_EQ(about.st_mode & 07777, 0600u);
    const QString group = QString::fromLocal8Bit(::getgrgid(about.st_gid)->gr_name);
    EXPECT_TRUE(saving.said.contains(
        QStringLiteral("NOTICE O arquivo \"%1\" foi gravado no lugar do anterior, mas o sistema "
                       "não permitiu que o novo arquivo ficasse com as permissões de acesso (ACL)")
            .arg(win::Settings::iniPath())))
        << saving.said.toStdString();
    EXPECT_TRUE(saving.said.contains(QStringLiteral("Sem elas, o grupo %1 ficou só com o que elas "
                                                    "lhe davam (---).")
                                         .arg(group)))
        << saving.said.toStdString();
}

} // namespace
} // namespace veq::test
