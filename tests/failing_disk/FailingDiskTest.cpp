// A disk that fails to read the operator's database from some read on (strace, attached to this
// very test program, fails every later read of the file and of its log with EIO), at each point of
// what the operator does: the statement list's Exportar (before the submission file, after it,
// around its mark as exported, at the e-mail's question) and the start's check of the whole file.
// Every box names the disk in Portuguese, says what was done, and is true of the files and rows it
// speaks of.
#include "ShellFixture.h"
#include "Tracer.h"

#include "common/DatabaseBackup.h"
#include "register/frmVEQ.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <optional>
#include <set>
#include <sys/prctl.h>

namespace veq::test {
namespace {

const QString kFileDone = QStringLiteral("O arquivo de envio \"%1\" foi gravado");

// strace attached to this test program, failing with EIO every read of the database and of its
// log from the n-th on, counted from now in each thread of the program (none with n = 0: the
// reads are only counted); detached when it goes.
class FailingReads {
public:
    FailingReads(const QString& database, int n) {
        // Under a kernel that lets a process be traced only by its ancestors, this one lets it.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        QStringList arguments{QStringLiteral("-P"), database,
                              QStringLiteral("-P"), database + QStringLiteral("-wal"),
                              QStringLiteral("-e"), QStringLiteral("trace=pread64")};
        if (n > 0)
            arguments << QStringLiteral("-e")
                      << QStringLiteral("inject=pread64:error=EIO:when=%1+").arg(n);
        log_ = QDir(logs_.path()).filePath(QStringLiteral("strace.log"));
        attached_ = attachTracer(tracer_, QCoreApplication::applicationPid(), arguments, log_);
    }
    ~FailingReads() {
        tracer_.terminate();
        tracer_.waitForFinished(30000);
        // Detached only once the system says so: the next run's reads are its own.
        QElapsedTimer waited;
        waited.start();
        while (traced(QCoreApplication::applicationPid()) && waited.elapsed() < 30000)
            QThread::msleep(5);
    }
    bool attached() const { return attached_; }
    // The reads seen so far (the tracer flushes its log line by line).
    int reads() const { return int(bytesOfLog().count("pread64(")); }
    bool failedOne() const { return bytesOfLog().contains("INJECTED"); }

private:
    QByteArray bytesOfLog() const {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir logs_;
    QString log_;
    QProcess tracer_;
    bool attached_ = false;
};

// Words that are the engine's or the system's own, never the operator's; and the engine's
// numbers for a disk that fails (looked for outside the paths the words name).
void expectOnlyPortuguese(const QString& said) {
    static const QRegularExpression paths(QStringLiteral("\"[^\"]*\"|/\\S+"));
    const QString words = QString(said).remove(paths);
    for (const char* foreign : {"Unexpected", "engine", "disk", "I/O", "database", "Cannot", "266",
                                "3146", "3051", "Durante a emissão"})
        EXPECT_FALSE(words.contains(QLatin1String(foreign))) << said.toStdString();
}

class FailingDisk : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        if (straceProgram().isEmpty())
            GTEST_SKIP() << "strace is not installed";
        auto db = folder.open();
        db->execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, CCGC, CSITU) "
                                   "VALUES (100, 5, 'POSTO A', 11222333000181, 1)"));
        db->execute(QStringLiteral("INSERT INTO TB_VUREZ (NMUNCP, NSEQNC, AINFRM, IESTBL) VALUES "
                                   "(100, 5, '2002-03-05', 'R')"));
    }
    void TearDown() override {
        ui::destroyFormInstances();
        app::removeHooks();
        ShellFixture::TearDown();
    }

    // The main screen started with the program's own hooks, not yet drawn.
    void start() {
        screen = std::make_unique<shell::F1_TelaPrincipal>();
        ASSERT_TRUE(screen->Load());
        app::installHooks(*screen);
    }

    int status() {
        return folder.open()
            ->scalar(QStringLiteral("SELECT CSITU FROM EMPRS WHERE NMUNCP = 100 AND NSEQNC = 5"))
            .toInt();
    }
};

// What one Exportar of the list left and said.
struct Export {
    bool failed = false; // a read was failed
    int reads = 0;       // the reads of the database the run made
    bool fileWritten = false;
    int status = 0;    // the statement's status after it
    QStringList boxes; // every box after the confirmation, in order
};

TEST_F(FailingDisk, UnderTheListsExportIsTheDiskWithWhatWasDone) {
    start();
    QTemporaryDir target;
    const QString submission =
        QDir(target.path()).filePath(QStringLiteral("REUNIDO_11222333000181.TXT"));
    shell::hooks().showStatementList();
    settle();
    auto& list = ui::instance<reg::frmVEQ>();
    // The operator's Exportar on the list's one statement, its reads failing from the n-th on; the
    // submission file and the status are put back for the next one.
    const auto exportFailingFrom = [&](int n) {
        Export run;
        QFile::remove(submission);
        folder.open()->execute(QStringLiteral("UPDATE EMPRS SET CSITU = 1"));
        const size_t before = dialogs->shown().size();
        dialogs->expectFolder(target.path());
        dialogs->expectMessageContaining(QStringLiteral("Continuar a Exportação"), ui::Yes);
        // Every other box is answered as its cancelling button does: No to the e-mail.
        dialogs->answerEveryMessage();
        {
            FailingReads failing(folder.databasePath(), n);
            EXPECT_TRUE(failing.attached());
            QTest::mouseClick(list.cmdExprt, Qt::LeftButton);
            settle();
            run.failed = failing.failedOne();
            run.reads = failing.reads();
        }
        for (size_t i = before + 2; i < dialogs->shown().size(); ++i)
            run.boxes << dialogs->shown()[i].prompt;
        run.fileWritten = QFileInfo::exists(submission);
        run.status = status();
        return run;
    };

    const Export whole = exportFailingFrom(0);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(whole.fileWritten);
    ASSERT_EQ(whole.status, 2);
    ASSERT_GT(whole.reads, 8);
    // From the first read on, doubling, then every one of the last reads (the end of the mark,
    // the e-mail's question and the list read again come last).
    std::set<int> from;
    for (int n = 1; n < whole.reads; n *= 2)
        from.insert(n);
    for (int n = std::max(1, whole.reads - 12); n <= whole.reads; ++n)
        from.insert(n);
    int notWritten = 0, notMarked = 0, doneThenFailed = 0;
    for (const int n : from) {
        SCOPED_TRACE("reads failing from the " + std::to_string(n) + "th");
        const Export run = exportFailingFrom(n);
        if (!run.failed)
            continue;
        const QString said = run.boxes.join(QStringLiteral("\n---\n"));
        expectOnlyPortuguese(said);
        // The failing disk is named in a box of its own words, never as damage or a file gone.
        EXPECT_TRUE(said.contains(QStringLiteral("o disco")) ||
                    said.contains(QStringLiteral("O disco")))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("danificad"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("sumiu"))) << said.toStdString();
        const QString done = kFileDone.arg(QDir::toNativeSeparators(submission));
        if (!run.fileWritten) {
            ++notWritten;
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(said.contains(QStringLiteral("O arquivo de envio não foi gravado")) ||
                        said.contains(QStringLiteral("por isso nada foi exportado")))
                << said.toStdString();
            EXPECT_FALSE(said.contains(done)) << said.toStdString();
        } else if (run.status == 1) {
            ++notMarked;
            EXPECT_TRUE(said.contains(done + QStringLiteral(", mas o VEQ não foi marcado como "
                                                            "exportado: o disco da pasta")))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("exporte o VEQ novamente")))
                << said.toStdString();
        } else {
            ++doneThenFailed;
            EXPECT_EQ(run.status, 2);
            // Whole and marked: said so, by the question or by the words of what failed after.
            EXPECT_TRUE(said.contains(QStringLiteral("Exportação Concluída")) ||
                        said.contains(done + QStringLiteral(" e o VEQ foi marcado como exportado")))
                << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("não foi marcado"))) << said.toStdString();
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(notWritten, 0) << "no run failed before the submission file";
    EXPECT_GT(notMarked, 0) << "no run failed at the mark";
    EXPECT_GT(doneThenFailed, 0) << "no run failed after the mark";
}

// The start's check of the whole file (and every read before it), its reads failing from the first
// on, then later: the start is refused naming the disk whenever it fails, never damage; read
// whole, the program opens and nothing is said.
TEST_F(FailingDisk, AtTheStartsReadsIsTheDisk) {
    int told = 0;
    for (const int n : {1, 2, 3, 5, 9, 17, 33, 65, 129, 257, 513, 1025, 4097, 65535}) {
        SCOPED_TRACE("reads failing from the " + std::to_string(n) + "th");
        const size_t before = dialogs->shown().size();
        dialogs->answerEveryMessage();
        bool failed = false;
        bool loaded = false;
        {
            FailingReads failing(folder.databasePath(), n);
            ASSERT_TRUE(failing.attached());
            screen = std::make_unique<shell::F1_TelaPrincipal>();
            loaded = screen->Load();
            failed = failing.failedOne();
        }
        QStringList boxes;
        for (size_t i = before; i < dialogs->shown().size(); ++i)
            boxes << dialogs->shown()[i].prompt;
        screen.reset();
        common::resetState();
        if (!failed) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(boxes, QStringList()) << "read whole, yet words were shown";
            break;
        }
        EXPECT_FALSE(loaded);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral("\n---\n")).toStdString();
        ++told;
        const QString said = boxes.first();
        expectOnlyPortuguese(said);
        EXPECT_TRUE(said.contains(QStringLiteral("isco da pasta \"%1\" não permitiu")
                                      .arg(QDir::toNativeSeparators(win::dataDir()))))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("danificad"))) << said.toStdString();
    }
    EXPECT_GT(told, 1);
}

// The frame's own open failing on the disk after the start's succeeded: Preenchimento do
// Memorial names the disk, once; the frame stays closed and nothing in it opens (no statement
// list without its connection); the suggestion typed on the main screen stays, and the way out
// asks over it.
TEST_F(FailingDisk, TheFramesOpenIsTheDiskAndTheTypingStays) {
    start();
    screen->show();
    settle();
    QTest::mouseClick(screen->lblSugestoes, Qt::LeftButton, {},
                      screen->lblSugestoes->rect().center());
    settle();
    clickGrid(screen->fgrVEQ, 1);
    QTest::mouseClick(screen->Command2, Qt::LeftButton);
    settle();
    ASSERT_TRUE(screen->PnAviso[0]->isVisible());
    const QString typed = QStringLiteral("SUGESTÃO AINDA NÃO GRAVADA");
    QTest::keyClicks(screen->Text1, typed);
    // The purpose of the filling is another window's; the list is what needs the frame.
    shell::hooks().showPurposeDialog = [] {};

    const size_t before = dialogs->shown().size();
    dialogs->answerEveryMessage();
    {
        FailingReads failing(folder.databasePath(), 1);
        ASSERT_TRUE(failing.attached());
        QTest::mouseClick(screen->lblPrenc, Qt::LeftButton, {}, screen->lblPrenc->rect().center());
        settle();
        EXPECT_TRUE(failing.failedOne());
    }
    ASSERT_EQ(dialogs->shown().size(), before + 1);
    const QString said = dialogs->shown().back().prompt;
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("Não foi possível abrir o banco de dados \"%1\" para o Preenchimento do "
                       "Memorial: o disco da pasta \"%2\"")
            .arg(QDir::toNativeSeparators(folder.databasePath()),
                 QDir::toNativeSeparators(win::dataDir()))))
        << said.toStdString();
    expectOnlyPortuguese(said);
    EXPECT_FALSE(shell::mdiFrame().isLoaded());
    EXPECT_FALSE(ui::isInstanceLoaded<reg::frmVEQ>());
    EXPECT_EQ(screen->Text1->toPlainText(), typed);

    QSignalSpy ended(screen.get(), &shell::F1_TelaPrincipal::programEnded);
    dialogs->expectMessage(ui::kLeaveUnsavedQuestion, ui::Cancel);
    QTest::mouseClick(screen->lblSair, Qt::LeftButton, {}, screen->lblSair->rect().center());
    settle();
    dialogs->verifyDone();
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(screen->Text1->toPlainText(), typed);
}

// The list cannot be read again as the operator comes back to it (something was stored
// meanwhile): the disk is named once, however often the list comes back (the box, once closed,
// brings it back itself), and the operator can leave it.
TEST_F(FailingDisk, AListThatCannotBeReadAgainIsToldOnceAsItComesBack) {
    start();
    screen->show();
    settle();
    shell::hooks().showStatementList();
    settle();
    auto& list = ui::instance<reg::frmVEQ>();
    QWidget* frame = list.window();
    folder.open()->execute(QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'POSTO B'"));
    const size_t before = dialogs->shown().size();
    dialogs->answerEveryMessage();
    {
        FailingReads failing(folder.databasePath(), 1);
        ASSERT_TRUE(failing.attached());
        for (int back = 0; back < 3; ++back) {
            screen->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
            settle();
        }
        EXPECT_TRUE(failing.failedOne());
    }
    ASSERT_EQ(dialogs->shown().size(), before + 1);
    const QString said = dialogs->shown().back().prompt;
    EXPECT_TRUE(said.contains(QStringLiteral("o disco da pasta"))) << said.toStdString();
    expectOnlyPortuguese(said);

    QTest::mouseClick(list.cmdVoltar, Qt::LeftButton);
    settle();
    EXPECT_FALSE(ui::isInstanceLoaded<reg::frmVEQ>());
    EXPECT_EQ(dialogs->shown().size(), before + 1);
}

// The file the start replaced (re-keyed, upgraded) that the disk then fails to read as it is
// opened: the disk is named, never a file gone, and the words name the dated copy that keeps the
// database as it was before.
struct Replacing {
    const char* name;
    bool upgrade; // else a re-key of a database keyed the old way
    const char* done;
};

class ReplacedThenUnreadable : public FailingDisk,
                               public ::testing::WithParamInterface<Replacing> {};

TEST_P(ReplacedThenUnreadable, IsTheDiskAndNamesTheCopyOfTheOneBefore) {
    const Replacing& c = GetParam();
    if (c.upgrade)
        installNewerTemplate();
    else
        keyDatabaseTheOldWay();
    std::optional<FailingReads> failing;
    screen = std::make_unique<shell::F1_TelaPrincipal>();
    // Once the new file is whole, every read of the file from then on fails.
    screen->observadorAtualizacao.beforeStep = [&](shell::UpgradeStep step) {
        if (step == shell::UpgradeStep::Swap)
            failing.emplace(folder.databasePath(), 1);
    };
    dialogs->answerEveryMessage();
    const size_t before = dialogs->shown().size();
    screen->Load();
    ASSERT_TRUE(failing && failing->attached());
    EXPECT_TRUE(failing->failedOne());
    failing.reset();
    ASSERT_EQ(dialogs->shown().size(), before + 1);
    const QString said = dialogs->shown().back().prompt;
    const QStringList copies = common::databaseBackups(folder.databasePath());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("O banco de dados \"%1\" %2, mas não pôde ser aberto em seguida: o disco "
                       "da pasta \"%3\" não permitiu ler o banco de dados")
            .arg(QDir::toNativeSeparators(folder.databasePath()), QString::fromUtf8(c.done),
                 QDir::toNativeSeparators(win::dataDir()))))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("a cópia \"%1\" guarda o banco de dados")
                                  .arg(QDir::toNativeSeparators(copies.first()))))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("sumiu"))) << said.toStdString();
    expectOnlyPortuguese(said);
    EXPECT_FALSE(common::state().dbform);
}

const Replacing kReplacing[] = {
    {"Rekey", false, "foi preparado para esta versão do programa"},
    {"Upgrade", true, "foi atualizado para a nova versão do programa"},
};

INSTANTIATE_TEST_SUITE_P(Each, ReplacedThenUnreadable, ::testing::ValuesIn(kReplacing),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace veq::test
